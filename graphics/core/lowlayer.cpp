// The graphics low layer: word copies, device parameters, files, the
// environment, the clock, pauses and the colour conversion.
#include "graphics/core/lowlayer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "graphics/core/devices.h"
#include "platform/filecalls.h"
#include "platform/sysinfo.h"

namespace trevan {

namespace {

// The real system calls.
LowLayerSystem realSystem() {
  // The sleep lambda blocks the calling thread for the given milliseconds. The getenv lambda
  // returns the variable's value, or nothing when it is unset.
  return {
      [](int milliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
      },
      [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        // A null answer from getenv means the variable is unset. This keeps it apart from a
        // variable that is set to an empty text.
        if (value == nullptr) return std::nullopt;
        return std::string(value);
      },
  };
}

// The character `c` as a sign-extended word.
std::int32_t charWord(char c) { return static_cast<std::int32_t>(static_cast<signed char>(c)); }

// Stores `text` one character per word into `out`, as far as it reaches; returns the count stored.
int storeText(std::string_view text, std::span<std::int32_t> out) {
  // Anything beyond the shorter of the text and the array is dropped. For example, 24 characters
  // into 15 words stores 15 and answers 15.
  const std::size_t n = std::min(text.size(), out.size());
  for (std::size_t i = 0; i < n; ++i) out[i] = charWord(text[i]);
  return static_cast<int>(n);
}

// The local time as the 24-character text of the run time: "Thu Mar  7 09:05:03 2024".
std::string localTimeText() {
  // The weekday is worked out from the year, month and day with the civil calendar of std::chrono.
  // Its c_encoding runs from 0 for Sunday, matching kDays, and the % 7 and the clamp keep both
  // indexes inside the tables.
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const sysinfo::LocalTime t = sysinfo::localTimeNow();
  const std::chrono::year_month_day date{std::chrono::year(t.year),
                                         std::chrono::month(static_cast<unsigned>(t.month)),
                                         std::chrono::day(static_cast<unsigned>(t.day))};
  const unsigned weekday = std::chrono::weekday(std::chrono::sys_days(date)).c_encoding();
  char buf[64];
  // The fields are 3 + 1 + 3 + 1 + 2 + 1 + 8 + 1 + 4 = 24 characters. A one-digit day is padded
  // with a blank, which keeps each field at a fixed offset for dateTimeText.
  std::snprintf(buf, sizeof buf, "%s %s %2d %02d:%02d:%02d %4d", kDays[weekday % 7],
                kMonths[std::clamp(t.month, 1, 12) - 1], t.day, t.hour, t.minute, t.second, t.year);
  return buf;
}

}  // namespace

LowLayerSystem& lowLayerSystem() {
  // The table is built from the real calls on first use. Tests then overwrite entries in this one
  // instance.
  static LowLayerSystem s = realSystem();
  return s;
}

void resetLowLayerForTests() { lowLayerSystem() = realSystem(); }

// ---- Word memory ---------------------------------------------------------------

bool WRDCPY(WordHandle block, int position, std::span<std::uint32_t> array, int count,
            int direction) {
  // A zero count succeeds before any check, even with a position outside the block.
  if (count == 0) return true;
  const std::span<std::uint32_t> words = blockWords(block);
  // The checks are done in size_t after position < 1 is ruled out, so position - 1 cannot wrap.
  // For example, with a 10-word block, position 9 with count 2 reaches word 10 and passes, while
  // count 3 fails.
  if (count < 0 || position < 1 || static_cast<std::size_t>(count) > array.size() ||
      static_cast<std::size_t>(position - 1) + count > words.size())
    return false;
  const auto first = words.begin() + (position - 1);
  if (direction != 0)
    std::copy_n(array.begin(), count, first);
  else
    std::copy_n(first, count, array.begin());
  return true;
}

bool copyWordsByLetter(WordHandle block, int position, std::span<std::uint32_t> array, int count,
                       char letter) {
  // 'R' maps to direction 0, a read of the block; any other letter writes.
  return WRDCPY(block, position, array, count, letter == 'R' ? 0 : 1);
}

// ---- Device parameters, system factor, version ---------------------------------

void DEVPAR(std::span<int> integers, int ni, std::span<float> reals, int nr,
            std::span<int> textLengths, std::span<PaddedText> texts, int nt) {
  const DeviceOptions& o = deviceOptions();
  // Each count is clamped to 0 up to the smaller of its maximum and the caller's array. For
  // example, 25 integers into an array of 30 copies 20.
  const auto limit = [](int n, int most, std::size_t room) {
    return std::clamp<int>(n, 0, std::min<int>(most, static_cast<int>(room)));
  };
  ni = limit(ni, kDeviceIntegers, integers.size());
  std::copy_n(o.integers.begin(), ni, integers.begin());
  nr = limit(nr, kDeviceReals, reals.size());
  std::copy_n(o.reals.begin(), nr, reals.begin());
  nt = limit(nt, kDeviceTexts, std::min(textLengths.size(), texts.size()));
  for (int i = 0; i < nt; ++i) {
    const int length = o.textLengths[i];
    textLengths[i] = length;
    // A negative length is handed back but leaves that text field untouched. substr stops at the
    // stored text's end.
    if (length < 0) continue;
    texts[i].assign(std::string_view(o.texts[i]).substr(0, static_cast<std::size_t>(length)));
  }
}

float SYSFAC() { return 1.0F; }

void VOPXDRV(PaddedText& name, PaddedText& title, PaddedText& version, PaddedText& update,
             PaddedText& notes, PaddedText& date) {
  // The record is made of fixed texts, with update and notes left blank.
  name.assign("VOPXDRV");
  title.assign("VOPX driver library");
  version.assign("1.3-01");
  update.blank();
  notes.blank();
  date.assign("10-FEB-2004");
}

// ---- Files -------------------------------------------------------------------

int DIRRIO(int descriptor, int operation, int recordIndex, std::span<std::uint32_t> buffer,
           int length) {
  // Records are length * 4 bytes long and record k starts at k times that. For example, record 3
  // of 128 words starts at byte 1536.
  length = std::max(length, 0);
  if (recordIndex < 0 || static_cast<std::size_t>(length) > buffer.size()) return kDirectError;
  const auto& calls = platform::fileCalls();
  const auto bytes = static_cast<std::size_t>(length) * 4;
  const off_t offset = static_cast<off_t>(recordIndex) * static_cast<off_t>(bytes);
  if (calls.lseek(descriptor, offset, SEEK_SET) < 0) return kDirectError;
  // A zero-length record only seeks and succeeds.
  if (bytes == 0) return kDirectOk;
  if (operation == 16) {
    const ssize_t got = calls.read(descriptor, buffer.data(), bytes);
    if (got < 0) return kDirectError;
    // A short read is the end of the file (5), and a failed read is an error (10).
    return static_cast<std::size_t>(got) == bytes ? kDirectOk : kDirectEndOfFile;
  }
  const ssize_t put = calls.write(descriptor, buffer.data(), bytes);
  // A failed write returns -1, which as size_t never equals bytes, so it answers 10 like a short
  // write.
  return static_cast<std::size_t>(put) == bytes ? kDirectOk : kDirectError;
}

int writeCharacters(int descriptor, std::span<const std::int32_t> text, int count) {
  // Descriptor 0 means the standard output. Only the low byte of each word is written.
  const int fd = descriptor == 0 ? STDOUT_FILENO : descriptor;
  const int n = std::clamp<int>(count, 0, static_cast<int>(text.size()));
  for (int done = 0; done < n;) {
    char chunk[80];
    const int size = std::min(80, n - done);
    for (int i = 0; i < size; ++i) chunk[i] = static_cast<char>(text[done + i]);
    // A write error ends the output early, yet the requested count is still returned.
    if (platform::fileCalls().write(fd, chunk, static_cast<std::size_t>(size)) < 0) break;
    done += size;
  }
  return count;
}

int readLine(int descriptor, std::span<std::int32_t> text, int maximum) {
  // Descriptor 1 means the standard input. The loop ends at a newline, at the end of the input
  // (read answers 0) or at an error.
  const int fd = descriptor == 1 ? STDIN_FILENO : descriptor;
  const int room = std::clamp<int>(maximum, 0, static_cast<int>(text.size()));
  int stored = 0;
  // One byte at a time, so that nothing after the newline is taken from the
  // input: the next line stays for the next read.
  for (char c = 0; platform::fileCalls().read(fd, &c, 1) == 1 && c != '\n';)
    if (stored < room) text[stored++] = charWord(c);
  return stored;
}

int openForWriting(std::span<const std::int32_t> name, int length) {
  // Names longer than 79 characters are cut to 79.
  const std::string path = wordsToText(name, std::min(length, 79));
  return platform::fileCalls().open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
}

int closeDescriptor(int descriptor) { return platform::fileCalls().close(descriptor); }

// ---- Environment, clock, pause, colour ----------------------------------------

int environmentValue(std::span<const std::int32_t> name, int length,
                     std::span<std::int32_t> value) {
  const std::optional<std::string> found = lowLayerSystem().getenv(wordsToText(name, length));
  if (!found) return 0;
  // The value is cut to 60 characters, and then to the size of the caller's array.
  return storeText(std::string_view(*found).substr(0, kMaxEnvironmentValue), value);
}

void pauseMilliseconds(int milliseconds) {
  // Zero becomes 1000 before the clamp, so a negative value sleeps 0.
  if (milliseconds == 0) milliseconds = 1000;
  milliseconds = std::clamp(milliseconds, 0, 10000);
  lowLayerSystem().sleep(milliseconds);
}

int dateTimeText(int item, std::span<std::int32_t> text) {
  const std::string now = localTimeText();
  switch (item) {
    case 3:
      // Characters 0-10 hold the weekday, month, date and a blank, and 20-23 hold the year: 11 + 4
      // = 15 characters.
      return storeText(now.substr(0, 11) + now.substr(20, 4), text);
    case 4:
      return storeText(now.substr(11, 8), text);
    case 5:
      return storeText(now, text);
    default:
      return 0;
  }
}

int identificationText(int item, std::span<std::int32_t> text) {
  int length = dateTimeText(item, text);
  // Item 1 gives no date text, so it gets the fixed name. Any item still empty, including one
  // whose array has no room, falls through to "?".
  if (item == 1 && length == 0) length = storeText("TAVRO(VOPX-F)", text);
  if (length == 0) length = storeText("?", text);
  return length;
}

void rgbToHls(float& red, float& green, float& blue) {
  const float r = red;
  const float g = green;
  const float b = blue;
  const float max = std::max({r, g, b});
  const float min = std::min({r, g, b});
  // This is the usual HLS conversion. For example, pure red (1, 0, 0) gives lightness 0.5 and
  // saturation 1 / (1 + 0) = 1; rc 0, gc 1 and bc 1 give hue 1 - 1 = 0. Pure blue gives (4 + 1 -
  // 1) / 6 ≈ 0.667. A grey keeps hue and saturation at 0.
  const float lightness = (max + min) / 2;
  float hue = 0;
  float saturation = 0;
  if (max != min) {
    const float d = max - min;
    saturation = lightness <= 0.5F ? d / (max + min) : d / (2 - max - min);
    const float rc = (max - r) / d;
    const float gc = (max - g) / d;
    const float bc = (max - b) / d;
    if (r == max)
      hue = bc - gc;
    else if (g == max)
      hue = 2 + rc - bc;
    else
      hue = 4 + gc - rc;
    hue /= 6;
    // With red largest and blue above green, the hue comes out negative and is wrapped into 0-1.
    // For example, (1, 0, 0.5) gives (0.5 - 1) / 6 ≈ -0.083, which becomes 0.917.
    if (hue < 0) hue += 1;
  }
  // The results replace the inputs in place: red becomes hue, green lightness and blue saturation.
  red = hue;
  green = lightness;
  blue = saturation;
}

// ---- Texts as words -----------------------------------------------------------

std::vector<std::int32_t> textToWords(std::string_view text) {
  // The vector is sized to the text, so storeText stores every character.
  std::vector<std::int32_t> words(text.size());
  storeText(text, words);
  return words;
}

std::string wordsToText(std::span<const std::int32_t> words, int count) {
  const int n = std::clamp<int>(count, 0, static_cast<int>(words.size()));
  std::string text(static_cast<std::size_t>(n), ' ');
  // Masking takes the low byte, so a negative, sign-extended word from textToWords or readLine
  // gives back its original character.
  for (int i = 0; i < n; ++i) text[i] = static_cast<char>(words[i] & 0xFF);
  return text;
}

}  // namespace trevan

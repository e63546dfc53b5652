// The command-file driver: the record buffer, the file and the controls.
//
// Orders are appended to a 280-word buffer whose first word is the marker;
// when its last word is filled the buffer is written as one record of the
// record-file layer, flushed at once so that a full disk is answered on the
// order that filled the record rather than lost in a later buffer, and
// cleared behind the marker. Release writes the buffer as it stands (the
// words behind the stream are zeros) and closes the unit; a failure there
// is answered through the order block's status like one in the stream.
#include "graphics/drivers/command_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "frame/files/recfiles.h"
#include "frame/text/padded_text.h"
#include "graphics/core/errors.h"
#include "graphics/core/lowlayer.h"
#include "platform/recio.h"

namespace trevan {
namespace {

// Bytes of one record.
constexpr std::size_t kRecordBytes = kCommandRecordWords * 4;
// Longest file name taken from the device parameter or the standard input.
constexpr std::size_t kNameLength = 50;
// The standard input unit of the record I/O run time.
constexpr int kStandardInputUnit = 5;
// Control word 9 (device option 3) value that keeps points whole.
constexpr int kLongFormOption = 1;

// Writes one line in free format (after one blank) on the standard output.
void writeFreeLine(std::string_view text) {
  std::string line = " ";
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

// Clears the buffer behind word `last` (1-280).
void clearAfter(CommandFileState& s, int last) {
  std::fill(s.buffer.begin() + last, s.buffer.end(), 0U);
}

// Writes the buffer as one record and flushes it to the file. Returns the
// record layer's status.
int writeRecord(const CommandFileState& s) {
  std::array<char, kRecordBytes> bytes;
  for (std::size_t k = 0; k < s.buffer.size(); ++k) {
    const std::uint32_t w = s.buffer[k];
    for (std::size_t b = 0; b < 4; ++b) bytes[k * 4 + b] = static_cast<char>((w >> (8 * b)) & 255U);
  }
  int status = recio::write(kCommandFileUnit, std::string_view(bytes.data(), bytes.size()));
  if (status == recio::kOk) status = recio::flush(kCommandFileUnit);
  return status;
}

// Starts the next record: the buffer behind the marker is cleared, so that
// the words after the end of the stream are zeros.
void startRecord(CommandFileState& s) {
  clearAfter(s, 1);
  s.fill = 1;
}

// Sets up an empty buffer with its marker, short form on.
void initialise(CommandFileState& s) {
  s.buffer.fill(0U);
  s.buffer[0] = kCommandFileMarker;
  s.fill = 1;
  s.shortForm = true;
  s.pendingError = 0;
}

// Appends the order in the order block to the stream. A record that cannot
// be written answers status -1 and leaves the buffer as before the order.
void appendOrder(CommandFileState& s, OrderBlock& order) {
  int n = std::clamp(order.count, 0, kOrderBlockWords);
  std::uint32_t first = order.orderWord();
  // A point in short form: bit 10 set and its z (last data word) left out.
  if (s.shortForm && n >= 2 && orderClass(first) == 5 && (first & kShortFormBit) == 0) {
    first += kShortFormBit;
    n -= 1;
  }
  const int before = s.fill;
  for (int i = 0; i < n; ++i) {
    s.buffer[static_cast<std::size_t>(s.fill)] = i == 0 ? first : order.at(i + 1);
    ++s.fill;
    if (s.fill < kCommandRecordWords) continue;
    if (writeRecord(s) != recio::kOk) {
      // An order has fewer words than a record, so no earlier part of it
      // reached the file: the buffer goes back to its state before it.
      clearAfter(s, before);
      s.fill = before;
      order.status = -1;
      return;
    }
    startRecord(s);
  }
}

// The file name: the first text parameter, else a line asked for.
std::string fileNameToOpen() {
  std::array<int, 1> lengths{};
  std::array<PaddedText, 1> texts{PaddedText(kNameLength)};
  DEVPAR({}, 0, {}, 0, lengths, texts, 1);
  if (lengths[0] > 0 && texts[0].used() > 0) return std::string(texts[0].trimmed());
  writeFreeLine("Name of file where VOPX-F commands are to be stored:");
  std::string line;
  if (recio::read(kStandardInputUnit, line) != recio::kOk) line.clear();
  return std::string(PaddedText(line, kNameLength).trimmed());
}

// Control 64: answers the flags, takes the options and opens the file.
void open(CommandFileState& s, ControlBlock& control) {
  control.word(6) = kCommandFileFlags;
  if (control.word(9) == kLongFormOption) s.shortForm = false;
  const std::string name = fileNameToOpen();
  int iostat = recio::kOk;
  OPNFIL(kCommandFileUnit, "", name, "", "UNKNOWN", "UNFORMATTED", iostat);
  if (iostat != recio::kOk) {
    writeFreeLine("Error when opening file");
    s.pendingError = kErrIllegalDevice;
    return;
  }
  s.fileOpen = true;
}

// Executes the control in the control block.
void control(CommandFileState& s, OrderBlock& order, ControlBlock& cb) {
  switch (cb.code() % 64 + 64) {
    case 64:
      open(s, cb);
      break;
    case 65: {
      const int wanted =
          std::clamp(cb.word(3), 0, static_cast<int>(kCommandFileCharacteristics.size()));
      for (int j = 0; j < wanted; ++j) {
        const float real = kCommandFileCharacteristics[static_cast<std::size_t>(j)];
        order.setReal(kFirstRealPosition + j, real);
      }
      break;
    }
    case 67:
      cb.word(1) = s.pendingError;
      s.pendingError = 0;
      break;
    default:
      break;
  }
}

// Writes the last record and closes the file (only a file this driver
// opened). A last record that cannot be written, or a close that fails,
// answers status -1 as a failed record in the stream does; the file is
// closed either way.
void release(CommandFileState& s, OrderBlock& order) {
  if (!s.fileOpen) return;
  const int written = writeRecord(s);
  startRecord(s);
  int iostat = recio::kOk;
  CLSUNT(kCommandFileUnit, iostat);
  s.fileOpen = false;
  if (written != recio::kOk || iostat != recio::kOk) order.status = -1;
}

}  // namespace

CommandFileState& commandFileState() {
  static CommandFileState s;
  return s;
}

void resetCommandFileForTests() { commandFileState() = CommandFileState{}; }

void CMFDRV(int function, OrderBlock& order, ControlBlock& cb) {
  CommandFileState& s = commandFileState();
  switch (function) {
    case 1:
      initialise(s);
      break;
    case 2:
      appendOrder(s, order);
      break;
    case 4:
      control(s, order, cb);
      break;
    default:
      release(s, order);
      break;
  }
}

}  // namespace trevan

// Loads interface files: the card reader with its one held header record,
// the card writer, the program's own DATE card and the close.
//
// Records come from the record I/O run time as views into its buffer, so a
// card is read without copying its records; formatted values go through the
// exact 16-column converters of cardnum.h.
#include "combine/loadsfile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "combine/cardnum.h"
#include "frame/config/sysid.h"
#include "platform/recio.h"

namespace trevan {

namespace {

// The header record held over between reads, for all units together.
struct CardLookahead {
  std::array<char, kCardNameLength> name;  // name of the held record
  std::array<float, 4> values;             // its four values
  bool detached;                           // its file is no longer read
  std::array<FieldText, 4> texts;          // the formatted texts of the values, when reusable
};

// The one held header record of the program.
CardLookahead& lookahead() {
  static CardLookahead held = {{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
                               {1.0f, 1.0f, 1.0f, 1.0f},
                               false,
                               {}};
  return held;
}

// The name of a continuation record.
constexpr std::string_view kBlankName = "        ";

// The name as an 8-character view of `record` (blank-padded when short).
std::array<char, kCardNameLength> nameOf(std::string_view record) {
  std::array<char, kCardNameLength> name;
  name.fill(' ');
  std::memcpy(name.data(), record.data(), std::min<std::size_t>(record.size(), kCardNameLength));
  return name;
}

// A header or continuation record split into name and four values.
struct CardRecord {
  std::array<char, kCardNameLength> name;  // columns 1-8 or the first 8 bytes
  float values[4];                         // V1 to V4 of the record
  FieldText texts[4];                      // their formatted texts, when reusable
};

// Decodes a card record. Returns 0, 64 for a value that is not a number, or
// kShortRecordStatus for an unformatted record under 24 bytes.
int decodeRecord(std::string_view record, bool formatted, CardRecord& out) {
  out.name = nameOf(record);
  if (formatted) {
    for (int i = 0; i < 4; ++i) {
      const std::size_t start = kCardNameLength + static_cast<std::size_t>(i) * kCardFieldWidth;
      std::string_view field = record.substr(std::min(start, record.size()), kCardFieldWidth);
      bool writesBack = false;
      const int status = parseCardField(field, out.values[i], writesBack);
      if (status != 0) return status;
      FieldText& t = out.texts[i];
      t.valid = writesBack && field.size() == kCardFieldWidth;
      if (t.valid) {
        t.bits = std::bit_cast<std::uint32_t>(out.values[i]);
        std::memcpy(t.text, field.data(), kCardFieldWidth);
      }
    }
    return 0;
  }
  if (record.size() < kCardNameLength + 4 * sizeof(float)) return kShortRecordStatus;
  std::memcpy(out.values, record.data() + kCardNameLength, 4 * sizeof(float));
  for (FieldText& t : out.texts) t.valid = false;
  return 0;
}

// What a card's name asks of the reader and the writer.
enum class CardKind { Plain, TextOrDate, Td, LongRecord };

// The 8-byte name as one word, for quick comparisons.
std::uint64_t nameWord(const char* name8) {
  std::uint64_t w;
  std::memcpy(&w, name8, sizeof w);
  return w;
}

// The kind of the card named by the 8 characters at `name8`.
CardKind kindOf(const char* name8) {
  const std::uint64_t w = nameWord(name8);
  if (w == kTextWord || w == kDateWord) return CardKind::TextOrDate;
  if (name8[0] == 'T' && name8[1] == 'D') return CardKind::Td;
  if (w == kBnwaloWord || w == kBewalo1Word) return CardKind::LongRecord;
  return CardKind::Plain;
}

// The value counts and line lengths of a TD card's two groups.
struct TdGroups {
  long long q3, r3, q4, r4;  // lines and characters of the first and second group
};

// Splits V3 and V4 of a TD card; a negative number of lines counts as none.
TdGroups tdGroups(float v3, float v4) {
  const long long a = nearestInteger(v3);
  const long long b = nearestInteger(v4);
  return {std::max(0LL, a / 100), a % 100, std::max(0LL, b / 100), b % 100};
}

// Reads the next record of `unit`. Every record handed out, and every record
// whose reading failed, is counted in `records` (so a report names the
// failing line); the end of the file is not.
int nextRecord(int unit, std::string_view& record, int& records) {
  const int status = recio::readView(unit, record);
  if (status != recio::kEndOfFile) ++records;
  return status;
}

// `text` cut or blank-padded to one text line in `line`. An empty text
// (a line of no characters) copies nothing: its view may point nowhere.
void setLine(std::string& line, std::string_view text) {
  line.assign(kCardLineLength, ' ');
  if (!text.empty())
    std::memcpy(line.data(), text.data(), std::min<std::size_t>(text.size(), kCardLineLength));
}

// Ends the read at the end of the file: the card as read so far, the held
// record keeping its name and taking the four slots that follow.
void endAtFileEnd(LoadsCard& card, int& endOfFile, int& complete, int& iostat) {
  CardLookahead& held = lookahead();
  endOfFile = 1;
  complete = 1;
  iostat = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t slot = static_cast<std::size_t>(card.count) + static_cast<std::size_t>(i);
    held.values[i] = slot < card.values.size() ? card.values[slot] : 0.0f;
    held.texts[i].valid = false;
  }
  held.detached = true;
}

// Ends the read on a failed record: blank name, the status returned.
void endAtError(LoadsCard& card, int status, int& complete, int& iostat) {
  card.name.assign(kBlankName);
  complete = 1;
  iostat = status;
  lookahead().detached = true;
}

// Reads the text lines of a card whose header is in `card`. Returns 0, the
// end of file, or an error status.
int readTextLines(int unit, bool formatted, LoadsCard& card, CardKind kind, int& records) {
  long long n = 0;
  TdGroups td{0, 0, 0, 0};
  if (kind == CardKind::TextOrDate) {
    n = std::max(0LL, nearestInteger(card.values[2]));
  } else {
    td = tdGroups(card.values[2], card.values[3]);
    n = td.q3 + td.q4;
  }
  if (n > kMaxCardTextLines) return kShortRecordStatus;
  card.lines.resize(static_cast<std::size_t>(n));
  for (long long k = 0; k < n; ++k) {
    std::string& line = card.lines[static_cast<std::size_t>(k)];
    line.assign(kCardLineLength, ' ');
  }
  for (long long k = 0; k < n; ++k) {
    std::string_view record;
    const int status = nextRecord(unit, record, records);
    if (status != 0) {
      // Lines not read stay blank; the card keeps the lines it has.
      return status;
    }
    std::string& line = card.lines[static_cast<std::size_t>(k)];
    if (kind == CardKind::TextOrDate) {
      if (!formatted && record.size() < kCardLineLength) return kShortRecordStatus;
      std::size_t keep = std::min<std::size_t>(record.size(), kCardLineLength);
      // A last line that is the fifth holds only the characters V4 counts.
      if (n == kCardShownLines && k == n - 1)
        keep = std::min<std::size_t>(
            keep, static_cast<std::size_t>(std::clamp(nearestInteger(card.values[3]), 0LL, 72LL)));
      setLine(line, record.substr(0, keep));
    } else if (formatted) {
      setLine(line, record.substr(std::min<std::size_t>(record.size(), kCardNameLength),
                                  kCardLineLength - kCardNameLength));
    } else {
      const long long r = k < td.q3 ? td.r3 : td.r4;
      const std::size_t length = static_cast<std::size_t>(std::clamp(r, 0LL, 72LL));
      if (record.size() < length) return kShortRecordStatus;
      setLine(line, record.substr(0, length));
    }
  }
  return 0;
}

// Writes one record, counting it. Returns the write's status.
int putRecord(int unit, std::string_view record, int& records) {
  ++records;
  return recio::write(unit, record);
}

// Length of a formatted card record: the name and four 16-column fields.
constexpr std::size_t kFormattedRecordLength = kCardNameLength + 4 * kCardFieldWidth;
// Length of an unformatted card record: the name and four 4-byte reals.
constexpr std::size_t kUnformattedRecordLength = kCardNameLength + 4 * sizeof(float);

// Stores `n` at `p` as the 4-byte little-endian count that frames an
// unformatted record.
inline void storeFrameCount(char* p, std::uint32_t n) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((n >> (8 * i)) & 0xffu);
}

// Card records of one card gathered in memory and handed to the record run
// time together, which writes them as it would one by one.
class CardRecordBatch {
 public:
  // A batch for `unit`; `records` counts every record written, and the one
  // whose write failed.
  CardRecordBatch(int unit, bool formatted, int& records)
      : unit_(unit),
        formatted_(formatted),
        size_(formatted ? kFormattedRecordLength : kUnformattedRecordLength),
        records_(records) {}

  // Adds a card record of the 8-character name at `name8` and four values,
  // with the texts they were read from where `texts` is not null. Returns 0
  // or the status of writing the records gathered before.
  int add(const char* name8, const float* values, const FieldText* texts) {
    if (count_ == kRecords) {
      const int status = flush();
      if (status != 0) return status;
    }
    char* rec = bytes_ + count_ * size_;
    std::memcpy(rec, name8, kCardNameLength);
    if (formatted_) {
      for (int i = 0; i < 4; ++i) {
        char* field = rec + kCardNameLength + i * kCardFieldWidth;
        if (texts != nullptr && texts[i].valid &&
            texts[i].bits == std::bit_cast<std::uint32_t>(values[i])) {
          std::memcpy(field, texts[i].text, kCardFieldWidth);
        } else {
          formatCardReal(values[i], field);
        }
      }
    } else {
      std::memcpy(rec + kCardNameLength, values, 4 * sizeof(float));
    }
    ++count_;
    return 0;
  }

  // Writes the gathered records as write() would one by one: as many as
  // fit below the output buffer's mark straight into it, the one that
  // reaches the mark with write(). Returns 0 or the status of the failed write.
  int flush() {
    const char* from = bytes_;
    std::size_t left = count_;
    count_ = 0;
    const std::size_t frame = size_ + (formatted_ ? 1 : 8);
    while (left > 0) {
      std::size_t room = 0;
      char* to = recio::recordRoom(unit_, room);
      const std::size_t fit = std::min(left, room / frame);
      for (std::size_t k = 0; k < fit; ++k, from += size_, to += frame) layOut(to, from);
      recio::commitRecords(unit_, fit * frame);
      records_ += static_cast<int>(fit);
      left -= fit;
      if (left == 0) break;
      ++records_;
      const int status = recio::write(unit_, std::string_view(from, size_));
      if (status != 0) return status;
      from += size_;
      --left;
    }
    return 0;
  }

 private:
  // Lays out the record at `from` at `to` as the unit holds it: framed by
  // its count, or followed by LF.
  void layOut(char* to, const char* from) const {
    if (formatted_) {
      std::memcpy(to, from, size_);
      to[size_] = '\n';
      return;
    }
    const auto n = static_cast<std::uint32_t>(size_);
    storeFrameCount(to, n);
    std::memcpy(to + 4, from, size_);
    storeFrameCount(to + 4 + size_, n);
  }

  static constexpr std::size_t kRecords = 32;  // records gathered at most
  int unit_;                                   // unit written to
  bool formatted_;                             // the unit is formatted
  std::size_t size_;                           // length of each record
  int& records_;                               // count of records written
  std::size_t count_ = 0;                      // records gathered
  char bytes_[kRecords * kFormattedRecordLength];  // the gathered records
};

// The k-th text line of `card` (0-based), blank when the card has fewer.
std::string_view lineOf(const LoadsCard& card, long long k) {
  static const std::string blankLine(kCardLineLength, ' ');
  if (k < 0 || k >= static_cast<long long>(card.lines.size())) return blankLine;
  std::string_view line = card.lines[static_cast<std::size_t>(k)];
  return line.substr(0, std::min<std::size_t>(line.size(), kCardLineLength));
}

// Writes the text lines of `card` in the order the reader expects them.
int writeTextLines(int unit, bool formatted, const LoadsCard& card, CardKind kind,
                   int& records) {
  char buf[kCardLineLength];
  if (kind == CardKind::TextOrDate) {
    const long long n = nearestInteger(card.values[2]);
    const long long lastLength = std::clamp(nearestInteger(card.values[3]), 0LL, 72LL);
    for (long long k = 0; k < n; ++k) {
      std::memset(buf, ' ', sizeof buf);
      std::string_view line = lineOf(card, k);
      const std::size_t keep =
          k == n - 1 ? std::min<std::size_t>(line.size(), static_cast<std::size_t>(lastLength))
                     : line.size();
      std::memcpy(buf, line.data(), keep);
      const int status = putRecord(unit, std::string_view(buf, sizeof buf), records);
      if (status != 0) return status;
    }
    return 0;
  }
  const TdGroups td = tdGroups(card.values[2], card.values[3]);
  for (long long k = 0; k < td.q3 + td.q4; ++k) {
    const long long r = k < td.q3 ? td.r3 : td.r4;
    std::string_view line = lineOf(card, k);
    int status = 0;
    if (formatted) {
      std::memset(buf, ' ', sizeof buf);
      std::memcpy(buf + kCardNameLength, line.data(),
                  std::min<std::size_t>(line.size(), kCardLineLength - kCardNameLength));
      status = putRecord(unit, std::string_view(buf, sizeof buf), records);
    } else {
      // As many characters as the reader takes from the record.
      const std::size_t length = static_cast<std::size_t>(std::clamp(r, 0LL, 72LL));
      std::memset(buf, ' ', sizeof buf);
      std::memcpy(buf, line.data(), std::min(line.size(), length));
      status = putRecord(unit, std::string_view(buf, length), records);
    }
    if (status != 0) return status;
  }
  return 0;
}

}  // namespace

namespace {

// The kind of the card named `name` (cut or blank-padded to 8 characters).
CardKind kindOfName(std::string_view name) {
  char name8[kCardNameLength];
  std::memset(name8, ' ', sizeof name8);
  std::memcpy(name8, name.data(), std::min<std::size_t>(name.size(), kCardNameLength));
  if (name.size() > kCardNameLength && usedLength(name) > kCardNameLength) return CardKind::Plain;
  return kindOf(name8);
}

}  // namespace

bool isTextCardName(std::string_view name) { return kindOfName(name) == CardKind::TextOrDate; }

bool isTdCardName(std::string_view name) { return name.size() >= 2 && name.substr(0, 2) == "TD"; }

bool isLongRecordCardName(std::string_view name) {
  return kindOfName(name) == CardKind::LongRecord;
}

namespace {

// The values a BNWALO or BEWALO1 card declares (V3 and V4), rounded up to
// the whole records of four values that hold them (at least the header).
long long declaredLongCardSlots(std::uint64_t word, float v3, float v4) {
  const long long total = longCardValueCount(word, v3, v4);
  return std::max(4LL, (total + 3) / 4 * 4);
}

// IFREAD but for the check of wall-load cards read from formatted files.
void readCard(int unit, bool formatted, LoadsCard& card, int capacity, int& endOfFile,
              int& complete, int& records, int& iostat) {
  CardLookahead& held = lookahead();
  endOfFile = 0;
  complete = 1;
  iostat = 0;
  if (capacity < 4) capacity = 4;
  const std::size_t slots = static_cast<std::size_t>(capacity) + 4;
  if (card.values.size() < slots) card.values.resize(slots, 0.0f);
  if (formatted && card.fieldTexts.size() < slots) card.fieldTexts.resize(slots);

  // 1. The held header.
  if (card.name.size() != kCardNameLength) card.name.resize(kCardNameLength);
  std::memcpy(card.name.data(), held.name.data(), kCardNameLength);
  std::copy(held.values.begin(), held.values.end(), card.values.begin());
  if (formatted) std::copy(held.texts.begin(), held.texts.end(), card.fieldTexts.begin());
  card.count = 4;
  card.lines.clear();
  const bool detached = held.detached;
  held.detached = false;
  const CardKind kind = kindOf(held.name.data());

  if (!detached) {
    // 2. Text lines.
    if (kind == CardKind::TextOrDate || kind == CardKind::Td) {
      const int status = readTextLines(unit, formatted, card, kind, records);
      if (status == recio::kEndOfFile) {
        endAtFileEnd(card, endOfFile, complete, iostat);
        return;
      }
      if (status != 0) {
        endAtError(card, status, complete, iostat);
        return;
      }
    }
    // 3. The long value record, read whole.
    if (!formatted && kind == CardKind::LongRecord) {
      const long long total =
          longCardValueCount(nameWord(held.name.data()), card.values[2], card.values[3]);
      if (total > 4) {
        std::string_view record;
        const int status = recio::readView(unit, record);
        if (status == recio::kEndOfFile) {
          endAtFileEnd(card, endOfFile, complete, iostat);
          return;
        }
        // The record holds the values declared, or as many as the whole
        // records of four of a formatted card (which this writer wrote
        // before). Any other length is a damaged card.
        const std::size_t need = static_cast<std::size_t>(total - 4) * sizeof(float);
        const std::size_t padded = static_cast<std::size_t>(
            declaredLongCardSlots(nameWord(held.name.data()), card.values[2], card.values[3]) - 4) *
            sizeof(float);
        if (status != 0 || (record.size() != need && record.size() != padded)) {
          endAtError(card, status != 0 ? status : kShortRecordStatus, complete, iostat);
          return;
        }
        if (card.values.size() < static_cast<std::size_t>(total) + 4)
          card.values.resize(static_cast<std::size_t>(total) + 4, 0.0f);
        std::memcpy(card.values.data() + 4, record.data(), need);
        card.count = static_cast<int>(total);
      }
    }
  }

  // 4. Continuation records up to the capacity.
  const long long room = static_cast<long long>(capacity) - card.count + 3;
  const long long maxRecords = room > 0 ? room / 4 : 0;
  CardRecord rec;
  for (long long k = 0; k < maxRecords; ++k) {
    std::string_view record;
    int status = nextRecord(unit, record, records);
    if (status == recio::kEndOfFile) {
      endAtFileEnd(card, endOfFile, complete, iostat);
      return;
    }
    if (status == 0 && !formatted && record.size() >= kCardNameLength + 4 * sizeof(float)) {
      // Unformatted records go straight from the record into place.
      const char* p = record.data();
      float* slot = nameWord(p) == kBlankWord ? card.values.data() + card.count
                                              : held.values.data();
      std::memcpy(held.name.data(), p, kCardNameLength);
      std::memcpy(slot, p + kCardNameLength, 4 * sizeof(float));
      if (slot == held.values.data()) {
        complete = 1;
        return;
      }
      card.count += 4;
      continue;
    }
    if (status == 0) status = decodeRecord(record, formatted, rec);
    if (status != 0) {
      endAtError(card, status, complete, iostat);
      return;
    }
    held.name = rec.name;
    if (nameWord(rec.name.data()) != kBlankWord) {
      std::copy(rec.values, rec.values + 4, held.values.begin());
      if (formatted) std::copy(rec.texts, rec.texts + 4, held.texts.begin());
      complete = 1;
      return;
    }
    std::copy(rec.values, rec.values + 4, card.values.begin() + card.count);
    if (formatted && static_cast<std::size_t>(card.count) + 4 <= card.fieldTexts.size())
      std::copy(rec.texts, rec.texts + 4, card.fieldTexts.begin() + card.count);
    card.count += 4;
  }

  // 5. The card filled its capacity: the next record becomes the held one;
  // a blank name there means the card goes on in the next call.
  complete = 0;
  std::string_view record;
  int status = nextRecord(unit, record, records);
  if (status == recio::kEndOfFile) {
    endAtFileEnd(card, endOfFile, complete, iostat);
    return;
  }
  if (status == 0) status = decodeRecord(record, formatted, rec);
  if (status != 0) {
    endAtError(card, status, complete, iostat);
    return;
  }
  held.name = rec.name;
  std::copy(rec.values, rec.values + 4, held.values.begin());
  std::copy(rec.texts, rec.texts + 4, held.texts.begin());
  if (nameWord(rec.name.data()) != kBlankWord) complete = 1;
}

}  // namespace

void IFREAD(int unit, bool formatted, LoadsCard& card, int capacity, int& endOfFile,
            int& complete, int& records, int& iostat) {
  const int headerLine = records;
  readCard(unit, formatted, card, capacity, endOfFile, complete, records, iostat);
  // A wall-load card read whole must hold the values its V3 and V4 declare
  // (in a formatted file rounded up to whole records of four). With fewer
  // or more, written unformatted its long record would have another length
  // than the reader takes, and swallow the next card or lose values. It is
  // a damaged card, reported at its header's line.
  if (iostat != 0 || complete != 1 || card.count < 4 || card.name.size() < kCardNameLength ||
      kindOf(card.name.data()) != CardKind::LongRecord) {
    return;
  }
  const std::uint64_t word = nameWord(card.name.data());
  const long long expected =
      formatted ? declaredLongCardSlots(word, card.values[2], card.values[3])
                : std::max(4LL, longCardValueCount(word, card.values[2], card.values[3]));
  if (card.count != expected) {
    records = headerLine;
    endAtError(card, kShortRecordStatus, complete, iostat);
  }
}

void IFWRIT(int unit, bool formatted, LoadsCard& card, int& records, int& iostat) {
  iostat = 0;
  const int count = std::max(card.count, 0);
  // 1. Pad to a multiple of four (at least the header's four).
  const int padded = std::max(4, (count + 3) / 4 * 4);
  if (card.values.size() < static_cast<std::size_t>(padded)) card.values.resize(padded, 0.0f);
  for (int i = count; i < padded; ++i) card.values[static_cast<std::size_t>(i)] = 0.0f;

  // 2. Header.
  char name8[kCardNameLength];
  if (card.name.size() >= kCardNameLength) {
    std::memcpy(name8, card.name.data(), kCardNameLength);
  } else {
    std::memset(name8, ' ', sizeof name8);
    std::memcpy(name8, card.name.data(), card.name.size());
  }
  // The texts the values were read from, where the card kept them.
  auto textsAt = [&card](int i) -> const FieldText* {
    return static_cast<std::size_t>(i) + 4 <= card.fieldTexts.size()
               ? card.fieldTexts.data() + i
               : nullptr;
  };
  const CardKind kind = kindOf(name8);
  // Unformatted cards of header and continuation records only go straight
  // into the unit's output buffer while it has room below its flush mark.
  if (!formatted && kind == CardKind::Plain) {
    const std::size_t n = static_cast<std::size_t>(padded / 4);
    constexpr std::size_t kFrame = kUnformattedRecordLength + 8;
    constexpr auto kCount = static_cast<std::uint32_t>(kUnformattedRecordLength);
    std::size_t room = 0;
    char* p = recio::recordRoom(unit, room);
    if (n <= room / kFrame) {
      for (std::size_t k = 0; k < n; ++k, p += kFrame) {
        storeFrameCount(p, kCount);
        std::memcpy(p + 4, k == 0 ? name8 : kBlankName.data(), kCardNameLength);
        std::memcpy(p + 4 + kCardNameLength, card.values.data() + 4 * k, 4 * sizeof(float));
        storeFrameCount(p + kFrame - 4, kCount);
      }
      recio::commitRecords(unit, n * kFrame);
      records += static_cast<int>(n);
      return;
    }
  }
  CardRecordBatch batch(unit, formatted, records);
  int status = batch.add(name8, card.values.data(), textsAt(0));
  if (kind != CardKind::Plain) {
    // The header goes out before the text lines or the long record.
    if (status == 0) status = batch.flush();
    if (status != 0) {
      iostat = status;
      return;
    }
  }
  // 3. Text lines, right after the header where the reader looks for them.
  if (kind == CardKind::TextOrDate || kind == CardKind::Td) {
    status = writeTextLines(unit, formatted, card, kind, records);
    if (status != 0) {
      iostat = status;
      return;
    }
  }
  // 4. The long record of an unformatted BNWALO or BEWALO1 card.
  if (!formatted && kind == CardKind::LongRecord) {
    if (count > 4) {
      const std::string_view bytes(reinterpret_cast<const char*>(card.values.data() + 4),
                                   static_cast<std::size_t>(count - 4) * sizeof(float));
      iostat = recio::write(unit, bytes);
    }
    return;
  }
  // 5. Continuation records.
  for (int i = 4; i < padded && status == 0; i += 4)
    status = batch.add(kBlankName.data(), card.values.data() + i, textsAt(i));
  if (status == 0) status = batch.flush();
  iostat = status;
}

void IFDATE(int unit, bool formatted, std::string_view program, std::string_view version,
            std::string_view releaseDate, int& records, int& iostat) {
  std::array<PaddedText, 4> text = {PaddedText(kCardLineLength), PaddedText(kCardLineLength),
                                    PaddedText(kCardLineLength), PaddedText(kCardLineLength)};
  DATHDR(program, version, releaseDate, 4, text);
  LoadsCard card;
  card.name.assign("DATE");
  card.values = {1.0f, 0.0f, 4.0f, 72.0f};
  card.count = 4;
  for (const PaddedText& line : text) card.lines.emplace_back(line.view());
  IFWRIT(unit, formatted, card, records, iostat);
}

void DATHDR(std::string_view program, std::string_view version, std::string_view releaseDate,
            int n, std::span<PaddedText> lines) {
  const std::size_t count = std::min<std::size_t>(n > 0 ? static_cast<std::size_t>(n) : 0,
                                                  lines.size());
  for (std::size_t i = 0; i < count; ++i) lines[i].blank();
  if (n < 4 || lines.size() < 4) return;
  for (std::size_t i = 0; i < 4; ++i)
    if (lines[i].size() < kCardLineLength) return;

  PaddedText date(11);
  PaddedText time(8);
  DATNOW(date);
  TIMNOW(time);
  PaddedText installation(16);
  PaddedText processor(16);
  PaddedText os(16);
  int cpuId = 0;
  int letterCase = 0;
  SYSIDN(installation, processor, os, cpuId, letterCase);
  PaddedText user(20);
  PaddedText account(20);
  int batch = 0;
  USRIDN(user, account, batch);

  // Puts a label at column 9 or 39 and a value cut to 20 columns after it.
  auto put = [](PaddedText& line, std::size_t labelColumn, std::string_view label,
                std::string_view value) {
    line.put(labelColumn - 1, label);
    const std::size_t valueColumn = labelColumn + label.size();
    line.put(valueColumn - 1, value.substr(0, std::min<std::size_t>(value.size(), 20)));
  };
  put(lines[0], 9, "DATE:     ", date.view());
  put(lines[0], 39, "TIME:         ", time.view());
  put(lines[1], 9, "PROGRAM:  ", "TAVRO " + std::string(trimBlanks(program)));
  put(lines[1], 39, "VERSION:      ",
      std::string(trimBlanks(version)) + " " + std::string(trimBlanks(releaseDate)));
  put(lines[2], 9, "COMPUTER: ",
      std::string(processor.trimmed()) + " " + std::string(os.view()));
  put(lines[2], 39, "INSTALLATION: ", installation.view());
  put(lines[3], 9, "USER:     ", user.view());
  put(lines[3], 39, "ACCOUNT:      ", account.view());
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t c = 0; c < lines[i].size(); ++c) {
      const char ch = lines[i][c];
      if (ch >= 'a' && ch <= 'z') lines[i][c] = static_cast<char>(ch - 'a' + 'A');
    }
  }
}

void IFCLOS(int unit, int& iostat) { iostat = recio::close(unit); }

CardLayout cardLayoutOf(std::uint64_t word) {
  char name8[kCardNameLength];
  std::memcpy(name8, &word, sizeof name8);
  switch (kindOf(name8)) {
    case CardKind::TextOrDate: return CardLayout::TextOrDate;
    case CardKind::Td: return CardLayout::Td;
    case CardKind::LongRecord: return CardLayout::LongRecord;
    default: return CardLayout::Plain;
  }
}

TdLineGroups tdLineGroups(float v3, float v4) {
  const TdGroups td = tdGroups(v3, v4);
  return {td.q3, std::clamp(td.r3, 0LL, 72LL), td.q4, std::clamp(td.r4, 0LL, 72LL)};
}

long long longCardValueCount(std::uint64_t word, float v3, float v4) {
  const double a = static_cast<double>(nearestInteger(v3));
  const double b = static_cast<double>(nearestInteger(v4));
  const double total = word == kBnwaloWord ? (a + 1) * b + 4 : (3 * a + 4) * b + 5;
  // Held below 2^40: no record comes near that, so such a count fails as too short.
  return static_cast<long long>(std::clamp(total, -1.0, 1099511627776.0));
}

HeldHeader heldHeader() {
  CardLookahead& held = lookahead();
  return {std::span<char, kCardNameLength>(held.name), std::span<float, 4>(held.values),
          !held.detached};
}

void detachCardLookahead() { lookahead().detached = true; }

void resetCardLookaheadForTests() {
  CardLookahead& held = lookahead();
  held.name.fill(' ');
  held.values = {1.0f, 1.0f, 1.0f, 1.0f};
  held.texts = {};
  held.detached = false;
}

}  // namespace trevan

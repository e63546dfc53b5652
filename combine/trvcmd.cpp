// The command loop: MERGE, COPY and EXIT, and the card rules between the
// input files and the output file.
//
// The loop's state for one command lives in one block (CommandLoop): the
// prefixes and formats of the command, the type and offsets of the current
// superelement type, the load-case statistics of each input file, the
// counters and the one card being copied. Cards stream through that card;
// nothing grows with the files. Between unformatted files, runs of cards
// that the rules leave as they are (but for the load case) skip that card
// and go from the input buffer straight to the output buffer.
#include "combine/trvcmd.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "combine/entry.h"
#include "combine/loadsfile.h"
#include "frame/cmdin/files.h"
#include "frame/cmdin/requests.h"
#include "frame/messages/notixa.h"
#include "frame/config/options.h"
#include "frame/files/recfiles.h"
#include "pending/pending.h"
#include "platform/recio.h"

namespace trevan {

namespace {

// Lowest and highest load case before any load was seen.
constexpr long long kNoLowest = 99999999;
constexpr long long kNoHighest = -99999999;

// Length of a file prefix and of a file name in messages.
constexpr std::size_t kPrefixLength = 50;
// Length of a format word.
constexpr std::size_t kFormatLength = 11;

// Load-case statistics of one input file.
struct LoadCaseStats {
  long long lowest = kNoLowest;    // lowest load-case number after the offset
  long long highest = kNoHighest;  // highest load-case number after the offset
  bool addedMass = false;          // the file holds BEMASS1 cards
};

// The command loop's state; nothing of it survives a run.
struct CommandLoop {
  int inputFiles = 0;                           // 2 for MERGE, 1 for COPY
  std::array<PaddedText, 2> inputPrefix = {PaddedText(kPrefixLength),
                                           PaddedText(kPrefixLength)};  // input file prefixes
  PaddedText outputPrefix{kPrefixLength};       // output file prefix
  PaddedText inputFormat{kFormatLength};        // "UNFORMATTED" or "FORMATTED"
  PaddedText outputFormat{kFormatLength};       // "UNFORMATTED" or "FORMATTED"
  bool inputFormatted = false;                  // the input files are formatted
  bool outputFormatted = false;                 // the output file is formatted
  int type = 1;                                 // superelement type number
  std::array<int, 2> offset = {0, 0};           // load-case offset of each input file
  PaddedText namePart{8};                       // "L" and the type number
  PaddedText fileName{kPrefixLength};           // name of the current input file, for messages
  std::array<LoadCaseStats, 2> stats;           // statistics of each input file
  bool ownDateWritten = false;                  // the own DATE card is written
  int writeCounter = 0;                         // records written to the output file
  int readCounter = 0;                          // records read from the current input file
  LoadsCard card;                               // the card being copied
  // Plain unformatted cards may go straight from buffer to buffer; the
  // environment variable TREVAN_NO_PASS_THROUGH turns that off, so tests
  // can compare the two ways.
  bool passThrough = std::getenv("TREVAN_NO_PASS_THROUGH") == nullptr;
};

// The one state block of the command loop.
CommandLoop& loop() {
  static CommandLoop state;
  return state;
}

// The word of the name of `card` (its first 8 characters).
std::uint64_t cardWord(const LoadsCard& card) {
  const std::string_view name = card.name.view();
  std::uint64_t w;
  if (name.size() >= 8) {
    std::memcpy(&w, name.data(), sizeof w);
    return w;
  }
  std::array<char, 8> n;
  n.fill(' ');
  std::memcpy(n.data(), name.data(), name.size());
  std::memcpy(&w, n.data(), sizeof w);
  return w;
}

// Words of the card names the rules look for.
constexpr std::uint64_t kIdentWord = cardNameWord("IDENT");
constexpr std::uint64_t kIendWord = cardNameWord("IEND");
constexpr std::uint64_t kBemass1Word = cardNameWord("BEMASS1");

// The cards whose load-case number is offset, with the index of the value
// holding it.
struct OffsetCard {
  std::uint64_t word;  // card name as a word
  int valueIndex;      // 0 for V1, 1 for V2
};
constexpr std::array<OffsetCard, 17> kOffsetCards = {{
    {cardNameWord("BNLOAD"), 0},  {cardNameWord("BELOAD1"), 0}, {cardNameWord("BNDISPL"), 0},
    {cardNameWord("BRIGVE"), 0},  {cardNameWord("BRIGDI"), 0},  {cardNameWord("BRIGAC"), 0},
    {cardNameWord("BNLOAX"), 0},  {cardNameWord("BELLAX"), 0},  {cardNameWord("BNACCLO"), 0},
    {cardNameWord("BEISTE"), 0},  {cardNameWord("BGRAV"), 0},   {cardNameWord("BELLO2"), 0},
    {cardNameWord("BEUVLO"), 0},  {cardNameWord("BEUSLO"), 0},  {cardNameWord("BNWALO"), 0},
    {cardNameWord("BEWALO1"), 0}, {cardNameWord("TDLOAD"), 1},
}};

// The value index of the load-case number of the card named by `word`, or
// -1 when it is no offset card.
int offsetIndexOf(std::uint64_t word);

// Slots of the table that finds an offset card by its name word (a power of two).
constexpr std::size_t kOffsetSlots = 64;

// The slot of `word` in a table of kOffsetSlots slots under multiplier `m`.
constexpr std::size_t offsetSlot(std::uint64_t word, std::uint64_t m) {
  return static_cast<std::size_t>((word * m) >> 58);
}

// Whether multiplier `m` puts every offset card in a slot of its own.
constexpr bool spreadsOffsetCards(std::uint64_t m) {
  std::array<bool, kOffsetSlots> used{};
  for (const OffsetCard& c : kOffsetCards) {
    const std::size_t slot = offsetSlot(c.word, m);
    if (used[slot]) return false;
    used[slot] = true;
  }
  return true;
}

// The first odd multiplier from a fixed start that spreads the offset cards.
constexpr std::uint64_t findOffsetMultiplier() {
  std::uint64_t m = 0x9E3779B97F4A7C15ULL;
  while (!spreadsOffsetCards(m)) m += 2;
  return m;
}

// The multiplier of the offset-card table.
constexpr std::uint64_t kOffsetMultiplier = findOffsetMultiplier();

// The offset cards by slot (a blank name word marks an empty slot), so a
// card is looked up with one comparison whatever its name: card types
// follow each other at random, and a search whose length depends on the
// name costs a mispredicted branch for almost every card.
constexpr std::array<OffsetCard, kOffsetSlots> makeOffsetTable() {
  std::array<OffsetCard, kOffsetSlots> table{};
  for (OffsetCard& slot : table) slot = {cardNameWord(""), -1};
  for (const OffsetCard& c : kOffsetCards) table[offsetSlot(c.word, kOffsetMultiplier)] = c;
  return table;
}
constexpr std::array<OffsetCard, kOffsetSlots> kOffsetTable = makeOffsetTable();

int offsetIndexOf(std::uint64_t word) {
  const OffsetCard& c = kOffsetTable[offsetSlot(word, kOffsetMultiplier)];
  return c.word == word ? c.valueIndex : -1;
}

// Issues the message in the buffer at `severity`.
void issue(int severity) { MSGUSE(severity); }

// The composed name prefix + name part + ".FEM", cut to 50 characters.
PaddedText messageFileName(std::string_view prefix, std::string_view namePart) {
  PaddedText name(kPrefixLength);
  FILNAM(trimBlanks(prefix), trimBlanks(namePart), trimBlanks(trvUnits().loadsExtension), name);
  return name;
}

// Reports a failed open, read, write or close of `fileName`.
void reportFileError(std::string_view what, std::string_view fileName, int iostat,
                     bool withLine, int line) {
  MSGPUT(what);
  const std::string_view name = trimBlanks(fileName);
  if (withLine) {
    // The name fills a value field of its own length, so that a "$" in it is
    // never taken for the field of the line number.
    MSGPUT(std::string(std::max<std::size_t>(name.size(), 1), '$'));
    MSGPUT("AT LINE NUMBER $$$$$$$$ ");
    MSGCHR(name);
    MSGINT(line);
  } else {
    MSGPUT(name);
  }
  MSGOPR(iostat);
  issue(-1);
}

// A load-case number as the 8-column report shows it.
int reportNumber(long long n) {
  if (n > 999999999) return 999999999;
  if (n < -99999999) return -99999999;
  return static_cast<int>(n);
}

// Asks for a superelement type until one lies in 0 to 9999999. Returns
// false when the request was aborted.
bool askType(int& type) {
  for (;;) {
    NXTINT(type, 1, "Superelement type number");
    if (CHKABT() == 1) return false;
    if (type >= 0 && type <= kMaxSuperelementType) return true;
    MSGPUT("SUPERELEMENT TYPE NUMBER MUST LIE BETWEEN 0 AND 9999999");
    issue(-1);
  }
}

// Opens the files of the current superelement type. Returns false after
// reporting a failed open.
bool openFiles() {
  CommandLoop& s = loop();
  const TrvUnits& u = trvUnits();
  const std::array<int, 2> units = {u.firstInputUnit, u.secondInputUnit};
  for (int i = 0; i < s.inputFiles; ++i) {
    FILIDT("PUT-IDENT", "LOADS-INTERFACE-FILE", s.inputPrefix[i], s.namePart);
    int iostat = 0;
    OPNOLD(units[i], s.inputPrefix[i], s.namePart, u.loadsExtension, "OLD", s.inputFormat,
           iostat);
    if (iostat != 0) {
      reportFileError("ERROR OPENING LOADS INTERFACE FILE",
                      messageFileName(s.inputPrefix[i], s.namePart), iostat, false, 0);
      return false;
    }
  }
  FILIDT("PUT-IDENT", "LOADS-INTERFACE-FILE", s.outputPrefix, s.namePart);
  int iostat = 0;
  OPNOLD(u.outputUnit, s.outputPrefix, s.namePart, u.loadsExtension, "NEW", s.outputFormat,
         iostat);
  if (iostat != 0) {
    reportFileError("ERROR OPENING LOADS INTERFACE FILE",
                    messageFileName(s.outputPrefix, s.namePart), iostat, false, 0);
    return false;
  }
  return true;
}

// Writes the current card of `s` to `unit`, first the own DATE card when it
// is due. Returns false after reporting a failed write.
bool writeCard(CommandLoop& s, int unit, bool dateRule, std::uint64_t word) {
  int iostat = 0;
  if (dateRule && !s.ownDateWritten && word != kDateWord) {
    PaddedText name(10), title(100), version(10), update(10), notes(100), date(11);
    TRVVRS(name, title, version, update, notes, date);
    IFDATE(unit, s.outputFormatted, name, version, date, s.writeCounter, iostat);
    if (iostat != 0) {
      reportFileError("ERROR WRITING TO LOADS INTERFACE FILE",
                      messageFileName(s.outputPrefix, s.namePart), iostat, true,
                      s.writeCounter);
      return false;
    }
    s.ownDateWritten = true;
  }
  IFWRIT(unit, s.outputFormatted, s.card, s.writeCounter, iostat);
  if (iostat != 0) {
    reportFileError("ERROR WRITING TO LOADS INTERFACE FILE",
                    messageFileName(s.outputPrefix, s.namePart), iostat, true, s.writeCounter);
    return false;
  }
  return true;
}

// Shows the file name and the first text lines of a TEXT or DATE card.
void showTextCard() {
  CommandLoop& s = loop();
  MSGPUT(s.fileName.trimmed());
  issue(0);
  long long n = nearestInteger(s.card.values[2]);
  if (n > kCardShownLines) n = kCardShownLines;
  if (n > static_cast<long long>(s.card.lines.size()))
    n = static_cast<long long>(s.card.lines.size());
  if (n <= 0) return;
  for (long long k = 0; k < n; ++k) MSGPUT(s.card.lines[static_cast<std::size_t>(k)]);
  issue(0);
}

// Size of an unformatted header or continuation record with its frame: the
// count 24, the name, four 4-byte reals, the count again.
constexpr std::size_t kFrameBytes = 32;
// The count of such a record.
constexpr std::uint32_t kFrameCount = 24;
// Most continuation records a card passed through may have: IFREAD cuts a
// card after 249 of them (1000 values) and reads the next record its own way.
constexpr int kPassContinuations = 248;
// Most text lines of a TD card passed through.
constexpr long long kPassTextLines = 64;
// Most values of a BNWALO or BEWALO1 card passed through: with more, IFREAD
// reads no continuation record after the long record.
constexpr long long kPassLongValues = 999;

// The framed record of exactly `count` bytes at `p`, whole before `end`:
// the bytes past its frame, or null when there is no such record.
const char* frameOf(const char* p, const char* end, std::uint32_t count) {
  if (end - p < static_cast<std::ptrdiff_t>(count) + 8) return nullptr;
  std::uint32_t head, tail;
  std::memcpy(&head, p, 4);
  std::memcpy(&tail, p + 4 + count, 4);
  return head == count && tail == count ? p + 8 + count : nullptr;
}

// What the pass-through does with a card, by its name.
enum class PassKind : std::uint8_t {
  Stop,        // the pass ends at this card, which the loop reads its own way
  Plain,       // header and continuation records
  Td,          // header, text lines, continuation records
  LongRecord,  // header and the long record of its values
};
// A card name and what the pass-through does with it, remembered during
// one pass (card types repeat).
struct PassName {
  std::uint64_t word = kBlankWord;  // the name's word (blank marks a free slot:
                                    // blank names are continuation records)
  PassKind kind = PassKind::Stop;   // what is done with the card
  std::int8_t valueIndex = -1;      // index of its load-case value, or -1
  bool addedMass = false;           // it is an added-mass card
};
// Names remembered during one pass, by the slot of the offset-card table,
// where no two offset cards meet.
constexpr std::size_t kPassNameSlots = kOffsetSlots;

// What the pass-through does with the card named by `word`; `dropMass`
// says the rules drop added-mass cards.
PassName passNameOf(std::uint64_t word, bool dropMass) {
  PassName name;
  name.word = word;
  if (word == kBlankWord || word == kTextWord || word == kDateWord || word == kIdentWord ||
      word == kIendWord || (word == kBemass1Word && dropMass)) {
    return name;
  }
  switch (cardLayoutOf(word)) {
    case CardLayout::TextOrDate: return name;
    case CardLayout::Plain: name.kind = PassKind::Plain; break;
    case CardLayout::Td: name.kind = PassKind::Td; break;
    case CardLayout::LongRecord: name.kind = PassKind::LongRecord; break;
  }
  name.valueIndex = static_cast<std::int8_t>(offsetIndexOf(word));
  name.addedMass = word == kBemass1Word;
  return name;
}

// Zero when the framed record at `p` (whole in memory) is one of 24 bytes;
// a number rather than a truth value, so that checks of several records
// combine without a branch.
inline std::uint32_t cardFrameMismatch(const char* p) {
  std::uint32_t head, tail;
  std::memcpy(&head, p, 4);
  std::memcpy(&tail, p + 28, 4);
  return (head ^ kFrameCount) | (tail ^ kFrameCount);
}

// Copies the cards of an unformatted input file straight from its read
// buffer into the write buffer of an unformatted output file, as far as
// doing so gives exactly what the loop's IFREAD and writeCard would: the
// same output bytes, counters, statistics and held header, and no message.
//
// It starts where the loop is about to call IFREAD for the card whose header
// is held, and takes that card only when
//   - the held header belongs to this file, its name is not blank, TEXT,
//     DATE, IDENT or IEND, and it is not an added-mass card that the rules
//     drop (so the card is written as read but for its load case, with no
//     message);
//   - the own DATE card is already written;
//   - the records after it, whole in the read buffer, are what IFREAD reads
//     for the card and IFWRIT writes back byte for byte: a TD card's text
//     lines each exactly as long as IFREAD takes them; a BNWALO or BEWALO1
//     card's long record exactly as long as its values (and no continuation
//     records, which IFWRIT would fold into the long record); otherwise at
//     most kPassContinuations framed 24-byte records with a blank name;
//     then a framed 24-byte record with another name, which IFREAD takes as
//     the next held header. readView hands whole records in the buffer out
//     without looking further, so IFREAD would read just these;
//   - the card's records fit below the output buffer's mark, so writing them
//     at once is what IFWRIT's record-by-record writing gives.
// Each such card goes out as its header with the load case offset, then its
// other records as read; the named record becomes the held header. Records
// are counted as IFREAD and IFWRIT count them (all but the long record).
// It stops at the first card that does not qualify, which the loop then
// reads and writes its own way; nothing of that card is consumed, so
// stopping anywhere leaves the state the loop would have. (The loop's card
// buffer keeps the last card read the loop's way; its values past the count
// are scratch that no card written shows.)
//
// The output is the held header followed by the input bytes, each header's
// load case patched: input byte x goes to output byte x + kFrameBytes. So
// records are copied as they are met, ahead of knowing whether their card
// completes; what is committed at the end is only the cards completed, and
// the bytes written past them are scratch in the output buffer's room.
[[gnu::noinline]] void passCardsThrough(CommandLoop& s, int unit, int outputUnit,
                                        LoadCaseStats& stats, float offset, bool dropMass,
                                        std::uint64_t& lastWord, bool& droppingRest) {
  if (!s.ownDateWritten) return;
  const HeldHeader held = heldHeader();
  if (!held.attached) return;
  const std::string_view in = recio::bufferedRecords(unit);
  std::size_t room = 0;
  char* const out = recio::recordRoom(outputUnit, room);
  if (in.size() < kFrameBytes || room < 2 * kFrameBytes) return;
  const char* const start = in.data();
  // Only as much input as the output has room for behind the held header.
  const char* const end = start + std::min(in.size(), room - kFrameBytes);
  // Where input byte `x` goes in the output.
  char* const shifted = out + kFrameBytes;
  const auto outputOf = [shifted, start](const char* x) { return shifted + (x - start); };

  std::array<PassName, kPassNameSlots> names{};
  // The current card's header: its name, where its values are read (the
  // input, or the output for the held header) and where it goes out.
  std::uint64_t word;
  std::memcpy(&word, held.name.data(), sizeof word);
  std::memcpy(out, &kFrameCount, 4);
  std::memcpy(out + 4, held.name.data(), kCardNameLength);
  std::memcpy(out + 12, held.values.data(), 4 * sizeof(float));
  std::memcpy(out + 28, &kFrameCount, 4);
  const char* values = out + 12;
  char* header = out;

  const char* r = start;  // the next input record
  // What is committed: the input consumed (the last held header included),
  // the records of the cards completed, and the word of the last of them.
  const char* done = start;
  int records = 0;
  std::uint64_t doneWord = kBlankWord;
  // The load cases after the offset of the cards completed, lowest and
  // highest, as floats: the rounding to a load-case number (nearestInteger)
  // never puts a smaller value above a larger one, so rounding the two at
  // the end gives the lowest and highest number; a NaN, which rounds to 0,
  // is noted apart. The two meet or cross once any number was seen (they
  // start at the infinities, which a card may hold too and then stand for
  // themselves).
  float lowest = std::numeric_limits<float>::infinity();
  float highest = -std::numeric_limits<float>::infinity();
  bool anyNaN = false, addedMass = false;

  for (;;) {
    // The current card: what to do with it, and its header in the output.
    PassName& known = names[offsetSlot(word, kOffsetMultiplier)];
    if (known.word != word) [[unlikely]] known = passNameOf(word, dropMass);
    const PassKind kind = known.kind;
    const int valueIndex = known.valueIndex;
    float lc = 0.0f;
    if (valueIndex >= 0) [[likely]] {
      std::memcpy(&lc, values + 4 * valueIndex, sizeof lc);
      lc += offset;
    }
    // Text lines or the long record.
    int lines = 0;
    std::ptrdiff_t maxContinuationBytes = kPassContinuations * kFrameBytes;
    if (kind != PassKind::Plain) [[unlikely]] {
      if (kind == PassKind::Stop) break;
      float v3, v4;
      std::memcpy(&v3, values + 8, sizeof v3);
      std::memcpy(&v4, values + 12, sizeof v4);
      const char* after = r;
      if (kind == PassKind::Td) {
        const TdLineGroups td = tdLineGroups(v3, v4);
        if (td.lines1 + td.lines2 > kPassTextLines) break;
        lines = static_cast<int>(td.lines1 + td.lines2);
        for (int k = 0; k < lines && after != nullptr; ++k) {
          const long long length = k < td.lines1 ? td.length1 : td.length2;
          after = frameOf(after, end, static_cast<std::uint32_t>(length));
        }
      } else {
        const long long total = longCardValueCount(word, v3, v4);
        if (total > kPassLongValues) break;
        if (total > 4) after = frameOf(r, end, static_cast<std::uint32_t>((total - 4) * 4));
        maxContinuationBytes = 0;
      }
      if (after == nullptr) break;
      std::memcpy(outputOf(r), r, static_cast<std::size_t>(after - r));
      r = after;
    }
    if (valueIndex >= 0) [[likely]] std::memcpy(header + 12 + 4 * valueIndex, &lc, sizeof lc);
    // Continuation records up to the next header, copied as they come.
    // Most cards have none or one: with two whole 24-byte records ahead,
    // the next header is picked without a branch on which it is, since card
    // types follow each other at random and such a branch would be
    // mispredicted for a good share of the cards.
    const char* const continuations = r;
    std::uint64_t next;
    if (end - r >= static_cast<std::ptrdiff_t>(2 * kFrameBytes) &&
        (cardFrameMismatch(r) | cardFrameMismatch(r + kFrameBytes)) == 0) [[likely]] {
      std::memcpy(outputOf(r), r, 2 * kFrameBytes);
      std::uint64_t first, second;
      std::memcpy(&first, r + 4, sizeof first);
      std::memcpy(&second, r + kFrameBytes + 4, sizeof second);
      // All ones when the first record is a continuation record (a mask
      // rather than a condition, so that the choice compiles to no branch).
      const std::uint64_t one = std::uint64_t{0} - (first == kBlankWord);
      next = (second & one) | (first & ~one);
      r += one & kFrameBytes;
    } else {
      next = kBlankWord;
    }
    // Otherwise, or with more continuation records, one record at a time.
    while (next == kBlankWord) [[unlikely]] {
      if (end - r < static_cast<std::ptrdiff_t>(kFrameBytes) || cardFrameMismatch(r) != 0) {
        goto finished;
      }
      std::memcpy(outputOf(r), r, kFrameBytes);
      std::memcpy(&next, r + 4, sizeof next);
      if (next == kBlankWord) r += kFrameBytes;
    }
    if (r - continuations > maxContinuationBytes) break;
    // The record at `r` is the next header, so the current card is complete.
    if (valueIndex >= 0) [[likely]] {
      anyNaN |= lc != lc;
      lowest = lc < lowest ? lc : lowest;
      highest = lc > highest ? lc : highest;
    }
    addedMass |= known.addedMass;
    records += 1 + lines + static_cast<int>((r - continuations) / kFrameBytes);
    doneWord = word;
    word = next;
    values = r + 12;
    header = outputOf(r);
    r += kFrameBytes;
    done = r;
  }
finished:
  if (done == start) return;
  // The header after the last card completed is held.
  std::memcpy(held.name.data(), done - kFrameBytes + 4, kCardNameLength);
  std::memcpy(held.values.data(), done - kFrameBytes + 12, 4 * sizeof(float));
  if (lowest <= highest) {
    for (const float value : {lowest, highest}) {
      const long long number = nearestInteger(value);
      if (number < stats.lowest) stats.lowest = number;
      if (number > stats.highest) stats.highest = number;
    }
  }
  if (anyNaN) {
    if (0 < stats.lowest) stats.lowest = 0;
    if (0 > stats.highest) stats.highest = 0;
  }
  if (addedMass) stats.addedMass = true;
  lastWord = doneWord;
  droppingRest = false;
  recio::skipBuffered(unit, static_cast<std::size_t>(done - start));
  recio::commitRecords(outputUnit, static_cast<std::size_t>(done - start));
  s.readCounter += records;
  s.writeCounter += records;
}

// What became of one input file.
enum class FileOutcome { Ended, EndedAtIend, Failed };

// Copies input file `i` (0-based) to the output file by the card rules.
FileOutcome copyInputFile(int i) {
  CommandLoop& s = loop();
  const TrvUnits& u = trvUnits();
  const int unit = i == 0 ? u.firstInputUnit : u.secondInputUnit;
  const int outputUnit = u.outputUnit;
  const bool last = i == s.inputFiles - 1;
  LoadCaseStats& stats = s.stats[static_cast<std::size_t>(i)];
  const float offset = static_cast<float>(s.offset[static_cast<std::size_t>(i)]);

  s.readCounter = 0;
  s.fileName = messageFileName(s.inputPrefix[i], s.namePart);
  int eof = 0, complete = 0, iostat = 0;
  // The card held over from before belongs to no file of this command.
  detachCardLookahead();
  IFREAD(unit, s.inputFormatted, s.card, kCardValueCapacity, eof, complete, s.readCounter,
         iostat);
  std::uint64_t lastWord = kBlankWord;
  bool droppingRest = false;  // the card dropped last came in pieces and goes on
  // (The frames are matched as they lie in memory on a little-endian machine.)
  const bool passing = s.passThrough && !s.inputFormatted && !s.outputFormatted &&
                       std::endian::native == std::endian::little;
  while (iostat == 0 && eof == 0) {
    if (passing) {
      passCardsThrough(s, unit, outputUnit, stats, offset, i == 1 && s.stats[0].addedMass,
                       lastWord, droppingRest);
    }
    IFREAD(unit, s.inputFormatted, s.card, kCardValueCapacity, eof, complete, s.readCounter,
           iostat);
    if (iostat != 0) break;
    const std::uint64_t word = cardWord(s.card);
    lastWord = word;
    // The further pieces of a dropped card are dropped with it.
    if (droppingRest && word == kBlankWord) {
      droppingRest = complete == 0;
      continue;
    }
    droppingRest = false;

    // 1. TEXT and DATE cards are shown; an IDENT card of another type is warned of.
    if (word == kTextWord || word == kDateWord) {
      showTextCard();
    } else if (word == kIdentWord) {
      const long long v2 = nearestInteger(s.card.values[1]);
      if (v2 != s.type) {
        MSGPUT("WRONG SUPERELEMENT TYPE NUMBER $$$$$$");
        MSGINT(reportNumber(v2));
        MSGPUT("ON IDENT CARD OF LOADS INTERFACE FILE");
        MSGPUT(s.fileName.trimmed());
        issue(2);
      }
    }
    // 2. Load-case offset and statistics; added-mass cards.
    const int valueIndex = offsetIndexOf(word);
    if (valueIndex >= 0) {
      float& v = s.card.values[static_cast<std::size_t>(valueIndex)];
      v = v + offset;
      const long long lc = nearestInteger(v);
      if (lc < stats.lowest) stats.lowest = lc;
      if (lc > stats.highest) stats.highest = lc;
    } else if (word == kBemass1Word) {
      stats.addedMass = true;
      if (i == 1 && s.stats[0].addedMass) {
        droppingRest = complete == 0;
        continue;
      }
    }
    // 3. IDENT of the first file only; IEND of the last file only; the
    // own DATE card before the first other card.
    if (word == kIdentWord) {
      if (i != 0) {
        droppingRest = complete == 0;
      } else if (!writeCard(s, outputUnit, false, word)) {
        return FileOutcome::Failed;
      }
    } else if (word == kIendWord) {
      if (!last) return FileOutcome::EndedAtIend;
      if (!writeCard(s, outputUnit, false, word)) return FileOutcome::Failed;
    } else if (!writeCard(s, outputUnit, true, word)) {
      return FileOutcome::Failed;
    }
  }
  if (iostat != 0) {
    reportFileError("ERROR READING FROM LOADS INTERFACE FILE", s.fileName, iostat, true,
                    s.readCounter);
    return FileOutcome::Failed;
  }
  // 14. The file ended without its IEND card.
  if (lastWord != kIendWord) {
    MSGPUT("CARD TYPE IEND NOT FOUND ON FILE");
    MSGPUT(s.fileName.trimmed());
    issue(2);
  }
  return FileOutcome::Ended;
}

// Closes the files of the current superelement type. Returns false after
// reporting a failed close.
bool closeFiles() {
  CommandLoop& s = loop();
  const TrvUnits& u = trvUnits();
  const std::array<int, 2> units = {u.firstInputUnit, u.secondInputUnit};
  for (int i = 0; i < s.inputFiles; ++i) {
    int iostat = 0;
    IFCLOS(units[i], iostat);
    if (iostat != 0) {
      reportFileError("ERROR CLOSING LOADS INTERFACE FILE",
                      messageFileName(s.inputPrefix[i], s.namePart), iostat, false, 0);
      return false;
    }
  }
  int iostat = 0;
  IFCLOS(u.outputUnit, iostat);
  if (iostat != 0) {
    reportFileError("ERROR CLOSING LOADS INTERFACE FILE",
                    messageFileName(s.outputPrefix, s.namePart), iostat, false, 0);
    return false;
  }
  return true;
}

// Reports the load-case ranges and the warnings of the superelement type.
void reportRanges() {
  CommandLoop& s = loop();
  for (int i = 0; i < s.inputFiles; ++i) {
    LoadCaseStats& st = s.stats[static_cast<std::size_t>(i)];
    if (st.lowest == kNoLowest) st.lowest = 0;
    if (st.highest == kNoHighest) st.highest = 0;
    MSGPUT("AFTER ADDING LOADCASE OFFSET OF $$$$$$$$ ");
    MSGPUT("LOWEST LOADCASE NUMBER IS       $$$$$$$$ ");
    MSGPUT("HIGHEST LOADCASE NUMBER IS      $$$$$$$$ ");
    MSGINT(s.offset[static_cast<std::size_t>(i)]);
    MSGINT(reportNumber(st.lowest));
    MSGINT(reportNumber(st.highest));
    MSGPUT(messageFileName(s.inputPrefix[i], s.namePart).trimmed());
    issue(0);
    if (st.lowest == 0 && st.highest == 0) {
      MSGPUT("NO LOADS FOUND ON FILE");
      issue(1);
    } else if (st.lowest <= 0) {
      MSGPUT("NEGATIVE OR ZERO LOADCASE NUMBERS ILLEGAL");
      issue(2);
    }
  }
  if (s.inputFiles == 2) {
    if (s.stats[0].highest >= s.stats[1].lowest) {
      MSGPUT("LOADCASE NUMBERS ARE OVERLAPPING");
      MSGPUT("ON THE TWO FILES");
      issue(1);
    }
    if (s.stats[0].addedMass && s.stats[1].addedMass) {
      MSGPUT("ADDED MASS DETECTED ON BOTH FILES");
      MSGPUT("ONLY MASS FROM FIRST FILE IS USED");
      issue(1);
    }
  }
}

// Asks for the prefixes and formats of a command. Returns false when a
// request was aborted.
bool askPrefixesAndFormats() {
  CommandLoop& s = loop();
  const std::string_view blank = trvUnits().defaultPrefix;
  const std::array<std::string_view, 2> prompts = {"First input file prefix",
                                                   "Second input file prefix"};
  for (int i = 0; i < s.inputFiles; ++i) {
    int count = static_cast<int>(kPrefixLength);
    NXTTXT(s.inputPrefix[i], count, blank, prompts[i]);
    if (CHKABT() == 1) return false;
  }
  int count = static_cast<int>(kPrefixLength);
  NXTTXT(s.outputPrefix, count, blank, "Output file prefix");
  if (CHKABT() == 1) return false;

  const std::array<std::string_view, 2> formats = {"UNFORMATTED", "FORMATTED"};
  int index = 1;
  NXTALT(index, 1, "Input file format", formats, static_cast<int>(kFormatLength));
  if (CHKABT() == 1) return false;
  s.inputFormatted = index == 2;
  s.inputFormat.assign(s.inputFormatted ? formats[1] : formats[0]);
  index = 1;
  NXTALT(index, 1, "Output file format", formats, static_cast<int>(kFormatLength));
  if (CHKABT() == 1) return false;
  s.outputFormatted = index == 2;
  s.outputFormat.assign(s.outputFormatted ? formats[1] : formats[0]);
  return true;
}

// Runs one superelement type of the command. Returns false when the command
// ends (an abort, a file error, or no more types).
bool runSuperelementType() {
  CommandLoop& s = loop();
  if (!askType(s.type)) return false;
  NXTINT(s.offset[0], 0, "Offset load case no. from first input file");
  if (CHKABT() == 1) return false;
  if (s.inputFiles == 2) {
    NXTINT(s.offset[1], 0, "Offset load case no. from second input file");
    if (CHKABT() == 1) return false;
  }
  s.namePart = superelementNamePart(s.type);
  if (!openFiles()) return false;

  s.writeCounter = 0;
  s.ownDateWritten = false;
  for (LoadCaseStats& st : s.stats) st = LoadCaseStats{};

  for (int i = 0; i < s.inputFiles; ++i) {
    if (copyInputFile(i) == FileOutcome::Failed) return false;
  }
  if (!closeFiles()) return false;
  reportRanges();

  const std::array<std::string_view, 2> answers = {"YES", "NO"};
  int index = 2;
  NXTALT(index, 2, "More superelement types", answers, 3);
  if (CHKABT() == 1) return false;
  return index == 1;
}

}  // namespace

PaddedText superelementNamePart(int type) {
  PaddedText part(8);
  part.assign("L" + std::to_string(type));
  return part;
}

bool isOffsetCard(std::string_view name, int& valueIndex) {
  if (usedLength(name) > 8) return false;
  const int index = offsetIndexOf(cardNameWord(name.substr(0, std::min<std::size_t>(name.size(), 8))));
  if (index < 0) return false;
  valueIndex = index;
  return true;
}

void TRVCMD() {
  CommandLoop& s = loop();
  const TrvUnits& u = trvUnits();
  PaddedText interface(10);
  int status = 0;
  ARGTXT("INTERFACE", interface, status);
  if (interface.trimmed() == "PICK") MNUMOD(1);
  OPNCMD(u.commandFileUnit, u.commandExtension);

  const std::array<std::string_view, 3> commands = {"MERGE", "COPY", "EXIT"};
  for (;;) {
    int index = 0;
    NXTCOM(index, "# ", commands, 50);
    if (CHKABT() == 1) continue;
    if (index == 1) {
      s.inputFiles = 2;
    } else if (index == 2) {
      s.inputFiles = 1;
    } else {
      return;
    }
    if (!askPrefixesAndFormats()) continue;
    while (runSuperelementType()) {
    }
  }
}

void resetCommandLoopForTests() { loop() = CommandLoop{}; }

}  // namespace trevan

// The pass-through of unformatted cards (see passthrough.h): the scan of
// the cards that go straight from the input's read buffer to the output's
// write buffer, and its commit.
#include "combine/passthrough.h"

#include <array>
#include <cstring>

#include "combine/offset_cards.h"
#include "platform/recio.h"

namespace trevan {

namespace {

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

}  // namespace

// Copies the cards of an unformatted input file straight from its read
// buffer into the write buffer of an unformatted output file, as far as
// doing so gives exactly what the loop's IFREAD and writeCard would: the
// same output bytes, counters, statistics and held header, and no message.
//
// It starts where the loop is about to call IFREAD for the card whose header
// is held (the own DATE card already written), and takes that card only when
//   - the held header belongs to this file, its name is not blank, TEXT,
//     DATE, IDENT or IEND, and it is not an added-mass card that the rules
//     drop (so the card is written as read but for its load case, with no
//     message);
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
PassScan scanPassThrough(int unit, int outputUnit, float offset, bool dropMass) {
  PassScan scan;
  const HeldHeader held = heldHeader();
  if (!held.attached) return scan;
  const std::string_view in = recio::bufferedRecords(unit);
  std::size_t room = 0;
  char* const out = recio::recordRoom(outputUnit, room);
  if (in.size() < kFrameBytes || room < 2 * kFrameBytes) return scan;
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
  // The load cases of the cards completed are kept as floats in `scan`:
  // the rounding to a load-case number (nearestInteger) never puts a
  // smaller value above a larger one, so rounding the two ends gives the
  // lowest and highest number; a NaN, which rounds to 0, is noted apart.
  // The two meet or cross once any number was seen (they start at the
  // infinities, which a card may hold too and then stand for themselves).
  // Kept in locals during the pass.
  const char* done = start;
  int records = 0;
  std::uint64_t doneWord = kBlankWord;
  float lowest = scan.lowest;
  float highest = scan.highest;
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
    // Otherwise, or with more continuation records, one record at a time;
    // a record that is not whole in the buffer ends the pass.
    bool whole = true;
    while (next == kBlankWord) [[unlikely]] {
      if (end - r < static_cast<std::ptrdiff_t>(kFrameBytes) || cardFrameMismatch(r) != 0) {
        whole = false;
        break;
      }
      std::memcpy(outputOf(r), r, kFrameBytes);
      std::memcpy(&next, r + 4, sizeof next);
      if (next == kBlankWord) r += kFrameBytes;
    }
    if (!whole || r - continuations > maxContinuationBytes) break;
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
  scan.bytes = static_cast<std::size_t>(done - start);
  scan.records = records;
  scan.lastWord = doneWord;
  scan.lowest = lowest;
  scan.highest = highest;
  scan.anyNaN = anyNaN;
  scan.addedMass = addedMass;
  return scan;
}

void commitPassThrough(int unit, int outputUnit, const PassScan& scan) {
  if (scan.bytes == 0) return;
  // The header after the last card taken is held; it lies in the read
  // buffer just before the first byte not taken.
  const HeldHeader held = heldHeader();
  const char* const next = recio::bufferedRecords(unit).data() + scan.bytes;
  std::memcpy(held.name.data(), next - kFrameBytes + 4, kCardNameLength);
  std::memcpy(held.values.data(), next - kFrameBytes + 12, 4 * sizeof(float));
  recio::skipBuffered(unit, scan.bytes);
  recio::commitRecords(outputUnit, scan.bytes);
}

}  // namespace trevan

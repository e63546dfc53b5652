// Loads interface files: reading and writing them card by card.
//
// A loads interface file holds the loads of one superelement type as a
// sequence of cards. A card is a header record (an 8-character name and
// four values), then its text lines (TEXT, DATE and TD cards), then, in
// unformatted files, one long record with the rest of the values of a
// BNWALO or BEWALO1 card, then its continuation records (a blank name and
// four more values each). Formatted files hold one card record a line
// (name in columns 1-8, values in four 16-column fields); unformatted files
// hold sequential records framed by their byte counts, values as 4-byte
// IEEE reals.
//
// The reader keeps one header record of look-ahead for the whole program
// (CardLookahead): a card ends where the next named record begins, so every
// call returns the card whose header the previous call read, completed from
// the unit it is given. The first call for a newly opened file therefore
// returns the card held over from before, which the caller drops.
//
// The files are opened by the command loop through the frame's open routine;
// these routines only read, write and close them. They stream: memory use
// does not grow with the file.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/text/padded_text.h"

namespace trevan {

// Values a card holds before the reader hands it out in pieces.
inline constexpr int kCardValueCapacity = 1000;
// Text lines shown of a card in messages.
inline constexpr int kCardShownLines = 5;
// Length of a text line of a card.
inline constexpr int kCardLineLength = 72;
// Most text lines a card may declare; beyond it the header is refused as a
// read error (no real card comes near it, and it bounds memory).
inline constexpr int kMaxCardTextLines = 9999;
// Length of a card name.
inline constexpr int kCardNameLength = 8;

// I/O status of a record shorter than the card it belongs to needs.
inline constexpr int kShortRecordStatus = 67;

// The 16 columns a value was read from in a formatted file, kept when they
// are exactly what the writer makes of that value, so that writing the value
// again copies them instead of converting it. A plain aggregate: value
// initialisation (FieldText{}, vector growth) makes it invalid.
struct FieldText {
  std::uint32_t bits;  // the value read, bit for bit
  bool valid;          // `text` is what the writer writes for `bits`
  char text[16];       // the field's 16 columns
};

// One card of a loads interface file.
struct LoadsCard {
  PaddedText name{kCardNameLength};  // card type, blank for the rest of a card read in pieces
  std::vector<float> values;         // V1, V2, ... (holds at least `count` slots)
  int count = 0;                     // number of values in use
  std::vector<std::string> lines;    // text lines, each kCardLineLength characters
  std::vector<FieldText> fieldTexts; // per value slot: the text it was read from, when reusable
};

// Reads the next card from `unit` into `card`: the held-over header with its
// text lines, long record and continuation records. `capacity` is the most
// values a card holds before the rest comes back as further cards with a
// blank name (a long record is always read whole). Out: `endOfFile` 1 when
// the file ended (the card is returned as read so far), `complete` 0 when
// the card was cut at `capacity`, `iostat` 0 or the I/O status of a failed
// read (the card then has a blank name). `records` grows by one for every
// record read except the long record.
void IFREAD(int unit, bool formatted, LoadsCard& card, int capacity, int& endOfFile,
            int& complete, int& records, int& iostat);

// Writes `card` to `unit`: header, text lines, then the long record
// (unformatted BNWALO and BEWALO1) or the continuation records. The values
// are first padded with 0.0 to a multiple of four. `records` grows by one for
// every record written except the long record; `iostat` is 0 or the status
// of the failed write.
void IFWRIT(int unit, bool formatted, LoadsCard& card, int& records, int& iostat);

// Writes the program's own DATE card (values 1, 0, 4, 72 and the four lines
// of DATHDR) to `unit`.
void IFDATE(int unit, bool formatted, std::string_view program, std::string_view version,
            std::string_view releaseDate, int& records, int& iostat);

// Fills the first `n` of `lines` with the text lines of the program's DATE
// card: date and time, program and version, computer and installation, user
// and account, upper-cased. Fewer than four lines, or lines shorter than 72
// characters, are only blanked.
void DATHDR(std::string_view program, std::string_view version, std::string_view releaseDate,
            int n, std::span<PaddedText> lines);

// Closes `unit` (the file stays); `iostat` is the close's status.
void IFCLOS(int unit, int& iostat);

// Marks the held-over card as belonging to no open file, so that the next
// read completes none of its text lines or long record from another file.
// The command loop calls it before the first read of every input file.
void detachCardLookahead();

// Whether `name` (8 characters, blank-padded) is TEXT or DATE.
bool isTextCardName(std::string_view name);
// Whether `name` begins with "TD".
bool isTdCardName(std::string_view name);
// Whether `name` is BNWALO or BEWALO1, whose unformatted values after the
// header travel in one long record.
bool isLongRecordCardName(std::string_view name);
// How a card's records are laid out, by its name.
enum class CardLayout {
  Plain,       // header and continuation records only
  TextOrDate,  // TEXT or DATE: text lines after the header
  Td,          // a TD card: two groups of text lines after the header
  LongRecord,  // BNWALO or BEWALO1: in unformatted files a long record after the header
};
// The layout of the card whose 8-byte name lies in memory as `word`.
CardLayout cardLayoutOf(std::uint64_t word);
// A card name of up to 8 characters, blank-padded, as the 64-bit word its
// 8 bytes make in memory, so that a name is compared with one instruction.
constexpr std::uint64_t cardNameWord(std::string_view text) {
  std::uint64_t w = 0;
  for (int i = 7; i >= 0; --i) {
    const auto k = static_cast<std::size_t>(i);
    w = (w << 8) | static_cast<unsigned char>(k < text.size() ? text[k] : ' ');
  }
  return w;
}
// Words of the card names that the reader, the writer and the command loop
// look for (a blank name is a continuation record).
inline constexpr std::uint64_t kBlankWord = cardNameWord("");
inline constexpr std::uint64_t kTextWord = cardNameWord("TEXT");
inline constexpr std::uint64_t kDateWord = cardNameWord("DATE");
inline constexpr std::uint64_t kBnwaloWord = cardNameWord("BNWALO");
inline constexpr std::uint64_t kBewalo1Word = cardNameWord("BEWALO1");

// The text lines of a TD card with values V3 and V4: two groups, each a
// number of lines and the characters an unformatted line holds (0 to 72).
struct TdLineGroups {
  long long lines1, length1;  // the first group
  long long lines2, length2;  // the second group
};
// The line groups IFREAD reads and IFWRIT writes for a TD card.
TdLineGroups tdLineGroups(float v3, float v4);
// The number of values of the BNWALO or BEWALO1 card whose name lies in
// memory as `word`, with V3 and V4, as IFREAD reads it: above 4, the
// unformatted long record holds all but the first four.
long long longCardValueCount(std::uint64_t word, float v3, float v4);

// The held-over header record, for the command loop's pass-through of
// plain unformatted cards, which takes a card's records straight from the
// input buffer and holds the next header exactly as IFREAD would.
struct HeldHeader {
  std::span<char, kCardNameLength> name;  // the held name
  std::span<float, 4> values;             // its four values
  bool attached;                          // it belongs to the file being read
};
// The held-over header record (see HeldHeader).
HeldHeader heldHeader();
// The value `v` to the nearest integer, halves away from zero, held within
// +-2^31 so that no count can overflow.
inline long long nearestInteger(float v) {
  if (std::isnan(v)) return 0;
  constexpr double kLimit = 2147483648.0;
  const double d = std::clamp(static_cast<double>(v), -kLimit, kLimit);
  // A float has at most 24 significant bits, so d + 0.5 is exact below 2^31
  // and cutting it toward zero rounds halves away from zero.
  return static_cast<long long>(d < 0 ? d - 0.5 : d + 0.5);
}

// Puts the held-over card back to its start: blank name, values 1.0. For tests.
void resetCardLookaheadForTests();

}  // namespace trevan

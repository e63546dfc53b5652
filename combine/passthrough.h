// The pass-through of unformatted cards: runs of cards that the command
// loop's rules leave as they are, but for the load-case offset, go from the
// read buffer of an unformatted input file straight into the write buffer of
// an unformatted output file, without the card reader and writer, as far as
// that gives exactly what they would (the same output bytes, record counts,
// load-case range and held header, and no message).
//
// A pass is a scan, which finds the cards that qualify and lays them out in
// the output buffer's free room, and a commit, which takes them as read and
// written. The command loop folds the scan's load-case range into its own
// statistics between the two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "combine/loadsfile.h"

namespace trevan {

// What one scan found: the cards that go through, and what the command
// loop would have noted of them.
struct PassScan {
  std::size_t bytes = 0;             // input bytes taken (0: nothing goes through)
  int records = 0;                   // records of those cards, as the reader and writer count them
  std::uint64_t lastWord = kBlankWord;  // name word of the last card taken
  float lowest = std::numeric_limits<float>::infinity();    // lowest load case after the offset
  float highest = -std::numeric_limits<float>::infinity();  // highest load case after the offset
  bool anyNaN = false;               // a load case was not a number (rounds to 0)
  bool addedMass = false;            // an added-mass card was taken
};

// Scans the cards of the unformatted input `unit` from the held header on
// that qualify for the pass-through to the unformatted `outputUnit`, with
// the load-case `offset` added; `dropMass` says the rules drop added-mass
// cards. The cards found are laid out in the output buffer's free room but
// not yet written; nothing is consumed. Call only once the own DATE card is
// written and while the held header belongs to `unit`.
PassScan scanPassThrough(int unit, int outputUnit, float offset, bool dropMass);

// Takes the cards `scan` found as read from `unit` and written to
// `outputUnit`; the header after the last of them becomes the held header.
// Nothing when the scan found nothing. Call right after the scan.
void commitPassThrough(int unit, int outputUnit, const PassScan& scan);

}  // namespace trevan

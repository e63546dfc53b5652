// The command loop: the commands MERGE, COPY and EXIT.
//
// MERGE combines two loads interface files into one output file, COPY copies
// one. For each superelement type the loop builds the file names (prefix,
// "L" and the type number, ".FEM"), opens the files, copies the cards with a
// load-case offset per input file, writes the program's own DATE card, keeps
// the first file's IDENT card, the last file's IEND card and the first
// file's added-mass cards, reports the load-case ranges and warnings, and
// asks whether more superelement types follow. Every request goes through
// the command input library and every report through the message library.
#pragma once

#include <string_view>

#include "frame/text/padded_text.h"

namespace trevan {

// Largest superelement type number; the file name holds at most seven digits.
inline constexpr int kMaxSuperelementType = 9999999;

// Runs the command loop until EXIT, until the command input gives up, or
// until forced exit.
void TRVCMD();

// The name part of the files of superelement type `type`: "L" followed by
// the number in decimal ("L0", "L12").
PaddedText superelementNamePart(int type);

// Whether the 8-character card name `name` is one of the load cards whose
// load-case number is offset; `valueIndex` gets the index (0-based) of the
// value holding it.
bool isOffsetCard(std::string_view name, int& valueIndex);

// Puts the command loop's state back to its start. For tests.
void resetCommandLoopForTests();
// Turns the buffer-to-buffer pass-through of unformatted cards on or off
// (on at start). For tests, which compare the program's output both ways.
void usePassThroughForTests(bool on);

}  // namespace trevan

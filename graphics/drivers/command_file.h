// The command-file driver (device code 8): instead of drawing, it stores the
// core's order stream word for word in a graphics command file.
//
// The file is an unformatted sequential file on record unit 8 of fixed
// records of 280 words (1120 bytes, little-endian words, reals bit for bit).
// Word 1 of every record is the marker whose bytes in file order are "XPOV";
// words 2-280 carry the stream: each order's word followed by its data
// words, running on from one record into word 2 of the next. In the short
// form (the default) a point (class 5) without bit 10 in its order word is
// stored with that bit set and without its z, three words instead of four;
// device option 3 = 1 at open keeps points whole. After each record is
// written the buffer is cleared, so the words after the end of the stream
// in the last record are zeros: a reader stops at the first zero order word.
//
// The file's name is the device's first text parameter; when that is empty
// the driver asks for it on the standard output and reads it as one line
// from the standard input unit. A name that cannot be opened leaves the
// fatal pending error 133 for the core's control 67; a record that cannot
// be written answers the order with status -1, and so does the release
// when the last record cannot be written or the file not closed (the core
// reports both alike).
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "graphics/core/protocol.h"

namespace trevan {

// Record unit of the command file.
inline constexpr int kCommandFileUnit = 8;
// Words of one record of the command file, the marker included.
inline constexpr int kCommandRecordWords = 280;
// The marker word: bytes "X", "P", "O", "V" in file order (little-endian).
inline constexpr std::uint32_t kCommandFileMarker =
    0x58U | (0x50U << 8) | (0x4FU << 16) | (0x56U << 24);
// Bit of a point's order word that marks the short form (no z stored).
inline constexpr std::uint32_t kShortFormBit = 1024;
// The characteristics answered to control 65: four 1.0 reals, the value
// with bits 0x3B0039B3 (0.0019565641) and 0.001.
inline constexpr std::array<float, 6> kCommandFileCharacteristics = {
    1.0F, 1.0F, 1.0F, 1.0F, std::bit_cast<float>(0x3B0039B3U), 0.001F};
// Capability flags answered at open (control 64 word 6).
inline constexpr int kCommandFileFlags = 9;

// The driver's state: the record buffer and what it knows of its file.
struct CommandFileState {
  std::array<std::uint32_t, kCommandRecordWords> buffer{};  // word k is buffer[k - 1]; 1 the marker
  int fill = 1;            // number of the last buffer word in use
  bool shortForm = true;   // points are stored without their z
  bool fileOpen = false;   // this driver has unit 8 open
  int pendingError = 0;    // error code answered to control 67, then cleared; 0 none
};

// The command-file driver's state.
CommandFileState& commandFileState();
// Puts the driver's state back to its state after load. For tests.
void resetCommandFileForTests();

// The command-file driver's entry: 1 initialise, 2 store the order, 4
// execute the control, any other function writes the last record and
// closes the file (status -1 in the order block when that fails).
void CMFDRV(int function, OrderBlock& order, ControlBlock& control);

}  // namespace trevan

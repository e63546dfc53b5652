// The graphics low layer: the small system-dependent routines through which
// the core and its drivers reach word memory, the device parameters, files,
// the clock and the environment, and the driver library's version record.
//
// Texts cross this layer as arrays of words with one character in the low
// byte of each word (textToWords and wordsToText convert). Sleeping and the
// environment go through a replaceable table (lowLayerSystem) so that tests
// can see what would be slept and answer for the environment; the clock
// comes from the system-information seam of the platform layer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/text/padded_text.h"
#include "graphics/core/arena.h"

namespace trevan {

// ---- Word memory ---------------------------------------------------------------

// Copies `count` words between `array` and words position..position+count-1
// of `block`: a non-zero `direction` writes the array into the block, 0
// reads the block into the array. Copies nothing and answers false when the
// range lies outside the block or the array; `count` 0 copies nothing.
bool WRDCPY(WordHandle block, int position, std::span<std::uint32_t> array, int count,
            int direction);
// WRDCPY reading the block when `letter` is 'R', else writing it.
bool copyWordsByLetter(WordHandle block, int position, std::span<std::uint32_t> array, int count,
                       char letter);

// ---- Device parameters, system factor, version ---------------------------------

// Copies at most 20 integers, 20 reals and 10 texts (with their lengths) of
// the device parameters into the caller's arrays; each text is moved into
// its field and padded with blanks (a negative length moves nothing).
void DEVPAR(std::span<int> integers, int ni, std::span<float> reals, int nr,
            std::span<int> textLengths, std::span<PaddedText> texts, int nt);
// The system factor by which the picture library divides a device size: 1.0.
float SYSFAC();
// The driver library's version record.
void VOPXDRV(PaddedText& name, PaddedText& title, PaddedText& version, PaddedText& update,
             PaddedText& notes, PaddedText& date);

// ---- Files -------------------------------------------------------------------

// Answers of DIRRIO.
inline constexpr int kDirectOk = 0;
inline constexpr int kDirectEndOfFile = 5;
inline constexpr int kDirectError = 10;

// Reads (operation 16) or writes (any other operation) record `recordIndex`
// + 1 of `length` words of the direct-access file open on `descriptor`
// (from openForWriting); a negative length counts as 0. Answers 0, 5 at the
// end of the file, 10 on any other failure.
int DIRRIO(int descriptor, int operation, int recordIndex, std::span<std::uint32_t> buffer,
           int length);
// Writes `count` characters of `text` in chunks of at most 80 bytes on
// `descriptor` (0 is the standard output); returns `count`.
int writeCharacters(int descriptor, std::span<const std::int32_t> text, int count);
// Reads one line from `descriptor` (1 is the standard input) up to a newline
// (not stored), the end of the input or a read error; stores at most
// `maximum` characters, sign-extended, skips the rest of the line and
// returns the number stored.
int readLine(int descriptor, std::span<std::int32_t> text, int maximum);
// Opens the file named by the first `length` characters of `name` (at most
// 79) for reading and writing, created when missing and truncated, with
// permission 0644; returns the descriptor, or -1.
int openForWriting(std::span<const std::int32_t> name, int length);
// Closes `descriptor`; returns 0, or -1.
int closeDescriptor(int descriptor);

// ---- Environment, clock, pause, colour ----------------------------------------

// Most characters of an environment value handed back.
inline constexpr int kMaxEnvironmentValue = 60;

// Looks up the variable named by the first `length` characters of `name`
// (any length); returns the length of its value (at most 60, stored one per
// word, sign-extended), or 0 when it is not set.
int environmentValue(std::span<const std::int32_t> name, int length, std::span<std::int32_t> value);
// Sleeps `milliseconds`: 0 means 1000, more than 10000 means 10000.
void pauseMilliseconds(int milliseconds);
// A part of the local time text "Thu Mar  7 09:05:03 2024": item 3 the day,
// month, date and year (15 characters), item 4 the time (8), item 5 all of
// it (24); other items nothing. Returns the length.
int dateTimeText(int item, std::span<std::int32_t> text);
// The date and time text of `item`; for item 1 "TAVRO(VOPX-F)"; "?" when
// that is empty. Returns the length.
int identificationText(int item, std::span<std::int32_t> text);
// Replaces red, green and blue (0 to 1) by hue, lightness and saturation.
void rgbToHls(float& red, float& green, float& blue);

// ---- Texts as words -----------------------------------------------------------

// One word per character, the character in the low byte (sign-extended).
std::vector<std::int32_t> textToWords(std::string_view text);
// The characters in the low bytes of the first `count` words.
std::string wordsToText(std::span<const std::int32_t> words, int count);

// ---- The replaceable system calls ----------------------------------------------

// What the low layer asks of the system.
struct LowLayerSystem {
  std::function<void(int milliseconds)> sleep;                           // sleeps that long
  std::function<std::optional<std::string>(const std::string&)> getenv;  // a variable's value
};

// The table in use; tests replace single entries.
LowLayerSystem& lowLayerSystem();
// Puts the real system calls back. For tests.
void resetLowLayerForTests();

}  // namespace trevan

// Public routines that manage retained picture segments after they are
// drawn: retention on and off, the choice and inquiry of segment buffers,
// the attributes of a stored segment (visibility, detectability, priority,
// highlighting), deletion, the names nested inside an open segment and the
// detectability of the primitives that follow them, and the redraw of a
// device window from its stored segments.
//
// Attributes of a stored segment are kept in its key word (visibility bit
// 30, detectability bit 31) or its record (priority) and announced to the
// device as an attribute order (class 14, data value * a * 256 + a, a = 1
// visibility, 2 detectability) or a priority order (class 15), through the
// picture-code pseudo-driver positioned at the record; on a device of class
// 4 a visibility change is drawn or erased at once.
#pragma once

#include <span>

#include "graphics/core/arena.h"

namespace trevan {

// Error codes of the segment routines (error number * 10 + severity).
inline constexpr int kErrNoBuffer = 22;         // buffer not in the list, or no buffer at all
inline constexpr int kErrNoCurrentBuffer = 32;  // no current buffer
inline constexpr int kErrBadCount = 112;        // a count below 1
inline constexpr int kErrTooManyNames = 212;    // ten names already open
inline constexpr int kErrNoOpenName = 161;      // no name open (warning)
// Highest segment name and priority.
inline constexpr int kMaxName = 4095;
inline constexpr int kMaxPriority = 32767;

// Switches the retention of segments on devices of class 4 and 2 on (1) or off (0).
void RETAIN(int flag);
// Makes the segment buffer `handle` (from ALOBUF) current and the head of the list.
void SELBUF(WordHandle handle);
// Compacts the current buffer and answers up to 4 values: its primary
// block's free length, the smallest free length since the last inquiry,
// its size and the number of extension blocks.
void DATBUF(std::span<int> values, int n);
// Sets the visibility (0-1) of stored segment `segment`.
void VISPIC(int segment, int visibility);
// Sets the detectability (0-1) of stored segment `segment`.
void LPSPIC(int segment, int detectability);
// Sets the priority (0-32767) of stored segment `segment`.
void PRIPIC(int segment, int priority);
// Highlights stored segment `segment` on a device that can (`value` 0-32767, not used).
void HGHPIC(int segment, int value);
// Deletes stored segment `segment`.
void DELPIC(int segment);
// Opens name `name` (1-4095) inside the open segment; at most ten deep.
void BGNNAM(int name);
// Closes the innermost open name.
void ENDNAM();
// Makes the primitives that follow detectable (1) or not (0).
void LPSCTL(int value);
// Sets the INSCOL option (0-1), which nothing reads.
void INSCOL(int value);
// Redraws device window `window` from its stored segments.
void RDRDWI(int window);

}  // namespace trevan

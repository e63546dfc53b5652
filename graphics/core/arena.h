// Word memory of the graphics system: blocks of 32-bit words kept in one
// table and named by handles.
//
// The segment buffers, their extension blocks and any other heap words the
// core or a driver needs live here. A block is reached only by its handle,
// never by an address: handles are what the protocol words, the buffer
// headers' link words and the segment store's references hold. Handle 0
// names no block. Handles are never reused, so a handle kept after its block
// was released names nothing instead of some newer block. Word positions
// inside a block are 1-based, as the buffer layouts count them.
#pragma once

#include <cstdint>
#include <span>

namespace trevan {

// The handle of a word block; 0 names none.
using WordHandle = std::uint32_t;
// The handle that names no block.
inline constexpr WordHandle kNoBlock = 0;
// Largest block handed out, in words (1 GiB); larger requests count as
// having no memory.
inline constexpr int kMaxBlockWords = 1 << 28;

// Allocates a block of `count` words, all 0; answers kNoBlock when `count`
// is below 1, above kMaxBlockWords, or the memory is exhausted.
WordHandle allocateWords(int count);
// Frees the block and sets `block` to kNoBlock; nothing happens for a handle
// that names no live block.
void releaseWords(WordHandle& block);
// Whether `block` names a live block.
bool isBlock(WordHandle block);
// Number of words in the block; 0 when it names none.
int blockSize(WordHandle block);
// The block's words (position p is element p - 1); empty when it names none.
// The view stays valid until the block is released.
std::span<std::uint32_t> blockWords(WordHandle block);
// Word `position` (1-based) of the block; 0 outside the block.
std::uint32_t wordAt(WordHandle block, int position);
// Sets word `position` (1-based) of the block; ignored outside the block.
void setWordAt(WordHandle block, int position, std::uint32_t value);
// Word `position` read as a signed integer; 0 outside the block.
std::int32_t intAt(WordHandle block, int position);
// Sets word `position` to a signed integer; ignored outside the block.
void setIntAt(WordHandle block, int position, std::int32_t value);
// Number of live blocks.
int liveBlockCount();

// Releases every block and starts the handles again at 1. For tests.
void resetWordArenaForTests();

}  // namespace trevan

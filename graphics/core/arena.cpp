// Word memory: the table of word blocks behind the handles of arena.h.
#include "graphics/core/arena.h"

#include <new>
#include <vector>

namespace trevan {

namespace {

// The table of blocks: entry h - 1 holds the block of handle h; a released
// block is an empty vector (a live block has at least one word).
struct WordArena {
  std::vector<std::vector<std::uint32_t>> blocks;  // blocks by handle - 1
  int live = 0;                                    // number of live blocks
};

WordArena& arena() {
  static WordArena a;
  return a;
}

// The block of `block`, or null when it names none.
std::vector<std::uint32_t>* find(WordHandle block) {
  auto& blocks = arena().blocks;
  if (block == kNoBlock || block > blocks.size()) return nullptr;
  auto& words = blocks[block - 1];
  return words.empty() ? nullptr : &words;
}

}  // namespace

WordHandle allocateWords(int count) {
  if (count < 1 || count > kMaxBlockWords) return kNoBlock;
  auto& a = arena();
  // Memory exhaustion is an answer of 0, as for any other allocation that
  // cannot be made; nothing else in the graphics system throws.
  try {
    a.blocks.emplace_back(static_cast<std::size_t>(count), 0U);
  } catch (const std::bad_alloc&) {
    return kNoBlock;
  }
  ++a.live;
  return static_cast<WordHandle>(a.blocks.size());
}

void releaseWords(WordHandle& block) {
  if (auto* words = find(block)) {
    std::vector<std::uint32_t>().swap(*words);
    --arena().live;
  }
  block = kNoBlock;
}

bool isBlock(WordHandle block) { return find(block) != nullptr; }

int blockSize(WordHandle block) {
  const auto* words = find(block);
  return words ? static_cast<int>(words->size()) : 0;
}

std::span<std::uint32_t> blockWords(WordHandle block) {
  auto* words = find(block);
  return words ? std::span<std::uint32_t>(*words) : std::span<std::uint32_t>();
}

std::uint32_t wordAt(WordHandle block, int position) {
  const auto words = blockWords(block);
  if (position < 1 || static_cast<std::size_t>(position) > words.size()) return 0;
  return words[position - 1];
}

void setWordAt(WordHandle block, int position, std::uint32_t value) {
  const auto words = blockWords(block);
  if (position < 1 || static_cast<std::size_t>(position) > words.size()) return;
  words[position - 1] = value;
}

std::int32_t intAt(WordHandle block, int position) {
  return static_cast<std::int32_t>(wordAt(block, position));
}

void setIntAt(WordHandle block, int position, std::int32_t value) {
  setWordAt(block, position, static_cast<std::uint32_t>(value));
}

int liveBlockCount() { return arena().live; }

void resetWordArenaForTests() { arena() = WordArena{}; }

}  // namespace trevan

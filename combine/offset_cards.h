// The card names the command loop's rules look for, and the load cards
// whose load-case number is offset, found by name word with one lookup in
// a table without collisions (the command loop and the pass-through both
// ask it for every card).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "combine/loadsfile.h"

namespace trevan {

// Words of the card names the rules look for.
inline constexpr std::uint64_t kIdentWord = cardNameWord("IDENT");
inline constexpr std::uint64_t kIendWord = cardNameWord("IEND");
inline constexpr std::uint64_t kBemass1Word = cardNameWord("BEMASS1");

// The cards whose load-case number is offset, with the index of the value
// holding it.
struct OffsetCard {
  std::uint64_t word;  // card name as a word
  int valueIndex;      // 0 for V1, 1 for V2
};
inline constexpr std::array<OffsetCard, 17> kOffsetCards = {{
    {cardNameWord("BNLOAD"), 0},  {cardNameWord("BELOAD1"), 0}, {cardNameWord("BNDISPL"), 0},
    {cardNameWord("BRIGVE"), 0},  {cardNameWord("BRIGDI"), 0},  {cardNameWord("BRIGAC"), 0},
    {cardNameWord("BNLOAX"), 0},  {cardNameWord("BELLAX"), 0},  {cardNameWord("BNACCLO"), 0},
    {cardNameWord("BEISTE"), 0},  {cardNameWord("BGRAV"), 0},   {cardNameWord("BELLO2"), 0},
    {cardNameWord("BEUVLO"), 0},  {cardNameWord("BEUSLO"), 0},  {cardNameWord("BNWALO"), 0},
    {cardNameWord("BEWALO1"), 0}, {cardNameWord("TDLOAD"), 1},
}};

// Slots of the table that finds an offset card by its name word (a power of two).
inline constexpr std::size_t kOffsetSlots = 64;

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
inline constexpr std::uint64_t kOffsetMultiplier = findOffsetMultiplier();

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
inline constexpr std::array<OffsetCard, kOffsetSlots> kOffsetTable = makeOffsetTable();

// The value index of the load-case number of the card named by `word`, or
// -1 when it is no offset card.
constexpr int offsetIndexOf(std::uint64_t word) {
  const OffsetCard& c = kOffsetTable[offsetSlot(word, kOffsetMultiplier)];
  return c.word == word ? c.valueIndex : -1;
}

}  // namespace trevan

// Keyed tables: ordered tables of integer keys with a few data words each.
//
// A table is a B-tree whose header and nodes are blocks of the frame's word
// arena (MEMALO/MEMFRE). Everything inside refers to blocks by their word
// index in the arena, never by address, so the arena may grow and move. The
// caller keeps the table's handle word: the index of its header, 0 when the
// table does not exist. A unique table admits each key once; a numbered
// table keeps every insertion, the entries of one key numbered 1, 2, 3, ...
// by a sequence word in insertion order.
//
// Keys are KW words compared one by one as signed integers; equal keys are
// ordered by their sequence words. Nodes are never merged: a node stays in
// the tree until its last entry is deleted. The search path of the last
// search and the widths of the last table used are shared by all tables
// (KeySearchState), so the routines are not re-entrant; KEYNXT starts with
// its own search, so walks over different tables may be interleaved.
//
// Block layout (word offsets from the block's start):
//   header (10 words): 0 last node of the node ring, 1 first node, 2 unused,
//     3 key width KW, 4 data width DW, 5 root node, 6 unique flag (1 unique,
//     0 numbered), 7-9 unused;
//   node ((max(DW, 1) + KW + 1) * capacity + 5 words): 0 previous and 1 next
//     block on the node ring (a node or the header), 2 level (1 a leaf),
//     3 entry count, 4 on the entries: KW key words, the sequence word, then
//     DW data words in a leaf or the child node in an inner node.
// Every node and the header lie on one doubly linked ring in the order the
// nodes were made. The first entry of a root made by a root split has key
// and sequence words of UNDINT (below every key).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace trevan {

// Words of a table's header block.
inline constexpr int kKeyHeaderWords = 10;
// Entries a node holds (the shared capacity that KEYNEW sets).
inline constexpr int kKeyNodeCapacity = 22;
// Levels of a search path; a table never grows deeper.
inline constexpr int kKeyMaxLevels = 100;

// Header words, as offsets from the header's first word.
inline constexpr int kKeyRingLast = 0;   // last node of the node ring
inline constexpr int kKeyRingFirst = 1;  // first node of the node ring
inline constexpr int kKeyWidth = 3;      // key width KW
inline constexpr int kKeyDataWidth = 4;  // data width DW
inline constexpr int kKeyRoot = 5;       // root node
inline constexpr int kKeyUnique = 6;     // 1 unique table, 0 numbered
// Node words, as offsets from the node's first word.
inline constexpr int kKeyNodePrev = 0;     // previous block on the ring
inline constexpr int kKeyNodeNext = 1;     // next block on the ring
inline constexpr int kKeyNodeLevel = 2;    // 1 for a leaf
inline constexpr int kKeyNodeCount = 3;    // entries in use
inline constexpr int kKeyNodeEntries = 4;  // first word of the first entry

// The search state shared by all keyed tables.
struct KeySearchState {
  int capacity = kKeyNodeCapacity;            // entries per node, for every table
  int keyWidth = 1;                           // key width of the last table used
  int dataWidth = 0;                          // data width of the last table used
  int levels = 0;                             // levels on the recorded path, root first
  std::array<int, kKeyMaxLevels> node{};      // node of each level of the path
  std::array<int, kKeyMaxLevels> position{};  // entry taken at each level (0: before the first)
  std::array<int, kKeyMaxLevels> count{};     // entry count of each level's node
};

// The shared search state.
KeySearchState& keySearchState();
// Puts the shared search state back to its start. For tests.
void resetKeyedTablesForTests();

// Words of one node of a table with these widths at the shared capacity.
int keyNodeWords(int keyWidth, int dataWidth);

// Creates a table: a header and an empty root leaf; `table` = the header, or
// 0 when the arena cannot supply them (or KW < 1 or DW < 0). ORDER 0 sets the
// shared capacity to 22; any other ORDER leaves it.
void KEYNEW(int& table, int keyWidth, int dataWidth, int unique, int order);
// Inserts KEY with DATA. STATUS 1 inserted; 0 a unique table holds the key
// already (nothing changes); -1 no table, or no memory for a node (nothing
// changes).
void KEYINS(int table, std::span<const std::int32_t> key, std::span<const std::int32_t> data,
            int& status);
// Looks KEY up: SEQ 0 (or below) finds its entry with the highest sequence
// number, SEQ above 0 exactly that entry. Found: FOUND 1, SEQ and DATA of
// the entry; else FOUND 0 and SEQ, DATA unchanged.
void KEYFND(int table, std::span<const std::int32_t> key, int& seq, std::span<std::int32_t> data,
            int& found);
// The first entry in key order into KEY, SEQ, DATA (FOUND 1); KEY is set to
// UNDINT and SEQ to 0 first, and stays so when the table is empty (FOUND 0).
void KEYFST(int table, std::span<std::int32_t> key, int& seq, std::span<std::int32_t> data,
            int& found);
// The entry after (KEY, SEQ) in key order into KEY, SEQ, DATA (FOUND 1); SEQ
// 0 (or below) means after every entry of KEY. FOUND 0 and the arguments
// unchanged when there is none.
void KEYNXT(int table, std::span<std::int32_t> key, int& seq, std::span<std::int32_t> data,
            int& found);
// Deletes the entry (KEY, SEQ); an entry that is not there changes nothing.
void KEYDEL(int table, std::span<const std::int32_t> key, int seq);
// Frees every node and the header and sets `table` to 0; nothing when 0.
void KEYFRE(int& table);
// Searches (KEY, SEQ) from the root, recording the path: NODE = the leaf,
// POS = the matching entry (FOUND 1) or the entry after which the key would
// go, 0 before the first (FOUND 0).
void KEYSRC(int table, std::span<const std::int32_t> key, int seq, int& node, int& pos, int& found);
// Compares search key B with entry key A over KW words: RESULT -1 when B
// sorts before A, +1 after, 0 equal. When the words are equal, BSEQ decides:
// 0 or ASEQ match, -2 sorts before every sequence, -1 after, others by size.
void KEYCMP(std::span<const std::int32_t> a, int aseq, std::span<const std::int32_t> b, int bseq,
            int keyWidth, int& result);

}  // namespace trevan

// The segment directory: a B-tree from segment key to record position that
// lives in the top words of a segment-buffer block.
//
// The directory is a pool of cells allocated downwards from a five-word pool
// header in the block's last words (block of n words, 1-based):
//   n - 4  reference of the tree header       n - 1  position of the pool header (n - 4)
//   n - 3  head of the free-node list (0 none) n      check value 12345
//   n - 2  allocation mark (0 at first, goes down by the words allocated)
// A cell is named by its reference, its offset from the pool header, which
// is negative; word k of cell r is block word (pool header + r + k - 1). A
// new cell comes from the free list when it has one (only nodes are ever
// freed), else from just below the allocation mark.
//
// The tree header is a cell of 10 words: 1 next and 2 previous on the node
// ring, 4 entry count (1), 6 the root's reference. A node is a cell of 53
// words: 1 next and 2 previous on the ring (every node and the tree header
// are on it), 3 level (1 = leaf; the root's level is the tree's height), 4
// entry count (0-24), then 24 entries of two words (key, value) from word 5
// and a spare word. A leaf entry is (key, record position); an inner entry
// is (key, child), its key the smallest key of the child's subtree. Down
// the tree's left edge the first entry is taken whenever no other entry's
// key is low enough, so its key is never looked at: -1 after a split of the
// root, and no longer the smallest once a smaller key has come in. Keys
// compare as signed integers.
//
// A full leaf is split in two halves before a key is put into it; an inner
// node is split as soon as it holds 24 entries; the root splits into two new
// nodes and stays the root one level higher. Nodes are never merged: a leaf
// that becomes empty goes to the free list and leaves its parent, and so on
// up; an emptied root stays as an empty leaf.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace trevan {

// Words of a directory node, of the tree header and of the pool header.
inline constexpr int kDirectoryNodeWords = 53;
inline constexpr int kDirectoryHeaderWords = 10;
inline constexpr int kDirectoryPoolWords = 5;
// Entries of a node.
inline constexpr int kDirectoryNodeEntries = 24;
// Words a new directory takes: pool header, tree header and an empty root.
inline constexpr int kNewDirectoryWords =
    kDirectoryPoolWords + kDirectoryHeaderWords + kDirectoryNodeWords;
// The value that marks an intact directory in a block's last word.
inline constexpr std::int32_t kDirectoryCheck = 12345;
// Deepest tree the directory handles.
inline constexpr int kDirectoryMaxLevels = 20;

// Word positions inside a cell.
inline constexpr int kCellNext = 1;   // next on the ring (free list: next free cell)
inline constexpr int kCellPrev = 2;   // previous on the ring
inline constexpr int kCellLevel = 3;  // node level, 1 = leaf
inline constexpr int kCellCount = 4;  // number of entries
inline constexpr int kCellRoot = 6;   // tree header: the root's reference

// A key with its value (record position or child reference).
struct DirectoryEntry {
  std::int32_t key = 0;    // the segment key
  std::int32_t value = 0;  // the record position
};

// The directory in the words of one block. The view does not own the
// words; it stays usable as long as the block lives.
class SegmentDirectory {
 public:
  // The directory in `words`, the whole block (word p is element p - 1).
  explicit SegmentDirectory(std::span<std::uint32_t> words);

  // Sets up a new directory in the top words: an empty root leaf and the
  // tree header, allocation mark -63, check value 12345. The block must
  // have more than kNewDirectoryWords words.
  static void setUp(std::span<std::uint32_t> words);

  // Whether word n - 1 names a pool header whose fifth word holds 12345.
  bool intact() const;
  // Word n - 1: the reference by which the pool header is reached.
  std::int32_t poolReference() const;

  // The record position stored under `key`, if any.
  std::optional<std::int32_t> find(std::int32_t key);
  // Changes the record position of `key`; false when the key is not there.
  bool setValue(std::int32_t key, std::int32_t value);
  // Puts (key, value) into the tree (a key already there gets the new
  // value); answers the number of words the directory took from below it.
  int insert(std::int32_t key, std::int32_t value);
  // Removes `key`; false when it is not there.
  bool erase(std::int32_t key);
  // The first entry whose key is not below `key`, if any.
  std::optional<DirectoryEntry> firstAtLeast(std::int32_t key);
  // Calls `visit` for every entry with low <= key < high in ascending key
  // order, until it answers false. Nothing may change the tree meanwhile.
  void forEachInRange(std::int32_t low, std::int32_t high,
                      const std::function<bool(const DirectoryEntry&)>& visit) const;

  // Words to keep free below the directory so that one more key always
  // fits: (height - free nodes + 1) * 53, or 0 with more free nodes than the height.
  int reserve() const;
  // Height of the tree (the root's level).
  int height() const;
  // Position of the directory's lowest word (pool header + allocation mark).
  int lowestWord() const;

  // ---- The raw layout, for checks ------------------------------------------
  // Position of the pool header.
  int poolHeader() const { return pool_; }
  // Reference of the tree header, of the root, head of the free list, allocation mark.
  std::int32_t treeHeader() const { return poolWord(0); }
  std::int32_t root() const { return cell(treeHeader(), kCellRoot); }
  std::int32_t freeList() const { return poolWord(1); }
  std::int32_t mark() const { return poolWord(2); }
  // Word k (1-based) of the cell `ref`; 0 outside the block.
  std::int32_t cell(std::int32_t ref, int k) const;
  // Key and value of entry i (1-based) of node `ref`.
  std::int32_t key(std::int32_t ref, int i) const { return cell(ref, 3 + 2 * i); }
  std::int32_t value(std::int32_t ref, int i) const { return cell(ref, 4 + 2 * i); }

 private:
  // One step of a search path: a node and the entry taken in it.
  struct Step {
    std::int32_t node = 0;  // node reference
    int entry = 0;          // entry taken (1-based)
  };
  // Where the last search ended: the path down to the leaf, the leaf, and
  // either the entry found or the one after which the key belongs (0 first).
  struct Cursor {
    std::array<Step, kDirectoryMaxLevels> path{};  // inner nodes from the root
    int depth = 0;                                 // steps on the path
    std::int32_t leaf = 0;                         // the leaf reached
    int entry = 0;                                 // found entry or insertion point
    bool found = false;                            // the key is at `entry`
  };

  Cursor search(std::int32_t key) const;
  // The last entry of node `ref` whose key is not above `key`; 0 when all are.
  int lastNotAbove(std::int32_t ref, std::int32_t key) const;
  void split(const Cursor& at, int depth, std::int32_t node);
  std::int32_t allocate(int words);
  void release(std::int32_t ref);
  void joinRingAfter(std::int32_t ref, std::int32_t node);
  void leaveRing(std::int32_t node);
  void putEntry(std::int32_t node, int after, std::int32_t key, std::int32_t value);
  void removeEntry(std::int32_t node, int i);
  // Pool header word k: 0 the tree header, 1 the free list, 2 the mark.
  std::int32_t poolWord(int k) const;
  void setPoolWord(int k, std::int32_t v);
  void setCell(std::int32_t ref, int k, std::int32_t v);
  void setEntry(std::int32_t ref, int i, std::int32_t key, std::int32_t value);
  bool visitNode(std::int32_t node, int depth, std::int32_t low, std::int32_t high,
                 const std::function<bool(const DirectoryEntry&)>& visit) const;

  std::span<std::uint32_t> words_;  // the block's words
  int pool_ = 0;                    // position of the pool header; 0 broken
};

}  // namespace trevan

// The segment directory: search, insert with splits, delete with the free
// list, the reserve, and the set-up of a new directory.
#include "graphics/core/segdirectory.h"

#include <algorithm>

namespace trevan {

namespace {

// Entries a split leaves in the node it splits: the first half.
constexpr int kSplitKeeps = (kDirectoryNodeEntries + 1) / 2;

}  // namespace

// Sets pool_ only when the block is longer than a new directory, word n - 1 holds a reference in
// 1..n - 4, and word ref + 4 holds the check value. Any failed test leaves pool_ at 0, so intact()
// answers false.
SegmentDirectory::SegmentDirectory(std::span<std::uint32_t> words) : words_(words) {
  const auto n = static_cast<int>(words_.size());
  if (n <= kNewDirectoryWords) return;
  const auto ref = static_cast<std::int32_t>(words_[n - 2]);
  // The upper bound n - 4 keeps the check word ref + 4 (element ref + 3) inside the block.
  if (ref < 1 || ref > n - (kDirectoryPoolWords - 1)) return;
  if (static_cast<std::int32_t>(words_[ref + 3]) != kDirectoryCheck) return;
  pool_ = ref;
}

void SegmentDirectory::setUp(std::span<std::uint32_t> words) {
  const auto n = static_cast<int>(words.size());
  if (n <= kNewDirectoryWords) return;
  // In a block of n words the pool header sits at word n - 4. Words n - 4 to n are cleared so that
  // the tree header, the free list and the mark all start at 0.
  const int pool = n - (kDirectoryPoolWords - 1);
  for (int p = pool; p <= n; ++p) words[p - 1] = 0;
  words[n - 2] = static_cast<std::uint32_t>(pool);
  words[n - 1] = static_cast<std::uint32_t>(kDirectoryCheck);
  // The view d finds the pool header only because words n - 1 and n were written just above.
  // Without them, every setCell and setPoolWord below would be dropped.
  SegmentDirectory d(words);
  // The free list is empty and the mark is 0, so the header gets reference -10 and the root -63,
  // which leaves the mark at -63.
  const std::int32_t header = d.allocate(kDirectoryHeaderWords);
  const std::int32_t root = d.allocate(kDirectoryNodeWords);
  d.setPoolWord(0, header);
  for (int k = 1; k <= kDirectoryHeaderWords; ++k) d.setCell(header, k, 0);
  for (int k = 1; k <= kDirectoryNodeWords; ++k) d.setCell(root, k, 0);
  // Header and root form a two-member ring. The root's reference stays fixed from here on, because
  // a root split keeps the root's reference.
  d.setCell(header, kCellNext, root);
  d.setCell(header, kCellPrev, root);
  d.setCell(header, kCellCount, 1);
  d.setCell(header, kCellRoot, root);
  d.setCell(root, kCellNext, header);
  d.setCell(root, kCellPrev, header);
  d.setCell(root, kCellLevel, 1);
}

bool SegmentDirectory::intact() const { return pool_ != 0; }

std::int32_t SegmentDirectory::poolReference() const {
  // Reads word n - 1 without any check, so it can answer a value even when intact() is false.
  return words_.size() < 2 ? 0 : static_cast<std::int32_t>(words_[words_.size() - 2]);
}

// ---- Words -------------------------------------------------------------------

std::int32_t SegmentDirectory::poolWord(int k) const {
  // Here k is 0-based: k = 0, 1, 2 reach words n - 4, n - 3 and n - 2 of a block that was set up.
  return pool_ == 0 ? 0 : static_cast<std::int32_t>(words_[pool_ + k - 1]);
}

void SegmentDirectory::setPoolWord(int k, std::int32_t v) {
  if (pool_ != 0) words_[pool_ + k - 1] = static_cast<std::uint32_t>(v);
}

std::int32_t SegmentDirectory::cell(std::int32_t ref, int k) const {
  const std::int64_t p = static_cast<std::int64_t>(pool_) + ref + k - 1;
  // Only words strictly below the pool header count as cells. A reference that reaches the header
  // or above it, or falls before word 1, reads 0. The 64-bit sum keeps a wild reference from
  // overflowing.
  if (pool_ == 0 || p < 1 || p >= pool_) return 0;
  return static_cast<std::int32_t>(words_[p - 1]);
}

void SegmentDirectory::setCell(std::int32_t ref, int k, std::int32_t v) {
  const std::int64_t p = static_cast<std::int64_t>(pool_) + ref + k - 1;
  // A write outside the cell range is dropped, in step with cell().
  if (pool_ == 0 || p < 1 || p >= pool_) return;
  words_[p - 1] = static_cast<std::uint32_t>(v);
}

void SegmentDirectory::setEntry(std::int32_t ref, int i, std::int32_t key, std::int32_t value) {
  setCell(ref, 3 + 2 * i, key);
  setCell(ref, 4 + 2 * i, value);
}

int SegmentDirectory::height() const { return cell(root(), kCellLevel); }

// For a new directory in a block of n words this is (n - 4) - 63 = n - 67, the root's first word.
int SegmentDirectory::lowestWord() const { return pool_ + mark(); }

// ---- Cells, the free list and the ring ------------------------------------------

std::int32_t SegmentDirectory::allocate(int words) {
  // Only node-sized requests reuse a freed cell, because release is only called for nodes. The
  // head is popped through its next word, and the mark does not change.
  if (const std::int32_t f = freeList(); f != 0 && words == kDirectoryNodeWords) {
    setPoolWord(1, cell(f, kCellNext));
    return f;
  }
  // Otherwise the cell is cut just below the mark, and the mark drops by the cell's size.
  const std::int32_t ref = mark() - words;
  setPoolWord(2, ref);
  return ref;
}

void SegmentDirectory::release(std::int32_t ref) {
  // Pushes the node onto the front of the free list, using its ring word as the list link. The
  // caller must take the node off the ring first.
  setCell(ref, kCellNext, freeList());
  setPoolWord(1, ref);
}

// Doubly linked insertion of node between ref and its old successor. The successor is read before
// ref's next word is overwritten.
void SegmentDirectory::joinRingAfter(std::int32_t ref, std::int32_t node) {
  const std::int32_t next = cell(ref, kCellNext);
  setCell(node, kCellNext, next);
  setCell(node, kCellPrev, ref);
  setCell(next, kCellPrev, node);
  setCell(ref, kCellNext, node);
}

void SegmentDirectory::leaveRing(std::int32_t node) {
  const std::int32_t next = cell(node, kCellNext);
  const std::int32_t prev = cell(node, kCellPrev);
  setCell(prev, kCellNext, next);
  setCell(next, kCellPrev, prev);
}

void SegmentDirectory::putEntry(std::int32_t node, int after, std::int32_t key,
                                std::int32_t value) {
  const int count = cell(node, kCellCount);
  // Works from the end so no entry is overwritten. For example, with count 3 and after 1, entry 3
  // moves to 4 and entry 2 moves to 3, and the new entry lands at 2. The caller must ensure count
  // is below 24.
  for (int i = count; i > after; --i) setEntry(node, i + 1, this->key(node, i), this->value(node, i));
  setEntry(node, after + 1, key, value);
  setCell(node, kCellCount, count + 1);
}

void SegmentDirectory::removeEntry(std::int32_t node, int i) {
  const int count = cell(node, kCellCount);
  // Shifts entries i + 1..count one place left. The old last slot keeps a stale copy beyond the
  // new count.
  for (int j = i; j < count; ++j) setEntry(node, j, key(node, j + 1), value(node, j + 1));
  setCell(node, kCellCount, count - 1);
}

// ---- Search --------------------------------------------------------------------

int SegmentDirectory::lastNotAbove(std::int32_t ref, std::int32_t key) const {
  int low = 1;
  // Clamping to 0..24 keeps a damaged count word from driving the search past the node's 24
  // entries.
  int high = std::clamp(cell(ref, kCellCount), 0, kDirectoryNodeEntries);
  // Invariant: entries below `low` are not above the key, entries above `high` are.
  while (low <= high) {
    const int mid = (low + high) / 2;
    if (this->key(ref, mid) <= key)
      low = mid + 1;
    else
      high = mid - 1;
  }
  // With ascending keys, high ends as the number of entries not above key. For example, keys 10,
  // 20, 30 with key 25: mid 2 gives low 3, then mid 3 gives high 2, so the answer is 2.
  return high;
}

SegmentDirectory::Cursor SegmentDirectory::search(std::int32_t key) const {
  Cursor c;
  std::int32_t node = root();
  // The limit of 20 levels bounds the descent even if level words are damaged. An empty inner node
  // ends the descent and is treated as the leaf.
  while (cell(node, kCellLevel) > 1 && c.depth < kDirectoryMaxLevels) {
    if (cell(node, kCellCount) == 0) break;
    // A key below every entry still takes entry 1. This is the left-edge rule that lets entry 1's
    // key be -1 or stale.
    const int i = std::max(1, lastNotAbove(node, key));
    c.path[c.depth++] = {node, i};
    node = value(node, i);
  }
  c.leaf = node;
  c.entry = lastNotAbove(node, key);
  c.found = c.entry >= 1 && this->key(node, c.entry) == key;
  return c;
}

std::optional<std::int32_t> SegmentDirectory::find(std::int32_t key) {
  if (!intact()) return std::nullopt;
  const Cursor c = search(key);
  if (!c.found) return std::nullopt;
  return value(c.leaf, c.entry);
}

bool SegmentDirectory::setValue(std::int32_t key, std::int32_t value) {
  if (!intact()) return false;
  const Cursor c = search(key);
  if (c.found) setCell(c.leaf, 4 + 2 * c.entry, value);
  return c.found;
}

std::optional<DirectoryEntry> SegmentDirectory::firstAtLeast(std::int32_t key) {
  if (!intact()) return std::nullopt;
  const Cursor c = search(key);
  // When the key is not found, the slot after the insertion point holds the first larger key. For
  // example, keys 10 and 20 with key 15 give entry 1, so entry 2 (key 20) is answered.
  const int i = c.found ? c.entry : c.entry + 1;
  if (i <= cell(c.leaf, kCellCount)) return DirectoryEntry{this->key(c.leaf, i), value(c.leaf, i)};
  // Up the path to the first node with an entry to the right, then down its
  // left edge to a leaf (a leaf other than the root is never empty).
  for (int d = c.depth - 1; d >= 0; --d) {
    const Step& s = c.path[d];
    if (s.entry >= cell(s.node, kCellCount)) continue;
    // This step's entry is not the last in its node, so the child to its right holds the next
    // larger keys.
    std::int32_t node = value(s.node, s.entry + 1);
    for (int guard = 0; cell(node, kCellLevel) > 1 && guard < kDirectoryMaxLevels; ++guard)
      node = value(node, 1);
    if (cell(node, kCellCount) < 1) return std::nullopt;
    return DirectoryEntry{this->key(node, 1), value(node, 1)};
  }
  return std::nullopt;
}

void SegmentDirectory::forEachInRange(
    std::int32_t low, std::int32_t high,
    const std::function<bool(const DirectoryEntry&)>& visit) const {
  if (intact()) visitNode(root(), 0, low, high, visit);
}

// Visits the entries of the subtree of `node` in [low, high); false when the
// walk is to stop.
bool SegmentDirectory::visitNode(std::int32_t node, int depth, std::int32_t low,
                                 std::int32_t high,
                                 const std::function<bool(const DirectoryEntry&)>& visit) const {
  const int count = std::clamp(cell(node, kCellCount), 0, kDirectoryNodeEntries);
  if (cell(node, kCellLevel) <= 1 || depth >= kDirectoryMaxLevels) {
    // Starts at the last entry not above low, which may lie below low and is then skipped. Because
    // keys ascend, the first key at or above high ends the whole walk.
    for (int i = std::max(1, lastNotAbove(node, low)); i <= count; ++i) {
      const DirectoryEntry e{key(node, i), value(node, i)};
      if (e.key >= high) return false;
      if (e.key >= low && !visit(e)) return false;
    }
    return true;
  }
  for (int i = std::max(1, lastNotAbove(node, low)); i <= count; ++i) {
    // Entry 1's key is never looked at, so only from the second child on can a key stop the walk
    // without descending.
    if (i > 1 && key(node, i) >= high) return false;
    if (!visitNode(value(node, i), depth + 1, low, high, visit)) return false;
  }
  return true;
}

// ---- Insert and delete ------------------------------------------------------------

int SegmentDirectory::insert(std::int32_t key, std::int32_t value) {
  if (!intact()) return 0;
  // The mark moves only when cells come from below it, so reusing free nodes costs no words.
  const std::int32_t before = mark();
  // Each split makes room on the path, so a leaf is split at most once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const Cursor c = search(key);
    if (c.found) {
      setCell(c.leaf, 4 + 2 * c.entry, value);
      break;
    }
    if (cell(c.leaf, kCellCount) < kDirectoryNodeEntries) {
      putEntry(c.leaf, c.entry, key, value);
      break;
    }
    // The split may climb the path. The leaf and its new sibling each keep 12 entries, so the
    // search on the next attempt finds room.
    split(c, c.depth, c.leaf);
  }
  // For example, a root-leaf split in a fresh directory with an empty free list draws two nodes,
  // 106 words.
  return before - mark();
}

// Splits `node`, which sits at `depth` on the path of `at` (0 = the root).
void SegmentDirectory::split(const Cursor& at, int depth, std::int32_t node) {
  const int level = cell(node, kCellLevel);
  const int count = cell(node, kCellCount);
  // Moves entries first..count of `node` into `into`, a new node of the same level.
  const auto moveTail = [&](int first, std::int32_t into) {
    setCell(into, kCellLevel, level);
    setCell(into, kCellCount, count - first + 1);
    for (int i = first; i <= count; ++i)
      setEntry(into, i - first + 1, key(node, i), value(node, i));
  };
  if (depth == 0) {
    const std::int32_t a = allocate(kDirectoryNodeWords);
    const std::int32_t b = allocate(kDirectoryNodeWords);
    moveTail(1, a);
    // a first receives copies of all entries, then its count is cut to 12. b gets entries
    // 13..count, which is 12 entries when a node of 24 splits.
    setCell(a, kCellCount, kSplitKeeps);
    moveTail(kSplitKeeps + 1, b);
    joinRingAfter(node, a);
    joinRingAfter(a, b);
    // The root keeps its reference, so the tree header stays right. Entry 1 gets key -1, since
    // that key is never looked at.
    setCell(node, kCellLevel, level + 1);
    setCell(node, kCellCount, 2);
    setEntry(node, 1, -1, a);
    setEntry(node, 2, key(b, 1), b);
    return;
  }
  const std::int32_t fresh = allocate(kDirectoryNodeWords);
  // node keeps entries 1..12, and fresh, linked after node on the ring, takes the rest.
  moveTail(kSplitKeeps + 1, fresh);
  setCell(node, kCellCount, kSplitKeeps);
  joinRingAfter(node, fresh);
  const Step& up = at.path[depth - 1];
  // The parent gets fresh's first key right after the entry that led down to node, which keeps its
  // entries ascending.
  putEntry(up.node, up.entry, key(fresh, 1), fresh);
  // An inner node splits as soon as it reaches 24 entries, so it has room for the entry the next
  // child split adds. These splits can climb up to the root.
  if (cell(up.node, kCellCount) >= kDirectoryNodeEntries) split(at, depth - 1, up.node);
}

bool SegmentDirectory::erase(std::int32_t key) {
  if (!intact()) return false;
  const Cursor c = search(key);
  if (!c.found) return false;
  std::int32_t node = c.leaf;
  int removed = c.entry;
  int depth = c.depth;
  removeEntry(node, removed);
  // An emptied node other than the root goes to the free list and leaves
  // its parent, which may empty in turn.
  while (cell(node, kCellCount) == 0) {
    if (depth == 0) {
      // An emptied root stays the only node and becomes a leaf again, so the height drops to 1.
      setCell(node, kCellLevel, 1);
      return true;
    }
    // The node leaves the ring before release, because release reuses its next word as the
    // free-list link.
    leaveRing(node);
    release(node);
    const Step& up = c.path[--depth];
    node = up.node;
    removed = up.entry;
    removeEntry(node, removed);
  }
  // A new first key goes up while it is the first key of each node on the way.
  if (removed == 1) {
    const std::int32_t first = this->key(node, 1);
    for (int d = depth - 1; d >= 0; --d) {
      // Writes the new first key into the parent entry that leads to this subtree. The change
      // climbs further only while that entry is entry 1 of its node.
      setCell(c.path[d].node, 3 + 2 * c.path[d].entry, first);
      if (c.path[d].entry != 1) break;
    }
  }
  return true;
}

// ---- Reserve ---------------------------------------------------------------------

int SegmentDirectory::reserve() const {
  const int h = height();
  int free = 0;
  // Counting stops once it passes the height, so a long free list costs at most h + 1 steps.
  for (std::int32_t f = freeList(); f != 0 && free <= h; f = cell(f, kCellNext)) ++free;
  // One key can split every node on its path: h - 1 non-root nodes need one new node each and the
  // root needs two, h + 1 in all. For example, height 2 with one free node needs 2 * 53 = 106
  // words.
  return free > h ? 0 : (h - free + 1) * kDirectoryNodeWords;
}

}  // namespace trevan

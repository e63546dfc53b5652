// Tests of the segment directory: the layout of a new directory, splits,
// the free list, and long random runs checked against std::map and the
// tree's invariants after every step.
#include "graphics/core/segdirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace trevan {
namespace {

using Map = std::map<std::int32_t, std::int32_t>;

// A block of `n` words with a new directory in its top words.
struct Block {
  explicit Block(int n) : words(static_cast<std::size_t>(n)) { SegmentDirectory::setUp(words); }
  SegmentDirectory dir() { return SegmentDirectory(words); }
  std::vector<std::uint32_t> words;
};

// Checks the whole tree against `expected` and the invariants of the
// layout; answers the first fault found, or "" when all hold.
class Checker {
 public:
  Checker(const SegmentDirectory& d, const Map& expected) : d_(d), expected_(expected) {}

  std::string fault() {
    if (!d_.intact()) return "check value or pool reference broken";
    if (d_.cell(d_.treeHeader(), kCellCount) != 1) return "tree header count";
    const std::int32_t root = d_.root();
    const int height = d_.cell(root, kCellLevel);
    if (height < 1 || height != d_.height()) return "root level";
    if (std::string f = node(root, height, true, true); !f.empty()) return f;
    if (entries_ != std::vector<std::pair<std::int32_t, std::int32_t>>(expected_.begin(),
                                                                       expected_.end()))
      return "entries differ from the map";
    if (std::string f = ring(); !f.empty()) return f;
    if (std::string f = freeList(); !f.empty()) return f;
    const int want = freeCount_ > height ? 0 : (height - freeCount_ + 1) * kDirectoryNodeWords;
    if (d_.reserve() != want) return "reserve";
    if (d_.lowestWord() != d_.poolHeader() + d_.mark()) return "lowest word";
    return "";
  }

  int nodes() const { return static_cast<int>(tree_.size()); }
  int freeCount() const { return freeCount_; }

 private:
  // Checks the subtree of `ref` at `level`; keeps its smallest key in min_.
  // On the tree's left edge a node's first entry is taken whenever no other
  // entry's key is low enough, so its key is never looked at: it may be
  // lower than the child's smallest key (-1 after a root split) or, once a
  // smaller key came in, higher, even above the next entry's key.
  std::string node(std::int32_t ref, int level, bool isRoot, bool leftEdge) {
    if (!tree_.insert(ref).second) return "node met twice";
    if (d_.cell(ref, kCellLevel) != level) return "level";
    const int count = d_.cell(ref, kCellCount);
    const int most = level == 1 ? kDirectoryNodeEntries : kDirectoryNodeEntries - 1;
    if (count > most || count < (isRoot ? 0 : 1)) return "count " + std::to_string(count);
    if (count == 0 && level != 1) return "empty inner root";
    const int firstSorted = leftEdge && level > 1 ? 2 : 1;
    for (int i = firstSorted + 1; i <= count; ++i)
      if (d_.key(ref, i - 1) >= d_.key(ref, i)) return "keys not sorted";
    if (level == 1) {
      for (int i = 1; i <= count; ++i) entries_.emplace_back(d_.key(ref, i), d_.value(ref, i));
      if (count > 0) min_ = d_.key(ref, 1);
      return "";
    }
    std::int32_t first = 0;
    for (int i = 1; i <= count; ++i) {
      const std::size_t before = entries_.size();
      const bool edge = leftEdge && i == 1;
      if (std::string f = node(d_.value(ref, i), level - 1, false, edge); !f.empty()) return f;
      if (i == 1) first = min_;
      // The parent's key is the child's smallest key.
      if (!edge && d_.key(ref, i) != min_) return "parent key";
      if (i < count && entries_.back().first >= d_.key(ref, i + 1)) return "child above next key";
      if (entries_.size() == before) return "empty subtree";
    }
    min_ = first;
    return "";
  }

  std::string ring() {
    std::set<std::int32_t> seen;
    std::int32_t x = d_.treeHeader();
    for (std::size_t steps = 0; steps <= tree_.size() + 1; ++steps) {
      const std::int32_t next = d_.cell(x, kCellNext);
      if (d_.cell(next, kCellPrev) != x) return "ring links disagree";
      if (x != d_.treeHeader()) seen.insert(x);
      x = next;
      if (x == d_.treeHeader()) return seen == tree_ ? "" : "ring holds other nodes than the tree";
    }
    return "ring does not close";
  }

  std::string freeList() {
    std::set<std::int32_t> free;
    for (std::int32_t f = d_.freeList(); f != 0; f = d_.cell(f, kCellNext)) {
      if (tree_.contains(f) || !free.insert(f).second) return "free list meets a node";
      if (f < d_.mark() || f > d_.treeHeader() - kDirectoryNodeWords) return "free cell outside";
    }
    freeCount_ = static_cast<int>(free.size());
    const int cells = kDirectoryHeaderWords + kDirectoryNodeWords * (nodes() + freeCount_);
    return -d_.mark() == cells ? "" : "allocation mark does not count the cells";
  }

  const SegmentDirectory& d_;
  const Map& expected_;
  std::set<std::int32_t> tree_;                               // nodes of the tree
  std::vector<std::pair<std::int32_t, std::int32_t>> entries_;  // leaf entries in order
  std::int32_t min_ = 0;                                      // smallest key of the last subtree
  int freeCount_ = 0;                                         // cells on the free list
};

std::string faultOf(const SegmentDirectory& d, const Map& expected) {
  return Checker(d, expected).fault();
}

// The key of segment `segment` on device slot `slot`.
std::int32_t keyOf(int slot, int segment) { return ((slot - 1) << 28) + segment; }

TEST(SegmentDirectory, NewDirectoryTakesTheTop68Words) {
  Block b(500);
  SegmentDirectory d = b.dir();
  EXPECT_TRUE(d.intact());
  EXPECT_EQ(b.words[499], 12345U);
  EXPECT_EQ(b.words[498], 496U);  // the pool header is word 496
  EXPECT_EQ(d.treeHeader(), -10);
  EXPECT_EQ(d.root(), -63);
  EXPECT_EQ(d.mark(), -63);
  EXPECT_EQ(d.freeList(), 0);
  EXPECT_EQ(d.lowestWord(), 433);  // just above a free area of 424 words from word 9
  EXPECT_EQ(d.height(), 1);
  EXPECT_EQ(d.reserve(), 106);
  EXPECT_EQ(faultOf(d, {}), "");
}

TEST(SegmentDirectory, BrokenCheckValueIsNotIntactAndNothingIsWritten) {
  Block b(500);
  b.words[499] = 12346;
  const std::vector<std::uint32_t> before = b.words;
  SegmentDirectory d = b.dir();
  EXPECT_FALSE(d.intact());
  EXPECT_EQ(d.poolReference(), 496);
  EXPECT_EQ(d.insert(7, 9), 0);
  EXPECT_FALSE(d.find(7));
  EXPECT_FALSE(d.erase(7));
  EXPECT_EQ(b.words, before);
  b.words[498] = 600;  // a reference outside the block
  EXPECT_FALSE(b.dir().intact());
}

TEST(SegmentDirectory, TwentyFifthKeySplitsTheRootLeafInTwelveAndTwelve) {
  Block b(2000);
  SegmentDirectory d = b.dir();
  Map m;
  for (int k = 1; k <= 24; ++k) {
    EXPECT_EQ(d.insert(k, 100 + k), 0);
    m[k] = 100 + k;
  }
  EXPECT_EQ(d.height(), 1);
  EXPECT_EQ(d.cell(d.root(), kCellCount), 24);
  // Two new nodes below the root; the 25th key then joins the second.
  EXPECT_EQ(d.insert(25, 125), 2 * kDirectoryNodeWords);
  m[25] = 125;
  EXPECT_EQ(d.height(), 2);
  const std::int32_t root = d.root();
  EXPECT_EQ(d.cell(root, kCellCount), 2);
  EXPECT_EQ(d.key(root, 1), -1);
  EXPECT_EQ(d.key(root, 2), 13);
  EXPECT_EQ(d.cell(d.value(root, 1), kCellCount), 12);
  EXPECT_EQ(d.cell(d.value(root, 2), kCellCount), 13);
  EXPECT_EQ(faultOf(d, m), "");
}

TEST(SegmentDirectory, EmptiedLeafGoesToTheFreeListAndTheNextNodeReusesIt) {
  Block b(2000);
  SegmentDirectory d = b.dir();
  Map m;
  for (int k = 1; k <= 25; ++k) {
    d.insert(k, k);
    m[k] = k;
  }
  const std::int32_t first = d.value(d.root(), 1);
  for (int k = 1; k <= 12; ++k) {
    EXPECT_TRUE(d.erase(k));
    m.erase(k);
  }
  EXPECT_EQ(d.freeList(), first);
  EXPECT_EQ(d.cell(d.root(), kCellCount), 1);
  EXPECT_EQ(d.key(d.root(), 1), 13);
  EXPECT_EQ(faultOf(d, m), "");
  // The second leaf holds 13..25; eleven more fill it and one more splits it.
  const std::int32_t mark = d.mark();
  for (int k = 26; k <= 36; ++k) {
    EXPECT_EQ(d.insert(k, k), 0);
    m[k] = k;
  }
  EXPECT_EQ(d.insert(37, 37), 0);
  m[37] = 37;
  EXPECT_EQ(d.mark(), mark);
  EXPECT_EQ(d.freeList(), 0);
  EXPECT_EQ(d.value(d.root(), 2), first);
  EXPECT_EQ(faultOf(d, m), "");
}

TEST(SegmentDirectory, EmptiedRootStaysAsALeafAndTakesKeysAgain) {
  Block b(8000);
  SegmentDirectory d = b.dir();
  Map m;
  for (int k = 1; k <= 400; ++k) d.insert(k * 3, k);
  EXPECT_EQ(d.height(), 3);
  for (int k = 400; k >= 1; --k) EXPECT_TRUE(d.erase(k * 3));
  EXPECT_EQ(d.height(), 1);
  EXPECT_EQ(d.cell(d.root(), kCellCount), 0);
  EXPECT_EQ(faultOf(d, m), "");
  EXPECT_FALSE(d.firstAtLeast(0));
  EXPECT_EQ(d.insert(5, 9), 0);
  m[5] = 9;
  EXPECT_EQ(faultOf(d, m), "");
}

TEST(SegmentDirectory, FirstAtLeastSetValueAndRangesFollowTheMap) {
  Block b(100000);
  SegmentDirectory d = b.dir();
  Map m;
  std::mt19937 rng(7);
  for (int i = 0; i < 5000; ++i) {
    const std::int32_t k = keyOf(1 + static_cast<int>(rng() % 4), 1 + static_cast<int>(rng() % 5000));
    d.insert(k, i);
    m[k] = i;
  }
  for (int i = 0; i < 2000; ++i) {
    const std::int32_t k = keyOf(1 + static_cast<int>(rng() % 4), static_cast<int>(rng() % 5002));
    const auto it = m.lower_bound(k);
    const auto e = d.firstAtLeast(k);
    ASSERT_EQ(e.has_value(), it != m.end()) << k;
    if (e) {
      EXPECT_EQ(e->key, it->first);
      EXPECT_EQ(e->value, it->second);
    }
    EXPECT_EQ(d.setValue(k, -i), m.contains(k));
    if (m.contains(k)) m[k] = -i;
  }
  for (int slot = 1; slot <= 4; ++slot) {
    std::vector<std::int32_t> seen;
    d.forEachInRange(keyOf(slot, 0), keyOf(slot, 0) + (1 << 28), [&](const DirectoryEntry& e) {
      seen.push_back(e.key);
      return true;
    });
    std::vector<std::int32_t> want;
    for (auto it = m.lower_bound(keyOf(slot, 0)); it != m.end() && it->first < keyOf(slot + 1, 0);
         ++it)
      want.push_back(it->first);
    EXPECT_EQ(seen, want) << slot;
  }
  EXPECT_GE(d.height(), 3);
  EXPECT_EQ(faultOf(d, m), "");
}

// 100,000 random inserts and deletes over four device slots. Phases that
// mostly insert alternate with phases that mostly delete, so that the tree
// grows to height 3, splits inner nodes, empties leaves and inner nodes and
// reuses their cells. After every step the tree is checked whole.
TEST(SegmentDirectory, RandomInsertsAndDeletesKeepEveryInvariant) {
  Block b(60000);
  SegmentDirectory d = b.dir();
  Map m;
  std::mt19937 rng(20240611);
  int maxHeight = 0;
  int reused = 0;
  int nodes = 1;  // nodes and free cells after the last step
  int free = 0;
  for (int step = 0; step < 100000; ++step) {
    const bool growing = (step / 4000) % 2 == 0;
    const std::int32_t k = keyOf(1 + static_cast<int>(rng() % 4), 1 + static_cast<int>(rng() % 160));
    const bool insert = rng() % 100 < (growing ? 80U : 20U);
    const std::int32_t mark = d.mark();
    const int reserve = d.reserve();
    int taken = 0;
    if (insert) {
      taken = d.insert(k, step);
      m[k] = step;
    } else {
      ASSERT_EQ(d.erase(k), m.erase(k) == 1) << step;
    }
    Checker after(d, m);
    ASSERT_EQ(after.fault(), "") << (insert ? "insert " : "erase ") << k << " at step " << step;
    // New cells come from the free list first, the rest from below the
    // mark, within the reserve; freed nodes go to the free list.
    const int added = after.nodes() - nodes;
    const int fromFree = std::clamp(added, 0, free);
    ASSERT_EQ(taken, (std::max(added, 0) - fromFree) * kDirectoryNodeWords) << step;
    ASSERT_EQ(mark - d.mark(), taken);
    ASSERT_LE(taken, reserve);
    ASSERT_EQ(after.freeCount(), free - fromFree + std::max(-added, 0)) << step;
    reused += fromFree;
    nodes = after.nodes();
    free = after.freeCount();
    ASSERT_EQ(d.find(k).has_value(), m.contains(k));
    const auto next = d.firstAtLeast(k);
    const auto want = m.lower_bound(k);
    ASSERT_EQ(next.has_value(), want != m.end());
    if (next) {
      ASSERT_EQ(next->key, want->first);
    }
    maxHeight = std::max(maxHeight, d.height());
  }
  EXPECT_EQ(faultOf(d, m), "");
  EXPECT_EQ(maxHeight, 3);
  EXPECT_GT(reused, 100);
}

}  // namespace
}  // namespace trevan

// Tests of the keyed tables: the documented cases (numbered keys, the
// first root split, emptied tables, key order), a model-based run against
// std::multimap over many random operations with a check of the whole tree
// and its node ring after every step, and allocation failures at every
// call of a run of splits.
#include "picture/keyed_table/keyed_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "frame/callout/invokr.h"
#include "frame/start/utilor.h"

namespace trevan {
namespace {

using Words = std::vector<std::int32_t>;

// One entry as the tests see it.
struct Entry {
  Words key;
  int seq = 0;
  Words data;
  bool operator==(const Entry&) const = default;
};

std::string show(const Entry& e) {
  std::string s = "(";
  for (auto k : e.key) s += std::to_string(k) + " ";
  s += std::string("#") + std::to_string(e.seq) + ")";
  return s;
}

// The whole table read straight from the arena, with every structural rule
// checked on the way: levels, counts, key order across the leaves, inner
// keys equal to their child's first entry (all but the first of a node),
// and a ring that holds the header and every tree node exactly once.
struct TableImage {
  int stride = 0;                   // words per entry below: key, sequence, data
  std::vector<std::int32_t> words;  // the leaf entries in tree order
  int rootLevel = 0;                // level of the root
  int nodes = 0;                    // nodes in the tree
  std::string fault;                // the first broken rule, empty when none

  std::size_t size() const { return stride == 0 ? 0 : words.size() / std::size_t(stride); }
  // The leaf entries as entries (kw key words).
  std::vector<Entry> entries(int kw) const {
    std::vector<Entry> out;
    for (std::size_t i = 0; i < size(); ++i) {
      const auto e = words.begin() + static_cast<std::ptrdiff_t>(i * std::size_t(stride));
      out.push_back({Words(e, e + kw), e[kw], Words(e + kw + 1, e + stride)});
    }
    return out;
  }
};

class ImageReader {
 public:
  explicit ImageReader(int table) : table_(table) {}

  TableImage read() {
    const auto h = MemoryWords(table_, kKeyHeaderWords);
    if (h.empty()) {
      fail("no header");
      return image_;
    }
    kw_ = h[kKeyWidth];
    dw_ = h[kKeyDataWidth];
    image_.stride = kw_ + 1 + dw_;
    entryWords_ = kw_ + 1 + std::max(dw_, 1);
    nodeWords_ = keyNodeWords(kw_, dw_);
    image_.rootLevel = MemoryWords(h[kKeyRoot], nodeWords_)[kKeyNodeLevel];
    walk(h[kKeyRoot], image_.rootLevel, true);
    checkOrder();
    checkRing();
    return image_;
  }

 private:
  void fail(const std::string& why) {
    if (image_.fault.empty()) image_.fault = why;
  }
  std::span<const std::int32_t> entry(std::span<const std::int32_t> w, int pos) const {
    return w.subspan(static_cast<std::size_t>(kKeyNodeEntries + (pos - 1) * entryWords_),
                     static_cast<std::size_t>(entryWords_));
  }
  // Walks the subtree of `node`; returns its first entry's key and sequence words.
  std::span<const std::int32_t> walk(int node, int level, bool isRoot) {
    const auto w = MemoryWords(node, nodeWords_);
    if (w.empty()) {
      fail(std::string("node ") + std::to_string(node) + " not a block");
      return {};
    }
    if (!inTree_.insert(node).second) {
      fail("node twice in the tree");
      return {};
    }
    ++image_.nodes;
    const int n = w[kKeyNodeCount];
    if (w[kKeyNodeLevel] != level) fail("wrong level");
    if (n > kKeyNodeCapacity || n < 0 || (n == 0 && !isRoot)) fail("bad count");
    if (n == 0 && level != 1) fail("empty inner node");
    std::span<const std::int32_t> first;
    for (int pos = 1; pos <= n; ++pos) {
      const auto e = entry(w, pos);
      const auto keySeq = e.first(static_cast<std::size_t>(kw_ + 1));
      if (level == 1) {
        image_.words.insert(image_.words.end(), e.begin(), e.begin() + image_.stride);
        if (pos == 1) first = keySeq;
        continue;
      }
      const auto childFirst = walk(e[static_cast<std::size_t>(kw_ + 1)], level - 1, false);
      if (pos == 1) first = childFirst;
      if (pos > 1 &&
          !std::equal(keySeq.begin(), keySeq.end(), childFirst.begin(), childFirst.end()))
        fail(std::string("inner key at position ") + std::to_string(pos) +
             " is not its child's first");
    }
    return first;
  }
  void checkOrder() {
    const int kw = kw_;
    for (std::size_t i = 1; i < image_.size(); ++i) {
      const auto* a = &image_.words[(i - 1) * std::size_t(image_.stride)];
      const auto* b = &image_.words[i * std::size_t(image_.stride)];
      if (!std::lexicographical_compare(a, a + kw + 1, b, b + kw + 1))
        fail(std::string("entries out of order at ") + std::to_string(i));
    }
  }
  void checkRing() {
    std::set<int> onRing;
    int prev = table_;
    int block = MemoryWords(table_, kKeyHeaderWords)[kKeyRingFirst];
    for (int steps = 0; block != table_; ++steps) {
      const auto w = MemoryWords(block, nodeWords_);
      if (w.empty() || steps > 1000000) return fail("ring broken");
      if (w[kKeyNodePrev] != prev) fail("ring back link wrong");
      if (!onRing.insert(block).second) return fail("node twice on the ring");
      prev = block;
      block = w[kKeyNodeNext];
    }
    if (MemoryWords(table_, kKeyHeaderWords)[kKeyRingLast] != prev) fail("ring last wrong");
    if (onRing != inTree_) fail("ring and tree hold different nodes");
  }

  int table_;
  int kw_ = 1, dw_ = 0, entryWords_ = 3, nodeWords_ = 0;
  std::set<int> inTree_;
  TableImage image_;
};

TableImage imageOf(int table) { return ImageReader(table).read(); }

// The entries of a table walked with KEYFST and KEYNXT.
std::vector<Entry> walkTable(int table, int kw, int dw) {
  std::vector<Entry> out;
  Entry e{Words(static_cast<std::size_t>(kw)), 0, Words(static_cast<std::size_t>(dw))};
  int found = 0;
  for (KEYFST(table, e.key, e.seq, e.data, found); found == 1;
       KEYNXT(table, e.key, e.seq, e.data, found))
    out.push_back(e);
  return out;
}

class KeyedTable : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCallOutForTests();
    resetKeyedTablesForTests();
  }
  void TearDown() override {
    KEYFRE(table_);
    EXPECT_EQ(MemoryWordsInUse(), 0) << "arena words left";
    resetCallOutForTests();
  }
  int insert(Words key, Words data) {
    int status = 99;
    KEYINS(table_, key, data, status);
    return status;
  }
  int table_ = 0;
};

TEST_F(KeyedTable, NumberedTableKeepsEveryInsertionOfAKeyInOrder) {
  KEYNEW(table_, 1, 1, 0, 0);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(insert({7}, {100 + i}), 1);
  EXPECT_EQ(imageOf(table_).entries(1),
            (std::vector<Entry>{{{7}, 1, {101}}, {{7}, 2, {102}}, {{7}, 3, {103}}}));
  Words data{0};
  int seq = 0, found = 0;
  KEYFND(table_, Words{7}, seq, data, found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(seq, 3);
  EXPECT_EQ(data[0], 103);
  seq = 2;
  KEYFND(table_, Words{7}, seq, data, found);
  EXPECT_EQ(seq, 2);
  EXPECT_EQ(data[0], 102);
  seq = -5;  // below 0 counts as 0
  KEYFND(table_, Words{7}, seq, data, found);
  EXPECT_EQ(seq, 3);
  seq = 4;  // no such entry: nothing changes
  data[0] = -1;
  KEYFND(table_, Words{7}, seq, data, found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(seq, 4);
  EXPECT_EQ(data[0], -1);
  // A deleted last entry gives its number to the next insertion.
  KEYDEL(table_, Words{7}, 3);
  EXPECT_EQ(insert({7}, {104}), 1);
  seq = 0;
  KEYFND(table_, Words{7}, seq, data, found);
  EXPECT_EQ(seq, 3);
  EXPECT_EQ(data[0], 104);
}

TEST_F(KeyedTable, UniqueTableKeepsTheFirstDataOfAKey) {
  KEYNEW(table_, 1, 2, 1, 0);
  EXPECT_EQ(insert({5}, {1, 2}), 1);
  EXPECT_EQ(insert({5}, {3, 4}), 0);
  EXPECT_EQ(imageOf(table_).entries(1), (std::vector<Entry>{{{5}, 1, {1, 2}}}));
}

TEST_F(KeyedTable, TheTwentyThirdInsertionSplitsTheRootLeafIntoTwoLeavesOfEleven) {
  KEYNEW(table_, 1, 1, 1, 0);
  for (int k = 1; k <= 22; ++k) insert({2 * k}, {k});
  const int root = MemoryWords(table_, kKeyHeaderWords)[kKeyRoot];
  EXPECT_EQ(imageOf(table_).rootLevel, 1);
  EXPECT_EQ(insert({5}, {0}), 1);

  const int nodeSize = keyNodeWords(1, 1);
  const auto r = MemoryWords(root, nodeSize);
  ASSERT_EQ(MemoryWords(table_, kKeyHeaderWords)[kKeyRoot], root);  // the root keeps its index
  EXPECT_EQ(r[kKeyNodeLevel], 2);
  ASSERT_EQ(r[kKeyNodeCount], 2);
  const int entry = 3;  // key, sequence, child
  EXPECT_EQ(r[kKeyNodeEntries], UNDINT());
  EXPECT_EQ(r[kKeyNodeEntries + 1], UNDINT());
  EXPECT_EQ(r[kKeyNodeEntries + entry], 24);  // the second leaf's first key
  EXPECT_EQ(r[kKeyNodeEntries + entry + 1], 1);
  const auto left = MemoryWords(r[kKeyNodeEntries + 2], nodeSize);
  const auto right = MemoryWords(r[kKeyNodeEntries + entry + 2], nodeSize);
  EXPECT_EQ(left[kKeyNodeCount], 12);  // 11 and the new key 5
  EXPECT_EQ(right[kKeyNodeCount], 11);
  EXPECT_EQ(left[kKeyNodeEntries + 2 * entry], 5);  // after 2 and 4
  const TableImage image = imageOf(table_);
  EXPECT_EQ(image.fault, "");
  EXPECT_EQ(image.nodes, 3);
  EXPECT_EQ(image.size(), 23u);
}

TEST_F(KeyedTable, WalksGiveKeyOrderWithEqualKeysBySequence) {
  KEYNEW(table_, 1, 1, 0, 0);
  Words data{0}, key{0};
  int seq = 0, found = 1;
  KEYFST(table_, key, seq, data, found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(key[0], UNDINT());
  std::mt19937 rng(7);
  std::multimap<int, int> model;
  for (int i = 0; i < 1000; ++i) {
    const int k = static_cast<int>(rng() % 300) - 150;
    insert({k}, {i});
    model.emplace(k, i);
  }
  const std::vector<Entry> walked = walkTable(table_, 1, 1);
  ASSERT_EQ(walked.size(), model.size());
  auto m = model.begin();
  for (std::size_t i = 0; i < walked.size(); ++i, ++m) {
    EXPECT_EQ(walked[i].key[0], m->first);
    EXPECT_EQ(walked[i].data[0], m->second);  // equal keys in insertion order
    if (i > 0 && walked[i - 1].key == walked[i].key) {
      EXPECT_EQ(walked[i].seq, walked[i - 1].seq + 1);
    }
  }
  EXPECT_EQ(imageOf(table_).fault, "");
  EXPECT_GE(imageOf(table_).rootLevel, 3);
}

TEST_F(KeyedTable, TwoWordKeysCompareWordByWordWithNegativeWordsFirst) {
  KEYNEW(table_, 2, 0, 1, 0);
  insert({2, 0}, {});
  insert({1, 5}, {});
  insert({-1, 9}, {});
  insert({1, -3}, {});
  const std::vector<Entry> walked = walkTable(table_, 2, 0);
  std::vector<Words> keys;
  for (const Entry& e : walked) keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<Words>{{-1, 9}, {1, -3}, {1, 5}, {2, 0}}));
}

TEST_F(KeyedTable, AnEmptiedTableIsAnEmptyRootLeafThatTakesInserts) {
  KEYNEW(table_, 1, 0, 1, 0);
  for (int k = 0; k < 600; ++k) insert({(k * 37) % 600}, {});
  EXPECT_GE(imageOf(table_).rootLevel, 2);
  for (int k = 0; k < 600; ++k) KEYDEL(table_, Words{k}, 1);
  const TableImage empty = imageOf(table_);
  EXPECT_EQ(empty.fault, "");
  EXPECT_EQ(empty.rootLevel, 1);
  EXPECT_EQ(empty.nodes, 1);
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_EQ(MemoryWordsInUse(), kKeyHeaderWords + keyNodeWords(1, 0));
  EXPECT_EQ(insert({3}, {}), 1);
  EXPECT_EQ(insert({1}, {}), 1);
  EXPECT_EQ(walkTable(table_, 1, 0).size(), 2u);
}

TEST_F(KeyedTable, WithoutATableInsertsFailAndLookUpsFindNothing) {
  Words key{1}, data{0};
  EXPECT_EQ(insert(key, data), -1);
  int seq = 0, found = 1, node = 9, pos = 9;
  KEYFND(0, key, seq, data, found);
  EXPECT_EQ(found, 0);
  found = 1;
  KEYFST(0, key, seq, data, found);
  EXPECT_EQ(found, 0);
  found = 1;
  KEYSRC(0, key, 0, node, pos, found);
  EXPECT_EQ(found, 0);
  KEYDEL(0, key, 1);
  KEYFRE(table_);
  EXPECT_EQ(table_, 0);
}

TEST_F(KeyedTable, KeysOfTheWrongWidthAreRefused) {
  KEYNEW(table_, 2, 3, 0, 0);
  EXPECT_EQ(insert({1}, {1, 2, 3}), -1);  // key too short
  EXPECT_EQ(insert({1, 2}, {1, 2}), -1);  // data too short
  EXPECT_EQ(insert({1, 2}, {1, 2, 3}), 1);
}

TEST_F(KeyedTable, CreationFailsCleanlyWhenTheArenaRefuses) {
  for (int failing = 1; failing <= 2; ++failing) {
    int calls = 0;
    setMemoryGateForTests([&calls, failing](int) { return ++calls != failing; });
    table_ = 99;
    KEYNEW(table_, 1, 1, 0, 0);
    EXPECT_EQ(table_, 0) << "call " << failing;
    EXPECT_EQ(MemoryWordsInUse(), 0) << "call " << failing;
  }
  setMemoryGateForTests({});
  KEYNEW(table_, 0, 1, 0, 0);  // no key words
  EXPECT_EQ(table_, 0);
}

TEST_F(KeyedTable, SearchGivesTheLeafPositionAfterWhichAKeyGoes) {
  KEYNEW(table_, 1, 0, 1, 0);
  for (int k : {10, 20, 30}) insert({k}, {});
  struct Case {
    int key, pos, found;
  } cases[] = {{5, 0, 0}, {10, 1, 1}, {15, 1, 0}, {30, 3, 1}, {35, 3, 0}};
  for (const Case& c : cases) {
    int node = 0, pos = -1, found = -1;
    KEYSRC(table_, Words{c.key}, 0, node, pos, found);
    EXPECT_EQ(pos, c.pos) << c.key;
    EXPECT_EQ(found, c.found) << c.key;
    EXPECT_EQ(node, MemoryWords(table_, kKeyHeaderWords)[kKeyRoot]);
    EXPECT_EQ(keySearchState().levels, 1);
  }
}

TEST(KeyCompare, SequenceRulesDecideBetweenEqualKeys) {
  struct Case {
    Words a;
    int aseq;
    Words b;
    int bseq;
    int result;
  } cases[] = {
      {{1, 5}, 1, {2, 0}, 1, 1},
      {{2, 0}, 1, {1, 5}, 1, -1},
      {{-1, 0}, 1, {1, 0}, 1, 1},
      {{1, INT_MIN}, 1, {1, INT_MAX}, 1, 1},
      {{7, 7}, 3, {7, 7}, 0, 0},
      {{7, 7}, 3, {7, 7}, 3, 0},
      {{7, 7}, 3, {7, 7}, -2, -1},
      {{7, 7}, 3, {7, 7}, -1, 1},
      {{7, 7}, 3, {7, 7}, 2, -1},
      {{7, 7}, 3, {7, 7}, 4, 1},
      {{7, 7}, INT_MIN + 1, {7, 7}, INT_MAX, 1},
  };
  for (const Case& c : cases) {
    int result = 99;
    KEYCMP(c.a, c.aseq, c.b, c.bseq, 2, result);
    EXPECT_EQ(result, c.result) << c.a[0] << "," << c.a[1] << " #" << c.aseq << " vs " << c.b[0]
                                << "," << c.b[1] << " #" << c.bseq;
  }
}

// ---- Model-based runs ---------------------------------------------------

// A table and its model: a multimap from key to (sequence, data), whose
// equal keys stay in insertion order as the table's sequence numbers do.
class ModelRun {
 public:
  ModelRun(int kw, int dw, bool unique, std::uint32_t seed)
      : kw_(kw), dw_(dw), unique_(unique), rng_(seed) {
    KEYNEW(table_, kw, dw, unique ? 1 : 0, 0);
  }
  ~ModelRun() { KEYFRE(table_); }

  int table() const { return table_; }
  std::size_t size() const { return model_.size(); }
  // The root's level at the last check.
  int rootLevel() const { return rootLevel_; }

  // A random key; the key space is small enough for duplicates and deletes to hit.
  Words randomKey() {
    Words k(static_cast<std::size_t>(kw_));
    if (kw_ == 1) {
      k[0] = pick(-keySpread(), keySpread());
    } else {
      k[0] = pick(-8, 8);
      k[1] = pick(-keySpread() / 16, keySpread() / 16);
    }
    return k;
  }
  Words randomData() {
    Words d(static_cast<std::size_t>(dw_));
    for (auto& w : d) w = static_cast<std::int32_t>(rng_());
    return d;
  }

  // Inserts into both; expects the table's status to follow the model.
  ::testing::AssertionResult insert(const Words& key, const Words& data) {
    auto range = model_.equal_range(key);
    const bool present = range.first != range.second;
    int status = 99;
    KEYINS(table_, key, data, status);
    const int expected = unique_ && present ? 0 : 1;
    if (status != expected)
      return ::testing::AssertionFailure() << "KEYINS status " << status << " not " << expected;
    if (expected == 1) {
      const int seq = present ? std::prev(range.second)->second.seq + 1 : 1;
      model_.emplace(key, Entry{key, seq, data});
    }
    return ::testing::AssertionSuccess();
  }
  // Inserts where the arena may refuse: -1 leaves the model as it was.
  int insertMayFail(const Words& key, const Words& data) {
    int status = 99;
    KEYINS(table_, key, data, status);
    if (status == 1) {
      auto range = model_.equal_range(key);
      const int seq = range.first != range.second ? std::prev(range.second)->second.seq + 1 : 1;
      model_.emplace(key, Entry{key, seq, data});
    }
    return status;
  }

  ::testing::AssertionResult find(const Words& key, int seq) {
    const Entry* want = nullptr;
    auto range = model_.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
      if (seq <= 0 || it->second.seq == seq) want = &it->second;  // seq 0: the last
    Words data(static_cast<std::size_t>(dw_), -77);
    int gotSeq = seq, found = 99;
    KEYFND(table_, key, gotSeq, data, found);
    if (found != (want ? 1 : 0)) return ::testing::AssertionFailure() << "KEYFND found " << found;
    if (!want) {
      if (gotSeq != seq || data != Words(static_cast<std::size_t>(dw_), -77))
        return ::testing::AssertionFailure() << "KEYFND changed its arguments";
      return ::testing::AssertionSuccess();
    }
    if (gotSeq != want->seq || data != want->data)
      return ::testing::AssertionFailure() << "KEYFND gave #" << gotSeq << " for " << show(*want);
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult next(const Words& key, int seq) {
    // The first entry after (key, seq); seq 0 or below: after every entry of key.
    const Entry* want = nullptr;
    for (auto it = model_.lower_bound(key); it != model_.end(); ++it)
      if (it->first != key || (seq > 0 && it->second.seq > seq)) {
        want = &it->second;
        break;
      }
    Entry got{key, seq, Words(static_cast<std::size_t>(dw_))};
    int found = 99;
    KEYNXT(table_, got.key, got.seq, got.data, found);
    if (found != (want ? 1 : 0)) return ::testing::AssertionFailure() << "KEYNXT found " << found;
    if (want && !(got == *want))
      return ::testing::AssertionFailure() << "KEYNXT gave " << show(got) << " not " << show(*want);
    return ::testing::AssertionSuccess();
  }

  // Deletes a random entry near a random key.
  void deleteOne() {
    if (model_.empty()) return;
    auto it = model_.lower_bound(randomKey());
    if (it == model_.end()) it = model_.begin();
    KEYDEL(table_, it->first, it->second.seq);
    model_.erase(it);
  }

  // The whole table against the model, and its structure.
  ::testing::AssertionResult same() {
    const TableImage image = imageOf(table_);
    rootLevel_ = image.rootLevel;
    if (!image.fault.empty()) return ::testing::AssertionFailure() << image.fault;
    if (image.size() != model_.size())
      return ::testing::AssertionFailure() << image.size() << " entries, model " << model_.size();
    auto w = image.words.begin();
    std::size_t i = 0;
    for (const auto& [key, e] : model_) {
      const bool equal = std::equal(e.key.begin(), e.key.end(), w) && w[kw_] == e.seq &&
                         std::equal(e.data.begin(), e.data.end(), w + kw_ + 1);
      if (!equal)
        return ::testing::AssertionFailure() << "entry " << i << " differs from " << show(e);
      w += image.stride;
      ++i;
    }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult walkIsModel() {
    std::vector<Entry> want;
    for (const auto& [k, e] : model_) want.push_back(e);
    if (walkTable(table_, kw_, dw_) != want) return ::testing::AssertionFailure() << "walk differs";
    return ::testing::AssertionSuccess();
  }

  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  std::mt19937& rng() { return rng_; }

 private:
  int keySpread() const { return unique_ ? 3000 : 400; }

  int kw_, dw_;
  bool unique_;
  std::mt19937 rng_;
  int table_ = 0;
  int rootLevel_ = 0;
  std::multimap<Words, Entry> model_;
};

struct Shape {
  int kw, dw;
  bool unique;
};

void PrintTo(const Shape& s, std::ostream* os) {
  *os << (s.unique ? "unique" : "numbered") << " KW " << s.kw << " DW " << s.dw;
}

class KeyedTableModel : public KeyedTable, public ::testing::WithParamInterface<Shape> {};

// 25,000 random operations for each of the eight shapes (200,000 in all):
// the table grows to 700 entries (root at level 3) and shrinks to empty
// again, several times; after every operation the tree equals the model.
TEST_P(KeyedTableModel, FollowsAMultimapThroughRandomOperations) {
  const Shape shape = GetParam();
  const std::uint32_t seed =
      static_cast<std::uint32_t>(shape.kw * 100 + shape.dw * 10 + shape.unique);
  ModelRun run(shape.kw, shape.dw, shape.unique, seed);
  ASSERT_NE(run.table(), 0);
  bool growing = true;
  int deepest = 0;
  bool emptiedAndRefilled = false;
  for (int step = 0; step < 25000; ++step) {
    if (growing && run.size() >= 700) growing = false;
    if (!growing && run.size() == 0) {
      growing = true;
      emptiedAndRefilled = true;
    }
    const int roll = run.pick(0, 99);
    const int insertShare = growing ? 60 : 25;
    SCOPED_TRACE(std::string("step ") + std::to_string(step));
    if (roll < insertShare) {
      ASSERT_TRUE(run.insert(run.randomKey(), run.randomData()));
    } else if (roll < insertShare + 30) {
      run.deleteOne();
    } else if (roll < insertShare + 34) {
      ASSERT_TRUE(run.find(run.randomKey(), run.pick(-1, 0)));
    } else if (roll < insertShare + 38) {
      ASSERT_TRUE(run.find(run.randomKey(), run.pick(1, 4)));
    } else if (roll < insertShare + 39) {
      ASSERT_TRUE(run.walkIsModel());
    } else {
      ASSERT_TRUE(run.next(run.randomKey(), run.pick(-1, 3)));
    }
    ASSERT_TRUE(run.same());
    deepest = std::max(deepest, run.rootLevel());
  }
  EXPECT_GE(deepest, 3);
  EXPECT_TRUE(emptiedAndRefilled);
}

INSTANTIATE_TEST_SUITE_P(Shapes, KeyedTableModel,
                         ::testing::Values(Shape{1, 0, true}, Shape{1, 3, true}, Shape{2, 0, true},
                                           Shape{2, 3, true}, Shape{1, 0, false},
                                           Shape{1, 3, false}, Shape{2, 0, false},
                                           Shape{2, 3, false}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::string(info.param.unique ? "Unique" : "Numbered") + "Key" +
                                  std::to_string(info.param.kw) + "Data" +
                                  std::to_string(info.param.dw);
                         });

// ---- Allocation failures ---------------------------------------------------

// Allocation calls made by each insertion of `keys` into a fresh table.
std::vector<int> callsPerInsert(const std::vector<Words>& keys, int kw, int dw, bool unique) {
  resetCallOutForTests();
  int calls = 0;
  setMemoryGateForTests([&calls](int) { return ++calls, true; });
  std::vector<int> perInsert;
  {
    ModelRun run(kw, dw, unique, 1);
    for (const Words& k : keys) {
      const int before = calls;
      run.insertMayFail(k, Words(static_cast<std::size_t>(dw), 1));
      perInsert.push_back(calls - before);
    }
  }
  setMemoryGateForTests({});
  return perInsert;
}

// Inserts `keys` with the arena refusing exactly its k-th allocation (KEYNEW's
// two allocations count first): one insertion answers -1 and changes
// nothing, all others succeed, and nothing is left in the arena at the end.
void insertWithFailureAt(const std::vector<Words>& keys, int kw, int dw, bool unique, int k) {
  SCOPED_TRACE(std::string("allocation ") + std::to_string(k) + " fails");
  resetCallOutForTests();
  resetKeyedTablesForTests();
  int calls = 0;
  setMemoryGateForTests([&calls, k](int) { return ++calls != k; });
  {
    ModelRun run(kw, dw, unique, 1);
    ASSERT_NE(run.table(), 0);
    int failures = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const int status = run.insertMayFail(keys[i], Words(static_cast<std::size_t>(dw), 7));
      if (status == -1) {
        ++failures;
        ASSERT_TRUE(run.same()) << "after the failed insertion " << i;
      } else {
        ASSERT_EQ(status, 1);
      }
    }
    EXPECT_EQ(failures, 1);
    ASSERT_TRUE(run.same());
    ASSERT_TRUE(run.walkIsModel());
  }
  EXPECT_EQ(MemoryWordsInUse(), 0);
  setMemoryGateForTests({});
}

TEST_F(KeyedTable, AFailedAllocationAtAnyCallOfARandomRunLosesNothing) {
  std::mt19937 rng(99);
  std::vector<Words> keys;
  for (int i = 0; i < 800; ++i) keys.push_back({static_cast<std::int32_t>(rng() % 500)});
  const std::vector<int> perInsert = callsPerInsert(keys, 1, 3, false);
  int total = 2;  // KEYNEW's header and root
  for (int c : perInsert) total += c;
  ASSERT_GT(total, 50);  // dozens of splits
  ASSERT_EQ(*std::max_element(perInsert.begin(), perInsert.end()),
            3);  // and a root split above a leaf
  for (int k = 3; k <= total; ++k) insertWithFailureAt(keys, 1, 3, false, k);
}

TEST_F(KeyedTable, AFailedAllocationInsideASplitUpToALevelThreeRootLosesNothing) {
  // Ascending keys leave every node half full: the third level's root fills
  // after about 2,700 keys and then splits with a leaf and an inner node.
  std::vector<Words> keys;
  for (int i = 0; i < 3000; ++i) keys.push_back({i, -i});
  const std::vector<int> perInsert = callsPerInsert(keys, 2, 0, true);
  std::size_t deepest = 0;
  for (std::size_t i = 0; i < perInsert.size(); ++i)
    if (perInsert[i] > perInsert[deepest]) deepest = i;
  ASSERT_EQ(perInsert[deepest], 4);  // leaf, inner node and the root's two new nodes
  int first = 3;                     // the first call of that insertion
  for (std::size_t i = 0; i < deepest; ++i) first += perInsert[i];
  for (int k = first - 3; k <= first + 6; ++k) insertWithFailureAt(keys, 2, 0, true, k);
}

}  // namespace
}  // namespace trevan

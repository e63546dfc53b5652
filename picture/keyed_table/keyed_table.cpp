// Keyed tables: B-trees of integer keys in the frame's word arena.
//
// Every block is reached through its arena index, and its words are fetched
// again after each allocation or release, because the arena may move when
// it grows. An insertion that has to split nodes first allocates every node
// the chain of splits needs; only when all of them exist does it move an
// entry, so a failed allocation leaves the table exactly as it was.
#include "picture/keyed_table/keyed_table.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "frame/callout/invokr.h"
#include "frame/start/utilor.h"

namespace trevan {
namespace {

KeySearchState& searchState() {
  static KeySearchState s;
  return s;
}

// What one table looks like, read from its header.
struct Table {
  int header = 0;    // the header's arena index
  int kw = 1;        // key words per entry
  int dw = 0;        // data words per entry
  int entry = 3;     // words per entry: key, sequence, max(DW, 1) data or child words
  int nodeSize = 0;  // words per node
  bool unique = false;
  int root = 0;  // the root node's arena index
};

// One position in the tree: a node and an entry in it (from 1; 0 before the first).
struct Place {
  int node = 0;
  int pos = 0;
};

std::size_t uz(int v) { return static_cast<std::size_t>(v); }

// The words of the node `node` of table `t`.
std::span<std::int32_t> nodeWords(const Table& t, int node) {
  return MemoryWords(node, t.nodeSize);
}

// The words of entry `pos` (from 1) of a node.
std::span<std::int32_t> entryOf(const Table& t, std::span<std::int32_t> node, int pos) {
  return node.subspan(uz(kKeyNodeEntries + (pos - 1) * t.entry), uz(t.entry));
}

// Key, sequence and payload (data or child) of an entry.
std::span<const std::int32_t> keyOf(const Table& t, std::span<const std::int32_t> e) {
  return e.first(uz(t.kw));
}
int seqOf(const Table& t, std::span<const std::int32_t> e) { return e[uz(t.kw)]; }
int childOf(const Table& t, std::span<const std::int32_t> e) { return e[uz(t.kw + 1)]; }

int compareKeys(std::span<const std::int32_t> a, int aseq, std::span<const std::int32_t> b,
                int bseq, int kw) {
  int result = 0;
  KEYCMP(a, aseq, b, bseq, kw, result);
  return result;
}

// Reads the table behind `handle`; false when there is none. Records the
// table's widths as the last used.
bool openTable(int handle, Table& t) {
  if (handle == 0) return false;
  const std::span<std::int32_t> h = MemoryWords(handle, kKeyHeaderWords);
  if (h.empty() || h[kKeyWidth] < 1 || h[kKeyDataWidth] < 0) return false;
  t.header = handle;
  t.kw = h[kKeyWidth];
  t.dw = h[kKeyDataWidth];
  t.entry = t.kw + 1 + std::max(t.dw, 1);
  t.nodeSize = keyNodeWords(t.kw, t.dw);
  t.unique = h[kKeyUnique] == 1;
  t.root = h[kKeyRoot];
  if (nodeWords(t, t.root).empty()) return false;
  KeySearchState& s = searchState();
  s.keyWidth = t.kw;
  s.dataWidth = t.dw;
  return true;
}

// Searches (key, seq) from the root and records the path; the leaf's place
// in `leaf`. True when an equal entry was found.
bool search(const Table& t, std::span<const std::int32_t> key, int seq, Place& leaf) {
  KeySearchState& s = searchState();
  int node = t.root;
  for (int level = 0; level < kKeyMaxLevels; ++level) {
    const std::span<std::int32_t> w = nodeWords(t, node);
    if (w.empty()) break;  // not a node of this table: no leaf
    const int n = w[kKeyNodeCount];
    s.node[uz(level)] = node;
    s.count[uz(level)] = n;
    s.levels = level + 1;
    // low ends on the last entry not after the key, or on 1.
    int low = 1;
    int high = n + 1;
    while (high - 1 > low) {
      const int mid = (low + high) / 2;
      const auto e = entryOf(t, w, mid);
      if (compareKeys(keyOf(t, e), seqOf(t, e), key, seq, t.kw) < 0)
        high = mid;
      else
        low = mid;
    }
    if (w[kKeyNodeLevel] > 1 && n > 0) {
      s.position[uz(level)] = low;
      node = childOf(t, entryOf(t, w, low));
      continue;
    }
    bool found = false;
    int pos = 0;
    if (n > 0) {
      const auto e = entryOf(t, w, low);
      const int r = compareKeys(keyOf(t, e), seqOf(t, e), key, seq, t.kw);
      found = r == 0;
      pos = r < 0 ? low - 1 : low;
    }
    s.position[uz(level)] = pos;
    leaf = {node, pos};
    return found;
  }
  leaf = {};
  return false;
}

// Links the new block `node` into the ring just before the header.
void addToRing(const Table& t, int node) {
  const std::span<std::int32_t> h = MemoryWords(t.header, kKeyHeaderWords);
  const int last = h[kKeyRingLast];
  const std::span<std::int32_t> w = nodeWords(t, node);
  w[kKeyNodePrev] = last;
  w[kKeyNodeNext] = t.header;
  MemoryWords(last, 2)[kKeyNodeNext] = node;
  h[kKeyRingLast] = node;
}

// Takes the node `node` off the ring.
void takeFromRing(const Table& t, int node) {
  const std::span<std::int32_t> w = nodeWords(t, node);
  const int prev = w[kKeyNodePrev];
  const int next = w[kKeyNodeNext];
  MemoryWords(prev, 2)[kKeyNodeNext] = next;
  MemoryWords(next, 2)[kKeyNodePrev] = prev;
}

// Makes room at entry `pos` of a node by moving the entries from there up by one.
void openGap(const Table& t, std::span<std::int32_t> w, int pos) {
  const int n = w[kKeyNodeCount];
  const auto from = w.begin() + kKeyNodeEntries + (pos - 1) * t.entry;
  const auto end = w.begin() + kKeyNodeEntries + n * t.entry;
  std::copy_backward(from, end, end + t.entry);
}

// Writes an inner entry (key, seq, child) after entry `after` of inner node `node`.
void insertInner(const Table& t, int node, int after, std::span<const std::int32_t> key, int seq,
                 int child) {
  const std::span<std::int32_t> w = nodeWords(t, node);
  openGap(t, w, after + 1);
  const auto e = entryOf(t, w, after + 1);
  std::copy(key.begin(), key.end(), e.begin());
  e[uz(t.kw)] = seq;
  e[uz(t.kw + 1)] = child;
  std::fill(e.begin() + t.kw + 2, e.end(), 0);
  ++w[kKeyNodeCount];
}

// Fills the fresh node `node` with `count` entries from `source` at `level`.
void fillNode(const Table& t, int node, int level, std::span<const std::int32_t> source,
              int count) {
  const std::span<std::int32_t> w = nodeWords(t, node);
  w[kKeyNodeLevel] = level;
  w[kKeyNodeCount] = count;
  std::copy_n(source.begin(), uz(count * t.entry), w.begin() + kKeyNodeEntries);
  std::fill(w.begin() + kKeyNodeEntries + count * t.entry, w.end(), 0);
}

// Splits the full node at level `d` of the recorded path with the fresh
// nodes of `fresh` (index 0 for the leaf's level, one more per level up;
// the root takes two). Returns where the entry recorded at that level is now.
Place split(const Table& t, int d, std::span<const int> fresh) {
  const KeySearchState& s = searchState();
  const int leafLevel = s.levels - 1;
  const int node = s.node[uz(d)];
  const int at = s.position[uz(d)];
  const std::span<std::int32_t> w = nodeWords(t, node);
  const int h = w[kKeyNodeCount];
  const int keep = (h + 1) / 2;
  const int level = w[kKeyNodeLevel];
  const auto entries = w.subspan(uz(kKeyNodeEntries), uz(h * t.entry));
  const auto firstHalf = entries.first(uz(keep * t.entry));
  const auto secondHalf = entries.subspan(uz(keep * t.entry));

  if (d == 0) {
    // The root keeps its index and gets two children that share its entries.
    const int a = fresh[uz(leafLevel)];
    const int b = fresh[uz(leafLevel + 1)];
    fillNode(t, a, level, firstHalf, keep);
    fillNode(t, b, level, secondHalf, h - keep);
    w[kKeyNodeLevel] = level + 1;
    w[kKeyNodeCount] = 0;
    const std::vector<std::int32_t> marker(uz(t.kw), UNDINT());
    insertInner(t, node, 0, marker, UNDINT(), a);
    const auto bFirst = entryOf(t, nodeWords(t, b), 1);
    const std::vector<std::int32_t> bKey(bFirst.begin(), bFirst.begin() + t.kw);
    insertInner(t, node, 1, bKey, seqOf(t, bFirst), b);
    return at <= keep ? Place{a, at} : Place{b, at - keep};
  }

  Place parent{s.node[uz(d - 1)], s.position[uz(d - 1)]};
  if (nodeWords(t, parent.node)[kKeyNodeCount] >= s.capacity) parent = split(t, d - 1, fresh);
  const int right = fresh[uz(leafLevel - d)];
  fillNode(t, right, level, secondHalf, h - keep);
  w[kKeyNodeCount] = keep;
  const auto rFirst = entryOf(t, nodeWords(t, right), 1);
  const std::vector<std::int32_t> rKey(rFirst.begin(), rFirst.begin() + t.kw);
  insertInner(t, parent.node, parent.pos, rKey, seqOf(t, rFirst), right);
  return at <= keep ? Place{node, at} : Place{right, at - keep};
}

// Splits the full leaf of the recorded path and every full node above it.
// All the nodes needed are allocated first; false (nothing changed) when
// the arena cannot give them all.
bool splitFullLeaf(const Table& t) {
  const KeySearchState& s = searchState();
  int d = s.levels - 1;
  int full = 0;
  while (d >= 0 && nodeWords(t, s.node[uz(d)])[kKeyNodeCount] >= s.capacity) {
    ++full;
    --d;
  }
  const bool rootSplits = d < 0;
  if (rootSplits && s.levels >= kKeyMaxLevels) return false;
  std::vector<int> fresh;
  for (int k = 0; k < full + (rootSplits ? 1 : 0); ++k) {
    int node = 0;
    if (MEMALO(t.nodeSize, node) == 0) {
      for (int& f : fresh) MEMFRE(f);
      return false;
    }
    fresh.push_back(node);
  }
  for (int node : fresh) addToRing(t, node);
  split(t, s.levels - 1, fresh);
  return true;
}

// Removes entry `pos` of the node at level `d` of the recorded path; a node
// left empty goes, and its entry in the parent with it.
void removeEntry(const Table& t, int d, int pos) {
  const KeySearchState& s = searchState();
  for (;;) {
    const int node = s.node[uz(d)];
    const std::span<std::int32_t> w = nodeWords(t, node);
    const int n = w[kKeyNodeCount] - 1;
    if (n == 0 && d == 0) {
      w[kKeyNodeCount] = 0;
      w[kKeyNodeLevel] = 1;  // an empty root is an empty leaf
      return;
    }
    if (n == 0) {
      takeFromRing(t, node);
      int gone = node;
      MEMFRE(gone);
      --d;
      pos = s.position[uz(d)];
      continue;
    }
    const auto from = w.begin() + kKeyNodeEntries + pos * t.entry;
    std::copy(from, w.begin() + kKeyNodeEntries + (n + 1) * t.entry, from - t.entry);
    w[kKeyNodeCount] = n;
    // A new first entry becomes the node's key in its parent, and upwards
    // while that entry is the first of its node too.
    if (pos == 1) {
      const auto first = entryOf(t, w, 1);
      for (int e = d; e > 0; --e) {
        const auto up = entryOf(t, nodeWords(t, s.node[uz(e - 1)]), s.position[uz(e - 1)]);
        std::copy_n(first.begin(), uz(t.kw + 1), up.begin());
        if (s.position[uz(e - 1)] != 1) break;
      }
    }
    return;
  }
}

// Copies entry `pos` of the leaf `node` into key, seq and data.
void takeEntry(const Table& t, int node, int pos, std::span<std::int32_t> key, int& seq,
               std::span<std::int32_t> data) {
  const auto e = entryOf(t, nodeWords(t, node), pos);
  std::copy_n(e.begin(), uz(t.kw), key.begin());
  seq = seqOf(t, e);
  std::copy_n(e.begin() + t.kw + 1, uz(t.dw), data.begin());
}

// The place after the recorded leaf place `leaf` in key order; false at the end.
bool nextPlace(const Table& t, Place leaf, Place& next) {
  KeySearchState& s = searchState();
  const int leafLevel = s.levels - 1;
  if (leaf.pos < s.count[uz(leafLevel)]) {
    next = {leaf.node, leaf.pos + 1};
    return true;
  }
  for (int e = leafLevel - 1; e >= 0; --e) {
    if (s.position[uz(e)] >= s.count[uz(e)]) continue;
    // Down from the next entry of this level through first entries.
    ++s.position[uz(e)];
    int node = childOf(t, entryOf(t, nodeWords(t, s.node[uz(e)]), s.position[uz(e)]));
    for (int level = e + 1;; ++level) {
      const auto w = nodeWords(t, node);
      s.node[uz(level)] = node;
      s.position[uz(level)] = 1;
      s.count[uz(level)] = w[kKeyNodeCount];
      if (w[kKeyNodeLevel] == 1) break;
      node = childOf(t, entryOf(t, w, 1));
    }
    next = {node, 1};
    return true;
  }
  // No further entry: the path goes back to the root.
  s.levels = 1;
  s.node[0] = t.root;
  s.position[0] = 0;
  s.count[0] = nodeWords(t, t.root)[kKeyNodeCount];
  return false;
}

}  // namespace

KeySearchState& keySearchState() { return searchState(); }

void resetKeyedTablesForTests() { searchState() = KeySearchState{}; }

int keyNodeWords(int keyWidth, int dataWidth) {
  return (std::max(dataWidth, 1) + keyWidth + 1) * searchState().capacity + 5;
}

void KEYNEW(int& table, int keyWidth, int dataWidth, int unique, int order) {
  table = 0;
  if (order == 0) searchState().capacity = kKeyNodeCapacity;
  if (keyWidth < 1 || dataWidth < 0) return;
  int header = 0;
  if (MEMALO(kKeyHeaderWords, header) == 0) return;
  int root = 0;
  if (MEMALO(keyNodeWords(keyWidth, dataWidth), root) == 0) {
    MEMFRE(header);
    return;
  }
  const std::span<std::int32_t> h = MemoryWords(header, kKeyHeaderWords);
  std::fill(h.begin(), h.end(), 0);
  h[kKeyRingLast] = root;
  h[kKeyRingFirst] = root;
  h[kKeyWidth] = keyWidth;
  h[kKeyDataWidth] = dataWidth;
  h[kKeyRoot] = root;
  h[kKeyUnique] = unique != 0 ? 1 : 0;
  const std::span<std::int32_t> r = MemoryWords(root, keyNodeWords(keyWidth, dataWidth));
  std::fill(r.begin(), r.end(), 0);
  r[kKeyNodePrev] = header;
  r[kKeyNodeNext] = header;
  r[kKeyNodeLevel] = 1;
  table = header;
}

void KEYINS(int table, std::span<const std::int32_t> key, std::span<const std::int32_t> data,
            int& status) {
  status = -1;
  Table t;
  if (!openTable(table, t) || key.size() < uz(t.kw) || data.size() < uz(t.dw)) return;
  key = key.first(uz(t.kw));
  const int searchSeq = t.unique ? 0 : -1;  // -1: after every entry of the key
  Place leaf;
  if (search(t, key, searchSeq, leaf) && t.unique) {
    status = 0;
    return;
  }
  if (leaf.node == 0) return;
  if (nodeWords(t, leaf.node)[kKeyNodeCount] >= searchState().capacity) {
    if (!splitFullLeaf(t)) return;
    search(t, key, searchSeq, leaf);
  }
  const std::span<std::int32_t> w = nodeWords(t, leaf.node);
  int seq = 1;
  if (leaf.pos >= 1) {
    const auto before = entryOf(t, w, leaf.pos);
    if (std::equal(key.begin(), key.end(), before.begin())) seq = seqOf(t, before) + 1;
  }
  openGap(t, w, leaf.pos + 1);
  const auto e = entryOf(t, w, leaf.pos + 1);
  std::copy(key.begin(), key.end(), e.begin());
  e[uz(t.kw)] = seq;
  std::fill(e.begin() + t.kw + 1, e.end(), 0);
  std::copy_n(data.begin(), uz(t.dw), e.begin() + t.kw + 1);
  ++w[kKeyNodeCount];
  status = 1;
}

void KEYFND(int table, std::span<const std::int32_t> key, int& seq, std::span<std::int32_t> data,
            int& found) {
  found = 0;
  Table t;
  if (!openTable(table, t) || key.size() < uz(t.kw) || data.size() < uz(t.dw)) return;
  Place leaf;
  if (!search(t, key.first(uz(t.kw)), std::max(seq, 0), leaf)) return;
  const auto e = entryOf(t, nodeWords(t, leaf.node), leaf.pos);
  seq = seqOf(t, e);
  std::copy_n(e.begin() + t.kw + 1, uz(t.dw), data.begin());
  found = 1;
}

void KEYFST(int table, std::span<std::int32_t> key, int& seq, std::span<std::int32_t> data,
            int& found) {
  std::fill(key.begin(), key.end(), UNDINT());
  seq = 0;
  KEYNXT(table, key, seq, data, found);
}

void KEYNXT(int table, std::span<std::int32_t> key, int& seq, std::span<std::int32_t> data,
            int& found) {
  found = 0;
  Table t;
  if (!openTable(table, t) || key.size() < uz(t.kw) || data.size() < uz(t.dw)) return;
  Place leaf;
  search(t, key.first(uz(t.kw)), std::max(seq, 0), leaf);
  if (leaf.node == 0) return;
  Place next;
  if (!nextPlace(t, leaf, next)) return;
  takeEntry(t, next.node, next.pos, key, seq, data);
  found = 1;
}

void KEYDEL(int table, std::span<const std::int32_t> key, int seq) {
  Table t;
  if (!openTable(table, t) || key.size() < uz(t.kw)) return;
  Place leaf;
  if (!search(t, key.first(uz(t.kw)), seq, leaf)) return;
  removeEntry(t, searchState().levels - 1, leaf.pos);
}

void KEYFRE(int& table) {
  Table t;
  if (!openTable(table, t)) return;
  int node = MemoryWords(t.header, kKeyHeaderWords)[kKeyRingFirst];
  while (node != t.header) {
    const std::span<std::int32_t> w = nodeWords(t, node);
    if (w.empty()) break;  // a broken ring: free what can be found
    int gone = node;
    node = w[kKeyNodeNext];
    MEMFRE(gone);
  }
  MEMFRE(table);
}

void KEYSRC(int table, std::span<const std::int32_t> key, int seq, int& node, int& pos,
            int& found) {
  node = 0;
  pos = 0;
  found = 0;
  Table t;
  if (!openTable(table, t) || key.size() < uz(t.kw)) return;
  Place leaf;
  found = search(t, key.first(uz(t.kw)), seq, leaf) ? 1 : 0;
  node = leaf.node;
  pos = leaf.pos;
}

void KEYCMP(std::span<const std::int32_t> a, int aseq, std::span<const std::int32_t> b, int bseq,
            int keyWidth, int& result) {
  const int n = std::min({keyWidth, static_cast<int>(a.size()), static_cast<int>(b.size())});
  for (int i = 0; i < n; ++i) {
    if (b[uz(i)] != a[uz(i)]) {
      result = b[uz(i)] < a[uz(i)] ? -1 : 1;
      return;
    }
  }
  if (bseq == 0 || bseq == aseq)
    result = 0;
  else if (bseq == -2)
    result = -1;
  else if (bseq == -1)
    result = 1;
  else
    result = bseq < aseq ? -1 : 1;
}

}  // namespace trevan

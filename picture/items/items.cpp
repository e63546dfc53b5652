// Item extents: the keyed table of item boxes, the recording of an item's
// box, and the questions asked of a stored box (seen in the window, size).
#include "picture/items/items.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "graphics/core/numeric.h"
#include "graphics/core/transform.h"
#include "picture/devices/windows.h"
#include "picture/keyed_table/keyed_table.h"
#include "picture/vecmat/vecmat.h"
#include "picture/views/views.h"

namespace trevan {
namespace {

// An item box as the table keeps it: xmax, ymax, zmax, xmin, ymin, zmin.
using ItemBox = std::array<float, 6>;

// The key words of item (k1, k2).
std::array<std::int32_t, kItemKeyWords> keyOf(int k1, int k2) { return {k1, k2}; }

// The stored box of item (k1, k2); false without a table or the item.
bool storedBox(int k1, int k2, ItemBox& box) {
  const int table = itemExtents().table;
  if (table == 0) return false;
  std::array<std::int32_t, kItemDataWords> data{};
  int seq = 0;
  int found = 0;
  KEYFND(table, keyOf(k1, k2), seq, data, found);
  if (found != 1) return false;
  for (std::size_t i = 0; i < box.size(); ++i) box[i] = std::bit_cast<float>(data[i]);
  return true;
}

// Deletes the entry of item (k1, k2) when the table holds one.
void deleteItem(int k1, int k2) {
  const int table = itemExtents().table;
  if (table == 0) return;
  std::array<std::int32_t, kItemDataWords> data{};
  int seq = 0;
  int found = 0;
  KEYFND(table, keyOf(k1, k2), seq, data, found);
  if (found == 1) KEYDEL(table, keyOf(k1, k2), seq);
}

// Creates the unique table of item boxes.
void newTable() {
  KEYNEW(itemExtents().table, kItemKeyWords, kItemDataWords, 1, 0);
}

// The low and high corners of a stored box.
std::array<float, 3> lowCorner(const ItemBox& b) { return {b[3], b[4], b[5]}; }
std::array<float, 3> highCorner(const ItemBox& b) { return {b[0], b[1], b[2]}; }

}  // namespace

ItemExtents& itemExtents() {
  static ItemExtents s;
  return s;
}

void resetItemExtentsForTests() {
  KEYFRE(itemExtents().table);
  itemExtents() = ItemExtents{};
}

void ITMRST() {
  ItemExtents& s = itemExtents();
  s.table = 0;
  s.recording = 0;
}

void ITMNEW() {
  ItemExtents& s = itemExtents();
  KEYFRE(s.table);
  newTable();
  s.firstPoint = 1;
}

void ITMBGN(int k1, int k2) {
  ItemExtents& s = itemExtents();
  if (s.table == 0) newTable();
  deleteItem(k1, k2);
  s.key = {k1, k2};
  s.firstPoint = 1;
  s.recording = 1;
}

void ITMEND() {
  ItemExtents& s = itemExtents();
  if (s.recording == 0) return;
  s.recording = 0;
  // An item without a point has no box of its own; storing the box left
  // over from an earlier item would give it that item's extent.
  if (s.firstPoint != 0 || s.table == 0) return;
  std::array<std::int32_t, kItemDataWords> data{};
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::bit_cast<std::int32_t>(s.box[i]);
  int status = 0;
  KEYINS(s.table, keyOf(s.key[0], s.key[1]), data, status);
}

void ITMPNT(float x, float y, float z) {
  ItemExtents& s = itemExtents();
  if (s.recording == 0) return;
  ItemBox& b = s.box;
  if (s.firstPoint != 0) {
    b = {x, y, z, x, y, z};
    s.firstPoint = 0;
    return;
  }
  b[0] = std::max(b[0], x);
  b[1] = std::max(b[1], y);
  b[2] = std::max(b[2], z);
  b[3] = std::min(b[3], x);
  b[4] = std::min(b[4], y);
  b[5] = std::min(b[5], z);
}

void ITMMRG(std::span<const float, 3> p) { ITMPNT(p[0], p[1], p[2]); }

void ITMADD(int k1, int k2) {
  if (itemExtents().recording == 0) return;
  ItemBox box{};
  if (!storedBox(k1, k2, box)) return;
  ITMMRG(lowCorner(box));
  ITMMRG(highCorner(box));
}

int ITMVIS(int k1, int k2) {
  ItemBox box{};
  if (!storedBox(k1, k2, box)) return 1;
  const std::array<float, 3> low = lowCorner(box);
  const std::array<float, 3> high = highCorner(box);
  const int seen = ITMOVL(low, high);
  EXTADD(low[0], low[1], low[2]);
  EXTADD(high[0], high[1], high[2]);
  return seen;
}

int ITMOVL(std::span<const float, 3> c1, std::span<const float, 3> c2) {
  float wx0 = 0, wx1 = 0, wy0 = 0, wy1 = 0, wz0 = 0, wz1 = 0;
  DATWIN(wx0, wx1, wy0, wy1, wz0, wz1);
  for (int v = 1; v <= viewCount(); ++v) {
    const View& view = *viewAt(v);
    if (view.display[0] != 1) continue;
    // The screen rectangle around the eight corners of the box in this view.
    constexpr float kFar = std::numeric_limits<float>::infinity();
    float x0 = kFar, x1 = -kFar, y0 = kFar, y1 = -kFar;
    for (int corner = 0; corner < 8; ++corner) {
      const std::array<float, 3> p{(corner & 1) != 0 ? c2[0] : c1[0],
                                   (corner & 2) != 0 ? c2[1] : c1[1],
                                   (corner & 4) != 0 ? c2[2] : c1[2]};
      std::array<float, 3> q{};
      MATPNT(view.matrix, p, q);
      x0 = std::min(x0, q[0]);
      x1 = std::max(x1, q[0]);
      y0 = std::min(y0, q[1]);
      y1 = std::max(y1, q[1]);
    }
    if (x1 >= wx0 && x0 <= wx1 && y1 >= wy0 && y0 <= wy1) return 1;
  }
  return 0;
}

void ITMDEL(int k1, int k2) { deleteItem(k1, k2); }

int ITMSIZ(int k1, int k2) {
  ItemBox box{};
  if (!storedBox(k1, k2, box)) return 0;
  const View* view = viewAt(viewState().currentView);
  if (view == nullptr) return 0;
  std::array<float, 3> low{};
  std::array<float, 3> high{};
  MATPNT(view->matrix, lowCorner(box), low);
  MATPNT(view->matrix, highCorner(box), high);
  float dw = 0, dh = 0, ds = 0, px = 0, py = 0;
  DWIEXT(dw, dh, ds, px, py);
  if (!(px > 0.0F)) return 0;
  return truncateToInt(std::floor(static_cast<double>(VECDST(3, low, high)) / px));
}

}  // namespace trevan

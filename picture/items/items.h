// Item extents of the picture library: the box around each named item of
// the picture.
//
// An application names the items it draws (for example by a segment and a
// name inside it) and records each one between ITMBGN and ITMEND: every
// point that goes through the extent-tracking routines in between widens
// the item's box, which ITMEND stores under the item's two-word key in a
// unique keyed table of six data words (xmax, ymax, zmax, xmin, ymin, zmin
// as reals). Later the application asks whether an item can be seen in the
// current graphics window (ITMVIS, ITMOVL), how large it is on the screen
// (ITMSIZ), merges boxes of items (ITMADD) or forgets an item (ITMDEL).
//
// The table lives in the frame's word memory; the block keeps its handle,
// 0 while there is none.
#pragma once

#include <array>
#include <span>

namespace trevan {

// Words of an item key and of its data.
inline constexpr int kItemKeyWords = 2;
inline constexpr int kItemDataWords = 6;

// The item extents.
struct ItemExtents {
  int table = 0;              // keyed table of the item boxes; 0 none
  int recording = 0;          // 1 while an item is recorded
  int firstPoint = 0;         // 1 until the recorded item's first point
  std::array<int, 2> key{};   // the item being recorded
  std::array<float, 6> box{}; // its box: xmax, ymax, zmax, xmin, ymin, zmin
};

// The item extents of the run.
ItemExtents& itemExtents();
// Frees the table and puts the block back to its start. For tests.
void resetItemExtentsForTests();

// Forgets the item table (without freeing it) and stops recording.
void ITMRST();
// Frees the item table when it exists and creates it anew, empty.
void ITMNEW();
// Starts recording item (k1, k2): the table is created when missing and an
// entry the item already has is deleted.
void ITMBGN(int k1, int k2);
// Stores the recorded box under the item and stops recording. An item that
// got no point is stored with no box: it stays unknown to the table.
void ITMEND();
// While recording: the first point sets the item's box, later points widen it.
void ITMPNT(float x, float y, float z);
// While recording: widens the item's box by the point `p` as ITMPNT does.
void ITMMRG(std::span<const float, 3> p);
// While recording: widens the item's box by both corners of the stored
// box of item (k1, k2), when there is one.
void ITMADD(int k1, int k2);
// 1 when there is no table or it holds no item (k1, k2); otherwise ITMOVL
// of the item's box, whose corners are also added to the picture extent.
int ITMVIS(int k1, int k2);
// 1 when the box of the opposite corners c1 and c2, projected through the
// matrix of every shown view, overlaps the current graphics window, else 0.
int ITMOVL(std::span<const float, 3> c1, std::span<const float, 3> c2);
// Deletes item (k1, k2) when the table holds it.
void ITMDEL(int k1, int k2);
// The size of item (k1, k2) in pixels: the distance of its box corners
// through the current view's matrix over the pixel width of the device
// window, rounded down; 0 without a table or without the item.
int ITMSIZ(int k1, int k2);

}  // namespace trevan

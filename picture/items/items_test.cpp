// Tests of the item extents: recording an item's box (also through the
// picture extent), replacing and deleting it, merging boxes, and the
// questions asked of a stored box: seen in the window, size in pixels.
#include "picture/items/items.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

#include "frame/callout/invokr.h"
#include "picture/keyed_table/keyed_table.h"
#include "picture/testing/picture_fixture.h"
#include "picture/views/views.h"

namespace trevan {
namespace {

using Box = std::array<float, 6>;  // xmax, ymax, zmax, xmin, ymin, zmin
using Vec3 = std::array<float, 3>;

class Items : public testing::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    // View 1 looks down the z axis at scale 0.5 about the origin into the
    // viewport 0..1 x 0..1: picture (x, y) shows at (0.5 + x / 2, 0.5 + y / 2).
    View& v = *viewAt(1);
    v.box = {0, 0, 0, 1, 1, 1};
    v.display[0] = 1;
    v.scale = 0.5F;
    VEWSET(1, Vec3{0, 0, 1}, 3);
  }
  // The stored box of an item; false when the table does not hold it.
  static bool stored(int k1, int k2, Box& box) {
    std::array<std::int32_t, 6> data{};
    int seq = 0;
    int found = 0;
    KEYFND(itemExtents().table, std::array<std::int32_t, 2>{k1, k2}, seq, data, found);
    for (std::size_t i = 0; i < 6; ++i) box[i] = std::bit_cast<float>(data[i]);
    return found == 1;
  }
  static Box extent() {
    Box b{};
    EXTBOX(b[3], b[4], b[5], b[0], b[1], b[2]);
    return b;
  }
};

TEST_F(Items, RecordingStoresTheBoxOfThePointsAndReplacesAnOldOne) {
  ITMBGN(4, 7);
  EXTADD(1, 2, 3);  // the line routines' points reach the item through the picture extent
  ITMPNT(-1, 5, 0);
  ITMMRG(Vec3{0, 0, 9});
  ITMEND();
  Box box{};
  ASSERT_TRUE(stored(4, 7, box));
  EXPECT_EQ(box, (Box{1, 5, 9, -1, 0, 0}));
  // Points after the end belong to no item.
  ITMPNT(100, 100, 100);
  ASSERT_TRUE(stored(4, 7, box));
  EXPECT_EQ(box[0], 1);
  // Recording the item again replaces its box, even by a smaller one.
  ITMBGN(4, 7);
  ITMPNT(0.5F, 0.5F, 0.5F);
  ITMEND();
  ASSERT_TRUE(stored(4, 7, box));
  EXPECT_EQ(box, (Box{0.5F, 0.5F, 0.5F, 0.5F, 0.5F, 0.5F}));
  // An item that gets no point is not given the last item's box.
  ITMBGN(4, 8);
  ITMEND();
  EXPECT_FALSE(stored(4, 8, box));
  ITMDEL(4, 7);
  EXPECT_FALSE(stored(4, 7, box));
  ITMDEL(4, 7);  // a missing item changes nothing
}

TEST_F(Items, AddingAStoredItemWidensTheRecordedOne) {
  ITMBGN(1, 1);
  ITMPNT(0, 0, 0);
  ITMPNT(1, 1, 1);
  ITMEND();
  ITMADD(1, 1);  // not recording: nothing
  ITMBGN(2, 1);
  ITMPNT(5, -2, 0);
  ITMADD(1, 1);
  ITMADD(9, 9);  // missing: nothing
  ITMEND();
  Box box{};
  ASSERT_TRUE(stored(2, 1, box));
  EXPECT_EQ(box, (Box{5, 1, 1, 0, -2, 0}));
  // An item made of stored items alone.
  ITMBGN(3, 1);
  ITMADD(2, 1);
  ITMEND();
  ASSERT_TRUE(stored(3, 1, box));
  EXPECT_EQ(box, (Box{5, 1, 1, 0, -2, 0}));
}

TEST_F(Items, NewTableForgetsTheItemsAndResetForgetsTheTable) {
  ITMBGN(1, 1);
  ITMPNT(0, 0, 0);
  ITMEND();
  const int before = MemoryWordsInUse();
  ITMNEW();
  Box box{};
  EXPECT_FALSE(stored(1, 1, box));
  EXPECT_EQ(MemoryWordsInUse(), before);  // the old table was freed
  ITMBGN(2, 2);
  ITMRST();
  EXPECT_EQ(itemExtents().table, 0);
  ITMPNT(1, 1, 1);  // recording stopped
  EXPECT_EQ(itemExtents().recording, 0);
  EXPECT_EQ(ITMVIS(2, 2), 1);
  EXPECT_EQ(ITMSIZ(2, 2), 0);
}

TEST_F(Items, VisibilityOfAMissingItemIsOneAndLeavesTheExtent) {
  EXPECT_EQ(ITMVIS(1, 2), 1);  // no table
  ITMNEW();
  EXPECT_EQ(ITMVIS(1, 2), 1);  // no such item
  EXPECT_EQ(extent(), Box{});
  EXPECT_TRUE(viewState().extent.empty);
}

TEST_F(Items, OverlapWithTheWindowThroughTheShownViews) {
  // The graphics window is 0..1 x 0..1: picture x and y from -1 to 1 show in it.
  struct Case {
    Vec3 c1, c2;
    int seen;
  } cases[] = {
      {{-0.2F, -0.2F, 0}, {0.2F, 0.2F, 1}, 1},  // inside
      {{0.8F, 0.8F, 0}, {3, 3, 0}, 1},          // across a corner
      {{1.5F, -0.5F, 0}, {2, 0.5F, 0}, 0},      // beside it on the right
      {{-0.5F, -3, 0}, {0.5F, -1.2F, 0}, 0},    // below it
  };
  for (const Case& c : cases) EXPECT_EQ(ITMOVL(c.c1, c.c2), c.seen) << c.c1[0] << " " << c.c1[1];
  // A view that is not shown does not count.
  viewAt(1)->display[0] = 0;
  EXPECT_EQ(ITMOVL(cases[0].c1, cases[0].c2), 0);
  viewAt(1)->display[0] = 1;

  // ITMVIS answers for the stored box and adds its corners to the extent.
  ITMBGN(5, 5);
  ITMPNT(1.5F, -0.5F, 0);
  ITMPNT(2, 0.5F, 0);
  ITMEND();
  viewState().extent = PictureExtent{};
  EXPECT_EQ(ITMVIS(5, 5), 0);
  EXPECT_EQ(extent(), (Box{2, 0.5F, 0, 1.5F, -0.5F, 0}));
}

TEST_F(Items, SizeInPixelsThroughTheCurrentView) {
  // One pixel is 1/512 normalised units.
  testing::DeviceScript& s = openDevice(kSlotScreen, 16);
  constexpr float kPixel = 1.0F / 512;
  s.reals = {1, 1, 10000, 0.0003F, kPixel, 0.1F, kPixel};
  ITMBGN(1, 1);
  ITMPNT(0, 0, 0);
  ITMPNT(0.375F, 0.5F, 0);  // 0.625 long, 0.3125 on the screen at scale 0.5
  ITMEND();
  EXPECT_EQ(ITMSIZ(1, 1), 160);
  EXPECT_EQ(ITMSIZ(1, 9), 0);  // no such item
}

}  // namespace
}  // namespace trevan

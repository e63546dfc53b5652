// Tests of hit detection on picture code: segments recorded through the
// core's routines on a screen-like device of class 4, picked through the
// pseudo-driver's functions 5 (sample), 7 (next) and 9 (hit polygon) with
// the order block as the pick routines fill it. A table of primitives
// against the aperture and each polygon mode; names, detectability and
// priority; the resumption of a search; the text extent the device answers;
// pixel runs in device units; the hit polygon's chunks and extent; code the
// test does not accept.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "graphics/core/characters.h"
#include "graphics/core/entry.h"
#include "graphics/core/fill.h"
#include "graphics/core/piccode.h"
#include "graphics/core/segroutines.h"
#include "graphics/core/transform.h"
#include "graphics/testing/picture_fixture.h"

namespace trevan {
namespace {

using Names = std::vector<int>;
using Points = std::vector<std::pair<float, float>>;

// Apertures that select the polygon modes, as the screen's pick tool gives them.
constexpr float kTouch = -10.5F;
constexpr float kInside = -20.5F;
constexpr float kWholeName = -30.5F;
// The pick point of the table and the aperture around it: [0.45, 0.55] on both axes.
constexpr float kPickX = 0.5F;
constexpr float kPickY = 0.5F;
constexpr float kAperture = 0.1F;
// The hit polygon of the table, relative to the pick point: a diamond whose
// extent is the aperture's rectangle.
const Points kDiamond = {{0, -0.05F}, {0.05F, 0}, {0, 0.05F}, {-0.05F, 0}};

class Hits : public testing::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    openScreen();
  }

  // Stores segment `s` drawn by `draw` inside the nested `names` and makes it detectable.
  static void named(int s, const Names& names, const std::function<void()>& draw) {
    BGNPIC(s);
    for (int name : names) BGNNAM(name);
    draw();
    for (std::size_t i = 0; i < names.size(); ++i) ENDNAM();
    ENDPIC();
    LPSPIC(s, 1);
  }
  // A polyline: a move to the first point, lines to the others.
  static void polyline(const Points& points) {
    int pen = 0;
    for (const auto& [x, y] : points) {
      LINE(x, y, pen);
      pen = 1;
    }
  }
  // A point: a line of pen 2.
  static void point(float x, float y) {
    LINE(x, y, 0);
    LINE(x, y, 2);
  }
  // A filled polygon of style 1 (solid).
  static void filled(const Points& points, int style = 1) {
    std::vector<float> x, y;
    for (const auto& [px, py] : points) {
      x.push_back(px);
      y.push_back(py);
    }
    POLY(x, y, static_cast<int>(points.size()), style);
  }
  // A class-5 order of function `function` at (x, y), as text and arcs place their points.
  static void placed(int function, float x, float y) { sendPoint(function, {x, y, 0}); }
  // An arc around (cx, cy) from (x0, y0) to (x1, y1): counter-clockwise with N = 0.
  static void arc(float cx, float cy, float x0, float y0, float x1, float y1, int n = 0) {
    placed(1, x0, y0);
    placed(9, cx, cy);
    placed(5, x1, y1);
    ORDFUN(8, 8, static_cast<std::uint32_t>(n));
  }
  // A pixel run of `count` pixels from column x on row y (class 11 function 6).
  static void pixelRun(int x, int y, int count) {
    std::vector<std::uint32_t> words = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
    words.resize(static_cast<std::size_t>(2 + count), 1);
    ORDDAT(11, 6, words, 2 + count);
  }

  // A pattern span from column x0 to column x1 on row y (class 11 function 8).
  static void span(int x0, int x1, int y) {
    const std::array<std::uint32_t, 3> words = {static_cast<std::uint32_t>(x0),
                                                static_cast<std::uint32_t>(x1),
                                                static_cast<std::uint32_t>(y)};
    ORDDAT(11, 8, words, 3);
  }

  // The hit in the ten words from the order-word place, up to the first 0.
  static Names answered() {
    Names out;
    for (int p = 1; p <= kHitPathWords && orderBlock().integer(p) != 0; ++p)
      out.push_back(orderBlock().integer(p));
    return out;
  }
  // Function 5 as the sampling of a pick fills the order block.
  static Names pick(float x, float y, float a, float a2, int window = 1) {
    OrderBlock& ob = orderBlock();
    ob.words.fill(0xDEADBEEF);
    ob.setInteger(1, window);
    ob.setReal(81, x);
    ob.setReal(82, y);
    ob.setReal(83, a);
    ob.setReal(84, a2);
    ob.status = 0;
    PICDRV(5);
    return answered();
  }
  static Names pick(float a) { return pick(kPickX, kPickY, a, a); }
  // Function 7: the next hit; {-1} without one.
  static Names next() {
    OrderBlock& ob = orderBlock();
    ob.words.fill(0);
    ob.setInteger(1, -1);
    PICDRV(7);
    if (ob.integer(1) == -1) return {-1};
    return answered();
  }
  // Function 9 in chunks of 58 points, as the hit-polygon routine sends them.
  static void hitPolygon(const Points& points) {
    const int n = static_cast<int>(points.size());
    OrderBlock& ob = orderBlock();
    for (int first = 1; first <= n; first += 58) {
      const int count = std::min(58, n - first + 1);
      ob.setInteger(3, first);
      ob.setInteger(4, first + count <= n ? -count : count);
      for (int i = 0; i < count; ++i) {
        ob.setReal(5 + 2 * i, points[static_cast<std::size_t>(first - 1 + i)].first);
        ob.setReal(6 + 2 * i, points[static_cast<std::size_t>(first - 1 + i)].second);
      }
      ob.count = 4 + 2 * count;
      PICDRV(9);
    }
  }
  static const PictureHitState& hit() { return pictureDriverState().hit; }
};

// ---- The table of primitives ------------------------------------------------------------

// A primitive and whether a pick at the centre of the table finds it in
// aperture, touch, inside and whole-name mode.
struct Primitive {
  const char* what;
  std::function<void()> draw;
  std::array<bool, 4> found;
};

TEST_F(Hits, EachPrimitiveAgainstTheApertureAndEachPolygonMode) {
  using H = Hits;
  const std::vector<Primitive> table = {
      {"point at the pick point", [] { H::point(0.5F, 0.5F); }, {true, true, true, true}},
      {"point in the rectangle, outside the polygon", [] { H::point(0.54F, 0.54F); },
       {true, false, false, false}},
      {"line crossing", [] { H::polyline({{0.3F, 0.5F}, {0.7F, 0.5F}}); },
       {true, true, false, false}},
      {"line inside", [] { H::polyline({{0.49F, 0.5F}, {0.51F, 0.5F}}); },
       {true, true, true, true}},
      {"both ends beyond one side", [] { H::polyline({{0.3F, 0.6F}, {0.7F, 0.6F}}); },
       {false, false, false, false}},
      {"diagonal past a corner", [] { H::polyline({{0.5F, 0.7F}, {0.7F, 0.5F}}); },
       {false, false, false, false}},
      {"diagonal across a corner, outside the polygon",
       [] { H::polyline({{0.48F, 0.6F}, {0.6F, 0.48F}}); }, {true, false, false, false}},
      {"text box across the polygon",
       [] {
         SOFCHA(0);
         CSIZES(0.01F, 0.02F);
         LINE(0.44F, 0.495F, 0);
         CHARC("ABCDEFGHIJKL");
       },
       {true, true, false, false}},
      {"text box inside the polygon",
       [] {
         SOFCHA(0);
         CSIZES(0.005F, 0.01F);
         LINE(0.49F, 0.495F, 0);
         CHARC("ABCD");
       },
       {true, true, true, true}},
      {"full circle through the rectangle",
       [] { H::arc(0.5F, 0.3F, 0.71F, 0.3F, 0.71F, 0.3F); }, {true, true, false, false}},
      {"quarter arc away from the rectangle",
       [] { H::arc(0.5F, 0.3F, 0.5F, 0.09F, 0.71F, 0.3F); }, {false, false, false, false}},
      {"the three quarters through the rectangle",
       [] { H::arc(0.5F, 0.3F, 0.71F, 0.3F, 0.5F, 0.09F); }, {true, true, false, false}},
      {"the same three quarters given clockwise",
       [] { H::arc(0.5F, 0.3F, 0.5F, 0.09F, 0.71F, 0.3F, 1); }, {true, true, false, false}},
      {"small circle inside the polygon",
       [] { H::arc(0.5F, 0.5F, 0.51F, 0.5F, 0.51F, 0.5F); }, {true, true, true, true}},
      {"box inside the rectangle",
       [] {
         H::placed(9, 0.48F, 0.48F);
         H::placed(5, 0.52F, 0.52F);
         ORDFUN(8, 14, 0);
       },
       {true, false, false, false}},
      {"box larger than the rectangle",
       [] {
         H::placed(9, 0.4F, 0.4F);
         H::placed(5, 0.6F, 0.6F);
         ORDFUN(8, 14, 0);
       },
       {false, false, false, false}},
      // Pixels are 1/400 of a normalised unit: the rectangle spans columns 179-219.
      {"pixel run inside the polygon", [] { H::pixelRun(195, 200, 11); }, {true, true, true, true}},
      {"pixel run across the rectangle", [] { H::pixelRun(150, 200, 100); },
       {true, true, false, false}},
      {"pixel run inside the rectangle, outside the polygon", [] { H::pixelRun(212, 215, 5); },
       {true, false, false, false}},
      {"pixel run below the rectangle", [] { H::pixelRun(150, 150, 100); },
       {false, false, false, false}},
      {"pattern span across the rectangle", [] { H::span(150, 250, 200); },
       {true, true, false, false}},
      {"pattern span inside the polygon", [] { H::span(195, 205, 200); },
       {true, true, true, true}},
      {"filled area around the rectangle",
       [] { H::filled({{0.3F, 0.3F}, {0.7F, 0.3F}, {0.5F, 0.8F}}); }, {true, true, false, false}},
      {"filled area inside the polygon",
       [] { H::filled({{0.49F, 0.49F}, {0.51F, 0.49F}, {0.51F, 0.51F}, {0.49F, 0.51F}}); },
       {true, true, true, true}},
      {"filled area beside the rectangle",
       [] { H::filled({{0.6F, 0.3F}, {0.7F, 0.3F}, {0.7F, 0.7F}}); },
       {false, false, false, false}},
      {"outline of an area around the rectangle",
       [] { H::filled({{0.3F, 0.3F}, {0.7F, 0.3F}, {0.5F, 0.8F}}, 2); },
       {false, false, false, false}},
  };
  hitPolygon(kDiamond);
  const std::array<float, 4> apertures = {kAperture, kTouch, kInside, kWholeName};
  const std::array<const char*, 4> modes = {"aperture", "touch", "inside", "whole name"};
  for (const Primitive& p : table) {
    named(1, {10}, p.draw);
    for (std::size_t m = 0; m < 4; ++m) {
      const Names expected = p.found[m] ? Names{1, 10} : Names{};
      EXPECT_EQ(pick(apertures[m]), expected) << p.what << ", " << modes[m];
    }
    DELPIC(1);
  }
  EXPECT_EQ(hit().errors, 0);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(Hits, AperturesBelowMinusTenSelectThePolygonModes) {
  hitPolygon(kDiamond);
  // A line inside the diamond's extent but outside the diamond.
  named(1, {10}, [] { polyline({{0.54F, 0.46F}, {0.54F, 0.54F}}); });
  const std::vector<std::pair<float, HitMode>> cases = {
      {-10.0F, HitMode::Aperture}, {-10.5F, HitMode::Touch},    {-20.0F, HitMode::Touch},
      {-20.5F, HitMode::Inside},   {-30.0F, HitMode::Inside},   {-30.5F, HitMode::WholeName}};
  for (const auto& [a, mode] : cases) {
    pick(kPickX, kPickY, a, a);
    EXPECT_EQ(hit().mode, mode) << a;
  }
}

// ---- Names, detectability, priority and the next hit -------------------------------------

TEST_F(Hits, PrimitivesOutsideEveryNameOrNotDetectableAreNeverHit) {
  // Segment 1: a line outside every name, one under LPSCTL(0), one under
  // a name again detectable; it ends with the switch off.
  named(1, {}, [] {
    polyline({{0.3F, 0.5F}, {0.7F, 0.5F}});
    BGNNAM(5);
    LPSCTL(0);
    polyline({{0.3F, 0.51F}, {0.7F, 0.51F}});
    ENDNAM();
    BGNNAM(6);
    LPSCTL(1);
    polyline({{0.3F, 0.52F}, {0.7F, 0.52F}});
    ENDNAM();
    LPSCTL(0);
  });
  EXPECT_EQ(pick(0.1F), (Names{1, 6}));
  EXPECT_EQ(next(), (Names{-1}));
  // The switch is on again at the start of the next segment.
  named(2, {8}, [] { polyline({{0.3F, 0.5F}, {0.7F, 0.5F}}); });
  EXPECT_EQ(pick(0.1F), (Names{1, 6}));
  EXPECT_EQ(next(), (Names{2, 8}));
  EXPECT_EQ(next(), (Names{-1}));
}

TEST_F(Hits, InvisibleOrUndetectableSegmentsAndOtherWindowsAreNeverHit) {
  named(1, {1}, [] { polyline({{0.3F, 0.5F}, {0.7F, 0.5F}}); });
  named(2, {2}, [] { polyline({{0.3F, 0.5F}, {0.7F, 0.5F}}); });
  named(3, {3}, [] { polyline({{0.3F, 0.5F}, {0.7F, 0.5F}}); });
  VISPIC(1, 0);   // detectable, not visible
  LPSPIC(2, 0);   // visible, not detectable
  EXPECT_EQ(pick(0.1F), (Names{3, 3}));
  EXPECT_EQ(next(), (Names{-1}));
  // Segment 3 lies in window 1: a pick in window 2 finds nothing, and the
  // window is selected for the search and the current one again after it.
  driver.clear();
  EXPECT_EQ(pick(kPickX, kPickY, 0.1F, 0.1F, 2), Names{});
  EXPECT_EQ(driver.texts(), (std::vector<std::string>{"2.3/2", "2.3/1"}));
}

TEST_F(Hits, HigherPriorityComesFirstAndTheNextHitGoesOnInOrder) {
  for (int s = 1; s <= 4; ++s) named(s, {s * 10}, [] { polyline({{0.3F, 0.5F}, {0.7F, 0.5F}}); });
  PRIPIC(2, 5);
  PRIPIC(4, 7);
  // A segment away from the pick is passed over.
  named(5, {50}, [] { polyline({{0.3F, 0.9F}, {0.7F, 0.9F}}); });
  PRIPIC(5, 9);
  std::vector<Names> found = {pick(0.1F)};
  for (Names n = next(); n != Names{-1}; n = next()) found.push_back(n);
  EXPECT_EQ(found, (std::vector<Names>{{4, 40}, {2, 20}, {1, 10}, {3, 30}}));
  // Once over, it stays over.
  EXPECT_EQ(next(), (Names{-1}));
}

TEST_F(Hits, TheNextHitGoesOnInsideTheSegmentAfterTheLastOne) {
  named(1, {}, [] {
    BGNNAM(1);
    BGNNAM(2);
    polyline({{0.3F, 0.5F}, {0.7F, 0.5F}});
    ENDNAM();
    polyline({{0.5F, 0.3F}, {0.5F, 0.7F}});  // under name 1 only
    ENDNAM();
    BGNNAM(3);
    polyline({{0.3F, 0.3F}, {0.7F, 0.7F}});
    ENDNAM();
  });
  EXPECT_EQ(pick(0.1F), (Names{1, 1, 2}));
  EXPECT_EQ(next(), (Names{1, 1}));
  EXPECT_EQ(next(), (Names{1, 3}));
  EXPECT_EQ(next(), (Names{-1}));
}

TEST_F(Hits, NoNextHitAfterASearchWithoutOneOrAfterAnOrder) {
  named(1, {1}, [] { polyline({{0.3F, 0.5F}, {0.7F, 0.5F}}); });
  EXPECT_EQ(next(), (Names{-1}));  // no search yet
  EXPECT_EQ(pick(0.5F, 0.1F, 0.1F, 0.1F), Names{});
  EXPECT_EQ(next(), (Names{-1}));
  // A hit, then any order to the pseudo-driver ends the search.
  EXPECT_EQ(pick(0.1F), (Names{1, 1}));
  named(2, {2}, [] { polyline({{0.3F, 0.5F}, {0.7F, 0.5F}}); });
  EXPECT_EQ(next(), (Names{-1}));
  EXPECT_EQ(pick(0.1F), (Names{1, 1}));
  RDRDWI(1);
  EXPECT_EQ(next(), (Names{-1}));
}

TEST_F(Hits, NamesDeeperThanNineShareTheLastPlace) {
  named(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, [] { polyline({{0.3F, 0.5F}, {0.7F, 0.5F}}); });
  EXPECT_EQ(pick(0.1F), (Names{1, 1, 2, 3, 4, 5, 6, 7, 8, 10}));
  EXPECT_EQ(hit().pathCount, 10);
  // Back at depth nine, the ninth name has its place again.
  DELPIC(1);
  named(1, {1, 2, 3, 4, 5, 6, 7, 8, 9}, [] {
    BGNNAM(10);
    ENDNAM();
    polyline({{0.3F, 0.5F}, {0.7F, 0.5F}});
  });
  EXPECT_EQ(pick(0.1F), (Names{1, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// ---- Whole names -----------------------------------------------------------------------

TEST_F(Hits, AWholeNameWithOnePrimitiveOutsideIsNotHit) {
  hitPolygon(kDiamond);
  named(1, {}, [] {
    BGNNAM(1);  // inside, but one line outside
    polyline({{0.49F, 0.5F}, {0.51F, 0.5F}});
    polyline({{0.3F, 0.9F}, {0.31F, 0.9F}});
    polyline({{0.5F, 0.49F}, {0.5F, 0.51F}});
    ENDNAM();
    BGNNAM(2);  // wholly inside: the hit, when it closes
    polyline({{0.49F, 0.5F}, {0.51F, 0.5F}});
    point(0.5F, 0.51F);
    ENDNAM();
    BGNNAM(3);  // an arc wholly outside the polygon fails the name
    polyline({{0.49F, 0.5F}, {0.51F, 0.5F}});
    arc(0.2F, 0.2F, 0.25F, 0.2F, 0.2F, 0.25F);
    ENDNAM();
  });
  EXPECT_EQ(pick(kWholeName), (Names{1, 2}));
  EXPECT_EQ(next(), (Names{-1}));
  // Inside mode takes each primitive by itself.
  EXPECT_EQ(pick(kInside), (Names{1, 1}));
  EXPECT_EQ(next(), (Names{1, 1}));
  EXPECT_EQ(next(), (Names{1, 2}));
}

TEST_F(Hits, AnOuterWholeNameIsHitWhenItClosesAfterItsInnerOnes) {
  hitPolygon(kDiamond);
  named(1, {}, [] {
    BGNNAM(1);
    polyline({{0.49F, 0.5F}, {0.51F, 0.5F}});
    BGNNAM(2);
    polyline({{0.3F, 0.9F}, {0.31F, 0.9F}});  // fails 2 and 1
    ENDNAM();
    ENDNAM();
    BGNNAM(3);
    BGNNAM(4);
    polyline({{0.49F, 0.5F}, {0.51F, 0.5F}});
    ENDNAM();
    ENDNAM();
  });
  EXPECT_EQ(pick(kWholeName), (Names{1, 3, 4}));
}

// ---- Text -------------------------------------------------------------------------------

TEST_F(Hits, TextIsMeasuredByTheDeviceWithOneCharacterToAWord) {
  // The device answers a run of 0.02 a character along x and the height it was given.
  std::vector<int> counts;
  std::string characters;
  std::array<float, 4> vectors{};
  testing::DeviceScript& s = driver.script(testing::kPictureDevice);
  s.onControl = [&](OrderBlock& ob, ControlBlock& cb) {
    if (cb.code() != 74) return;
    counts.push_back(cb.word(1));
    characters.clear();
    for (int i = 1; i <= -cb.word(1); ++i) characters += static_cast<char>(ob.at(i));
    for (int k = 0; k < 4; ++k) vectors[static_cast<std::size_t>(k)] = cb.real(k + 2);
    cb.setReal(2, 0.02F * static_cast<float>(-cb.word(1)));
    cb.setReal(3, 0);
  };
  named(1, {1}, [] {
    SOFCHA(0);
    CSIZES(0.01F, 0.02F);
    LINE(0.3F, 0.5F, 0);
    CHARC("ABCDEFGHIJK");
  });
  // Nominally the text reaches x = 0.41; the device makes it 0.22 long.
  EXPECT_EQ(pick(0.45F, 0.51F, 0.02F, 0.02F), (Names{1, 1}));
  EXPECT_EQ(pick(0.535F, 0.51F, 0.02F, 0.02F), (Names{}));
  EXPECT_EQ(counts, (std::vector<int>{-11, -11}));
  EXPECT_EQ(characters, "ABCDEFGHIJK");
  EXPECT_NEAR(vectors[0], 0.11F, 1.0F / 8192);
  EXPECT_NEAR(vectors[1], 0.0F, 1.0F / 8192);
  EXPECT_NEAR(vectors[2], 0.0F, 1.0F / 8192);
  EXPECT_NEAR(vectors[3], 0.02F, 1.0F / 8192);
  // The device goes on from the base point at the end of the run: a line
  // drawn on from there starts at x = 0.41.
  DELPIC(1);
  named(1, {}, [] {
    SOFCHA(0);
    CSIZES(0.01F, 0.02F);
    LINE(0.3F, 0.2F, 0);
    CHARC("ABCDEFGHIJK");
    BGNNAM(2);
    LINE(0.5F, 0.2F, 1);
    ENDNAM();
  });
  EXPECT_EQ(pick(0.395F, 0.2F, 0.01F, 0.01F), (Names{}));
  EXPECT_EQ(pick(0.42F, 0.2F, 0.01F, 0.01F), (Names{1, 2}));
}

// ---- Pixel runs ---------------------------------------------------------------------------

TEST_F(Hits, PixelRunsAreTestedInDeviceUnitsWithTheSegmentsOffsets) {
  named(1, {1}, [] { pixelRun(100, 100, 20); });  // columns 100-119 on row 100, 1/400 each
  // x 0.25-0.2975 at y 0.25.
  EXPECT_EQ(pick(0.26F, 0.25F, 0.01F, 0.01F), (Names{1, 1}));
  EXPECT_EQ(pick(0.26F, 0.27F, 0.01F, 0.01F), (Names{}));
  // Moved by 0.25 along x (100 pixels) and -0.125 along y (50 pixels).
  const StoredSegment r = locateKey(segmentKey(1, 1));
  setIntAt(r.block, r.position + kPicOffsetX, 2048);
  setIntAt(r.block, r.position + kPicOffsetY, -1024);
  driver.clear();
  EXPECT_EQ(pick(0.26F, 0.25F, 0.01F, 0.01F), (Names{}));
  EXPECT_EQ(pick(0.51F, 0.125F, 0.01F, 0.01F), (Names{1, 1}));
  // The characteristics are asked once per segment tested.
  const auto texts = driver.texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "C65 [0,1,7,81]"), 2);
}

TEST_F(Hits, PointsOfATranslatedSegmentAreTestedWhereTheyAreDrawn) {
  named(1, {1}, [] { point(0.25F, 0.25F); });
  const StoredSegment r = locateKey(segmentKey(1, 1));
  setIntAt(r.block, r.position + kPicOffsetX, 2048);
  EXPECT_EQ(pick(0.25F, 0.25F, 0.01F, 0.01F), (Names{}));
  EXPECT_EQ(pick(0.5F, 0.25F, 0.01F, 0.01F), (Names{1, 1}));
}

// ---- The hit polygon ----------------------------------------------------------------------

TEST_F(Hits, HitPolygonIsStoredInChunksClosedAndMovedWithThePick) {
  // 120 vertices on a circle of radius 0.05, running with decreasing x first.
  Points circle;
  for (int i = 0; i < 120; ++i) {
    const double t = std::numbers::pi * 2 * i / 120;
    circle.emplace_back(static_cast<float>(0.05 * std::cos(t)), static_cast<float>(0.05 * std::sin(t)));
  }
  std::reverse(circle.begin(), circle.end());
  std::rotate(circle.begin(), circle.begin() + 20, circle.end());
  hitPolygon(circle);
  const HitPolygon& poly = hit().polygon;
  ASSERT_EQ(poly.count, 120);
  ASSERT_EQ(poly.vertices.size(), 121U);
  EXPECT_EQ(poly.vertices[120], poly.vertices[0]);
  EXPECT_EQ(poly.vertices[58].x, static_cast<int>(circle[58].first * 8192));
  EXPECT_EQ(poly.extent.left, -409);
  EXPECT_EQ(poly.extent.right, 409);
  EXPECT_EQ(poly.extent.bottom, -409);
  EXPECT_EQ(poly.extent.top, 409);
  EXPECT_EQ(poly.pick, (HitPoint{0, 0}));

  // The polygon goes with the pick point, and again with the next.
  named(1, {1}, [] { point(0.3F, 0.3F); });
  EXPECT_EQ(pick(0.32F, 0.32F, kInside, kInside), (Names{1, 1}));
  EXPECT_EQ(hit().rectangle.left, static_cast<int>(0.32F * 8192) - 409);
  EXPECT_EQ(pick(0.5F, 0.5F, kInside, kInside), (Names{}));
  EXPECT_EQ(pick(0.27F, 0.3F, kInside, kInside), (Names{1, 1}));
  EXPECT_EQ(pick(0.24F, 0.3F, kInside, kInside), (Names{}));
  // An aperture pick leaves it where it was.
  pick(0.9F, 0.9F, 0.1F, 0.1F);
  EXPECT_EQ(hit().polygon.pick, (HitPoint{static_cast<int>(0.24F * 8192), static_cast<int>(0.3F * 8192)}));

  // A new polygon starts at the chunk of vertex 1, relative to the next pick.
  hitPolygon({{0.1F, 0}, {0.05F, 0.05F}, {0, 0}});
  EXPECT_EQ(hit().polygon.count, 3);
  EXPECT_EQ(hit().polygon.extent.left, 0);
  EXPECT_EQ(hit().polygon.extent.right, 819);
  EXPECT_EQ(pick(0.27F, 0.29F, kTouch, kTouch), (Names{1, 1}));
}

TEST_F(Hits, WithoutAHitPolygonThePolygonModesFindNothing) {
  named(1, {1}, [] { point(0.5F, 0.5F); });
  EXPECT_EQ(pick(kTouch), Names{});
  EXPECT_EQ(next(), (Names{-1}));
  // A polygon still being sent is not used either.
  OrderBlock& ob = orderBlock();
  ob.setInteger(3, 1);
  ob.setInteger(4, -3);
  for (int k = 5; k <= 10; ++k) ob.setReal(k, 0.01F * static_cast<float>(k % 2 == 0 ? k : -k));
  PICDRV(9);
  EXPECT_EQ(pick(kTouch), Names{});
}

// ---- Code the test does not accept --------------------------------------------------------

TEST_F(Hits, AnOrderTheTestDoesNotAcceptStopsTheSearch) {
  named(1, {1}, [] {
    polyline({{0.3F, 0.5F}, {0.7F, 0.5F}});
    ORDFUN(8, 4, 0);  // a clear inside the segment
  });
  named(2, {2}, [] { polyline({{0.3F, 0.5F}, {0.7F, 0.5F}}); });
  PRIPIC(2, 1);
  EXPECT_EQ(pick(0.1F), (Names{2, 2}));
  EXPECT_EQ(next(), (Names{1, 1}));
  // Going on inside segment 1 meets the clear: no further hit.
  EXPECT_EQ(next(), (Names{-1}));
  EXPECT_EQ(hit().errors, 1);
  // A segment that stops the walk hides the segments after it.
  PRIPIC(2, 0);
  named(3, {3}, [] { ORDFUN(8, 4, 0); });
  PRIPIC(3, 5);
  EXPECT_EQ(pick(0.1F), Names{});
  EXPECT_EQ(hit().errors, 2);
  EXPECT_TRUE(logLines().empty());
}

}  // namespace
}  // namespace trevan

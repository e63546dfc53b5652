// The hit search of the picture-code pseudo-driver (functions 5 and 7) and
// the hit polygon (function 9).
//
// A search walks the visible and detectable segments of the pick window in
// descending priority and tests each one (pichittest.cpp) until a primitive
// is hit. The walk is kept in the hit state, so that the next hit goes on
// where the last one was found: the segment of the last hit is tested again
// from the order after it, then the walk goes on. Any order, store control
// or new search ends that (endHitSearch).
//
// The pick window is selected on the device for the search, because the
// text extents and device units the test asks for are those of the selected
// window; the slot's current window is selected again afterwards.
#include <algorithm>
#include <cstdlib>

#include "graphics/core/numeric.h"
#include "graphics/core/piccode.h"

namespace trevan {

namespace {

// Apertures below these select the polygon modes.
constexpr float kTouchBelow = -10;
constexpr float kInsideBelow = -20;
constexpr float kWholeNameBelow = -30;
// Positions of the pick point and the apertures in the order block.
constexpr int kPickX = kFirstRealPosition;
constexpr int kPickY = kFirstRealPosition + 1;
constexpr int kAperture = kFirstRealPosition + 2;
constexpr int kSecondAperture = kFirstRealPosition + 3;
// Positions of a hit-polygon chunk: first vertex, count, first x.
constexpr int kChunkFirst = 3;
constexpr int kChunkCount = 4;
constexpr int kChunkPoints = 5;

PictureHitState& hitState() { return pictureDriverState().hit; }

// The mode an aperture value selects.
HitMode modeOf(float a) {
  if (!(a < kTouchBelow)) return HitMode::Aperture;  // NaN picks with the rectangle
  if (a >= kInsideBelow) return HitMode::Touch;
  if (a >= kWholeNameBelow) return HitMode::Inside;
  return HitMode::WholeName;
}

// A normalised coordinate in picture units.
int pictureCoordinate(float v) { return hitCoordinate(static_cast<double>(v) * kPictureUnits); }

// The rectangle of half sizes hw, hh around the pick point.
void setApertureRectangle(PictureHitState& h, HitPoint pick, float a, float a2) {
  h.centre = pick;
  h.halfWidth = hitCoordinate(static_cast<double>(truncateToInt(a * 0.5 * kPictureUnits)));
  h.halfHeight = hitCoordinate(static_cast<double>(truncateToInt(a2 * 0.5 * kPictureUnits)));
  h.rectangle = {hitCoordinate(static_cast<double>(pick.x) - h.halfWidth),
                 hitCoordinate(static_cast<double>(pick.x) + h.halfWidth),
                 hitCoordinate(static_cast<double>(pick.y) - h.halfHeight),
                 hitCoordinate(static_cast<double>(pick.y) + h.halfHeight)};
}

// Moves the hit polygon by the change of the pick point since it was last
// placed; the rectangle becomes its extent.
void placePolygon(PictureHitState& h, HitPoint pick) {
  HitPolygon& poly = h.polygon;
  const double dx = static_cast<double>(pick.x) - poly.pick.x;
  const double dy = static_cast<double>(pick.y) - poly.pick.y;
  const auto moved = [dx, dy](HitPoint p) {
    return HitPoint{hitCoordinate(p.x + dx), hitCoordinate(p.y + dy)};
  };
  if (dx != 0 || dy != 0) {
    for (HitPoint& v : poly.vertices) v = moved(v);
    const HitPoint low = moved({poly.extent.left, poly.extent.bottom});
    const HitPoint high = moved({poly.extent.right, poly.extent.top});
    poly.extent = {low.x, high.x, low.y, high.y};
  }
  poly.pick = pick;
  h.rectangle = poly.extent;
  h.halfWidth = (poly.extent.right - poly.extent.left) / 2;
  h.halfHeight = (poly.extent.top - poly.extent.bottom) / 2;
  h.centre = {poly.extent.left + h.halfWidth, poly.extent.bottom + h.halfHeight};
}

// Walks on to the next segment with a hit; false when the walk ends
// without one, or stops at a segment the test does not accept.
bool walkOn(PictureHitState& h) {
  while (const auto s = h.walk->next()) {
    switch (testSegmentForHit(*s, 0)) {
      case SegmentHit::Hit:
        h.segment = *s;
        return true;
      case SegmentHit::Rejected:
        ++h.errors;
        return false;
      case SegmentHit::None:
        break;
    }
  }
  return false;
}

// Runs `search` with device window `window` selected when it is not the
// slot's current one.
template <typename Search>
bool inWindow(int window, Search search) {
  const int current = deviceTable().current().currentWindow;
  if (window != current) selectDeviceWindow(window);
  const bool found = search();
  if (window != current) selectDeviceWindow(current);
  return found;
}

// The ten words of the hit path from the order-word place, zero-filled.
void answerPath(const PictureHitState& h) {
  OrderBlock& ob = orderBlock();
  for (int k = 0; k < kHitPathWords; ++k)
    ob.setInteger(k + 1, k < h.pathCount ? h.path[static_cast<std::size_t>(k)] : 0);
}

}  // namespace

void sampleHit() {
  endHitSearch();
  PictureHitState& h = hitState();
  const OrderBlock& ob = orderBlock();
  const int window = ob.integer(1);
  const HitPoint pick{pictureCoordinate(ob.real(kPickX)), pictureCoordinate(ob.real(kPickY))};
  const float a = ob.real(kAperture);
  const float a2 = ob.real(kSecondAperture);
  h.pathCount = 0;
  h.walk.reset();
  h.mode = modeOf(a);
  bool searchable = hasCurrentDevice();
  if (h.mode == HitMode::Aperture)
    setApertureRectangle(h, pick, a, a2);
  else if (h.polygon.count >= 3)
    placePolygon(h, pick);
  else
    searchable = false;  // no hit polygon to pick with
  if (searchable) {
    h.slot = deviceTable().currentSlot;
    h.window = window;
    h.walk.emplace(h.slot, kWalkDetectable, window);
    h.continuing = inWindow(window, [&h] { return walkOn(h); });
    if (!h.continuing) h.pathCount = 0;
  }
  answerPath(h);
}

void nextHit() {
  PictureHitState& h = hitState();
  OrderBlock& ob = orderBlock();
  if (!h.continuing || !h.walk || !hasCurrentDevice() || deviceTable().currentSlot != h.slot) {
    endHitSearch();
    ob.setInteger(1, -1);
    return;
  }
  h.continuing = inWindow(h.window, [&h] {
    switch (testSegmentForHit(h.segment, h.lastIndex)) {
      case SegmentHit::Hit:
        return true;
      case SegmentHit::Rejected:
        ++h.errors;
        return false;
      case SegmentHit::None:
        break;
    }
    return walkOn(h);
  });
  if (h.continuing)
    answerPath(h);
  else
    ob.setInteger(1, -1);
}

void takeHitPolygon() {
  HitPolygon& poly = hitState().polygon;
  const OrderBlock& ob = orderBlock();
  const int first = ob.integer(kChunkFirst);
  const int count = ob.integer(kChunkCount);
  if (first < 1 || first > kMaxHitVertices) return;
  // A chunk holds at most as many pairs as the order block has words for.
  constexpr int kMostPoints = (kOrderBlockWords - kChunkPoints + 1) / 2;
  const int points = std::min({std::abs(count), kMostPoints, kMaxHitVertices - first + 1});
  if (first == 1) poly.vertices.clear();
  poly.count = 0;
  const auto last = static_cast<std::size_t>(first - 1 + points);
  if (poly.vertices.size() < last) poly.vertices.resize(last);
  for (int i = 0; i < points; ++i)
    poly.vertices[static_cast<std::size_t>(first - 1 + i)] = {
        pictureCoordinate(ob.real(kChunkPoints + 2 * i)),
        pictureCoordinate(ob.real(kChunkPoints + 2 * i + 1))};
  if (count <= 0) return;
  // The last chunk closes the polygon after its last vertex; it is placed
  // relative to the next pick point.
  poly.vertices.resize(last);
  if (poly.vertices.empty()) return;
  poly.extent = {poly.vertices[0].x, poly.vertices[0].x, poly.vertices[0].y, poly.vertices[0].y};
  for (const HitPoint& v : poly.vertices) poly.extent.widen(v);
  poly.vertices.push_back(poly.vertices[0]);
  poly.count = static_cast<int>(last);
  poly.pick = {0, 0};
}

}  // namespace trevan

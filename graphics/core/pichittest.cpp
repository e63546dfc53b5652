// The hit test of one stored segment: its picture code is replayed as the
// redraw does, without sending anything to the device, and each primitive
// under an open name is tested against the pick rectangle (aperture mode)
// or the hit polygon (touch, inside and whole-name modes).
//
// The replay keeps the current point, the auxiliary points of functions 5
// and 9 (P5, P9) that text, arcs and boxes use, the pen (a point under pen
// 2 is tested as a point), the detectability switch (class 8 function 7,
// on at the start of each segment) and the stack of open names (class 3).
// A primitive is tested only when a name is open, the switch is on, the
// replay has passed the order of the last hit and, in whole-name mode, the
// innermost name has not failed.
//
// Each test gives a verdict: none, hit or fail. A hit ends the test with
// the path of the segment number and the open names; in whole-name mode it
// only marks the open names as holding a primitive inside, and a fail makes
// every open name unfit to be hit. A name that closes marked and not failed
// is then the hit. In the other modes a fail changes nothing.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "graphics/core/numeric.h"
#include "graphics/core/piccode.h"

namespace trevan {

namespace {

// Names kept in the path beside the segment number; deeper names share the last place.
constexpr int kPathNames = kHitPathWords - 1;
// The pen under which a line's end point is a point.
constexpr int kPointPen = 2;
// The fill style whose area's inside is not tested.
constexpr int kOutlineOnly = 2;
// The text-extent control and the words it is given.
constexpr int kTextExtentControl = 5 * 256 + 74;

// What the test of one primitive found.
enum class Verdict : std::uint8_t { None, Hit, Fail };

// One open name.
struct OpenName {
  int name = 0;         // the name
  bool failed = false;  // whole-name mode: a primitive under it failed
  bool marked = false;  // whole-name mode: a primitive under it lay inside
};

// A fill area being replayed (class 8 function 11).
struct FillArea {
  bool open = false;      // between its begin and its end
  int begin = 0;          // order index of its begin
  bool toggles = false;   // its edges toggle `inside`
  HitPoint testPoint;     // the point whose inside is counted
  bool inside = false;    // the test point lies inside the area so far
  bool outside = false;   // a vertex lay outside the rectangle
  int edges = 0;          // boundary lines replayed
  bool failed = false;    // a boundary line failed
};

// An angle in 0 to 2 pi.
double positiveAngle(double a) {
  constexpr double kTurn = 2 * std::numbers::pi;
  return a < 0 ? a + kTurn : a;
}

// The test of one segment.
class SegmentTest {
 public:
  SegmentTest(PictureHitState& h, const WalkSegment& s, int resumeAfter)
      : h_(h), segment_(s), resumeAfter_(resumeAfter) {
    offsetX_ = intAt(s.block, s.position + kPicOffsetX);
    offsetY_ = intAt(s.block, s.position + kPicOffsetY);
    if (h.mode != HitMode::Aperture && h.polygon.count >= 3)
      polygon_ = std::span(h.polygon.vertices).first(static_cast<std::size_t>(h.polygon.count) + 1);
  }

  SegmentHit run() {
    PictureCodeReader code = segmentCode(segment_.block, segment_.position);
    PictureItem item;
    for (;;) {
      const ItemRead got = code.next(item);
      if (got == ItemRead::End) return SegmentHit::None;
      if (got == ItemRead::Malformed) return SegmentHit::Rejected;
      index_ = item.index;
      const SegmentHit r = take(item);
      if (r != SegmentHit::None) return r;
    }
  }

 private:
  // ---- The replay -------------------------------------------------------------------

  SegmentHit take(const PictureItem& item) {
    switch (item.orderClass()) {
      case 3:
        return nameOrder(static_cast<int>(orderValue(item.orderWord)));
      case 5:
        return pointOrder(item);
      case 7:
        return result(textOrder(item));
      case 8:
        return attributeOrder(item);
      case 11:
        return result(pixelRun(item));
      case 0:
      case 4:
      case 12:
        return SegmentHit::None;
      default:
        return SegmentHit::Rejected;
    }
  }

  SegmentHit attributeOrder(const PictureItem& item) {
    const int n = item.n();
    switch (item.orderFunction()) {
      case 0:
        return result(testing() ? pointTest(current_) : Verdict::None);
      case 1:
        pen_ = n;
        return SegmentHit::None;
      case 7:
        detectable_ = n > 0;
        return SegmentHit::None;
      case 8:
      case 9:
        return result(arcOrder(n != 0));
      case 11:
        return fillOrder(n);
      case 14:
        return result(testing() && aperture() && rectangle().contains(boxOf(p9_, p5_))
                          ? Verdict::Hit
                          : Verdict::None);
      case 4:
      case 10:
        return SegmentHit::Rejected;
      default:
        return SegmentHit::None;
    }
  }

  // Class 3: a value above 0 opens a name, 0 closes the innermost. In
  // whole-name mode a name that closes marked and not failed is the hit.
  SegmentHit nameOrder(int value) {
    if (value > 0) {
      names_.push_back({value, false, false});
      return SegmentHit::None;
    }
    if (names_.empty()) return SegmentHit::None;
    const OpenName& inner = names_.back();
    const bool hit = h_.mode == HitMode::WholeName && index_ > resumeAfter_ && !inner.failed &&
                     inner.marked;
    if (hit) recordHit();
    names_.pop_back();
    return hit ? SegmentHit::Hit : SegmentHit::None;
  }

  // Class 5: moves (functions 0-2), lines or points (3), P5 and P9 (5 and 9).
  SegmentHit pointOrder(const PictureItem& item) {
    const HitPoint p{hitCoordinate(static_cast<double>(item.data[0]) + offsetX_),
                     hitCoordinate(static_cast<double>(item.data[1]) + offsetY_)};
    lastRead_ = p;
    switch (item.orderFunction()) {
      case 0:
      case 1:
      case 2:
        if (area_.open) noteVertex(p);
        current_ = p;
        return SegmentHit::None;
      case 3:
        return lineOrder(p);
      case 5:
        p5_ = p;
        return SegmentHit::None;
      case 9:
        p9_ = p;
        return SegmentHit::None;
      default:
        return SegmentHit::None;
    }
  }

  SegmentHit lineOrder(HitPoint p) {
    const HitPoint from = current_;
    current_ = p;
    if (pen_ == kPointPen) return result(testing() ? pointTest(p) : Verdict::None);
    const Verdict v = testing() ? lineTest(from, p) : Verdict::None;
    if (area_.open) {
      ++area_.edges;
      noteVertex(p);
      if (area_.toggles && edgeLeftOf(from, p, area_.testPoint)) area_.inside = !area_.inside;
      if (v == Verdict::Fail) area_.failed = true;
    }
    return result(v);
  }

  // Class 8 function 11: N above 0 begins a fill area, else ends it.
  SegmentHit fillOrder(int n) {
    if (n > 0) {
      area_ = {};
      area_.open = true;
      area_.begin = index_;
      area_.toggles = n != kOutlineOnly && (aperture() || h_.mode == HitMode::Touch);
      area_.testPoint = aperture() ? h_.centre : (polygon_.empty() ? HitPoint{} : polygon_[0]);
      return SegmentHit::None;
    }
    if (!area_.open) return SegmentHit::None;
    area_.open = false;
    // An area begun before the last hit was tested when that hit was found.
    if (!testing() || area_.begin <= resumeAfter_) return SegmentHit::None;
    return result(areaVerdict());
  }

  void noteVertex(HitPoint p) {
    if (outcode(rectangle(), p) != 0) area_.outside = true;
  }

  // ---- Hits and fails ---------------------------------------------------------------

  // Whether the primitive at hand is tested.
  bool testing() const {
    return !names_.empty() && detectable_ && index_ > resumeAfter_ &&
           !(h_.mode == HitMode::WholeName && names_.back().failed);
  }

  // Acts on a primitive's verdict.
  SegmentHit result(Verdict v) {
    const bool wholeName = h_.mode == HitMode::WholeName;
    if (v == Verdict::Hit && !wholeName) {
      recordHit();
      return SegmentHit::Hit;
    }
    if (wholeName && v != Verdict::None)
      for (OpenName& n : names_) (v == Verdict::Hit ? n.marked : n.failed) = true;
    return SegmentHit::None;
  }

  // The hit path: the segment number and the open names, the deepest in
  // the last place when there are more than it holds.
  void recordHit() {
    h_.path[0] = segment_.segment();
    const int depth = static_cast<int>(names_.size());
    const int kept = std::min(depth, kPathNames);
    for (int k = 0; k < kept; ++k)
      h_.path[static_cast<std::size_t>(k + 1)] = names_[static_cast<std::size_t>(k)].name;
    if (depth > kPathNames) h_.path[kPathNames] = names_.back().name;
    h_.pathCount = 1 + kept;
    h_.lastIndex = index_;
  }

  bool aperture() const { return h_.mode == HitMode::Aperture; }
  bool touch() const { return h_.mode == HitMode::Touch; }
  const HitBox& rectangle() const { return h_.rectangle; }
  bool inPolygon(HitPoint p) const { return pointInPolygon(polygon_, p); }
  // A crossing with the polygon's boundary: a hit in touch mode, else a fail.
  Verdict crossing() const { return touch() ? Verdict::Hit : Verdict::Fail; }
  // A primitive that is not inside the rectangle: a fail in the inside and
  // whole-name modes, else no hit.
  Verdict notInside() const {
    return aperture() || touch() ? Verdict::None : Verdict::Fail;
  }

  // ---- Tests by primitive -----------------------------------------------------------

  Verdict pointTest(HitPoint p) const {
    if (!rectangle().contains(p)) return Verdict::Fail;
    if (aperture()) return Verdict::Hit;
    return inPolygon(p) ? Verdict::Hit : Verdict::Fail;
  }

  Verdict lineTest(HitPoint a, HitPoint b) const {
    const int c1 = outcode(rectangle(), a);
    const int c2 = outcode(rectangle(), b);
    if (aperture() || touch()) {
      if ((c1 & c2) != 0) return Verdict::None;  // both beyond one side
      const int product = c1 * c2;
      if (product != 0 && product != 8 &&
          !linePassesRectangle(a, b, h_.centre.x, h_.centre.y, h_.halfWidth, h_.halfHeight))
        return Verdict::None;
      if (aperture()) return Verdict::Hit;
    } else if ((c1 | c2) != 0) {
      return Verdict::Fail;
    }
    return edgeTest(a, b, c1 == 0 && c2 == 0);
  }

  // A line that crosses the polygon's boundary touches it; one that crosses
  // none, inside the rectangle and outside a fill area, is inside or
  // outside as its end point is.
  Verdict edgeTest(HitPoint a, HitPoint b, bool bothInRectangle) const {
    if (lineCrossesPolygon(polygon_, a, b)) return crossing();
    if (!bothInRectangle || area_.open) return Verdict::None;
    return inPolygon(b) ? Verdict::Hit : Verdict::Fail;
  }

  Verdict areaVerdict() const {
    if (area_.failed || area_.edges == 0) return Verdict::Fail;
    if (aperture()) return area_.inside ? Verdict::Hit : Verdict::None;
    if (!area_.outside || !touch()) return inPolygon(current_) ? Verdict::Hit : Verdict::Fail;
    return area_.inside ? Verdict::Hit : Verdict::None;
  }

  // Class 7 function 1: the device measures the text; it covers the
  // parallelogram spanned from the current point by the two vectors it
  // answers. The device goes on from the base point P5.
  Verdict textOrder(const PictureItem& item) {
    const int n = item.n();
    const Verdict v = testing() && n > 0 ? textTest(item, n) : Verdict::None;
    current_ = p5_;
    return v;
  }

  Verdict textTest(const PictureItem& item, int n) {
    // The characters go one to a word, as the character code sends them.
    const int count = std::min(n, kOrderBlockWords);
    OrderBlock& ob = orderBlock();
    for (int i = 0; i < count; ++i) {
      const auto value = static_cast<std::uint32_t>(item.data[static_cast<std::size_t>(i / 2)]);
      ob.at(i + 1) = i % 2 == 0 ? (value >> 8) & 255U : value & 255U;
    }
    ControlBlock& cb = controlBlock();
    const auto units = [](int d) { return static_cast<float>(d / static_cast<double>(kPictureUnits)); };
    cb.word(1) = -count;
    cb.setReal(2, units(p5_.x - current_.x));
    cb.setReal(3, units(p5_.y - current_.y));
    cb.setReal(4, units(p9_.x - current_.x));
    cb.setReal(5, units(p9_.y - current_.y));
    cb.controlWord = kTextExtentControl;
    DRVCAL(4);
    const auto scaled = [&cb](int k) { return static_cast<double>(cb.real(k)) * kPictureUnits; };
    const double ax = truncateToInt(scaled(2)), ay = truncateToInt(scaled(3));
    const double bx = truncateToInt(scaled(4)), by = truncateToInt(scaled(5));
    const auto corner = [this](double dx, double dy) {
      return HitPoint{hitCoordinate(current_.x + dx), hitCoordinate(current_.y + dy)};
    };
    const std::array<HitPoint, 5> box = {corner(0, 0), corner(ax, ay), corner(ax + bx, ay + by),
                                         corner(bx, by), corner(0, 0)};
    HitBox extent = boxOf(box[0], box[2]);
    extent.widen(box[1]);
    extent.widen(box[3]);
    if (aperture()) return rectangle().overlaps(extent) ? Verdict::Hit : Verdict::None;
    if (touch() ? !rectangle().overlaps(extent) : !rectangle().contains(extent)) return notInside();
    for (std::size_t k = 1; k < box.size(); ++k)
      if (lineCrossesPolygon(polygon_, box[k - 1], box[k])) return crossing();
    const HitPoint centre = corner((ax + bx) / 2, (ay + by) / 2);
    return inPolygon(centre) ? Verdict::Hit : Verdict::Fail;
  }

  // Class 8 functions 8 and 9: an arc around P9 from the current point to
  // P5 (N = 0) or from P5 to the current point, counter-clockwise; the same
  // point at both ends is the full circle. The device goes on from P5.
  Verdict arcOrder(bool reversed) {
    Verdict v = Verdict::None;
    if (testing()) v = pen_ == kPointPen ? pointTest(lastRead_) : arcTest(reversed);
    current_ = p5_;
    return v;
  }

  Verdict arcTest(bool reversed) const {
    const HitPoint centre = p9_;
    const double r = std::trunc(std::hypot(static_cast<double>(current_.x) - centre.x,
                                           static_cast<double>(current_.y) - centre.y) +
                                0.9999);
    const int ri = hitCoordinate(r);
    const HitBox circle{hitCoordinate(static_cast<double>(centre.x) - ri),
                        hitCoordinate(static_cast<double>(centre.x) + ri),
                        hitCoordinate(static_cast<double>(centre.y) - ri),
                        hitCoordinate(static_cast<double>(centre.y) + ri)};
    if (!rectangle().overlaps(circle)) return notInside();
    const bool endsIn = rectangle().contains(current_) && rectangle().contains(p5_);
    if (aperture() && (rectangle().contains(current_) || rectangle().contains(p5_)))
      return Verdict::Hit;
    if (!aperture() && !touch() && !endsIn) return Verdict::Fail;

    const bool full = current_ == p5_;
    const auto angleOf = [&centre](double x, double y) {
      return positiveAngle(std::atan2(y - centre.y, x - centre.x));
    };
    double start = angleOf(current_.x, current_.y);
    double end = angleOf(p5_.x, p5_.y);
    if (reversed) std::swap(start, end);
    const auto onArc = [&](double angle) {
      if (full) return true;
      return start <= end ? angle >= start && angle <= end : angle >= start || angle <= end;
    };
    HitBox extent = full ? circle : boxOf(current_, p5_);
    if (!full) {
      if (onArc(0)) extent.right = circle.right;
      if (onArc(std::numbers::pi / 2)) extent.top = circle.top;
      if (onArc(std::numbers::pi)) extent.left = circle.left;
      if (onArc(3 * std::numbers::pi / 2)) extent.bottom = circle.bottom;
    }
    if (aperture() || touch()) {
      if (!rectangle().overlaps(extent)) return Verdict::None;
    } else if (!rectangle().contains(extent)) {
      return Verdict::Fail;
    }

    // Where the circle meets an edge on the arc.
    const auto meetsOnArc = [&](HitPoint a, HitPoint b) {
      std::array<CirclePoint, 2> at{};
      const int n = circleCrossings(centre, r, a, b, at);
      for (int k = 0; k < n; ++k)
        if (onArc(angleOf(at[static_cast<std::size_t>(k)].x, at[static_cast<std::size_t>(k)].y)))
          return true;
      return false;
    };
    if (aperture()) {
      const HitBox& b = rectangle();
      const std::array<HitPoint, 5> edges = {HitPoint{b.left, b.bottom}, HitPoint{b.right, b.bottom},
                                             HitPoint{b.right, b.top}, HitPoint{b.left, b.top},
                                             HitPoint{b.left, b.bottom}};
      for (std::size_t k = 1; k < edges.size(); ++k)
        if (meetsOnArc(edges[k - 1], edges[k])) return Verdict::Hit;
      return Verdict::None;
    }
    for (std::size_t k = 1; k < polygon_.size(); ++k) {
      if (!extent.overlaps(boxOf(polygon_[k - 1], polygon_[k]))) continue;
      if (meetsOnArc(polygon_[k - 1], polygon_[k])) return crossing();
    }
    return inPolygon(current_) ? Verdict::Hit : Verdict::Fail;
  }

  // Class 11 functions 6-8: a horizontal run of pixels, in device units:
  // pixel rows (6, 7) hold the first column, the row and one value a pixel;
  // pattern spans (8) the left and right columns and the row.
  Verdict pixelRun(const PictureItem& item) {
    const int function = item.orderFunction();
    if (function < 6 || function > 8 || !testing()) return Verdict::None;
    if (!unitsAsked_) units_ = askDeviceUnitScales();
    unitsAsked_ = true;
    const auto toDevice = [](double v, double scale) {
      return truncateToInt(v / kPictureUnits / scale);
    };
    const auto fromDevice = [](double v, double scale) {
      return hitCoordinate(v * scale * kPictureUnits);
    };
    const double ox = toDevice(offsetX_, units_.x);
    const double oy = toDevice(offsetY_, units_.y);
    const bool span = function == 8;
    const double x0 = item.data[0] + ox;
    const double x1 = span ? item.data[1] + ox : x0 + item.n() - 3;
    const double y0 = (span ? item.data[2] : item.data[1]) + oy;
    const HitBox& r = rectangle();
    const double left = toDevice(r.left, units_.x), right = toDevice(r.right, units_.x);
    const double bottom = toDevice(r.bottom, units_.y), top = toDevice(r.top, units_.y);
    const bool inRows = y0 >= bottom && y0 <= top;
    const bool overlaps = inRows && x0 <= right && x1 >= left;
    if (aperture()) return overlaps ? Verdict::Hit : Verdict::None;
    if (touch()) {
      if (!overlaps) return Verdict::None;
      if (x0 <= left && x1 >= right) return Verdict::Hit;
    } else if (!(inRows && x0 >= left && x1 <= right)) {
      return Verdict::Fail;
    }
    const HitPoint a{fromDevice(x0, units_.x), fromDevice(y0, units_.y)};
    const HitPoint b{fromDevice(x1, units_.x), a.y};
    if (lineCrossesPolygon(polygon_, a, b)) return crossing();
    const HitPoint middle{hitCoordinate((static_cast<double>(a.x) + b.x) / 2), a.y};
    return inPolygon(middle) ? Verdict::Hit : Verdict::Fail;
  }

  PictureHitState& h_;          // the hit state
  const WalkSegment& segment_;  // the segment tested
  int resumeAfter_ = 0;         // items up to this one are replayed without testing
  int offsetX_ = 0;             // the segment's offsets in picture units
  int offsetY_ = 0;
  std::span<const HitPoint> polygon_;  // the closed hit polygon (polygon modes)
  int index_ = 0;                      // order index of the item at hand
  HitPoint current_;                   // the current point
  HitPoint p5_;                        // the last point of function 5
  HitPoint p9_;                        // the last point of function 9
  HitPoint lastRead_;                  // the last point read
  int pen_ = 1;                        // the pen (class 8 function 1)
  bool detectable_ = true;             // the detectability switch
  std::vector<OpenName> names_;        // the open names, outermost first
  FillArea area_;                      // the fill area being replayed
  bool unitsAsked_ = false;            // the device units were asked for
  DeviceUnitScales units_;             // the device units
};

}  // namespace

SegmentHit testSegmentForHit(const WalkSegment& s, int resumeAfter) {
  return SegmentTest(pictureDriverState().hit, s, resumeAfter).run();
}

}  // namespace trevan

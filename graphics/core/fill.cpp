// POLY: the fill state, style decoding, hatch and pattern definitions, the
// collection of the vertices (through the line pipeline, or through the
// polygon clipper when clipping is on) and the choice between a fill by
// the device and a fill in software.
#include "graphics/core/fill.h"

#include <algorithm>
#include <cstdint>

#include "graphics/core/entry.h"
#include "graphics/core/errors.h"
#include "graphics/core/numeric.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"

namespace trevan {

namespace {

// Most styles in FillMode 1 and 2, and in FillMode 0.
constexpr int kMaxSoftwareStyle = 127;
constexpr int kMaxDeviceStyle = 8191;

// The current device's slot record, or an empty one without a device.
const DeviceSlot& currentSlot() {
  static const DeviceSlot kNone{};
  return hasCurrentDevice() ? deviceTable().current() : kNone;
}

// Whether a software pattern fill is possible on a device with `flags`:
// it takes pixel rows or pattern spans, or (FillMode 1) has own patterns.
bool patternPossible(int flags, int mode) {
  const int needed = mode == 1 ? (2 | 4 | 8) : (2 | 4);
  return (flags & needed) != 0;
}

// `p` (w = 1) transformed and divided by its w: window coordinates.
Point3 toWindow(const Point3& p) {
  const Point4 q = transformPoint({p[0], p[1], p[2], 1});
  if (q[3] == 1.0F) return {q[0], q[1], q[2]};
  return {q[0] / q[3], q[1] / q[3], q[2] / q[3]};
}

// The device fills the polygon of the user vertices with its own hatch or
// pattern of style `index`.
void deviceFill(int index, std::span<const Point3> user) {
  ORDFUN(8, 11, static_cast<std::uint32_t>(index));
  sendPoint(1, toWindow(user[0]));
  for (std::size_t k = 1; k < user.size(); ++k) sendPoint(3, toWindow(user[k]));
  sendPoint(3, toWindow(user[0]));
  ORDFUN(8, 11, 0);
}

// Sends the vertices through the line pipeline: a move to the first, draws
// to the others and back to the first.
void outlineThroughPipeline(std::span<const float> x, std::span<const float> y, int n, float z) {
  CurrentPoint& p = transformState().point;
  for (int i = 0; i <= n; ++i) {
    const int k = i % n;
    p.x = x[k];
    p.y = y[k];
    p.z = z;
    p.w = 1;
    p.pen = i == 0 ? 0 : 1;
    p.mode = 0;
    PNTOUT();
  }
}

// Keeps the vertices for the software fill, in the order 2..N, 1.
void keepVertices(std::span<const float> x, std::span<const float> y, int n, float z) {
  std::vector<Point3>& user = polygonWork().user;
  user.clear();
  for (int i = 1; i <= n; ++i) user.push_back({x[i % n], y[i % n], z});
}

// Clips the polygon against the window. A device fill sends the clipped
// outline as it comes; a software fill keeps it, mapped back to user
// coordinates.
void clipVertices(std::span<const float> x, std::span<const float> y, int n, float z,
                  bool software) {
  PolygonWork& work = polygonWork();
  work.input.clear();
  for (int i = 0; i < n; ++i) work.input.push_back(transformPoint({x[i], y[i], z, 1}));
  work.clipped.clear();
  work.user.clear();
  if (!software) {
    bool started = false;
    Point3 first{};
    clipPolygon(work.input, [&](const Point3& p) {
      if (!started) {
        selectPen(1);
        first = p;
      }
      sendPoint(started ? 3 : 1, p);
      started = true;
      return true;
    });
    if (started) sendPoint(3, first);
    return;
  }
  const int stopped = clipPolygon(work.input, [&work](const Point3& p) {
    if (work.clipped.size() >= static_cast<std::size_t>(kMaxPolygonVertices)) return false;
    work.clipped.push_back(p);
    return true;
  });
  if (stopped >= 0) ERRHND(kErrClippedTooLong, stopped);
  const TransformState& tr = transformState();
  Matrix4 inverse = tr.matrix;
  if (tr.on) {
    int status = 0;
    TRNINV(inverse, status);
    if (status != 0) return ERRHND(kErrFillNotInvertible, 0);
  }
  for (const Point3& c : work.clipped) {
    if (!tr.on) {
      work.user.push_back({c[0], c[1], c[2]});
      continue;
    }
    const Point4 u = VECMAT({c[0], c[1], c[2], 1}, inverse);
    work.user.push_back({u[0] / u[3], u[1] / u[3], u[2] / u[3]});
  }
}

// Hatches the kept polygon in normalised device coordinates, or lets the
// device hatch it with its own hatch.
void hatchInProjection(const FillStyle& f) {
  const DeviceSlot& slot = currentSlot();
  PolygonWork& work = polygonWork();
  if ((slot.flags & 16) != 0 && f.index <= slot.countB) {
    if (f.index <= 10) sendDefinitionOnce(1, f.index);
    return deviceFill(f.index, work.user);
  }
  work.mapped.clear();
  for (const Point3& u : work.user) {
    const Point3 n = windowToNdc(toWindow(u));
    work.mapped.push_back({n[0], n[1], n[2]});
  }
  selectPen(1);
  hatchPolygon(work.mapped, f.index, HatchTarget{});
}

// Fills the kept polygon with the cell pattern of its style in device
// pixels, or lets the device fill it with its own pattern or spans.
void patternInProjection(const FillStyle& f) {
  const DeviceSlot& slot = currentSlot();
  PolygonWork& work = polygonWork();
  const bool own = (slot.flags & 8) != 0 && slot.countA >= f.index;
  const bool spans = (slot.flags & 4) != 0 && slot.countA >= f.index;
  if (f.index <= 10 && (own || spans)) sendDefinitionOnce(2, f.index);
  if (own) return deviceFill(f.index, work.user);
  const std::array<double, 2> perUnit = devicePixelsPerUnit();
  work.mapped.clear();
  for (const Point3& u : work.user) {
    const Point3 n = windowToNdc(toWindow(u));
    // Pixel rows lie at whole numbers of pixels.
    const double row = truncateToInt(n[1] * perUnit[1]);
    work.mapped.push_back({n[0] * perUnit[0], row, n[2]});
  }
  PatternCells cells;
  cells.pattern = &fillState().patterns[tableStyle(f.index) - 3];
  if (!spans) ORDFUN(12, 0, 1);
  patternRows(work.mapped, spans, cells);
  if (!spans) ORDFUN(12, 0, 0);
}

}  // namespace

FillState& fillState() {
  static FillState s;
  return s;
}

void resetFillStateForTests() { fillState() = FillState{}; }

PolygonWork::PolygonWork() {
  user.reserve(kMaxPolygonVertices);
  input.reserve(kMaxPolygonVertices);
  clipped.reserve(kMaxPolygonVertices);
  mapped.reserve(kMaxPolygonVertices);
  turned.reserve(kMaxPolygonVertices);
}

PolygonWork& polygonWork() {
  static PolygonWork w;
  return w;
}

CrossingTable& crossingTable() {
  static CrossingTable t;
  return t;
}

void resetPolygonWorkForTests() {
  PolygonWork& w = polygonWork();
  w.user.clear();
  w.input.clear();
  w.clipped.clear();
  w.mapped.clear();
  w.turned.clear();
  crossingTable() = CrossingTable{};
}

// ---- Styles and definitions ----------------------------------------------------

FillStyle decodeFillStyle(int style, int flags) {
  FillStyle f{style, style, 0, style};
  if (style < 3) return f;
  if (style >= 128) {
    f.bank = (style - 128) / 128;
    f.index = 128 + style % 128;
  }
  f.kind = (flags & 32) != 0 ? 2 : 1;
  return f;
}

int tableStyle(int index) {
  if (index < 3) return 3;
  if (index > 10) return (index - 11) % 8 + 3;
  return index;
}

void sendDefinitionOnce(int kind, int index) {
  if (!hasCurrentDevice() || index < 3 || index > 10) return;
  DeviceSlot& slot = deviceTable().current();
  const FillState& fs = fillState();
  if (kind == 1) {
    if (slot.hatchSent[index - 3]) return;
    const std::array<std::uint32_t, 2> words{
        static_cast<std::uint32_t>(index),
        static_cast<std::uint32_t>(truncateToInt(fs.hatchAngles[index - 3] * 100.0F))};
    ORDDAT(11, 3, words, 2);
    slot.hatchSent[index - 3] = true;
    return;
  }
  if (slot.patternSent[index - 3]) return;
  const CellPattern& p = fs.patterns[index - 3];
  const int cells = p.width * p.height;
  std::array<std::uint32_t, 3 + kPatternChunkCells> words{};
  int from = 0;
  do {
    const int m = std::min(kPatternChunkCells, cells - from);
    const bool more = from + m < cells;
    words[0] = static_cast<std::uint32_t>(index + (more ? 256 : 0));
    words[1] = static_cast<std::uint32_t>(p.width);
    words[2] = static_cast<std::uint32_t>(p.height);
    for (int i = 0; i < m; ++i) words[3 + i] = static_cast<std::uint32_t>(p.cells[from + i]);
    ORDDAT(11, 2, words, 3 + m);
    from += m;
  } while (from < cells);
  slot.patternSent[index - 3] = true;
}

// ---- POLY ---------------------------------------------------------------------------

void POLY(std::span<const float> x, std::span<const float> y, int n, int style) {
  constexpr PublicRoutine kThis = publicRoutine("POLY");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  FillState& fs = fillState();
  TransformState& tr = transformState();
  SegmentState& seg = segmentState();
  // N may not reach past the arrays given.
  const int given = static_cast<int>(std::min(x.size(), y.size()));
  n = checkArgument(3, n, 3, std::min(kMaxPolygonVertices, given));
  style = checkArgument(4, style, 1, fs.fillMode == 0 ? kMaxDeviceStyle : kMaxSoftwareStyle);
  const int flags = currentSlot().flags;
  const FillStyle f = decodeFillStyle(style, flags);
  fs.currentStyle = f.index;
  if (fs.fillMode == 0 && style >= 3 && f.index <= 10) sendDefinitionOnce(f.kind, f.index);

  const int name = seg.pendingName;
  if (name != 0) ORDVAL(3, static_cast<std::uint32_t>(name));
  if (style >= 3) ORDFUN(12, 1, static_cast<std::uint32_t>(f.kind + 4 * f.bank));
  const bool clip = tr.clipping;
  tr.clipping = false;

  bool software = fs.fillMode > 0 && style >= 3;
  int deviceStyle = style >= 3 ? f.index : style;
  if (software && f.kind == 2 && !patternPossible(flags, fs.fillMode)) {
    software = false;
    deviceStyle = 2;  // the device draws the outline
  }
  if (!software) ORDFUN(8, 11, static_cast<std::uint32_t>(deviceStyle));

  const float z = tr.userPoint[2];
  const Point4 first = transformPoint({x[0], y[0], z, 1});
  if (clip)
    clipVertices(x, y, n, z, software);
  else if (software)
    keepVertices(x, y, n, z);
  else
    outlineThroughPipeline(x, y, n, z);

  if (software && polygonWork().user.size() >= 3) {
    if (fs.fillMode == 2)
      fillInPlane(polygonWork().user, f);
    else if (f.kind == 1)
      hatchInProjection(f);
    else
      patternInProjection(f);
  }
  if (!software) ORDFUN(8, 11, 0);
  if (name != 0) {
    ORDVAL(3, 0);
    seg.pendingName = 0;
  }
  tr.clipping = clip;
  // The first vertex is the current point. A fill that did not end there
  // through the pipeline starts the next draw with a move to it.
  tr.userPoint = {x[0], y[0], z};
  tr.lastPoint = first;
  if (software || clip) tr.pendingMove = true;
}

}  // namespace trevan

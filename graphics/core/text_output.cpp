// Output of character strings: CHARC writes a string piece by piece, each
// piece as software characters (strokes through the point pipeline, or on a
// device that draws font-0 strokes itself, one order with a character
// matrix) or as device text; the pieces of a line follow each other without
// a gap, and the escapes "N" and "C" move back to the line's start.
//
// Every stroke is a relative step from the previous one (w = 0), so the
// current transformation turns, scales and shears the characters as it does
// lines; with clipping on, a piece whose cells lie wholly inside the window
// is drawn unclipped and one wholly outside only moves the current point.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/core/characters.h"
#include "graphics/core/entry.h"
#include "graphics/core/protocol.h"
#include "graphics/core/transform.h"
#include "graphics/fonts/strokes.h"

namespace trevan {

namespace {

// Every boundary's bit of an outcode.
constexpr int kOutsideEverywhere = 63;

TextVector operator+(TextVector a, TextVector b) { return {a.x + b.x, a.y + b.y}; }
TextVector operator-(TextVector a, TextVector b) { return {a.x - b.x, a.y - b.y}; }
TextVector operator*(float k, TextVector a) { return {k * a.x, k * a.y}; }

// The step from one character cell to the next, without proportional widths.
TextVector cellStep() {
  const CharacterState& ch = characterState();
  return {ch.width * ch.directionX, ch.width * ch.directionY};
}

// The current attributes as the stroke placement takes them.
CharFrame charFrame() {
  const CharacterState& ch = characterState();
  return {ch.width, ch.height, ch.bodyWidth, ch.bodyHeight, ch.shear, ch.directionX, ch.directionY};
}

// Whether the current device draws font-0 strokes from a character matrix.
bool deviceDrawsStrokes() {
  return hasCurrentDevice() && (deviceTable().current().capability & kCapabilityDeviceStrokes) != 0;
}

}  // namespace

TextVector upVector() {
  const CharacterState& ch = characterState();
  return {(ch.directionX * ch.shear - ch.directionY) * ch.height,
          (ch.directionX + ch.directionY * ch.shear) * ch.height};
}

// ---- Points ------------------------------------------------------------------------

namespace {

// Puts (x, y, z, w) with `pen` and point `mode` into the current point block.
void setCurrentPoint(float x, float y, float z, float w, int pen, int mode) {
  CurrentPoint& p = transformState().point;
  p.x = x;
  p.y = y;
  p.z = z;
  p.w = w;
  p.pen = pen;
  p.mode = mode;
}

}  // namespace

void RELPNT(float x, float y, float z, int pen, int mode) {
  auto& user = transformState().userPoint;
  if (mode == 0) {
    setCurrentPoint(x, y, z, 1, pen, mode);
    user = {x, y, z};
  } else if (mode == 1) {
    setCurrentPoint(x, y, z, 0, pen, mode);
    user = {user[0] + x, user[1] + y, user[2] + z};
  } else {
    const std::array<float, 3> at{user[0] + x, user[1] + y, user[2] + z};
    setCurrentPoint(at[0], at[1], at[2], 1, pen, mode);
    if (mode == 2) user = at;
  }
  PNTOUT();
}

void STRPNT(float x, float y, int pen) {
  setCurrentPoint(x, y, 0, 0, pen, 1);
  PNTOUT();
}

// ---- Where a piece lies ------------------------------------------------------------

int CELPNT(TextVector v) {
  const TransformState& tr = transformState();
  Point4 d{v.x, v.y, 0, 0};
  if (tr.on) d = VECMAT(d, tr.matrix);
  const Point4 p{tr.lastPoint[0] + d[0], tr.lastPoint[1] + d[1], tr.lastPoint[2] + d[2],
                 tr.lastPoint[3] + d[3]};
  // A corner behind the eye, or one that cannot be divided, lies outside.
  if (std::abs(p[3]) < kMinW || (!windowIsTwoDimensional() && p[3] < kMinW)) return kOutsideEverywhere;
  return OUTCOD({p[0] / p[3], p[1] / p[3], p[2] / p[3]});
}

int CELCLP(TextVector from, TextVector along, TextVector up) {
  const std::array<int, 4> codes{CELPNT(from), CELPNT(from + along), CELPNT(from + up),
                                 CELPNT(from + along + up)};
  if (codes[0] == 0 && codes[1] == 0 && codes[2] == 0 && codes[3] == 0) return 0;
  return (codes[0] & codes[1] & codes[2] & codes[3]) != 0 ? 4 : 1;
}

PieceBox STRBOX(StringWork& work) {
  PieceBox box;
  box.step = pieceStep(work.piece.view());
  box.up = upVector();
  work.lineOffset = work.lineOffset - box.step;
  if (transformState().clipping) box.clip = CELCLP({}, box.step, box.up);
  return box;
}

// ---- Software characters -------------------------------------------------------------

namespace {

// Draws the strokes of `codes` from the current point, each a step from the
// one before; the last step moves to the start of the next piece.
void drawStrokes(std::span<const unsigned char> codes) {
  const CharacterState& ch = characterState();
  const CharFrame frame = charFrame();
  std::vector<PiecePoint> points;
  pieceStrokes(codes, ch.fontInUse, ch.languageInUse, points);
  StrokeOffset last;
  for (const PiecePoint& p : points) {
    const StrokeOffset o = strokeOffset(frame, ch.fontInUse, p);
    STRPNT(static_cast<float>(o.x - last.x), static_cast<float>(o.y - last.y), p.pen);
    last = o;
  }
}

// Sends `codes` to a device that draws font-0 strokes itself: the
// proportions when they changed, the pending move, pen 1, the character
// matrix (W along the direction in its first row, the up vector in its
// second, followed by the current transformation), the text, and the end
// of the character strokes. The current point then moves on by `step`.
void sendDeviceStrokes(std::span<const unsigned char> codes, const PieceBox& box) {
  TransformState& tr = transformState();
  sendProportionSetup();
  if (tr.pendingMove) {
    const auto& q = tr.lastPoint;
    if (std::abs(q[3]) >= kMinW) sendPoint(1, {q[0] / q[3], q[1] / q[3], q[2] / q[3]});
    tr.pendingMove = false;
  }
  selectPen(1);
  const TextVector along = cellStep();
  Matrix4 m = kIdentity;
  m[0] = along.x;
  m[1] = along.y;
  m[4] = box.up.x;
  m[5] = box.up.y;
  if (tr.on) m = TRNMUL(tr.matrix, m);
  std::array<std::uint32_t, 16> words{};
  std::transform(m.begin(), m.end(), words.begin(), [](float v) { return std::bit_cast<std::uint32_t>(v); });
  ORDDAT(4, 12, words, 16);
  TXTORD(2, codes);
  ORDFUN(4, 14, 0);
  STRPNT(box.step.x, box.step.y, 0);
}

}  // namespace

void STRSOF(StringWork& work) {
  const PieceBox box = STRBOX(work);
  const std::span<const unsigned char> codes = work.piece.view();
  TransformState& tr = transformState();
  const int font = characterState().fontInUse;
  if (font == 0 && box.clip == 4) {
    STRPNT(box.step.x, box.step.y, 0);
  } else {
    // A piece wholly inside needs no clipping.
    const bool clipping = tr.clipping;
    if (box.clip == 0) tr.clipping = false;
    if (font == 0 && codes.size() > 2 && deviceDrawsStrokes()) {
      sendDeviceStrokes(codes, box);
    } else {
      drawStrokes(codes);
    }
    tr.clipping = clipping;
  }
  auto& user = tr.userPoint;
  user = {user[0] + box.step.x, user[1] + box.step.y, user[2]};
}

// ---- Device text -----------------------------------------------------------------------

void TXTORD(int function, std::span<const unsigned char> codes) {
  OrderBlock& ob = orderBlock();
  const int n = static_cast<int>(std::min<std::size_t>(codes.size(), 2 * (kOrderBlockWords - 1)));
  const int words = (n + 1) / 2;
  for (int k = 0; k < words; ++k) {
    const std::uint32_t high = codes[static_cast<std::size_t>(2 * k)];
    const std::uint32_t low = 2 * k + 1 < n ? codes[static_cast<std::size_t>(2 * k + 1)] : 0U;
    ob.data(k + 1) = high << 8 | low;
  }
  ob.orderWord() = makeOrderWord(7, function, static_cast<std::uint32_t>(n));
  ob.count = words + 1;
  DRVORD();
}

namespace {

// The run of characters of a piece that is sent: [first, last).
struct CharacterRun {
  int first = 0;
  int last = 0;
};

// The run of a piece of `count` characters: all of them in a piece inside
// the window, none in one wholly outside; in a piece partly outside, from
// the first character whose cell lies wholly inside up to the last before
// the next one whose cell does not.
CharacterRun visibleRun(int count, const PieceBox& box) {
  if (box.clip == 0) return {0, count};
  if (box.clip == 4) return {};
  const TextVector cell = cellStep();
  const auto inside = [&](int i) { return CELCLP(static_cast<float>(i) * cell, cell, box.up) == 0; };
  int first = 0;
  while (first < count && !inside(first)) ++first;
  int last = first;
  while (last < count && inside(last)) ++last;
  return {first, last};
}

}  // namespace

// The set and font go before the placement points, the proportions and the
// justification after them; the device writes the run from its current
// point (the start of the run) towards the base point, as high as the
// height point.
void STRDEV(StringWork& work) {
  const PieceBox box = STRBOX(work);
  const std::span<const unsigned char> codes = work.piece.view();
  const int count = static_cast<int>(codes.size());
  const CharacterRun run = visibleRun(count, box);
  const TextVector cell = cellStep();
  int done = 0;
  if (run.last > run.first) {
    if (run.first > 0) {
      const TextVector skip = static_cast<float>(run.first) * cell;
      RELPNT(skip.x, skip.y, 0, 0, 1);
    }
    sendFontSetup();
    const int pen = std::max(1, transformState().currentPen);
    const TextVector runStep = static_cast<float>(run.last - run.first) * cell;
    RELPNT(box.up.x, box.up.y, 0, pen, 3);
    RELPNT(runStep.x, runStep.y, 0, pen, 2);
    sendProportionSetup();
    sendJustificationSetup();
    TXTORD(1, codes.subspan(static_cast<std::size_t>(run.first), static_cast<std::size_t>(run.last - run.first)));
    done = run.last;
  }
  if (done < count) {
    const TextVector rest = box.step - static_cast<float>(done) * cell;
    RELPNT(rest.x, rest.y, 0, 0, 1);
  }
}

// ---- Strings ---------------------------------------------------------------------------

void STRTXT(std::string_view text) {
  const CharacterState& ch = characterState();
  StringWork work;
  work.text = text;
  int status = 0;
  for (;;) {
    if (status != kScanFull) work.lineOffset = {};
    status = STRSCN(work);
    if (work.piece.count > 0) {
      if (ch.software == 1) {
        STRSOF(work);
      } else {
        STRDEV(work);
      }
    }
    if (status == kScanError || status == kScanEnd) return;
    if (status == kScanNewLine)
      work.lineOffset = work.lineOffset + TextVector{ch.height * ch.directionY, -ch.height * ch.directionX};
    if (status == kScanNewLine || status == kScanLineStart)
      RELPNT(work.lineOffset.x, work.lineOffset.y, 0, 0, 1);
  }
}

void CHARC(std::string_view text) {
  constexpr PublicRoutine kThis = publicRoutine("CHARC");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  STRTXT(text);
}

}  // namespace trevan

// Rotation matrices and the interactive rotation and panning of views by
// dragging the pointer in the picture area.
//
// A drag is waited for on the menu's input tool with the window states
// reported, so that a resize, repaint or close ends it and reaches the
// caller. Presses and pointer moves are reported while it waits; a press
// in window 3 starts the drag where the pointer is, each move acts on the
// views and draws segment 1 anew (the background over the whole window,
// then the extent box and the triad), the release ends it.
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "graphics/core/devices.h"
#include "graphics/core/fill.h"
#include "graphics/core/input.h"
#include "graphics/core/transform.h"
#include "graphics/drivers/screen/screen_tools.h"
#include "picture/colours/colours.h"
#include "picture/devices/devices.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/vecmat/vecmat.h"
#include "picture/view_interact/view_interact.h"
#include "picture/views/views.h"

namespace trevan {
namespace {

// Set-up words of the locator: report pointer moves, report presses, no echo.
constexpr int kReportMoves = 31;
constexpr int kReportPresses = 11;
constexpr int kNoEcho = 5;
// What a drag does with each pointer move from `from` to `to`.
enum class DragAction { Rotate, Pan };

// Writes set-up words to a tool (without reals: the locator keeps its point).
void setUp(int tool, std::span<const int> words) {
  ECHTOL(tool, words, static_cast<int>(words.size()), {}, 0);
}
void writeWord(int tool, int value) {
  const std::array<int, 1> words{value};
  WRITOL(tool, words, 1, {}, 0);
}

// The menu's input tool: the keyboard locator on the window screen, the
// plain locator on any other device.
int menuInputTool() {
  const PictureDeviceSlots& s = pictureDeviceSlots();
  for (const PictureDeviceSlot& slot : s.slots)
    if (slot.state == kSlotCurrent) return slot.device == kWindowScreen ? kToolKeyboard : kToolLocator;
  return kToolKeyboard;
}

// Segment 1 anew: the background over the whole window, the extent box and the triad.
void redrawSegmentOne() {
  if (beginSegmentOne()) {
    BGNTRN();
    IDEN();
    COLUSE(kBackgroundColour);
    constexpr std::array<float, 4> x{0.0F, 1.0F, 1.0F, 0.0F};
    constexpr std::array<float, 4> y{0.0F, 0.0F, 1.0F, 1.0F};
    POLY(x, y, 4, 1);
    drawExtentBoxAndTriad();
    ENDTRN();
    ENDPIC();
  }
}

// Rotates the current view for a pointer move: about the screen x axis by
// the fall of the pointer, then about the screen y axis by its move right.
void rotateFor(const std::array<float, 2>& from, const std::array<float, 2>& to) {
  const int view = viewState().currentView;
  std::array<float, 9> r{};
  float angle = (from[1] - to[1]) * kDegreesPerUnit;
  ROTMAT(1, angle, r);
  ROTVEW(view, r, 0);
  angle = (to[0] - from[0]) * kDegreesPerUnit;
  ROTMAT(2, angle, r);
  ROTVEW(view, r, 0);
}

// Moves the picture of the view that holds both positions of a pointer
// move by the move.
void panFor(const std::array<float, 2>& from, const std::array<float, 2>& to) {
  int v1 = 0;
  int v2 = 0;
  std::array<float, 2> u1{};
  std::array<float, 2> u2{};
  VEWHIT(from, to, v1, u1, v2, u2);
  if (v1 == 0 || v1 != v2) return;
  Matrix4& m = viewAt(v1)->matrix;
  m[12] += to[0] - from[0];
  m[13] += to[1] - from[1];
}

// The drag of VEWROT and VEWPAN.
DragEnding drag(DragAction action) {
  if (beginSegmentOne()) {
    BGNTRN();
    IDEN();
    drawExtentBoxAndTriad();
    ENDTRN();
    ENDPIC();
  }
  const std::array<int, 2> moves{kReportMoves, 1};
  const std::array<int, 1> noEcho{kNoEcho};
  setUp(kToolKeyboard, moves);
  setUp(kToolKeyboard, noEcho);
  const std::array<int, 3> tools{menuInputTool(), -1, -1};
  const std::array<int, 2> pressesOn{kReportPresses, 1};
  const std::array<int, 2> pressesOff{kReportPresses, 0};
  bool dragging = false;
  std::array<float, 2> previous{};
  for (;;) {
    writeWord(kToolWindowStates, 1);
    setUp(kToolKeyboard, pressesOn);
    std::array<int, 4> event{};
    std::array<float, 4> reals{};
    const int fired = INWAIT(-1.0F, tools, event, 4, reals, 4);
    writeWord(kToolWindowStates, 0);
    setUp(kToolKeyboard, pressesOff);
    if (fired <= 0) return DragEnding{};
    int window = 0;
    READWI(window);
    const int kind = event[1];
    if (window != kPictureAreaWindow) {
      if (kind == kInputMoved) continue;
      return DragEnding{kind >= kInputResized && kind <= kInputClosed, event, window};
    }
    if (!dragging) {
      int tool = 0;
      int state = 0;
      SMPBUT(kToolLeftButton, tool, state);
      if (state == 1) {
        dragging = true;
        SMPLOC(kToolKeyboard, previous[0], previous[1]);
      }
      continue;
    }
    if (kind == kInputButton && event[3] == 0) return DragEnding{false, event, window};
    if (kind != kInputMoved) continue;
    const std::array<float, 2> now{reals[0], reals[1]};
    if (action == DragAction::Rotate)
      rotateFor(previous, now);
    else
      panFor(previous, now);
    previous = now;
    redrawSegmentOne();
  }
}

}  // namespace

void ROTMAT(int axis, float& angle, std::span<float, 9> r) {
  MATIDN(r, 3, 3);
  angle = angle * std::numbers::pi_v<float> / 180.0F;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // Element (i, j), counted from 1.
  const auto at = [&r](int i, int j) -> float& { return r[static_cast<std::size_t>((j - 1) * 3 + i - 1)]; };
  switch (axis) {
    case 2:
      at(1, 1) = at(3, 3) = c;
      at(1, 3) = s;
      at(3, 1) = -s;
      break;
    case 3:
      at(1, 1) = at(2, 2) = c;
      at(2, 1) = s;
      at(1, 2) = -s;
      break;
    default:
      at(2, 2) = at(3, 3) = c;
      at(3, 2) = s;
      at(2, 3) = -s;
      break;
  }
}

void ROTVEW(int view, std::span<const float, 9> r, int pre) {
  View* v = viewAt(view);
  if (v == nullptr) return;
  Matrix4 r4{};
  for (std::size_t j = 0; j < 3; ++j)
    for (std::size_t i = 0; i < 3; ++i) r4[j * 4 + i] = r[j * 3 + i];
  const Matrix4 a = v->axonometric;
  if (pre != 0)
    MATMUL(a, r4, v->axonometric, 4, 4, 4);
  else
    MATMUL(r4, a, v->axonometric, 4, 4, 4);
  VEWMAT(view);
}

DragEnding VEWROT() { return drag(DragAction::Rotate); }

DragEnding VEWPAN() { return drag(DragAction::Pan); }

}  // namespace trevan

// Tests of the window-screen driver's input side on the in-memory display:
// the controls 70, 72 and 73 sent straight to the driver with the words the
// graphics core sets, and the user's actions scripted as window-system
// events that happen while the driver waits.
#include "graphics/drivers/screen/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/shell/shell.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/drivers/screen/window_table.h"
#include "graphics/testing/screen_fixture.h"

namespace trevan {
namespace {

using testing::word;
using winsys::Event;
using winsys::EventKind;

// Window 1 is 200 x 100 pixels: 199 x 99 less one, 99 pixels per unit.
constexpr float kScale = 99.0F;

// What a tool read answered.
struct Read {
  std::vector<int> integers;  // the n integers
  int window = 0;             // the word after them: the device window of the input
  std::vector<float> reals;   // the reals
  int error = 0;              // the pending error after the read
};

class ScreenInput : public testing::ScreenDriverTest {
 protected:
  void SetUp() override {
    ScreenDriverTest::SetUp();
    open(200, 100);
  }
  void TearDown() override {
    setYesNoAnswerForTests({});
    ScreenDriverTest::TearDown();
  }

  // The tool word the core sends for tool number T.
  static int toolWord(int t) { return t % 100 + 256 * (t / 100); }

  // Control 70 as INWAIT sends it for a one-tool list; the answer word 3.
  static int wait(int t) {
    orderBlock().at(1) = static_cast<std::uint32_t>(toolWord(t));
    return control(70, {1, 1, 0, 0, 0}).word(3);
  }
  // Control 72 as REATOL sends it, then the pending error (control 67).
  static Read read(int t, int n, int nr = 0) {
    OrderBlock& ob = orderBlock();
    for (int p = 1; p <= 120; ++p) ob.at(p) = 0x7F7F7F7F;  // garbage the driver must overwrite
    control(72, {toolWord(t), n, 1, nr, 81});
    Read r;
    for (int i = 1; i <= n; ++i) r.integers.push_back(ob.integer(i));
    r.window = ob.integer(n + 1);
    for (int j = 0; j < nr; ++j) r.reals.push_back(ob.real(81 + j));
    r.error = pendingError();
    return r;
  }
  // Control 73 as WRITOL sends it; returns the pending error.
  static int write(int t, const std::vector<int>& integers, const std::vector<float>& reals = {}) {
    OrderBlock& ob = orderBlock();
    for (std::size_t i = 0; i < integers.size(); ++i) ob.setInteger(static_cast<int>(i) + 1, integers[i]);
    for (std::size_t j = 0; j < reals.size(); ++j) ob.setReal(81 + static_cast<int>(j), reals[j]);
    control(73, {toolWord(t), static_cast<int>(integers.size()), 1, static_cast<int>(reals.size()), 81});
    return pendingError();
  }

  // The user's actions on device window k, happening at the next waits.
  void act(EventKind kind, int x = 0, int y = 0, int button = 0, int k = 1, int modifiers = 0) {
    Event e;
    e.kind = kind;
    e.window = handle(k);
    e.x = x;
    e.y = y;
    e.button = button;
    e.modifiers = modifiers;
    display->script(e);
  }
  void press(int x, int y, int button = 1, int k = 1, int mods = 0) { act(EventKind::ButtonPress, x, y, button, k, mods); }
  void release(int x, int y, int button = 1, int k = 1) { act(EventKind::ButtonRelease, x, y, button, k); }
  void moveTo(int x, int y, int k = 1, int mods = 0) { act(EventKind::PointerMove, x, y, 0, k, mods); }
  void type(int ch, int k = 1, int mods = 0) {
    Event e;
    e.kind = EventKind::Char;
    e.window = handle(k);
    e.ch = ch;
    e.modifiers = mods;
    display->script(e);
  }
  void key(int vk, int k = 1, int mods = 0) {
    Event e;
    e.kind = EventKind::Key;
    e.window = handle(k);
    e.key = vk;
    e.modifiers = mods;
    display->script(e);
  }
  void userResize(int width, int height, int k = 1) {
    Event e;
    e.kind = EventKind::Resize;
    e.window = handle(k);
    e.width = width;
    e.height = height;
    display->script(e);
  }
  void happen(EventKind kind, int k = 1) { act(kind, 0, 0, 0, k); }

  // A window of the test itself whose procedure runs `look` whenever one of
  // its events is dispatched; an event scripted to it lets a test look at
  // the screen in the middle of a wait.
  winsys::WindowId observer(std::function<void()> look) {
    return display->createWindow(winsys::WindowRole::TopLevel, "observer", {600, 0, 610, 10}, 0,
                                 [look = std::move(look)](const Event&) { look(); });
  }
  void observe(winsys::WindowId w) {
    Event e;
    e.kind = EventKind::Expose;
    e.window = w;
    display->script(e);
  }

  // Creates device window k as a child of window 1 (x, y pixels from its
  // bottom left, w x h); `backing` -1 keeps no picture.
  void child(int k, int x, int y, int w, int h, int backing = 0) {
    options({0, 0, x, x + w, y, y + h, 1, backing});
    order(ow(2, 0, k), {word(2), word(1)});
    clearDeviceOptions();
    ASSERT_EQ(pendingError(), 0);
  }
};

// ---- Scripted sequences ------------------------------------------------------------

// One scripted case: the tool written first, the user's actions and what
// the wait reports.
struct Sequence {
  const char* name;                       // what it shows
  int tool;                               // the tool waited on
  std::vector<std::vector<int>> writes;   // integers written to it first
  std::function<void()> actions;          // the user's part
  InputEvent expected;                    // what the wait reports
};

TEST_F(ScreenInput, ScriptedSequencesGiveTheEventOfTheirTool) {
  using winsys::kAlt;
  using winsys::kControl;
  using winsys::kKeyF1;
  const std::vector<Sequence> cases = {
      {"a pick reports the release", 3, {}, [this] { press(50, 40); release(60, 30); },
       {1, kInputButton, 0, 0}},
      {"the right button", 3, {}, [this] { press(5, 5, 2); release(5, 5, 2); },
       {2, kInputButton, 0, 0}},
      {"the middle button is not handled", 201, {},
       [this] { press(5, 5, 3); release(5, 5, 3); type('m'); }, {'m', kInputCharacter, 0, 0}},
      {"a locator without options reports the release only", 201, {},
       [this] { moveTo(3, 3); press(10, 10); moveTo(12, 12); release(12, 12); },
       {1, kInputButton, 0, 0}},
      {"report-presses gives the press", 201, {{11, 1}},
       [this] { press(10, 10, 1, 1, winsys::kShift); }, {1, kInputButton, 1, 1}},
      {"report-moves gives a move", 211, {{31, 1}}, [this] { moveTo(20, 20); },
       {0, kInputMoved, 0, 0}},
      {"report-moves off again", 211, {{31, 1}, {31, 0}}, [this] { moveTo(20, 20); type('q'); },
       {'q', kInputCharacter, 0, 0}},
      {"a pick never reports presses or moves", 3, {{11, 1}},
       [this] { moveTo(1, 1); press(2, 2); type('k'); }, {'k', kInputCharacter, 0, 0}},
      {"a character with Ctrl and Alt", 201, {}, [this] { type('a', 1, kControl | kAlt); },
       {'a', kInputCharacter, 12, 0}},
      {"F5 is function key 5", 201, {}, [this] { key(kKeyF1 + 4); }, {5, kInputFunctionKey, 0, 0}},
      {"F16 is function key 16", 3, {}, [this] { key(kKeyF1 + 15); }, {16, kInputFunctionKey, 0, 0}},
      {"Home with the left button held", 201, {},
       [this] { moveTo(5, 5, 1, winsys::kLeftDown); key(winsys::kKeyHome); },
       {1, kInputOtherKey, 0, winsys::kKeyHome}},
      {"Enter and Tab are no keys of the tools", 201, {},
       [this] { key(winsys::kKeyEnter); key(winsys::kKeyTab); key(winsys::kKeyHelp); },
       {0, kInputOtherKey, 0, winsys::kKeyHelp}},
  };
  for (const Sequence& c : cases) {
    SCOPED_TRACE(c.name);
    resetScreenDriverForTests();
    open(200, 100);
    for (const std::vector<int>& w : c.writes) ASSERT_EQ(write(c.tool, w), 0);
    c.actions();
    ASSERT_EQ(wait(c.tool), 1);
    const std::vector<int> event = {c.expected.value, c.expected.kind, c.expected.modifiers,
                                    c.expected.down};
    const Read r = read(c.tool, 4);
    if (c.tool == 3) {
      // The first read after a wait answers -1; the second the event.
      EXPECT_EQ(r.integers, std::vector<int>(4, -1));
      EXPECT_EQ(read(3, 4).integers, event);
    } else {
      std::vector<int> expected = event;
      if (c.tool == 201) expected[0] |= 0x20202000;  // a one-character text
      EXPECT_EQ(r.integers, expected);
    }
    EXPECT_EQ(r.window, 1);
    EXPECT_EQ(display->scriptedLeft(), 0u);
  }
}

TEST_F(ScreenInput, PickPointIsTheReleaseInNormalisedUnitsAndReadsAreFreshOnce) {
  press(50, 40);
  release(60, 30);
  ASSERT_EQ(wait(3), 1);
  const Read first = read(3, 6, 4);
  EXPECT_EQ(first.integers, std::vector<int>(6, -1));
  EXPECT_EQ(first.window, 1);
  EXPECT_FLOAT_EQ(first.reals[0], 60 / kScale);
  EXPECT_FLOAT_EQ(first.reals[1], (99 - 30) / kScale);
  // The aperture: 3 mm in normalised units of the window.
  const double mmPerUnit = kScale * 271.0 / 1023.0;
  EXPECT_NEAR(first.reals[2], 3.0 / mmPerUnit, 1e-6);
  EXPECT_EQ(first.reals[2], first.reals[3]);
  const Read second = read(3, 6, 2);
  EXPECT_EQ(second.integers, (std::vector<int>{1, kInputButton, 0, 0, 0, 0}));
  EXPECT_EQ(second.reals, first.reals.size() > 2 ? std::vector<float>(first.reals.begin(), first.reals.begin() + 2)
                                                 : first.reals);
  EXPECT_EQ(screenDevice().drawing.pointState, 2);
}

TEST_F(ScreenInput, PickApertureFollowsTheHitModeOrTheGivenStartPoint) {
  EXPECT_EQ(write(3, {5}, {0.02F, 0.03F}), 0);  // a start point: the aperture
  release(1, 1);
  ASSERT_EQ(wait(3), 1);
  Read r = read(3, 1, 4);
  EXPECT_EQ(r.reals[2], 0.02F);
  EXPECT_EQ(r.reals[3], 0.03F);
  EXPECT_EQ(screenInput().pick.echo, kPickEchoNone);
  EXPECT_EQ(write(3, {5, 1}, {0.04F}), 0);  // one real counts twice; echo: start given
  EXPECT_EQ(screenInput().pick.echo, kPickEchoStart);
  r = read(3, 1, 4);
  EXPECT_EQ(r.reals[2], 0.04F);
  EXPECT_EQ(r.reals[3], 0.04F);
  // Hit modes need a defined polygon: the last chunk has a positive count.
  OrderBlock& ob = orderBlock();
  ob.setInteger(4, -58);
  EXPECT_EQ(write(3, {-3}), 0);
  EXPECT_EQ(write(3, {9, 1}), 0);
  EXPECT_EQ(screenInput().pick.hitMode, 0);
  EXPECT_EQ(screenInput().pick.echo, kPickEchoStart);
  ob.setInteger(4, 4);  // -3 again, now with the last chunk's count
  EXPECT_EQ(write(3, {-3}), 0);
  EXPECT_EQ(write(3, {9, 1}), 0);
  EXPECT_EQ(screenInput().pick.hitMode, 2);
  EXPECT_EQ(screenInput().pick.echo, kPickEchoPolygon);
  r = read(3, 1, 4);
  EXPECT_EQ(r.reals[2], -20.5F);
  EXPECT_EQ(write(3, {4}, {0.7F, 0.8F}), 0);  // echo off, hit mode 0, a new pick point
  EXPECT_EQ(screenInput().pick.echo, kPickEchoNone);
  EXPECT_EQ(screenInput().pick.hitMode, 0);
  r = read(3, 1, 4);
  EXPECT_EQ(r.reals[0], 0.7F);
  EXPECT_EQ(r.reals[1], 0.8F);
  EXPECT_EQ(r.reals[2], 0.04F);  // the start point given last is still given
}

// The rubber line starts at the given point (17) converted with the window
// pressed in, follows the pointer inside the client area, is shown only as
// the overlay, and ends with the release.
TEST_F(ScreenInput, RubberLineFromTheGivenPointIsAnOverlayThatEndsWithTheRelease) {
  begin();
  pixelUnits();
  move(10, 10);
  draw(150, 80);
  end();
  const std::vector<std::string> picture = marked();
  EXPECT_EQ(write(201, {17}, {0.25F, 0.5F}), 0);
  std::vector<winsys::Overlay> seen;
  std::vector<winsys::CursorShape> cursors;
  const winsys::WindowId obs = observer([&] {
    seen.push_back(display->overlay(handle(1)));
    cursors.push_back(display->cursor(handle(1)));
  });
  press(100, 50);
  observe(obs);
  moveTo(150, 20);
  observe(obs);
  moveTo(250, -5);  // outside: kept in the client area
  observe(obs);
  type('x');  // ignored while dragging
  release(250, -5);
  ASSERT_EQ(wait(201), 1);
  // Start: trunc(0.25 * 99) = 24, 99 - trunc(0.5 * 99) = 50.
  const winsys::Point start{24, 50};
  using winsys::OverlayKind;
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (winsys::Overlay{OverlayKind::Line, start, {100, 50}}));
  EXPECT_EQ(seen[1], (winsys::Overlay{OverlayKind::Line, start, {150, 20}}));
  EXPECT_EQ(seen[2], (winsys::Overlay{OverlayKind::Line, start, {199, 0}}));
  EXPECT_EQ(cursors[0], winsys::CursorShape::Cross);
  EXPECT_EQ(display->overlay(handle(1)).kind, OverlayKind::None);
  EXPECT_EQ(display->cursor(handle(1)), winsys::CursorShape::Arrow);
  EXPECT_EQ(marked(), picture);  // the surface never held the echo
  const Read r = read(211, 4, 4);
  EXPECT_EQ(r.integers, (std::vector<int>{1, kInputButton, 0, 0}));
  EXPECT_FLOAT_EQ(r.reals[0], 199 / kScale);
  EXPECT_FLOAT_EQ(r.reals[1], 99 / kScale);
  EXPECT_FLOAT_EQ(r.reals[2], 24 / kScale);
  EXPECT_FLOAT_EQ(r.reals[3], 49 / kScale);
}

TEST_F(ScreenInput, RubberRectangleFromThePointerIsNormalised) {
  EXPECT_EQ(write(211, {8}), 0);
  std::vector<winsys::Overlay> seen;
  const winsys::WindowId obs = observer([&] { seen.push_back(display->overlay(handle(1))); });
  press(120, 70);
  moveTo(30, 20);
  observe(obs);
  release(30, 20);
  ASSERT_EQ(wait(211), 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (winsys::Overlay{winsys::OverlayKind::Rectangle, {30, 20}, {120, 70}}));
  const Read r = read(211, 1, 4);
  EXPECT_FLOAT_EQ(r.reals[0], 30 / kScale);
  EXPECT_FLOAT_EQ(r.reals[2], 120 / kScale);
  EXPECT_FLOAT_EQ(r.reals[3], 29 / kScale);
  // Without a band the start point becomes the locator point of a key.
  type('z');
  ASSERT_EQ(wait(211), 1);
  const Read k = read(211, 1, 4);
  EXPECT_EQ(k.reals[2], k.reals[0]);
  EXPECT_EQ(k.reals[3], k.reals[1]);
}

// The press that started a band is acted on once: events that set nothing
// afterwards (repaints, the pointer leaving) do not start it again, and the
// band keeps its start through them.
TEST_F(ScreenInput, APressIsActedOnOnlyOnce) {
  EXPECT_EQ(write(201, {7}), 0);
  std::vector<winsys::Overlay> seen;
  const winsys::WindowId obs = observer([&] { seen.push_back(display->overlay(handle(1))); });
  press(40, 40);
  moveTo(60, 30);
  happen(EventKind::Expose);
  happen(EventKind::PointerLeave);
  observe(obs);
  release(60, 30);
  ASSERT_EQ(wait(201), 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (winsys::Overlay{winsys::OverlayKind::Line, {40, 40}, {60, 30}}));
  EXPECT_FALSE(screenInput().band.dragging);
  // The next wait starts with nothing pending: a repaint alone gives nothing.
  happen(EventKind::Expose);
  EXPECT_EQ(wait(201), 0);
  EXPECT_EQ(display->overlay(handle(1)).kind, winsys::OverlayKind::None);
}

TEST_F(ScreenInput, ClosingGivesNoEventWithoutReportingAndKindThirteenWithIt) {
  happen(EventKind::CloseRequest);
  EXPECT_EQ(wait(3), 0);  // nothing more happens: the wait gives up
  EXPECT_TRUE(display->exists(handle(1)));
  EXPECT_EQ(screenWindowTable().at(1).state, 10);

  resetScreenDriverForTests();
  open(200, 100);
  EXPECT_EQ(write(911, {1}), 0);
  happen(EventKind::CloseRequest);
  ASSERT_EQ(wait(201), 1);
  EXPECT_EQ(read(201, 4).integers, (std::vector<int>{1 | 0x20202000, kInputClosed, 0, 0}));
  EXPECT_TRUE(display->exists(handle(1)));
  // The request stands until the program deletes the window.
  ASSERT_EQ(wait(201), 1);
  EXPECT_EQ(read(211, 2).integers, (std::vector<int>{1, kInputClosed}));
}

// A window that takes no input still reports its close: the close is not
// an input event, and once the queue is empty the window states are looked at.
TEST_F(ScreenInput, CloseOfAWindowOutsideTheInputListIsReportedAsItsState) {
  child(2, 100, 10, 60, 40);
  EXPECT_EQ(write(802, {-1}), 0);
  EXPECT_EQ(write(911, {1}), 0);
  moveTo(5, 5, 2);  // the pointer over window 2, which takes no input
  happen(EventKind::CloseRequest, 2);
  ASSERT_EQ(wait(3), 1);
  EXPECT_EQ(read(3, 4).integers, std::vector<int>(4, -1));
  EXPECT_EQ(read(3, 4).integers, (std::vector<int>{2, kInputClosed, 0, 0}));
  EXPECT_EQ(screenInput().lastWindow, 2);
}

TEST_F(ScreenInput, AResizeGivesKindElevenOnceAndTheSurfaceKeepsTheLargerOfEachSide) {
  begin();
  pixelUnits();
  move(195, 2);
  draw(198, 2);
  end();
  EXPECT_EQ(write(911, {1}), 0);
  userResize(300, 40);  // wider and lower
  ASSERT_EQ(wait(201), 1);
  EXPECT_EQ(read(201, 4).integers, (std::vector<int>{1 | 0x20202000, kInputResized, 0, 0}));
  EXPECT_EQ(screenWindowTable().at(1).state, 0);
  EXPECT_EQ(wait(201), 0);  // once
  EXPECT_EQ(display->surfaceRect(handle(1)), (winsys::Rect{0, 0, 300, 100}));
  EXPECT_EQ(display->pixel(handle(1), 197, 97), testing::kWhite);  // the line near the old bottom stays
  // Without reporting a resize only marks the window.
  EXPECT_EQ(write(911, {0}), 0);
  userResize(100, 100);
  EXPECT_EQ(wait(201), 0);
  EXPECT_EQ(screenWindowTable().at(1).state, 1);
}

TEST_F(ScreenInput, AnExposedWindowWithoutBackingGivesKindTwelve) {
  child(2, 10, 10, 60, 40, -1);
  child(3, 100, 10, 60, 40, 0);
  EXPECT_EQ(write(911, {1}), 0);
  happen(EventKind::Expose, 3);  // repaints itself from its picture
  Event e;
  e.kind = EventKind::Expose;
  e.window = handle(2);
  e.width = 60;
  e.height = 40;
  display->script(e);
  ASSERT_EQ(wait(3), 1);
  EXPECT_EQ(read(3, 2).integers, (std::vector<int>{-1, -1}));
  EXPECT_EQ(read(3, 2).integers, (std::vector<int>{2, kInputRepaint}));
  EXPECT_EQ(screenWindowTable().at(3).state, 0);
}

TEST_F(ScreenInput, PasteDeliversOneCharacterPerWaitAndPastedCtrlVNeverPastesAgain) {
  display->setClipboardText("ab");
  type(22);
  std::string got;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(wait(201), 1);
    got += static_cast<char>(read(211, 2).integers[0]);
    EXPECT_EQ(read(211, 2).integers[1], kInputCharacter);
  }
  EXPECT_EQ(got, "ab");
  EXPECT_EQ(wait(201), 0);

  display->setClipboardText(std::string("a") + '\x16' + "b");
  type(22);
  std::vector<int> codes;
  while (wait(211) == 1) codes.push_back(read(211, 1).integers[0]);
  EXPECT_EQ(codes, (std::vector<int>{'a', 22, 'b'}));
  EXPECT_TRUE(screenInput().pasted.empty());
  display->setClipboardText(std::nullopt);
  type(22);
  EXPECT_EQ(wait(211), 0);  // an empty clipboard pastes nothing
}

TEST_F(ScreenInput, InputListRulesOfTool802) {
  child(2, 10, 10, 60, 40);
  child(3, 100, 10, 60, 40);
  ScreenWindowTable& wt = screenWindowTable();
  struct Step {
    std::vector<int> write;  // I1, I2
    int error;               // pending error
    std::vector<int> list;   // the list after it
    bool follows;            // following the current window
  };
  // Window 3 is current (made last).
  const std::vector<Step> steps = {
      {{2, 1}, 0, {3, 2}, false},   // the followed window stays as an entry
      {{2, 1}, 0, {3, 2}, false},   // added once
      {{3, 0}, 0, {2}, false},
      {{3, 7}, 0, {2}, false},      // not 1: removed (was not there)
      {{0, 1}, 0, {1, 2, 3}, false},
      {{0, 0}, 0, {}, false},
      {{31, 1}, kErrWindowNumber, {}, false},
      {{9, 1}, kErrNoWindow, {}, false},
      {{-1}, 0, {3}, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::PrintToString(s.write));
    EXPECT_EQ(write(802, s.write), s.error);
    EXPECT_EQ(wt.inputWindows, s.list);
    EXPECT_EQ(wt.inputFollowsCurrent, s.follows);
  }
  // An empty list answers 0 at once.
  EXPECT_EQ(write(802, {0, 0}), 0);
  type('a');
  EXPECT_EQ(wait(201), 0);
  EXPECT_EQ(display->scriptedLeft(), 1u);
  EXPECT_EQ(write(802, {1, 1}), 0);
  ASSERT_EQ(wait(201), 1);  // now the character counts
  // Input from a window outside the list is ignored.
  press(5, 5, 1, 2);
  release(5, 5, 1, 2);
  press(7, 8, 1, 1);
  release(7, 8, 1, 1);
  ASSERT_EQ(wait(3), 1);
  EXPECT_EQ(read(3, 1).window, 1);
  EXPECT_FLOAT_EQ(read(3, 1, 1).reals[0], 7 / kScale);
}

TEST_F(ScreenInput, CursorShapesOfTool901AndTheWaitsEchoCursors) {
  std::vector<winsys::CursorShape> during;
  const winsys::WindowId obs = observer([&] { during.push_back(display->cursor(handle(1))); });
  EXPECT_EQ(write(901, {1, 20}), 0);  // nothing
  EXPECT_EQ(screenWindowTable().at(1).cursor, -1);
  EXPECT_EQ(display->cursor(handle(1)), winsys::CursorShape::Arrow);
  EXPECT_EQ(write(901, {1, 5}), 0);
  EXPECT_EQ(display->cursor(handle(1)), winsys::CursorShape::Wait);
  EXPECT_EQ(write(901, {1, 0}), 0);
  EXPECT_EQ(display->cursor(handle(1)), winsys::CursorShape::Arrow);
  observe(obs);
  type('a');
  ASSERT_EQ(wait(3), 1);  // a cursor of its own: no echo cursor
  EXPECT_EQ(write(901, {1, -1}), 0);  // from shape 0: the echo cursors come back
  EXPECT_EQ(screenWindowTable().at(1).cursor, -1);
  observe(obs);
  type('a');
  ASSERT_EQ(wait(3), 1);
  observe(obs);
  type('a');
  ASSERT_EQ(wait(201), 1);
  EXPECT_EQ(during, (std::vector<winsys::CursorShape>{winsys::CursorShape::Arrow,
                                                      winsys::CursorShape::SizeAll,
                                                      winsys::CursorShape::UpArrow}));
  EXPECT_EQ(display->cursor(handle(1)), winsys::CursorShape::Arrow);
  EXPECT_EQ(write(901, {1, 13}), 0);
  EXPECT_EQ(write(901, {1, -1}), 0);  // from any other shape: the arrow, shape 0
  EXPECT_EQ(screenWindowTable().at(1).cursor, 0);
  EXPECT_EQ(write(901, {31, 1}), kErrWindowNumber);
  EXPECT_EQ(write(901, {4, 1}), kErrNoWindow);
  for (std::size_t s = 0; s < kCursorShapeTable.size(); ++s) {
    EXPECT_EQ(write(901, {1, static_cast<int>(s)}), 0);
    EXPECT_EQ(display->cursor(handle(1)), kCursorShapeTable[s]) << s;
  }
}

TEST_F(ScreenInput, GeometryToolsAnswerThroughTool801) {
  begin();  // drawn on: no longer blank
  end();
  EXPECT_EQ(write(801, {1}), 0);
  Read r = read(811, 2);
  EXPECT_EQ(r.integers, (std::vector<int>{handle(1), 0}));
  r = read(812, 4, 4);
  // Window 1 is 200 x 100 with its top 20 pixels below the screen's top row 767.
  EXPECT_EQ(r.integers, (std::vector<int>{0, 199, 767 - 99, 767}));
  EXPECT_FLOAT_EQ(r.reals[0], 199 / kScale);
  EXPECT_FLOAT_EQ(r.reals[1], 1.0F);
  EXPECT_EQ(r.reals[2], 10000.0F);
  EXPECT_FLOAT_EQ(r.reals[3], static_cast<float>(kScale * 271.0 / 1023.0 / 1000.0));
  userResize(250, 120);
  EXPECT_EQ(wait(201), 0);
  EXPECT_EQ(read(811, 2).integers, (std::vector<int>{handle(1), 1}));
  EXPECT_EQ(read(812, 2).integers, (std::vector<int>{0, 249}));
  EXPECT_EQ(write(801, {31}), 0);
  EXPECT_EQ(read(811, 2).error, kErrWindowNumber);
  EXPECT_EQ(write(801, {6}), 0);
  EXPECT_EQ(read(812, 2).error, kErrNoWindow);
}

TEST_F(ScreenInput, UnknownToolsAndSampledReadsOfOtherToolsAnswer411) {
  EXPECT_EQ(read(999, 1).error, kErrUnknownTool);
  EXPECT_EQ(read(2, 1).error, kErrUnknownTool);
  EXPECT_EQ(write(998, {1}), kErrUnknownTool);
  EXPECT_EQ(write(902, {31}), kErrWindowNumber);
  EXPECT_EQ(write(401, {-2}), 0);
  EXPECT_TRUE(screenInput().sampleMode);
  EXPECT_EQ(write(801, {1}), 0);
  EXPECT_EQ(read(811, 2).error, kErrUnknownTool);
  EXPECT_FALSE(screenInput().sampleMode);  // left after the read
  EXPECT_EQ(read(811, 2).error, 0);
  // The pending error of a write is cleared by the next read or write.
  EXPECT_EQ(write(998, {1}), kErrUnknownTool);
  write(998, {1});
  control(72, {toolWord(3), 1, 1, 0, 81});
  EXPECT_EQ(pendingError(), 0);
}

TEST_F(ScreenInput, SampledReadsAnswerThePointerNow) {
  child(2, 100, 10, 60, 40);
  EXPECT_EQ(write(802, {0, 1}), 0);  // every window takes input
  type('q');
  ASSERT_EQ(wait(201), 1);
  display->setPointer(winsys::PointerState{handle(1), 33, 66, 0});
  EXPECT_EQ(write(201, {-2}), 0);
  Read r = read(201, 2, 2);
  EXPECT_EQ(r.integers, (std::vector<int>{'q' | 0x20202000, kInputCharacter}));  // still the wait's
  EXPECT_EQ(r.window, 1);
  EXPECT_FLOAT_EQ(r.reals[0], 33 / kScale);
  EXPECT_FLOAT_EQ(r.reals[1], 33 / kScale);
  // A pick sampled over window 2 answers -1 and leaves the pick to the core.
  display->setPointer(winsys::PointerState{handle(2), 0, 39, 0});
  EXPECT_EQ(write(3, {-2}), 0);
  r = read(3, 10, 2);
  EXPECT_EQ(r.integers, std::vector<int>(10, -1));
  EXPECT_EQ(r.window, 2);
  EXPECT_EQ(r.reals, (std::vector<float>{0, 0}));
  // Over no window of ours: window 0, the point (0, 0), integers 0.
  display->setPointer(winsys::PointerState{0, 500, 500, 0});
  EXPECT_EQ(write(3, {-2}), 0);
  r = read(3, 2, 2);
  EXPECT_EQ(r.integers, (std::vector<int>{0, 0}));
  EXPECT_EQ(r.window, 0);
  // Buttons: the left one held while pressed on window 1 (queued at once).
  Event down;
  down.kind = EventKind::ButtonPress;
  down.window = handle(1);
  down.button = 1;
  display->postEvent(down);
  EXPECT_EQ(write(211, {-2}), 0);
  read(211, 0);  // drains the press
  EXPECT_EQ(write(401, {-2}), 0);
  EXPECT_EQ(read(401, 1).integers, std::vector<int>{1});
  EXPECT_EQ(write(402, {-2}), 0);
  EXPECT_EQ(read(402, 1).integers, std::vector<int>{0});
  EXPECT_EQ(read(401, 1).integers, std::vector<int>{0});  // not sampled: 0
  // A fixed sample position answers without the pointer.
  EXPECT_EQ(write(3, {31, 1, 2}, {0.3F, 0.4F}), 0);
  EXPECT_EQ(write(3, {-2}), 0);
  r = read(3, 1, 2);
  EXPECT_EQ(r.reals, (std::vector<float>{0.3F, 0.4F}));
  EXPECT_EQ(r.window, 2);
  EXPECT_EQ(write(3, {31, 0}), 0);
  EXPECT_FALSE(screenInput().pick.fixedSample);
}

TEST_F(ScreenInput, BellBlankFlagsAndScrolling) {
  EXPECT_EQ(write(4, {}), 0);
  EXPECT_EQ(display->journal(), std::vector<std::string>{"beep 0 0"});
  EXPECT_EQ(write(902, {1, 1}), 0);
  EXPECT_FALSE(screenWindowTable().at(1).blank);
  EXPECT_EQ(write(902, {1}), 0);
  EXPECT_TRUE(screenWindowTable().at(1).blank);
  begin();
  pixelUnits();
  move(50, 60);
  draw(50, 60);
  end();
  EXPECT_EQ(at(50, 60), testing::kWhite);
  screenWindowTable().at(1).state = 1;
  EXPECT_EQ(write(912, {1, 10}), 0);  // ten pixels down the screen
  EXPECT_EQ(at(50, 50), testing::kWhite);
  EXPECT_EQ(screenWindowTable().at(1).state, 0);
}

// A device window destroyed from outside keeps its entry without a handle
// and is reported as closed; drawing on it afterwards does nothing.
TEST_F(ScreenInput, AWindowDestroyedFromOutsideIsReportedAndDrawsNowhere) {
  EXPECT_EQ(write(911, {1}), 0);
  happen(EventKind::Destroyed);
  ASSERT_EQ(wait(201), 1);
  EXPECT_EQ(read(201, 2).integers, (std::vector<int>{1 | 0x20202000, kInputClosed}));
  EXPECT_TRUE(screenWindowTable().exists(1));
  EXPECT_EQ(screenWindowTable().at(1).handle, 0);
  begin();
  move(0.1F, 0.1F);
  draw(0.9F, 0.9F);
  end();
  EXPECT_EQ(pendingError(), 0);
}

// ---- The abort key -----------------------------------------------------------------

class AbortKey : public ScreenInput {
 protected:
  void SetUp() override {
    ScreenInput::SetUp();
    setYesNoAnswerForTests([this](std::string_view caption, std::string_view text) {
      asked.push_back(std::string(caption) + "|" + std::string(text));
      return answer;
    });
  }
  // Queues Shift+Esc on device window k as the X display gives it: the key and its character.
  void shiftEscape(int k = 1) {
    Event e;
    e.kind = EventKind::Key;
    e.window = handle(k);
    e.key = winsys::kKeyEscape;
    e.modifiers = winsys::kShift;
    display->postEvent(e);
    e.kind = EventKind::Char;
    e.key = 0;
    e.ch = 27;
    display->postEvent(e);
  }
  std::vector<std::string> asked;  // the boxes shown
  bool answer = false;             // what the user answers
};

TEST_F(AbortKey, NoClearsTheRequestYesGivesTwentySeven) {
  shiftEscape();
  int result = -1;
  CheckAbortKey(result);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(asked, std::vector<std::string>{"Abort command|Enter YES to abort command, NO to continue"});
  CheckAbortKey(result);  // cleared: no box
  EXPECT_EQ(result, 0);
  EXPECT_EQ(asked.size(), 1u);
  answer = true;
  shiftEscape();
  CheckAbortKey(result);
  EXPECT_EQ(result, kAbortKeyId);
  EXPECT_EQ(asked.size(), 2u);
  // Neither the key nor its character is left for the input.
  type('k');
  ASSERT_EQ(wait(201), 1);
  EXPECT_EQ(read(201, 2).integers, (std::vector<int>{'k' | 0x20202000, kInputCharacter}));
}

TEST_F(AbortKey, APressDuringAWaitIsKeptForTheNextCheck) {
  answer = true;
  Event esc;
  esc.kind = EventKind::Key;
  esc.window = handle(1);
  esc.key = winsys::kKeyEscape;
  esc.modifiers = winsys::kShift;
  display->script(esc);
  esc.kind = EventKind::Char;
  esc.ch = 27;
  display->script(esc);
  type('e');
  ASSERT_EQ(wait(201), 1);
  EXPECT_EQ(read(201, 1).integers, std::vector<int>{'e' | 0x20202000});  // Esc itself is no input
  int result = 0;
  CheckAbortKey(result);
  EXPECT_EQ(result, kAbortKeyId);
  // A plain Escape is an ordinary character.
  type(27);
  ASSERT_EQ(wait(201), 1);
  EXPECT_EQ(read(211, 1).integers, std::vector<int>{27});
}

TEST_F(AbortKey, WithoutADeviceWindowNothingIsAsked) {
  resetScreenDriverForTests();
  answer = true;
  int result = -1;
  CheckAbortKey(result);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace trevan

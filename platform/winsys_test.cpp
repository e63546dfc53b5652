// Tests of the window-system layer on the in-memory display: the window
// table with child windows, the cairo surfaces and what is drawn on them,
// fonts, the event queue and the scripted user, echo, cursor, clipboard and
// the fatal-error hook.
#include "platform/winsys.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/test_files.h"
#include "platform/winsys_memory.h"

namespace trevan::winsys {
namespace {

constexpr Color kRed = rgb(255, 0, 0);
constexpr Color kWhite = rgb(255, 255, 255);
constexpr Color kBlack = rgb(0, 0, 0);

TEST(WinsysMemory, HandlesAreSmallIntegersReusedAfterDestroy) {
  MemoryDisplay d;
  const WindowId a = d.createWindow(WindowRole::TopLevel, "a", Rect{0, 0, 10, 10}, kWhite, nullptr);
  const WindowId b = d.createWindow(WindowRole::TopLevel, "b", Rect{0, 0, 10, 10}, kWhite, nullptr);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  d.destroyWindow(a);
  EXPECT_FALSE(d.exists(a));
  EXPECT_EQ(d.title(a), "");
  EXPECT_EQ(d.surface(a), nullptr);
  const WindowId c = d.createWindow(WindowRole::Tooltip, "c", Rect{0, 0, 5, 5}, kWhite, nullptr);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(d.role(c), WindowRole::Tooltip);
  EXPECT_EQ(d.windows(), (std::vector<WindowId>{1, 2}));
}

TEST(WinsysMemory, ScreenHasPixelsMillimetresAndDepth) {
  MemoryDisplay d;
  const ScreenInfo s = d.screen();
  EXPECT_EQ(s.width, 1024);
  EXPECT_EQ(s.height, 768);
  EXPECT_EQ(s.widthMm, 271);
  EXPECT_EQ(s.heightMm, 203);
  EXPECT_EQ(s.depth, 24);
  EXPECT_EQ(d.desktop(), (Rect{0, 0, 1024, 768}));
  EXPECT_EQ(d.dotsPerInchY(), 96);
}

TEST(WinsysMemory, ChildWindowsLiveInTheirParentAndGoWithIt) {
  MemoryDisplay d;
  const WindowId top = d.createWindow(WindowRole::TopLevel, "top", Rect{10, 10, 210, 110}, kWhite, nullptr);
  WindowSpec spec;
  spec.parent = top;
  spec.client = Rect{20, 30, 70, 60};
  spec.border = true;
  const WindowId child = d.createWindow(spec, nullptr);
  spec.parent = child;
  spec.client = Rect{1, 1, 11, 11};
  spec.border = false;
  const WindowId grandchild = d.createWindow(spec, nullptr);
  ASSERT_NE(child, 0);
  ASSERT_NE(grandchild, 0);
  EXPECT_EQ(d.parent(child), top);
  EXPECT_EQ(d.parent(grandchild), child);
  EXPECT_EQ(d.parent(top), 0);
  EXPECT_TRUE(d.hasBorder(child));
  EXPECT_EQ(d.windowRect(child), (Rect{20, 30, 70, 60}));  // in the parent's coordinates
  EXPECT_EQ(d.surfaceRect(child), (Rect{0, 0, 50, 30}));
  // A child window cannot be minimised: it is hidden.
  d.show(child, ShowState::Minimised);
  EXPECT_EQ(d.showState(child), ShowState::Hidden);
  // A parent that does not exist gives no window.
  spec.parent = 99;
  EXPECT_EQ(d.createWindow(spec, nullptr), 0);
  d.destroyWindow(top);
  EXPECT_TRUE(d.windows().empty());
}

TEST(WinsysMemory, RaiseAndAnnounce) {
  MemoryDisplay d;
  std::vector<Event> ownerSaw;
  const WindowId owner = d.createWindow(WindowRole::Owner, "owner", Rect{0, 0, 1, 1}, kWhite,
                                        [&ownerSaw](const Event& e) { ownerSaw.push_back(e); });
  const WindowId a = d.createWindow(WindowRole::TopLevel, "a", Rect{0, 0, 10, 10}, kWhite, nullptr);
  const WindowId b = d.createWindow(WindowRole::TopLevel, "b", Rect{0, 0, 10, 10}, kWhite, nullptr);
  d.raise(a);
  EXPECT_EQ(d.stacking(0), (std::vector<WindowId>{owner, b, a}));
  d.announce(owner, b);
  ASSERT_EQ(ownerSaw.size(), 1u);  // at once, not through the queue
  EXPECT_EQ(ownerSaw[0].kind, EventKind::NewWindow);
  EXPECT_EQ(ownerSaw[0].subject, b);
  EXPECT_EQ(d.groupOf(b), owner);
}

TEST(WinsysMemory, MovingGrowsTheSurfaceKeepingTheTopLeftPicture) {
  MemoryDisplay d;
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{5, 5, 15, 15}, kWhite, nullptr);
  d.fillRect(w, Rect{0, 0, 10, 10}, kRed);
  d.moveWindow(w, Rect{100, 100, 120, 120});
  EXPECT_EQ(d.windowRect(w), (Rect{100, 100, 120, 120}));
  EXPECT_EQ(d.pixel(w, 9, 9), kRed);
  EXPECT_EQ(d.pixel(w, 15, 15), kWhite);
  EXPECT_EQ(d.countOtherThan(w, Rect{0, 0, 20, 20}, kWhite), 100);
}

TEST(WinsysMemory, SurfaceIsTheLargerOfOldAndNewOnEachAxis) {
  // Growing one side and shrinking the other must not crop the picture the
  // shrunk side still holds.
  MemoryDisplay d;
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 40, 30}, kWhite, nullptr);
  d.fillRect(w, Rect{30, 20, 40, 30}, kRed);  // bottom right corner
  d.moveWindow(w, Rect{0, 0, 60, 10});
  EXPECT_EQ(d.surfaceRect(w), (Rect{0, 0, 60, 30}));
  d.moveWindow(w, Rect{0, 0, 40, 30});
  EXPECT_EQ(d.pixel(w, 35, 25), kRed);
  EXPECT_EQ(d.countOtherThan(w, Rect{0, 0, 60, 30}, kWhite), 100);
  // The caller may cut it back.
  d.setSurfaceSize(w, 35, 25);
  EXPECT_EQ(d.surfaceRect(w), (Rect{0, 0, 35, 25}));
  EXPECT_EQ(d.countOtherThan(w, Rect{0, 0, 60, 30}, kWhite), 25);
}

TEST(WinsysMemory, AWindowNeverDrawnOnReadsAsItsBackgroundAtAnySize) {
  MemoryDisplay d;
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 10, 10}, kWhite, nullptr);
  EXPECT_EQ(d.pixel(w, 3, 3), kWhite);
  EXPECT_EQ(d.countOtherThan(w, Rect{0, 0, 10, 10}, kWhite), 0);
  EXPECT_EQ(d.countOtherThan(w, Rect{-5, -5, 4, 30}, kRed), 40);
  d.moveWindow(w, Rect{0, 0, 30, 20});
  d.fillRect(w, Rect{25, 15, 30, 20}, kRed);
  EXPECT_EQ(d.pixel(w, 29, 19), kRed);
  EXPECT_EQ(d.pixel(w, 0, 0), kWhite);
  EXPECT_EQ(d.countOtherThan(w, Rect{0, 0, 30, 20}, kWhite), 25);
}

TEST(WinsysMemory, ClipLimitsDrawingUntilCleared) {
  MemoryDisplay d;
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 20, 20}, kWhite, nullptr);
  d.setClip(w, Rect{0, 0, 5, 5});
  d.fillRect(w, Rect{0, 0, 20, 20}, kRed);
  EXPECT_EQ(d.countOtherThan(w, Rect{0, 0, 20, 20}, kWhite), 25);
  d.clearClip(w);
  d.drawLines(w, std::vector<Point>{{0, 10}, {19, 10}}, kRed, 1, LineStyle::Solid);
  EXPECT_EQ(d.countOtherThan(w, Rect{0, 10, 20, 11}, kWhite), 20);
}

TEST(WinsysMemory, LinesAndFillsHaveExactPixels) {
  MemoryDisplay d;
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 20, 20}, kWhite, nullptr);
  // A one-pixel line covers its end points and nothing beside it.
  d.drawLines(w, std::vector<Point>{{2, 5}, {8, 5}, {8, 9}}, kBlack, 1, LineStyle::Solid);
  EXPECT_EQ(d.countOtherThan(w, Rect{0, 0, 20, 20}, kWhite), 7 + 4);
  EXPECT_EQ(d.pixel(w, 2, 5), kBlack);
  EXPECT_EQ(d.pixel(w, 8, 9), kBlack);
  EXPECT_EQ(d.pixel(w, 9, 5), kWhite);
  // A polygon covers the pixels inside its corners, with no grey edge.
  const WindowId p = d.createWindow(WindowRole::TopLevel, "p", Rect{0, 0, 20, 20}, kWhite, nullptr);
  d.fillPolygon(p, std::vector<Point>{{2, 2}, {12, 2}, {12, 12}, {2, 12}}, kRed);
  EXPECT_EQ(d.countOtherThan(p, Rect{0, 0, 20, 20}, kWhite), 100);
  EXPECT_EQ(d.countOtherThan(p, Rect{2, 2, 12, 12}, kRed), 0);
  // Even-odd: the middle of a doubled square stays empty.
  const WindowId e = d.createWindow(WindowRole::TopLevel, "e", Rect{0, 0, 20, 20}, kWhite, nullptr);
  d.fillPolygon(e, std::vector<Point>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {2, 2}, {8, 2},
                                      {8, 8}, {2, 8}, {2, 2}},
                kRed);
  EXPECT_EQ(d.pixel(e, 5, 5), kWhite);
  EXPECT_EQ(d.pixel(e, 1, 5), kRed);
}

TEST(WinsysMemory, DriversDrawOnTheSurfaceWithCairo) {
  MemoryDisplay d;
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 30, 20}, kWhite, nullptr);
  cairo_surface_t* s = d.surface(w);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(s), 30);
  EXPECT_EQ(cairo_image_surface_get_format(s), CAIRO_FORMAT_RGB24);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_rectangle(cr, 10, 5, 4, 3);
  cairo_fill(cr);
  cairo_destroy(cr);
  d.present(w);
  EXPECT_EQ(d.pixel(w, 10, 5), rgb(0, 0, 255));
  EXPECT_EQ(d.countOtherThan(w, Rect{0, 0, 30, 20}, kWhite), 12);
}

TEST(WinsysMemory, FontsComeFromFontconfigAndMeasureAsTheyDraw) {
  MemoryDisplay d;
  const FontId mono = d.openFont(FontSpec{"Courier New", 13, true, false, false, 0});
  const FontMetrics m = d.metrics(mono);
  EXPECT_GT(m.ascent, 8);
  EXPECT_GT(m.descent, 1);
  EXPECT_EQ(m.height, m.ascent + m.descent);
  // A fixed-pitch face: every character advances by the same width.
  const int one = d.textWidth(mono, "M");
  EXPECT_GT(one, 5);
  EXPECT_EQ(d.textWidth(mono, "iiii"), 4 * one);
  EXPECT_EQ(d.textWidth(mono, "MMMM"), 4 * one);
  EXPECT_EQ(d.textWidth(mono, ""), 0);
  // Sized by its cell: ascent plus descent as asked.
  FontSpec cell{"Arial", 30, false, false, false, 0, true};
  const FontMetrics mc = d.metrics(d.openFont(cell));
  EXPECT_NEAR(mc.ascent + mc.descent, 30, 1);
  // Ink lies in the cells of the characters drawn, not in the blank's.
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 60, 30}, kWhite, nullptr);
  d.drawText(w, mono, 0, 20, "a b", kBlack);
  EXPECT_GT(d.countOtherThan(w, Rect{0, 0, one, 30}, kWhite), 5);
  EXPECT_EQ(d.countOtherThan(w, Rect{one + 1, 0, 2 * one - 1, 30}, kWhite), 0);
  EXPECT_GT(d.countOtherThan(w, Rect{2 * one, 0, 3 * one, 30}, kWhite), 5);
  EXPECT_EQ(d.countOtherThan(w, Rect{0, 20 + m.descent + 1, 60, 30}, kWhite), 0);
}

TEST(WinsysMemory, TurnedTextRunsUpwards) {
  MemoryDisplay d;
  const FontId up = d.openFont(FontSpec{"Arial", 16, false, false, false, 900});
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 40, 100}, kWhite, nullptr);
  d.drawText(w, up, 20, 90, "HHHH", kBlack);
  // Upwards from (20, 90), the glyphs lying left of the base line.
  EXPECT_GT(d.countOtherThan(w, Rect{4, 40, 20, 90}, kWhite), 50);
  EXPECT_EQ(d.countOtherThan(w, Rect{0, 91, 40, 100}, kWhite), 0);
  EXPECT_EQ(d.countOtherThan(w, Rect{22, 0, 40, 100}, kWhite), 0);
  EXPECT_NEAR(d.textWidth(up, "HHHH"), d.textWidth(d.openFont(FontSpec{"Arial", 16}), "HHHH"), 1);
}

TEST(WinsysMemory, PeekLeavesEventsQueuedAndTakePicksTheMatch) {
  MemoryDisplay d;
  std::vector<EventKind> seen;
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 10, 10}, kWhite,
                                    [&seen](const Event& e) { seen.push_back(e.kind); });
  Event move{EventKind::PointerMove, w};
  Event press{EventKind::ButtonPress, w, 3, 4, 1};
  d.postEvent(move);
  d.postEvent(press);
  auto isPress = [](const Event& e) { return e.kind == EventKind::ButtonPress; };
  Event found;
  ASSERT_TRUE(d.peekEvent(isPress, found));
  EXPECT_EQ(found.x, 3);
  ASSERT_TRUE(d.peekEvent(isPress, found));  // still there
  ASSERT_TRUE(d.takeEvent(isPress, found));
  EXPECT_FALSE(d.peekEvent(isPress, found));
  Event next;
  ASSERT_TRUE(d.nextEvent(next, false));
  EXPECT_EQ(next.kind, EventKind::PointerMove);
  d.dispatch(next);
  EXPECT_EQ(seen, std::vector<EventKind>{EventKind::PointerMove});
  // Nothing can arrive by waiting on memory: the wait gives up instead of hanging.
  EXPECT_FALSE(d.nextEvent(next, true));
}

TEST(WinsysMemory, ScriptedEventsHappenOnePerWait) {
  MemoryDisplay d;
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 40, 30}, kWhite, nullptr);
  Event key{EventKind::Char, w};
  key.ch = 'a';
  d.script(key);
  Event resize{EventKind::Resize, w};
  resize.width = 60;
  resize.height = 20;
  d.script(resize);
  Event e;
  // Not before the program waits: a look into the queue finds nothing.
  EXPECT_FALSE(d.peekEvent([](const Event&) { return true; }, e));
  EXPECT_FALSE(d.nextEvent(e, false));
  ASSERT_TRUE(d.nextEvent(e, true));
  EXPECT_EQ(e.kind, EventKind::Char);
  EXPECT_EQ(d.scriptedLeft(), 1u);
  ASSERT_TRUE(d.nextEvent(e, true));
  EXPECT_EQ(e.kind, EventKind::Resize);
  // The user's resize changed the window and grew its surface.
  EXPECT_EQ(d.windowRect(w), (Rect{0, 0, 60, 20}));
  EXPECT_EQ(d.surfaceRect(w), (Rect{0, 0, 60, 30}));
  EXPECT_FALSE(d.nextEvent(e, true));
  // A scripted destruction takes the window away and tells of it.
  d.script(Event{EventKind::Destroyed, w});
  ASSERT_TRUE(d.nextEvent(e, true));
  EXPECT_EQ(e.kind, EventKind::Destroyed);
  EXPECT_FALSE(d.exists(w));
}

TEST(WinsysMemory, CloseRequestArrivesThroughTheQueueAndDestroyDropsQueuedEvents) {
  MemoryDisplay d;
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 10, 10}, kWhite, nullptr);
  d.requestClose(w);
  Event e;
  ASSERT_TRUE(d.nextEvent(e, false));
  EXPECT_EQ(e.kind, EventKind::CloseRequest);
  EXPECT_EQ(e.window, w);
  d.requestClose(w);
  d.destroyWindow(w);
  EXPECT_FALSE(d.nextEvent(e, false));
}

TEST(WinsysMemory, EchoCursorPointerClipboardAndErrorsAreState) {
  MemoryDisplay d;
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 50, 50}, kWhite, nullptr);
  d.fillRect(w, Rect{0, 0, 50, 50}, kRed);
  const Overlay band{OverlayKind::Rectangle, Point{5, 5}, Point{30, 20}};
  d.setOverlay(w, band);
  EXPECT_EQ(d.overlay(w), band);
  EXPECT_EQ(d.countOtherThan(w, Rect{0, 0, 50, 50}, kRed), 0);  // never in the surface
  d.setOverlay(w, Overlay{});
  EXPECT_EQ(d.overlay(w).kind, OverlayKind::None);
  EXPECT_EQ(d.cursor(w), CursorShape::Arrow);
  d.setCursor(w, CursorShape::Cross);
  EXPECT_EQ(d.cursor(w), CursorShape::Cross);
  d.setPointer(PointerState{w, 7, 8, kLeftDown});
  EXPECT_EQ(d.pointer().window, w);
  EXPECT_EQ(d.pointer().modifiers, kLeftDown);
  EXPECT_FALSE(d.clipboardText().has_value());
  d.setClipboardText("ab");
  EXPECT_EQ(d.clipboardText(), "ab");
  d.addError(WindowSystemError{3, 12, "BadWindow"});
  EXPECT_EQ(d.takeErrors().size(), 1u);
  EXPECT_TRUE(d.takeErrors().empty());
  d.destroyWindow(w);
  EXPECT_EQ(d.pointer().window, 0);
}

TEST(WinsysMemory, BoxesAndBeepsAreJournalledInOrder) {
  MemoryDisplay d;
  d.beep(440, 100);
  d.messageBox("Error", "text", BoxIcon::Stop);
  d.beep(0, 0);
  EXPECT_EQ(d.journal(), (std::vector<std::string>{"beep 440 100", "box Error|text|3", "beep 0 0"}));
}

// A Yes/No box answers the button chosen by key, and -1 when it is closed
// without a choice or nobody acts at all. The box is the display's first window.
TEST(WinsysMemory, ChoiceBoxAnswersTheButtonChosen) {
  const std::string_view yesNo[] = {"Yes", "No"};
  struct Case {
    EventKind kind;
    int code;    // key or character
    int answer;  // index chosen
  };
  const Case cases[] = {
      {EventKind::Char, 'n', 1}, {EventKind::Char, 'Y', 0}, {EventKind::Key, kKeyEnter, 0},
      {EventKind::Char, ' ', 0}, {EventKind::Key, kKeyEscape, -1}, {EventKind::CloseRequest, 0, -1},
  };
  for (const Case& c : cases) {
    MemoryDisplay d(true);
    Event e;
    e.kind = c.kind;
    e.window = 1;
    e.key = c.kind == EventKind::Key ? c.code : 0;
    e.ch = c.kind == EventKind::Char ? c.code : 0;
    d.script(e);
    EXPECT_EQ(runChoiceBox(d, "Abort command", "Really?", BoxIcon::Question, yesNo), c.answer)
        << static_cast<int>(c.kind) << " " << c.code;
    EXPECT_TRUE(d.windows().empty());  // the box is gone
  }
  MemoryDisplay idle(true);
  EXPECT_EQ(runChoiceBox(idle, "Abort command", "Really?", BoxIcon::Question, yesNo), -1);
  // An OK box takes no letter but its own: 'x' changes nothing, Enter ends it.
  MemoryDisplay ok(true);
  Event x;
  x.kind = EventKind::Char;
  x.window = 1;
  x.ch = 'x';
  ok.script(x);
  Event enter;
  enter.kind = EventKind::Key;
  enter.window = 1;
  enter.key = kKeyEnter;
  ok.script(enter);
  const std::string_view okOnly[] = {"OK"};
  EXPECT_EQ(runChoiceBox(ok, "Information", "Done", BoxIcon::Information, okOnly), 0);
  EXPECT_EQ(ok.scriptedLeft(), 0u);
}

// The Yes/No box's picture, written while it is open, for review: the
// question icon, the text and the two buttons side by side.
TEST(WinsysMemory, ChoiceBoxPictureIsWrittenForReview) {
  MemoryDisplay d(true);
  const std::string dir = std::string(TREVAN_BINARY_DIR) + "/proofs";
  std::filesystem::create_directories(dir);
  const std::string png = dir + "/yes_no_box.png";
  std::filesystem::remove(png);
  // A window of the test, made first (handle 1), looks at the box (handle 2).
  const WindowId look = d.createWindow(WindowRole::TopLevel, "look", Rect{0, 0, 5, 5}, kWhite,
                                       [&d, &png](const Event&) { d.writePng(2, png); });
  Event e;
  e.kind = EventKind::Expose;
  e.window = look;
  d.script(e);
  e = Event{};
  e.kind = EventKind::Char;
  e.window = 2;
  e.ch = 'n';
  d.script(e);
  const std::string_view yesNo[] = {"Yes", "No"};
  EXPECT_EQ(runChoiceBox(d, "Abort command", "Enter YES to abort command, NO to continue",
                         BoxIcon::Question, yesNo),
            1);
  ASSERT_TRUE(std::filesystem::exists(png));
}

TEST(WinsysMemory, WritesTheClientAreaAsPng) {
  MemoryDisplay d;
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 30, 20}, kWhite, nullptr);
  d.fillRect(w, Rect{0, 0, 10, 10}, kRed);
  const testing::TempDir dir("winsys-png");
  ASSERT_TRUE(d.writePng(w, dir.file("w.png")));
  cairo_surface_t* png = cairo_image_surface_create_from_png(dir.file("w.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 30);
  EXPECT_EQ(cairo_image_surface_get_height(png), 20);
  cairo_surface_destroy(png);
}

TEST(Winsys, OpenDisplayWithoutScreenWantedIsInMemory) {
  resetWindowSystemForTests();
  Display& d = openDisplay(false);
  EXPECT_FALSE(d.isScreen());
  EXPECT_EQ(&d, currentDisplay());
  EXPECT_EQ(&openDisplay(true), &d);  // one display per run
  resetWindowSystemForTests();
  EXPECT_EQ(currentDisplay(), nullptr);
}

TEST(WinsysDeathTest, AFatalErrorEndsTheRunThroughTheHookWithExitCodeOne) {
  EXPECT_EXIT(fatalWindowSystemError("Lost the connection to the X display :9"),
              ::testing::ExitedWithCode(1), "Lost the connection to the X display :9");
  EXPECT_EXIT(
      {
        setFatalErrorHook([](std::string_view report) {
          std::fprintf(stderr, "REPORT %.*s\n", static_cast<int>(report.size()), report.data());
          std::exit(1);
        });
        fatalWindowSystemError("gone");
      },
      ::testing::ExitedWithCode(1), "REPORT gone");
  // A hook that returns does not keep the run alive.
  EXPECT_EXIT(
      {
        setFatalErrorHook([](std::string_view) {});
        fatalWindowSystemError("still gone");
      },
      ::testing::ExitedWithCode(1), "still gone");
}

}  // namespace
}  // namespace trevan::winsys

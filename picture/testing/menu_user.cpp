// Test support: the user of the picture menu's window (see menu_user.h).
#include "picture/testing/menu_user.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "graphics/drivers/screen/window_table.h"
#include "platform/testing/window_png.h"

namespace trevan::testing {

namespace {

// The device window that typed characters go to: the text-input strip.
constexpr int kStripWindow = 2;
// The main window.
constexpr int kMainWindow = 1;
// The largest fraction of a window's size, either way, that a position may lie outside it.
constexpr double kFarOutside = 4.0;

// The script of a run played from a file: kept for the whole run.
std::unique_ptr<MenuScript>& runScript() {
  // A function-local static, so the script outlives the set-up call and the display's script
  // source can reach it without capturing anything.
  static std::unique_ptr<MenuScript> script;
  return script;
}

}  // namespace

winsys::WindowId deviceWindowHandle(int k) {
  // Numbers outside 1 to kScreenWindows give 0, no window.
  return k >= 1 && k <= kScreenWindows ? screenWindowTable().at(k).handle : 0;
}

winsys::Event MenuUser::event(winsys::EventKind kind, int window, int x, int y) const {
  winsys::Event e;
  e.kind = kind;
  e.window = deviceWindowHandle(window);
  e.x = x;
  e.y = y;
  return e;
}

void MenuUser::pixel(int window, double fx, double fy, int& x, int& y) const {
  const winsys::Rect r = display_.windowRect(deviceWindowHandle(window));
  // Far enough outside for any test, and never beyond the range of int.
  fx = std::clamp(fx, -kFarOutside, kFarOutside);
  fy = std::clamp(fy, -kFarOutside, kFarOutside);
  // Fractions scale by the client size and round down: at width 120, fx 0.5 gives column 60 and fx
  // 1 gives 120, pulled back to 119 below; fx -0.1 gives -12, outside.
  x = static_cast<int>(std::floor(fx * r.width()));
  y = static_cast<int>(std::floor(fy * r.height()));
  // The far edge itself (a fraction of 1) is the last pixel inside.
  if (fx <= 1 && x >= r.width()) x = r.width() - 1;
  if (fy <= 1 && y >= r.height()) y = r.height() - 1;
}

void MenuUser::type(std::string_view text) {
  // Through unsigned char so that bytes above 127 give codes 128 to 255, not negative ones.
  for (char c : text) key(static_cast<unsigned char>(c));
}

void MenuUser::key(int code, int modifiers) {
  winsys::Event e = event(winsys::EventKind::Char, kStripWindow, 0, 0);
  e.ch = code;
  e.modifiers = modifiers;
  display_.script(e);
}

void MenuUser::click(int window, double fx, double fy, int button, int modifiers) {
  int x = 0, y = 0;
  pixel(window, fx, fy, x, y);
  // Press then release at the same pixel, each happening at a later wait of the program.
  for (winsys::EventKind kind : {winsys::EventKind::ButtonPress, winsys::EventKind::ButtonRelease}) {
    winsys::Event e = event(kind, window, x, y);
    e.button = button;
    e.modifiers = modifiers;
    display_.script(e);
  }
}

void MenuUser::pickRow(int window, int row, int button) {
  // The centre of the row as a fraction: row 1 gives 0.5 / 35 of the height, about 7 pixels down
  // in a 500-pixel window.
  click(window, 0.5, (row - 0.5) / kMenuRows, button);
}

void MenuUser::move(int window, double fx, double fy) {
  int x = 0, y = 0;
  pixel(window, fx, fy, x, y);
  moveTo(window, x, y);
}

void MenuUser::moveTo(int window, int x, int y) {
  display_.script(event(winsys::EventKind::PointerMove, window, x, y));
}

void MenuUser::resize(int width, int height) {
  winsys::Event e = event(winsys::EventKind::Resize, kMainWindow, 0, 0);
  e.width = width;
  e.height = height;
  display_.script(e);
}

void MenuUser::close() { display_.script(event(winsys::EventKind::CloseRequest, kMainWindow, 0, 0)); }

bool MenuUser::perform(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::string verb;
  in >> verb;
  if (verb == "type") {
    // The line starts with its verb, so skipping "type" and one separator keeps the rest as typed,
    // inner spaces included; a bare "type" gives an empty text.
    const std::size_t at = line.find("type") + 5;
    type(at <= line.size() ? line.substr(at) : std::string_view{});
    return true;
  }
  if (verb == "enter") return enter(), true;
  if (verb == "close") return close(), true;
  if (verb == "png") {
    std::string file;
    return (in >> file) && writeWindowTreePng(display_, deviceWindowHandle(kMainWindow), file);
  }
  // The button stays 1 when a line gives none, because the optional reads below then fail and
  // leave it.
  int a = 0, b = 0, button = 1;
  double fx = 0, fy = 0;
  if (verb == "key" && (in >> a)) return key(a), true;
  if (verb == "ctrl") {
    std::string letter;
    if (!(in >> letter) || letter.size() != 1) return false;
    // Setting bit 0x20 lowercases, so C and c both give 3, with modifier bits 4.
    key((letter[0] | 0x20) - 'a' + 1, 4);
    return true;
  }
  if (verb == "pick" && (in >> a >> b)) {
    in >> button;
    pickRow(a, b, button);
    return true;
  }
  if (verb == "below" && (in >> a)) {
    in >> button;
    pickBelow(a, button);
    return true;
  }
  if (verb == "at" && (in >> a >> fx >> fy)) {
    in >> button;
    click(a, fx, fy, button);
    return true;
  }
  if (verb == "move" && (in >> a >> fx >> fy)) return move(a, fx, fy), true;
  if (verb == "resize" && (in >> a >> b)) return resize(a, b), true;
  // An unknown verb, or one whose required numbers are missing or not numbers, is not understood.
  return false;
}

bool MenuScript::next() {
  while (at_ < lines_.size()) {
    const std::string& line = lines_[at_++];
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    if (!user_.perform(std::string_view(line).substr(first))) rejected_.push_back(line);
    // Returns only once a line has scripted an event, so lines that script none (png, rejected
    // ones) are played in the same call; false when the lines run out.
    if (user_.pending() > 0) return true;
  }
  return false;
}

bool scriptedRunFromEnvironment() {
  const char* path = std::getenv("TREVAN_EVENT_SCRIPT");
  if (path == nullptr || *path == '\0') return false;
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "cannot read the event script %s\n", path);
    std::exit(2);
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  auto display = std::make_unique<winsys::MemoryDisplay>(true);
  // A reference is kept before ownership passes to the window layer, to reach the display
  // afterwards.
  winsys::MemoryDisplay& d = *display;
  winsys::useDisplayForTests(std::move(display));
  runScript() = std::make_unique<MenuScript>(d, std::move(lines));
  // The display asks this for the next action when it waits with nothing scripted; the script is
  // reached through runScript().
  d.setScriptSource([] { return runScript()->next(); });
  return true;
}

}  // namespace trevan::testing

// The message box: a dialog window drawn with the display's primitives.
//
// The box shows an icon, the text (one row per line) and a row of buttons
// (OK, or Yes and No), sits in the middle of the desktop and waits: while it
// is open every event of the display is dispatched, so other windows keep
// working. A button (pressed and released on it) or the key of its first
// letter chooses it; Enter and Space choose the first button; Escape and the
// window manager's close end the box without a choice.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "platform/winsys.h"

namespace trevan::winsys {

namespace {

constexpr Color kFace = rgb(212, 208, 200);
constexpr Color kBlack = rgb(0, 0, 0);
constexpr Color kWhite = rgb(255, 255, 255);
constexpr Color kShadow = rgb(128, 128, 128);
constexpr int kIconSize = 32;
constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

// The lines of a box text, cut at line feeds (a carriage return before one is dropped).
std::vector<std::string> boxLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

// A regular polygon approximating a circle around (cx, cy).
std::vector<Point> circle(int cx, int cy, int r) {
  std::vector<Point> pts;
  constexpr int kSteps = 24;
  constexpr double kPi = 3.14159265358979323846;
  for (int i = 0; i < kSteps; ++i) {
    const double a = 2 * kPi * i / kSteps;
    pts.push_back(Point{cx + static_cast<int>(r * std::cos(a)),
                        cy + static_cast<int>(r * std::sin(a))});
  }
  return pts;
}

// Everything the box's window procedure and painter need.
struct Box {
  Display* display = nullptr;   // where the box lives
  WindowId window = 0;          // the dialog window
  FontId font = 0;              // text and button font
  std::vector<std::string> lines;  // text rows
  BoxIcon icon = BoxIcon::None;    // icon kind
  std::vector<std::string> labels;  // the buttons' labels, left to right
  std::vector<Rect> buttons;    // the buttons in client coordinates
  int pressed = -1;             // the button the pointer went down on, -1 none
  int chosen = -1;              // the button chosen, -1 none
  bool done = false;            // the box was closed

  // The button at (x, y), -1 none.
  int buttonAt(int x, int y) const {
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i].contains(x, y)) return static_cast<int>(i);
    return -1;
  }
  // The button whose label starts with the letter `c` (either case), -1 none.
  int buttonOfLetter(int c) const {
    const auto upper = [](int v) { return v >= 'a' && v <= 'z' ? v - 'a' + 'A' : v; };
    for (std::size_t i = 0; i < labels.size(); ++i)
      if (!labels[i].empty() && upper(static_cast<unsigned char>(labels[i][0])) == upper(c))
        return static_cast<int>(i);
    return -1;
  }
  // Ends the box with button `i` chosen (-1: none).
  void choose(int i) {
    chosen = i;
    done = true;
  }

  // Draws the icon with its top-left corner at (x, y).
  void drawIcon(int x, int y) {
    const int c = kIconSize / 2;
    const FontMetrics m = display->metrics(font);
    auto mark = [&](std::string_view s, Color color) {
      const int w = display->textWidth(font, s);
      display->drawText(window, font, x + c - w / 2, y + c + m.ascent / 2 - 1, s, color);
    };
    switch (icon) {
      case BoxIcon::Information:
        display->fillPolygon(window, circle(x + c, y + c, c - 1), rgb(0, 0, 255));
        mark("i", kWhite);
        break;
      case BoxIcon::Question:
        display->fillPolygon(window, circle(x + c, y + c, c - 1), rgb(0, 0, 255));
        mark("?", kWhite);
        break;
      case BoxIcon::Exclamation: {
        const Point tri[] = {{x + c, y}, {x + kIconSize - 1, y + kIconSize - 1},
                             {x, y + kIconSize - 1}};
        display->fillPolygon(window, tri, rgb(255, 255, 0));
        display->drawLines(window, std::vector<Point>{tri[0], tri[1], tri[2], tri[0]}, kBlack, 1,
                           LineStyle::Solid);
        mark("!", kBlack);
        break;
      }
      case BoxIcon::Stop:
        display->fillPolygon(window, circle(x + c, y + c, c - 1), rgb(255, 0, 0));
        display->drawLines(window, std::vector<Point>{{x + 10, y + 10}, {x + 22, y + 22}}, kWhite,
                           3, LineStyle::Solid);
        display->drawLines(window, std::vector<Point>{{x + 22, y + 10}, {x + 10, y + 22}}, kWhite,
                           3, LineStyle::Solid);
        break;
      case BoxIcon::None:
        break;
    }
  }

  // Draws a button with its label, sunk when pressed.
  void drawButton(Rect button, std::string_view label, bool down) {
    const FontMetrics m = display->metrics(font);
    const Color top = down ? kShadow : kWhite;
    const Color bottom = down ? kWhite : kShadow;
    display->fillRect(window, button, kFace);
    display->drawLines(window,
                       std::vector<Point>{{button.left, button.bottom - 1},
                                          {button.left, button.top},
                                          {button.right - 1, button.top}},
                       top, 1, LineStyle::Solid);
    display->drawLines(window,
                       std::vector<Point>{{button.right - 1, button.top},
                                          {button.right - 1, button.bottom - 1},
                                          {button.left, button.bottom - 1}},
                       bottom, 1, LineStyle::Solid);
    const int w = display->textWidth(font, label);
    display->drawText(window, font, button.left + (button.width() - w) / 2,
                      button.top + (button.height() + m.ascent - m.descent) / 2, label, kBlack);
  }

  // Draws the whole box into its backing store and shows it.
  void paint() {
    const Rect r = display->windowRect(window);
    display->fillRect(window, Rect{0, 0, r.width(), r.height()}, kFace);
    const FontMetrics m = display->metrics(font);
    const int lineHeight = m.height + m.externalLeading;
    int textLeft = kMargin;
    if (icon != BoxIcon::None) {
      drawIcon(kMargin, kMargin);
      textLeft += kIconSize + kMargin;
    }
    int y = kMargin + m.ascent;
    for (const std::string& line : lines) {
      display->drawText(window, font, textLeft, y, line, kBlack);
      y += lineHeight;
    }
    for (std::size_t i = 0; i < buttons.size(); ++i)
      drawButton(buttons[i], labels[i], pressed == static_cast<int>(i));
    display->present(window);
  }

  // The box's window procedure.
  void handle(const Event& e) {
    switch (e.kind) {
      case EventKind::ButtonPress:
        if (e.button == 1 && buttonAt(e.x, e.y) >= 0) {
          pressed = buttonAt(e.x, e.y);
          paint();
        }
        break;
      case EventKind::ButtonRelease:
        if (e.button == 1 && pressed >= 0) {
          const int was = pressed;
          pressed = -1;
          if (buttonAt(e.x, e.y) == was) choose(was);
          else paint();
        }
        break;
      case EventKind::Key:
        if (e.key == kKeyEnter) choose(0);
        if (e.key == kKeyEscape) choose(-1);
        break;
      case EventKind::Char:
        if (e.ch == ' ') choose(0);
        else if (const int i = buttonOfLetter(e.ch); i >= 0 && labels.size() > 1) choose(i);
        break;
      case EventKind::Resize:
        paint();
        break;
      case EventKind::CloseRequest:
      case EventKind::Destroyed:
        choose(-1);
        break;
      default:
        break;
    }
  }
};

}  // namespace

int runChoiceBox(Display& display, std::string_view caption, std::string_view text,
                 BoxIcon icon, std::span<const std::string_view> buttons) {
  Box box;
  box.display = &display;
  box.icon = icon;
  box.lines = boxLines(text);
  for (std::string_view b : buttons) box.labels.emplace_back(b);
  if (box.labels.empty()) box.labels.emplace_back("OK");
  // The message-box font: the sans-serif dialog face at 8 points.
  const int pixels = std::max(8, (8 * display.dotsPerInchY() + 36) / 72);
  box.font = display.openFont(FontSpec{"MS Sans Serif", pixels, false, false, false, 0});
  const FontMetrics m = display.metrics(box.font);
  const int lineHeight = m.height + m.externalLeading;
  int textWidth = 0;
  for (const std::string& line : box.lines)
    textWidth = std::max(textWidth, display.textWidth(box.font, line));
  const int count = static_cast<int>(box.labels.size());
  const int row = count * kButtonWidth + (count - 1) * kButtonGap;
  const int iconPart = icon == BoxIcon::None ? 0 : kIconSize + kMargin;
  const int textHeight = static_cast<int>(box.lines.size()) * lineHeight;
  const int width = std::max(kMargin + iconPart + textWidth + kMargin, row + 2 * kMargin);
  const int height =
      kMargin + std::max(textHeight, icon == BoxIcon::None ? 0 : kIconSize) + kMargin +
      kButtonHeight + kMargin;
  for (int i = 0; i < count; ++i) {
    const int left = (width - row) / 2 + i * (kButtonWidth + kButtonGap);
    box.buttons.push_back(Rect{left, height - kMargin - kButtonHeight, left + kButtonWidth,
                               height - kMargin});
  }
  const Rect desk = display.desktop();
  const int left = desk.left + (desk.width() - width) / 2;
  const int top = desk.top + (desk.height() - height) / 2;
  box.window = display.createWindow(WindowRole::Dialog, caption,
                                    Rect{left, top, left + width, top + height}, kFace,
                                    [&box](const Event& e) { box.handle(e); });
  if (box.window == 0) {
    display.closeFont(box.font);
    return -1;
  }
  box.paint();
  display.show(box.window, ShowState::Normal);
  Event e;
  while (!box.done && display.nextEvent(e, true)) display.dispatch(e);
  display.destroyWindow(box.window);
  display.closeFont(box.font);
  return box.chosen;
}

void runModalBox(Display& display, std::string_view caption, std::string_view text,
                 BoxIcon icon) {
  const std::string_view ok[] = {"OK"};
  runChoiceBox(display, caption, text, icon, ok);
}

}  // namespace trevan::winsys

// Text windows: making them, their layout and drawing, their window
// procedure (buttons, tooltips, closing), and appending text with trimming.
#include "frame/shell/textwin.h"

#include <algorithm>
#include <string>

#include "frame/shell/shell.h"

namespace trevan {

namespace {

using winsys::Color;
using winsys::Event;
using winsys::EventKind;
using winsys::Rect;

constexpr Color kGrey = winsys::rgb(192, 192, 192);      // window and button face
constexpr Color kText = winsys::rgb(0, 0, 0);            // window text colour
constexpr Color kLight = winsys::rgb(255, 255, 255);     // raised edge
constexpr Color kShadow = winsys::rgb(128, 128, 128);    // sunken edge
constexpr Color kTipBack = winsys::rgb(255, 255, 225);   // tooltip background
constexpr int kButtonGap = 4;                            // margin and space between buttons

// The character cell of a font: the width of a sample text divided by 16 and
// the font's height; without a usable sample the average width (times 1.1
// when average and widest differ) and the height plus external leading.
struct Cell {
  int width = 1;   // pixels per character
  int height = 1;  // pixels per row
};

// The sample is 16 characters wide, so a 160-pixel sample gives a 10-pixel cell. In the fallback,
// an average width of 10 with a different widest gives 11 (10*11/10), and an average of 7 gives 7
// because the division is an integer one. Both widths and heights are kept at 1 or more.
Cell cellOf(winsys::Display& d, winsys::FontId font) {
  const winsys::FontMetrics m = d.metrics(font);
  Cell c;
  const int sample = d.textWidth(font, "abcdefghIJKLMNOP");
  if (sample > 0 && m.height > 0) {
    c.width = std::max(1, sample / 16);
    c.height = m.height;
  } else {
    c.width = m.averageWidth != m.maxWidth ? m.averageWidth * 11 / 10 : m.averageWidth;
    c.width = std::max(1, c.width);
    c.height = std::max(1, m.height + m.externalLeading);
  }
  return c;
}

// Draws one button, raised or pressed.
void paintButton(winsys::Display& d, winsys::WindowId w, const TextButton& b) {
  // A button that layout did not place has an empty rect and is skipped, so it cannot be drawn or
  // hit.
  if (b.rect.width() == 0) return;
  const Rect r = b.rect;
  d.fillRect(w, r, kGrey);
  // The edge colours swap when pressed, so the button looks sunken; the label also moves one pixel
  // right and down.
  const Color topLeft = b.pressed ? kShadow : kLight;
  const Color bottomRight = b.pressed ? kLight : kShadow;
  d.fillRect(w, Rect{r.left, r.top, r.right, r.top + 1}, topLeft);
  d.fillRect(w, Rect{r.left, r.top, r.left + 1, r.bottom}, topLeft);
  d.fillRect(w, Rect{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  d.fillRect(w, Rect{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
  const winsys::FontId font = ShellButtonFont();
  const winsys::FontMetrics m = d.metrics(font);
  const int tw = d.textWidth(font, b.label);
  const int shift = b.pressed ? 1 : 0;
  // The label is centred horizontally. Its baseline sits where ascent and descent balance: a
  // 20-pixel button with ascent 12 and descent 4 gets a baseline 14 pixels below its top.
  d.drawText(w, font, r.left + (r.width() - tw) / 2 + shift,
             r.top + (r.height() + m.ascent - m.descent) / 2 + shift, b.label, kText);
}

// Draws the whole window: face, text view and buttons.
void paintWindow(TextWindow& tw) {
  winsys::Display* d = ShellDisplay();
  if (!d || !d->exists(tw.window)) return;
  const Rect r = d->windowRect(tw.window);
  // The face is filled in client coordinates from 0,0. The text view paints over it, and the
  // buttons go last so they stay on top.
  d->fillRect(tw.window, Rect{0, 0, r.width(), r.height()}, kGrey);
  if (tw.edit) tw.edit->paint();
  for (const TextButton& b : tw.buttons) paintButton(*d, tw.window, b);
  d->present(tw.window);
}

// Hides the tooltip.
void hideTip(TextWindow& tw) {
  winsys::Display* d = ShellDisplay();
  // The tooltip is only hidden when a tip is marked as showing, but the mark is always cleared.
  if (d && tw.tooltip && tw.tipButton >= 0) d->show(tw.tooltip, winsys::ShowState::Hidden);
  tw.tipButton = -1;
}

// Shows the tip of button `index` just below the pointer at (x, y) of the window.
void showTip(TextWindow& tw, int index, int x, int y) {
  winsys::Display* d = ShellDisplay();
  if (!d || !tw.tooltip) return;
  const TextButton& b = tw.buttons[static_cast<std::size_t>(index)];
  const winsys::FontId font = ShellButtonFont();
  const winsys::FontMetrics m = d->metrics(font);
  const int width = d->textWidth(font, b.tooltip) + 8;
  const int height = m.height + 6;
  const Rect win = d->windowRect(tw.window);
  // The pointer position is relative to the window, so the window's screen corner is added. The
  // tip starts 20 pixels below the pointer and is then pulled back onto the desktop.
  Rect tip{win.left + x, win.top + y + 20, win.left + x + width, win.top + y + 20 + height};
  tip = KeepRectOnDesktop(tip, d->desktop());
  d->moveWindow(tw.tooltip, tip);
  // The whole tip is filled with the text colour and then all but a 1-pixel border with the tip
  // colour, leaving a dark frame.
  d->fillRect(tw.tooltip, Rect{0, 0, width, height}, kText);
  d->fillRect(tw.tooltip, Rect{1, 1, width - 1, height - 1}, kTipBack);
  // The tip's text is shown as it is: an ampersand stays an ampersand.
  d->drawText(tw.tooltip, font, 4, 3 + m.ascent, b.tooltip, kText);
  d->present(tw.tooltip);
  d->show(tw.tooltip, winsys::ShowState::Normal);
  tw.tipButton = index;
}

// The button under a point of the window, -1 none.
int buttonAt(const TextWindow& tw, int x, int y) {
  // The buttons are tested in order and the first whose rect holds the point wins; unplaced
  // buttons never match.
  for (std::size_t i = 0; i < tw.buttons.size(); ++i)
    if (tw.buttons[i].rect.contains(x, y)) return static_cast<int>(i);
  return -1;
}

// Forgets the window's handles after it was closed or destroyed.
void forgetHandles(TextWindow& tw, bool destroy) {
  winsys::Display* d = ShellDisplay();
  if (d) {
    // The tooltip is destroyed in both cases. The main window is only destroyed on a close
    // request, because on Destroyed it is already gone.
    if (tw.tooltip) d->destroyWindow(tw.tooltip);
    if (destroy && tw.window) d->destroyWindow(tw.window);
  }
  tw.window = 0;
  tw.tooltip = 0;
  tw.tipButton = -1;
  tw.edit.reset();
  tw.shown = false;
  // Clearing the pressed flags stops a release arriving after the window is made again from firing
  // a stale button.
  for (TextButton& b : tw.buttons) b.pressed = false;
}

// The window procedure of a text window.
void textWinProcedure(TextWindow& tw, const Event& e) {
  winsys::Display* d = ShellDisplay();
  if (!d) return;
  switch (e.kind) {
    case EventKind::CloseRequest:
      // Keep where the window was; the next line appended makes it again there.
      tw.rect = d->windowRect(tw.window);
      // CloseRequest, Destroyed and Resize return here, so the text view never sees them.
      forgetHandles(tw, true);
      return;
    case EventKind::Destroyed:
      forgetHandles(tw, false);
      return;
    case EventKind::Resize:
      TextWinLayout(tw);
      return;
    case EventKind::ButtonPress: {
      // Only button 1 on a button is taken. Any other press breaks out, and the text view gets it.
      const int i = e.button == 1 ? buttonAt(tw, e.x, e.y) : -1;
      if (i >= 0) {
        tw.buttons[static_cast<std::size_t>(i)].pressed = true;
        hideTip(tw);
        paintWindow(tw);
        return;
      }
      break;
    }
    case EventKind::ButtonRelease: {
      // The pressed button is found wherever the pointer now is. Its callback runs only if the
      // release is still inside its rect, so sliding off a button cancels it.
      auto it = std::find_if(tw.buttons.begin(), tw.buttons.end(),
                             [](const TextButton& b) { return b.pressed; });
      if (e.button == 1 && it != tw.buttons.end()) {
        it->pressed = false;
        const bool inside = it->rect.contains(e.x, e.y);
        // The callback is copied out and called last, after the repaint shows the button raised,
        // so the call does not go through the iterator.
        const ButtonCallback callback = it->callback;
        paintWindow(tw);
        if (inside && callback) callback(tw);
        return;
      }
      break;
    }
    case EventKind::PointerMove: {
      const int i = buttonAt(tw, e.x, e.y);
      // The tip changes only when the pointer enters a different button or leaves one. A button
      // with an empty tooltip shows nothing.
      if (i != tw.tipButton) {
        hideTip(tw);
        if (i >= 0 && !tw.buttons[static_cast<std::size_t>(i)].tooltip.empty())
          showTip(tw, i, e.x, e.y);
      }
      break;
    }
    case EventKind::PointerLeave:
      hideTip(tw);
      break;
    default:
      break;
  }
  // Events the switch did not finish, including presses off buttons and every pointer move, go to
  // the text view; the window is repainted only when the view reports it handled one.
  if (tw.edit && tw.edit->handle(e)) paintWindow(tw);
}

}  // namespace

void witextw(TextWindow& tw) {
  winsys::Display* d = ShellDisplay();
  if (!d) return;
  // A window that already exists is left alone, buttons included.
  if (tw.window && d->exists(tw.window)) return;
  std::vector<TextButton> waiting = ShellTakePendingButtons();
  // Waiting buttons replace the current ones; without any, the buttons from the last time the
  // window was made are kept.
  if (!waiting.empty()) tw.buttons = std::move(waiting);
  if (tw.buttons.size() > static_cast<std::size_t>(kMaxTextButtons))
    tw.buttons.resize(kMaxTextButtons);
  for (std::size_t i = 0; i < tw.buttons.size(); ++i) {
    tw.buttons[i].id = 1000 + static_cast<int>(i);
    tw.buttons[i].pressed = false;
    // Rects are cleared so the buttons are not hit or drawn until TextWinLayout places them.
    tw.buttons[i].rect = Rect{};
  }
  TextWindow* self = &tw;
  tw.window = d->createWindow(winsys::WindowRole::TopLevel, tw.title, tw.rect, kGrey,
                              [self](const Event& e) { textWinProcedure(*self, e); });
  // When creation fails, there is no text view or tooltip, and later appends stop at the window
  // check.
  if (tw.window == 0) return;
  tw.edit.emplace();
  tw.edit->setLimit(tw.limit);
  tw.tooltip = d->createWindow(winsys::WindowRole::Tooltip, "", Rect{0, 0, 1, 1}, kTipBack,
                               nullptr);
  // A new window starts unshown, so the first TextWinAppend shows it.
  tw.shown = false;
  ShellRememberWindow(tw);
  TextWinLayout(tw);
}

void TextWinLayout(TextWindow& tw) {
  winsys::Display* d = ShellDisplay();
  if (!d || !d->exists(tw.window)) return;
  const Rect r = d->windowRect(tw.window);
  const int width = r.width(), height = r.height();
  Rect editArea{0, 0, width, height};
  for (TextButton& b : tw.buttons) b.rect = Rect{};
  if (!tw.buttons.empty()) {
    const Cell cell = cellOf(*d, ShellButtonFont());
    const int strip = cell.height + 8;
    const int editHeight = height - strip - 2 * kButtonGap;
    // With a 400-pixel client and a 16-pixel cell, strip is 24 and editHeight is 400-24-8=368,
    // which is at least 96. The buttons then run from 372 to 396, leaving a 4-pixel bottom margin.
    // A shorter window places no buttons, and the view fills it all.
    if (editHeight >= 4 * strip) {
      editArea.bottom = editHeight;
      int x = kButtonGap;
      const int top = editHeight + kButtonGap;
      for (TextButton& b : tw.buttons) {
        // A button is 10 pixels plus one cell per label character, so "Print" with an 8-pixel cell
        // is 50 wide. The row is not wrapped or clipped to the window width.
        const int w = 10 + static_cast<int>(b.label.size()) * cell.width;
        b.rect = Rect{x, top, x + w, top + strip};
        x += w + kButtonGap;
      }
    }
  }
  if (tw.edit) {
    tw.edit->place(d, tw.window, ShellEditFont(), editArea);
    tw.edit->scrollLines(0);
  }
  paintWindow(tw);
}

Rect TextWinStackSize(const TextWindow& tw) {
  winsys::Display* d = ShellDisplay();
  if (!d) return Rect{};
  const Cell cell = cellOf(*d, ShellEditFont());
  // The size is columns and rows of the edit font's cell, plus one scroll bar on each axis: 80
  // columns of 8 pixels gives 640 plus the bar.
  return Rect{0, 0, tw.columns * cell.width + TextView::kScrollBarSize,
              tw.rows * cell.height + TextView::kScrollBarSize};
}

void EditAppend(TextView& edit, std::string_view text, int limit) {
  // Every line feed gets a carriage return before it, unless it has one.
  std::string converted;
  converted.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "a\nb\r\n" becomes "a\r\nb\r\n". Only the given text is checked, so a leading line feed
    // always gets a carriage return, whatever the view ends with.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) converted += '\r';
    converted += text[i];
  }
  const std::size_t n = converted.size();
  // An empty view, or a text that alone reaches the limit, is replaced outright; the replacing
  // text is not cut to the limit.
  if (edit.length() == 0 || (limit > 0 && n >= static_cast<std::size_t>(limit))) {
    edit.setText(converted);
  } else {
    if (limit > 0) {
      // Drop the oldest lines, through the first line end at or after the
      // middle, until the new text fits; with no line end left there, all.
      while (edit.text().size() + n > static_cast<std::size_t>(limit)) {
        const std::size_t end = edit.text().find('\n', edit.text().size() / 2);
        edit.erase(0, end == std::string::npos ? edit.text().size() : end + 1);
      }
    }
    edit.append(converted);
  }
  winsys::Display* d = edit.display();
  if (d && d->exists(edit.window())) {
    // Appending brings back a hidden view's window, but not one that is minimised.
    if (d->showState(edit.window()) == winsys::ShowState::Hidden)
      d->show(edit.window(), winsys::ShowState::Normal);
    edit.scrollToEnd();
    edit.paint();
    d->present(edit.window());
  } else {
    edit.scrollToEnd();
  }
}

void TextWinAppend(TextWindow& tw, std::string_view text) {
  winsys::Display* d = ShellDisplay();
  if (!d) return;
  // A window the user closed is made again here at its saved rect; when that fails, nothing is
  // appended.
  if (!tw.window || !d->exists(tw.window)) witextw(tw);
  if (!tw.window || !tw.edit) return;
  if (!tw.shown) {
    d->show(tw.window, winsys::ShowState::Normal);
    tw.shown = true;
  }
  // Without trimming the limit passed is 0, so the view grows without bound.
  EditAppend(*tw.edit, text, tw.trimming ? tw.limit : 0);
}

void TextWinMinimise(TextWindow& tw) {
  winsys::Display* d = ShellDisplay();
  if (d && tw.window) d->show(tw.window, winsys::ShowState::Minimised);
}

Rect MoveRectTo(Rect rect, int x, int y) {
  return Rect{x, y, x + rect.right - rect.left, y + rect.bottom - rect.top};
}

Rect KeepRectOnDesktop(Rect rect, Rect desktop) {
  int x = rect.left, y = rect.top;
  // With a desktop of 0,0,1024,768, a rect from 1000 to 1100 moves left by 76 to start at 924. A
  // rect wider than the desktop is pinned to the left edge and still overflows on the right.
  if (rect.right > desktop.right) x -= rect.right - desktop.right;
  if (rect.bottom > desktop.bottom) y -= rect.bottom - desktop.bottom;
  x = std::max(x, desktop.left);
  y = std::max(y, desktop.top);
  return MoveRectTo(rect, x, y);
}

Rect CentreRect(Rect rect, Rect on) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  // Integer halving rounds toward zero. A rect larger than `on` gets a corner before on's, so it
  // overhangs both sides.
  return MoveRectTo(rect, on.left + (on.right - on.left - w) / 2,
                    on.top + (on.bottom - on.top - h) / 2);
}

int TextWinTextWidth(const TextWindow& tw, std::string_view text) {
  winsys::Display* d = ShellDisplay();
  // The width is measured in the edit font, but it is 0 while the window is not there.
  if (!d || !tw.window) return 0;
  return d->textWidth(ShellEditFont(), text);
}

void TextWinRemoveTooltip(TextWindow& tw) {
  winsys::Display* d = ShellDisplay();
  // Unlike hideTip, this destroys the tooltip. With the handle 0, showTip then draws nothing until
  // witextw makes a new one.
  if (d && tw.tooltip) d->destroyWindow(tw.tooltip);
  tw.tooltip = 0;
  tw.tipButton = -1;
}

}  // namespace trevan

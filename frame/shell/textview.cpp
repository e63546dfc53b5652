// The read-only text view: text keeping, row index, scrolling, selection,
// drawing and the pointer and key handling.
#include "frame/shell/textview.h"

#include <algorithm>

namespace trevan {

namespace {

using winsys::Color;
using winsys::Event;
using winsys::EventKind;
using winsys::Rect;

constexpr Color kGrey = winsys::rgb(192, 192, 192);       // control background
constexpr Color kText = winsys::rgb(0, 0, 0);             // window text colour
constexpr Color kBorder = winsys::rgb(128, 128, 128);     // sunken border
constexpr Color kTrack = winsys::rgb(224, 224, 224);      // scroll-bar track
constexpr Color kThumb = winsys::rgb(160, 160, 160);      // scroll-bar thumb
constexpr Color kSelection = winsys::rgb(0, 0, 128);      // selected text background
constexpr Color kSelectedText = winsys::rgb(255, 255, 255);
constexpr int kBorderWidth = 2;
constexpr int kTextIndent = 2;   // blank columns of pixels before the text
constexpr int kWheelRows = 3;    // rows scrolled per wheel step

}  // namespace

// Row 0 always starts at offset 0 and each line feed starts a new row one past it, so "ab\r\ncd"
// gives starts {0, 4}. The cached widest width is dropped, and the selection and anchor are pulled
// back inside the current length so they stay valid offsets for line and paint.
void TextView::indexLines() {
  starts_.assign(1, 0);
  for (std::size_t i = 0; i < text_.size(); ++i)
    if (text_[i] == '\n') starts_.push_back(i + 1);
  widest_ = -1;
  selFrom_ = std::min(selFrom_, text_.size());
  selTo_ = std::min(selTo_, text_.size());
  anchor_ = std::min(anchor_, text_.size());
}

void TextView::setText(std::string_view text) {
  text_.assign(text);
  selFrom_ = selTo_ = anchor_ = 0;
  firstLine_ = 0;
  leftPixel_ = 0;
  indexLines();
}

void TextView::append(std::string_view text) {
  // A limit of 0 or less means no cap. Otherwise the text is cut to the room left, which is 0 once
  // the text already reaches the limit; then nothing is appended, though the rows are still
  // re-indexed.
  if (limit_ > 0) {
    const std::size_t room =
        text_.size() >= static_cast<std::size_t>(limit_) ? 0 : limit_ - text_.size();
    text = text.substr(0, std::min(room, text.size()));
  }
  text_.append(text);
  indexLines();
}

void TextView::erase(std::size_t from, std::size_t to) {
  to = std::min(to, text_.size());
  if (from >= to) return;
  const std::size_t n = to - from;
  text_.erase(from, n);
  // Offsets after the cut move back with the text.
  auto shift = [from, to, n](std::size_t p) { return p >= to ? p - n : std::min(p, from); };
  selFrom_ = shift(selFrom_);
  selTo_ = shift(selTo_);
  anchor_ = shift(anchor_);
  indexLines();
  // Fewer rows may leave firstLine_ past the new end, so the scroll is pulled back.
  clampScroll();
}

// Before the first indexLines the index is empty, yet one empty row is reported.
int TextView::lineCount() const { return starts_.empty() ? 1 : static_cast<int>(starts_.size()); }

std::string_view TextView::line(int line) const {
  if (starts_.empty() || line < 0 || line >= lineCount()) return {};
  const std::size_t from = starts_[static_cast<std::size_t>(line)];
  // A row's line feed sits just before the next row's start, and the last row runs to the end of
  // the text.
  std::size_t to = line + 1 < lineCount() ? starts_[static_cast<std::size_t>(line) + 1] - 1
                                          : text_.size();
  // A carriage return before the line feed is dropped, so row 0 of "ab\r\ncd" is "ab".
  if (to > from && text_[to - 1] == '\r') --to;
  return std::string_view(text_).substr(from, to - from);
}

int TextView::lineHeight() const {
  // Without a display the height is 1, so visibleLines never divides by zero.
  if (!display_) return 1;
  const winsys::FontMetrics m = display_->metrics(font_);
  return std::max(1, m.height + m.externalLeading);
}

Rect TextView::textArea() const {
  Rect r{area_.left + kBorderWidth, area_.top + kBorderWidth,
         area_.right - kBorderWidth - kScrollBarSize, area_.bottom - kBorderWidth - kScrollBarSize};
  // When the area is too small for the border and bars, the rectangle collapses to zero width or
  // height instead of turning negative.
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

int TextView::visibleLines() const { return textArea().height() / lineHeight(); }

void TextView::scrollToEnd() {
  const int fit = visibleLines();
  // Only the vertical scroll moves: 50 rows with 20 fitting gives first row 30. A fit of zero
  // counts as 1, so the last row stays shown.
  firstLine_ = lineCount() > fit ? lineCount() - std::max(fit, 1) : 0;
}

void TextView::scrollLines(int rows) {
  firstLine_ += rows;
  clampScroll();
}

void TextView::clampScroll() {
  const int fit = std::max(visibleLines(), 1);
  // For example, 100 rows with 20 fitting allows first rows 0 to 80; with fewer rows than fit,
  // only row 0 is allowed.
  firstLine_ = std::clamp(firstLine_, 0, std::max(0, lineCount() - fit));
  const int room = textArea().width() - kTextIndent;
  // The sideways range is the widest row minus the width left after the indent, so a view whose
  // rows all fit cannot scroll sideways.
  leftPixel_ = std::clamp(leftPixel_, 0, std::max(0, widestLine() - room));
}

int TextView::widestLine() {
  if (!display_) return 0;
  // Widths are measured once and kept until indexLines or a font change sets widest_ back to -1.
  if (widest_ < 0) {
    widest_ = 0;
    for (int i = 0; i < lineCount(); ++i)
      widest_ = std::max(widest_, display_->textWidth(font_, line(i)));
  }
  return widest_;
}

void TextView::select(std::size_t from, std::size_t to) {
  // The ends are ordered and then clamped to the text, so select(9, 2) on a 5-character text
  // selects 2..5.
  if (from > to) std::swap(from, to);
  selFrom_ = std::min(from, text_.size());
  selTo_ = std::min(to, text_.size());
}

std::string TextView::selectedText() const {
  if (selTo_ <= selFrom_) return {};
  return text_.substr(selFrom_, selTo_ - selFrom_);
}

void TextView::place(winsys::Display* display, winsys::WindowId window, winsys::FontId font,
                     Rect area) {
  display_ = display;
  window_ = window;
  // Row widths depend on the font, so a new font drops the cached width.
  if (font_ != font) widest_ = -1;
  font_ = font;
  area_ = area;
  // A view placed before any text has no row index yet; building it gives the single empty row
  // that line and paint rely on.
  if (starts_.empty()) indexLines();
  clampScroll();
}

Rect TextView::verticalBar() const {
  return Rect{area_.right - kBorderWidth - kScrollBarSize, area_.top + kBorderWidth,
              area_.right - kBorderWidth, area_.bottom - kBorderWidth - kScrollBarSize};
}

Rect TextView::horizontalBar() const {
  return Rect{area_.left + kBorderWidth, area_.bottom - kBorderWidth - kScrollBarSize,
              area_.right - kBorderWidth - kScrollBarSize, area_.bottom - kBorderWidth};
}

Rect TextView::verticalThumb() const {
  const Rect bar = verticalBar();
  const int total = std::max(lineCount(), 1);
  const int fit = std::min(std::max(visibleLines(), 1), total);
  // The thumb's share of the track is the share of rows that fit, at least 8 pixels. A 200-pixel
  // track with 100 rows and 20 fitting gives a 40-pixel thumb, and first row 40 puts its top 160 *
  // 40 / 80 = 80 pixels down.
  const int length = std::max(8, bar.height() * fit / total);
  const int range = std::max(1, total - fit);
  const int top = bar.top + (bar.height() - length) * std::min(firstLine_, range) / range;
  return Rect{bar.left + 1, top, bar.right - 1, std::min(top + length, bar.bottom)};
}

Rect TextView::horizontalThumb() {
  const Rect bar = horizontalBar();
  const int room = std::max(1, textArea().width() - kTextIndent);
  // Same scheme in pixels: the total is never less than the room, so the thumb fills the track
  // when nothing is hidden.
  const int total = std::max(widestLine(), room);
  const int length = std::max(8, bar.width() * room / total);
  const int range = std::max(1, total - room);
  const int left = bar.left + (bar.width() - length) * std::min(leftPixel_, range) / range;
  return Rect{left, bar.top + 1, std::min(left + length, bar.right), bar.bottom - 1};
}

void TextView::paint() {
  if (!display_ || !display_->exists(window_) || area_.width() == 0 || area_.height() == 0)
    return;
  winsys::Display& d = *display_;
  d.fillRect(window_, area_, kGrey);
  // Sunken border.
  d.fillRect(window_, Rect{area_.left, area_.top, area_.right, area_.top + 1}, kBorder);
  d.fillRect(window_, Rect{area_.left, area_.top, area_.left + 1, area_.bottom}, kBorder);
  const Rect text = textArea();
  const winsys::FontMetrics m = d.metrics(font_);
  const int lh = lineHeight();
  // Clipping keeps partly shown rows and text scrolled off to the left from spilling onto the
  // border and bars.
  d.setClip(window_, text);
  const int x0 = text.left + kTextIndent - leftPixel_;
  for (int row = 0; firstLine_ + row < lineCount(); ++row) {
    const int top = text.top + row * lh;
    if (top >= text.bottom) break;
    const int index = firstLine_ + row;
    const std::string_view s = line(index);
    const int baseline = top + m.ascent;
    d.drawText(window_, font_, x0, baseline, s, kText);
    // The selected part of this row, drawn again in the selection colours.
    const std::size_t from = starts_[static_cast<std::size_t>(index)];
    const std::size_t lo = std::max(selFrom_, from);
    const std::size_t hi = std::min(selTo_, from + s.size());
    if (selTo_ > selFrom_ && lo < hi) {
      // The highlight begins after the width of the row's unselected prefix; the selected part is
      // then painted over the plain text in the selection colours.
      const int sx = x0 + d.textWidth(font_, s.substr(0, lo - from));
      const std::string_view part = s.substr(lo - from, hi - lo);
      const int w = d.textWidth(font_, part);
      d.fillRect(window_, Rect{sx, top, sx + w, top + lh}, kSelection);
      d.drawText(window_, font_, sx, baseline, part, kSelectedText);
    }
  }
  d.clearClip(window_);
  // The bars lie outside the text area, so they are drawn after the clip is cleared.
  d.fillRect(window_, verticalBar(), kTrack);
  d.fillRect(window_, verticalThumb(), kThumb);
  d.fillRect(window_, horizontalBar(), kTrack);
  d.fillRect(window_, horizontalThumb(), kThumb);
}

std::size_t TextView::offsetAt(int x, int y) const {
  const Rect text = textArea();
  int row = firstLine_ + (y - text.top) / lineHeight();
  // Integer division truncates toward zero, so a point a few pixels above the text area would map
  // to the first shown row. It is moved one row up instead, and the clamp keeps it inside the
  // text.
  if (y < text.top) row = firstLine_ - 1;
  row = std::clamp(row, 0, lineCount() - 1);
  const std::string_view s = line(row);
  const std::size_t from = starts_[static_cast<std::size_t>(row)];
  int px = text.left + kTextIndent - leftPixel_;
  // Each character's own width is added in turn, and a point left of a character's middle lands
  // before it. With 8-pixel characters, x 3 pixels past the start gives offset 0 and x 5 pixels
  // past gives 1.
  for (std::size_t i = 0; i < s.size(); ++i) {
    const int w = display_->textWidth(font_, s.substr(i, 1));
    if (x < px + w / 2) return from + i;
    px += w;
  }
  // A point right of the last character lands at the row end, before its line end.
  return from + s.size();
}

bool TextView::handle(const Event& e) {
  if (!display_) return false;
  const Rect text = textArea();
  // A page up or down moves by the rows that fit, and a horizontal page moves by the text width.
  const int fit = std::max(visibleLines(), 1);
  const int room = std::max(1, text.width() - kTextIndent);
  switch (e.kind) {
    case EventKind::ButtonPress: {
      if (e.button != 1) return false;
      // A left press in the text starts a drag selection, empty at the character under the
      // pointer.
      if (text.contains(e.x, e.y)) {
        anchor_ = offsetAt(e.x, e.y);
        selFrom_ = selTo_ = anchor_;
        selecting_ = true;
        return true;
      }
      if (verticalBar().contains(e.x, e.y)) {
        const Rect thumb = verticalThumb();
        // A press above or below the thumb pages. A press on the thumb starts a drag that records
        // the pointer and scroll position, so later moves are measured from them.
        if (e.y < thumb.top) scrollLines(-fit);
        else if (e.y >= thumb.bottom) scrollLines(fit);
        else {
          thumbDrag_ = 1;
          dragStartPointer_ = e.y;
          dragStartScroll_ = firstLine_;
        }
        return true;
      }
      if (horizontalBar().contains(e.x, e.y)) {
        const Rect thumb = horizontalThumb();
        if (e.x < thumb.left) leftPixel_ -= room;
        else if (e.x >= thumb.right) leftPixel_ += room;
        else {
          thumbDrag_ = 2;
          dragStartPointer_ = e.x;
          dragStartScroll_ = leftPixel_;
        }
        clampScroll();
        return true;
      }
      return false;
    }
    case EventKind::PointerMove:
      if (selecting_) {
        // A pointer above or below the text scrolls one row per move event, so a selection can run
        // past the shown rows.
        if (e.y < text.top) scrollLines(-1);
        else if (e.y >= text.bottom) scrollLines(1);
        const std::size_t at = offsetAt(e.x, e.y);
        selFrom_ = std::min(anchor_, at);
        selTo_ = std::max(anchor_, at);
        return true;
      }
      if (thumbDrag_ == 1) {
        const int track = std::max(1, verticalBar().height());
        // Pointer travel converts to rows in proportion to the track: with a 200-pixel track and
        // 100 rows, a 50-pixel drag moves 25 rows from where the drag began.
        firstLine_ = dragStartScroll_ + (e.y - dragStartPointer_) * lineCount() / track;
        clampScroll();
        return true;
      }
      if (thumbDrag_ == 2) {
        const int track = std::max(1, horizontalBar().width());
        leftPixel_ = dragStartScroll_ +
                     (e.x - dragStartPointer_) * std::max(widestLine(), room) / track;
        clampScroll();
        return true;
      }
      return false;
    case EventKind::ButtonRelease:
      // Only a left release ends a selection or a thumb drag, and it reports a change so the view
      // is drawn again.
      if (e.button != 1 || (!selecting_ && thumbDrag_ == 0)) return false;
      selecting_ = false;
      thumbDrag_ = 0;
      return true;
    case EventKind::Wheel:
      // The sign of e.button sets the direction: a positive value scrolls three rows towards the
      // start.
      scrollLines(-e.button * kWheelRows);
      return true;
    case EventKind::Key:
      switch (e.key) {
        case winsys::kKeyPageUp: scrollLines(-fit); return true;
        case winsys::kKeyPageDown: scrollLines(fit); return true;
        case winsys::kKeyUp: scrollLines(-1); return true;
        case winsys::kKeyDown: scrollLines(1); return true;
        // Home resets both scrolls, while End moves only the vertical one.
        case winsys::kKeyHome: firstLine_ = 0; leftPixel_ = 0; return true;
        case winsys::kKeyEnd: scrollToEnd(); return true;
        // Left and Right move by an eighth of the text width plus one pixel, so even a very narrow
        // view moves.
        case winsys::kKeyLeft: leftPixel_ -= room / 8 + 1; clampScroll(); return true;
        case winsys::kKeyRight: leftPixel_ += room / 8 + 1; clampScroll(); return true;
        default: return false;
      }
    default:
      return false;
  }
}

}  // namespace trevan

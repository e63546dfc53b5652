// The in-memory display: the window table, the scripted user, the
// clipboard, the pointer and a journal of beeps and message boxes. Drawing
// and fonts are the shared cairo code of every display.
#include "platform/winsys_memory.h"

#include <algorithm>
#include <utility>

namespace trevan::winsys {

namespace {

constexpr ScreenInfo kScreen{1024, 768, 271, 203, 24};

}  // namespace

MemoryDisplay::MemoryDisplay(bool actsAsScreen) : screen_(actsAsScreen) {}

MemoryDisplay::~MemoryDisplay() = default;

bool MemoryDisplay::isScreen() const { return screen_; }

ScreenInfo MemoryDisplay::screen() { return kScreen; }

MemoryDisplay::Window* MemoryDisplay::find(WindowId window) {
  // Handles are table positions plus one, so handle 3 is windows_[2]; zero, negative, past-the-end
  // and freed slots all give null.
  if (window <= 0 || static_cast<std::size_t>(window) > windows_.size()) return nullptr;
  Window& w = windows_[static_cast<std::size_t>(window) - 1];
  return w.live ? &w : nullptr;
}

const MemoryDisplay::Window* MemoryDisplay::find(WindowId window) const {
  if (window <= 0 || static_cast<std::size_t>(window) > windows_.size()) return nullptr;
  const Window& w = windows_[static_cast<std::size_t>(window) - 1];
  return w.live ? &w : nullptr;
}

WindowId MemoryDisplay::createWindow(const WindowSpec& spec, WindowProcedure procedure) {
  // A parent that is not live makes creation fail with handle 0; parent 0 means a top-level
  // window.
  if (spec.parent != 0 && !find(spec.parent)) return 0;
  // The first free slot is reused, so a freed handle can come back: with windows 1, 2 and 3 and 2
  // destroyed, the next window gets 2.
  std::size_t slot = 0;
  while (slot < windows_.size() && windows_[slot].live) ++slot;
  if (slot == windows_.size()) windows_.emplace_back();
  Window& w = windows_[slot];
  // Resetting the slot keeps the last occupant's group, overlay, cursor and show state from
  // leaking into the new window.
  w = Window{};
  w.live = true;
  w.role = spec.role;
  w.parent = spec.parent;
  // Only child windows keep a border; a top-level spec asking for one gets none.
  w.border = spec.border && spec.parent != 0;
  w.title = spec.title;
  w.rect = spec.client;
  // Inverted edges are clamped to a zero extent, so the store is opened with a width and height of
  // at least 0.
  w.rect.right = std::max(w.rect.right, w.rect.left);
  w.rect.bottom = std::max(w.rect.bottom, w.rect.top);
  // Each new window takes the next counter value, so it stacks above every earlier sibling.
  w.order = ++nextOrder_;
  const WindowId id = static_cast<WindowId>(slot + 1);
  openStore(id, w.rect.width(), w.rect.height(), spec.background);
  setProcedure(id, std::move(procedure));
  return id;
}

// Children are destroyed first, depth-first through the recursion. The table is never shrunk, so
// the loop's indices stay valid while slots are cleared.
void MemoryDisplay::destroyWindow(WindowId window) {
  if (!find(window)) return;
  for (std::size_t i = 0; i < windows_.size(); ++i)
    if (windows_[i].live && windows_[i].parent == window)
      destroyWindow(static_cast<WindowId>(i + 1));
  // A cleared slot fails find() and is free for createWindow to reuse.
  windows_[static_cast<std::size_t>(window) - 1] = Window{};
  forgetWindow(window);
}

bool MemoryDisplay::exists(WindowId window) const { return find(window) != nullptr; }

WindowId MemoryDisplay::parent(WindowId window) const {
  const Window* w = find(window);
  return w ? w->parent : 0;
}

void MemoryDisplay::setTitle(WindowId window, std::string_view title) {
  if (Window* w = find(window)) w->title = std::string(title);
}

std::string MemoryDisplay::title(WindowId window) {
  const Window* w = find(window);
  return w ? w->title : std::string();
}

Rect MemoryDisplay::windowRect(WindowId window) {
  const Window* w = find(window);
  return w ? w->rect : Rect{};
}

void MemoryDisplay::moveWindow(WindowId window, Rect client) {
  Window* w = find(window);
  if (!w) return;
  // The same clamping as createWindow is applied before the store is grown, so the store and the
  // rect agree on the size.
  client.right = std::max(client.right, client.left);
  client.bottom = std::max(client.bottom, client.top);
  growStore(window, client.width(), client.height());
  w->rect = client;
}

void MemoryDisplay::show(WindowId window, ShowState state) {
  Window* w = find(window);
  if (!w) return;
  // A child window cannot be minimised: the request hides it instead. Top-level windows take the
  // state as asked.
  w->state = state == ShowState::Minimised && w->parent != 0 ? ShowState::Hidden : state;
}

ShowState MemoryDisplay::showState(WindowId window) {
  const Window* w = find(window);
  return w ? w->state : ShowState::Hidden;
}

void MemoryDisplay::raise(WindowId window) {
  // Taking a fresh counter value puts the window above all its siblings in stacking().
  if (Window* w = find(window)) w->order = ++nextOrder_;
}

void MemoryDisplay::setOverlay(WindowId window, const Overlay& overlay) {
  if (Window* w = find(window)) w->overlay = overlay;
}

Overlay MemoryDisplay::overlay(WindowId window) const {
  const Window* w = find(window);
  return w ? w->overlay : Overlay{};
}

void MemoryDisplay::setCursor(WindowId window, CursorShape shape) {
  if (Window* w = find(window)) w->cursor = shape;
}

CursorShape MemoryDisplay::cursor(WindowId window) const {
  const Window* w = find(window);
  return w ? w->cursor : CursorShape::Arrow;
}

PointerState MemoryDisplay::pointer() {
  // A pointer left over a window that has since been destroyed is cleared here on reading, so it
  // is reported as over none.
  if (pointer_.window != 0 && !find(pointer_.window)) pointer_.window = 0;
  return pointer_;
}

void MemoryDisplay::requestClose(WindowId window) {
  // Unknown windows get no request. The event is queued at once rather than waiting for the
  // program to wait.
  if (!exists(window)) return;
  Event e;
  e.kind = EventKind::CloseRequest;
  e.window = window;
  postEvent(e);
}

void MemoryDisplay::messageBox(std::string_view caption, std::string_view text, BoxIcon icon) {
  // The icon is journaled as its enum's integer value.
  journal_.push_back("box " + std::string(caption) + "|" + std::string(text) + "|" +
                     std::to_string(static_cast<int>(icon)));
}

void MemoryDisplay::beep(int hertz, int milliseconds) {
  journal_.push_back("beep " + std::to_string(hertz) + " " + std::to_string(milliseconds));
}

std::optional<std::string> MemoryDisplay::clipboardText() { return clipboard_; }

// The list is handed over and left empty, so each error is taken once.
std::vector<WindowSystemError> MemoryDisplay::takeErrors() { return std::exchange(errors_, {}); }

void MemoryDisplay::sync() {}

std::uint64_t MemoryDisplay::nativeHandle(WindowId) const { return 0; }

void MemoryDisplay::script(const Event& event) { script_.push_back(event); }

std::size_t MemoryDisplay::scriptedLeft() const { return script_.size(); }

void MemoryDisplay::setScriptSource(std::function<bool()> source) { source_ = std::move(source); }

void MemoryDisplay::setClipboardText(std::optional<std::string> text) {
  clipboard_ = std::move(text);
}

void MemoryDisplay::setPointer(const PointerState& pointer) { pointer_ = pointer; }

void MemoryDisplay::addError(const WindowSystemError& error) { errors_.push_back(error); }

WindowRole MemoryDisplay::role(WindowId window) const {
  const Window* w = find(window);
  return w ? w->role : WindowRole::TopLevel;
}

bool MemoryDisplay::hasBorder(WindowId window) const {
  const Window* w = find(window);
  return w && w->border;
}

WindowId MemoryDisplay::groupOf(WindowId window) const {
  const Window* w = find(window);
  return w ? w->group : 0;
}

const std::vector<std::string>& MemoryDisplay::journal() const { return journal_; }

std::vector<WindowId> MemoryDisplay::windows() const {
  std::vector<WindowId> ids;
  for (std::size_t i = 0; i < windows_.size(); ++i)
    if (windows_[i].live) ids.push_back(static_cast<WindowId>(i + 1));
  return ids;
}

std::vector<WindowId> MemoryDisplay::stacking(WindowId parent) const {
  std::vector<WindowId> ids;
  for (WindowId id : windows())
    if (find(id)->parent == parent) ids.push_back(id);
  // Orders come from one counter that grows on each create and raise, so no two are equal and the
  // unstable sort still gives a fixed order.
  std::sort(ids.begin(), ids.end(),
            [this](WindowId a, WindowId b) { return find(a)->order < find(b)->order; });
  return ids;
}

void MemoryDisplay::happen(const Event& event) {
  Window* w = find(event.window);
  // An event for a window that does not exist is dropped and never queued.
  if (!w) return;
  switch (event.kind) {
    case EventKind::Resize:
      // The user dragged the frame: the window and its surface follow.
      growStore(event.window, event.width, event.height);
      // Negative sizes clamp to zero while left and top stay put. A Resize of 200 by -5 on a rect
      // at (10, 20) gives right 210 and bottom 20.
      w->rect.right = w->rect.left + std::max(event.width, 0);
      w->rect.bottom = w->rect.top + std::max(event.height, 0);
      break;
    case EventKind::Destroyed:
      // The event is still queued below, so the program hears of a window that is already gone.
      destroyWindow(event.window);
      break;
    case EventKind::ButtonPress:
    case EventKind::ButtonRelease:
    case EventKind::PointerMove:
      // Each pointer event moves the pointer to its window and position, which pointer() then
      // reports.
      pointer_ = PointerState{event.window, event.x, event.y, event.modifiers};
      break;
    default:
      break;
  }
  // The event is queued only after it is applied, so a handler sees the window already changed.
  postEvent(event);
}

bool MemoryDisplay::fetchEvents(bool wait) {
  // Scripted events happen only while the program waits, one per wait, and
  // nothing else can arrive: a wait with nothing scripted gives up instead
  // of hanging.
  if (!wait) return true;
  // The source's answer is not used; the script is checked again instead, so a source that scripts
  // nothing ends the wait.
  if (script_.empty() && source_) source_();
  if (script_.empty()) return false;
  // Scripted events happen in the order they were scripted, one per wait.
  const Event e = script_.front();
  script_.pop_front();
  happen(e);
  return true;
}

// The drawing stays in the window's surface; nothing is copied anywhere.
void MemoryDisplay::showSurface(WindowId, cairo_surface_t*, Rect) {}

void MemoryDisplay::groupWith(WindowId owner, WindowId window) {
  // The owner is recorded without checking that it exists.
  if (Window* w = find(window)) w->group = owner;
}

}  // namespace trevan::winsys

// The display of this run and the event queue every backend shares.
//
// The queue holds events already taken from the window system; a backend
// fills it in fetchEvents. Looking into the queue never removes anything, so
// a caller can check for a pending button press and leave it for whoever
// handles the window's events later.
#include "platform/winsys.h"

#include <utility>

#include "platform/winsys_memory.h"

namespace trevan::winsys {

namespace {

// The one display connection of the run.
struct WindowSystemState {
  std::unique_ptr<Display> display;  // opened at the first openDisplay, or null
};

WindowSystemState& state() {
  static WindowSystemState s;
  return s;
}

}  // namespace

bool Display::nextEvent(Event& event, bool wait) {
  for (;;) {
    if (!queue_.empty()) {
      event = queue_.front();
      queue_.pop_front();
      return true;
    }
    if (!fetchEvents(wait)) return false;
    if (queue_.empty() && !wait) return false;
  }
}

bool Display::peekEvent(const EventMatch& match, Event& found) {
  fetchEvents(false);
  for (const Event& e : queue_) {
    if (match(e)) {
      found = e;
      return true;
    }
  }
  return false;
}

bool Display::takeEvent(const EventMatch& match, Event& found) {
  fetchEvents(false);
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (match(*it)) {
      found = *it;
      queue_.erase(it);
      return true;
    }
  }
  return false;
}

void Display::dispatch(const Event& event) {
  if (event.window <= 0 || static_cast<std::size_t>(event.window) > procedures_.size()) return;
  // A copy: the procedure may destroy its own window and so its slot.
  WindowProcedure procedure = procedures_[static_cast<std::size_t>(event.window) - 1];
  if (procedure) procedure(event);
}

void Display::postEvent(const Event& event) { queue_.push_back(event); }

void Display::setProcedure(WindowId window, WindowProcedure procedure) {
  if (window <= 0) return;
  if (procedures_.size() < static_cast<std::size_t>(window)) procedures_.resize(window);
  procedures_[static_cast<std::size_t>(window) - 1] = std::move(procedure);
}

void Display::forgetWindow(WindowId window) {
  if (window > 0 && static_cast<std::size_t>(window) <= procedures_.size())
    procedures_[static_cast<std::size_t>(window) - 1] = nullptr;
  std::erase_if(queue_, [window](const Event& e) { return e.window == window; });
}

Display& openDisplay(bool screenWanted) {
  WindowSystemState& s = state();
  if (!s.display) {
    if (screenWanted) s.display = openX11Display();
    if (!s.display) s.display = std::make_unique<MemoryDisplay>();
  }
  return *s.display;
}

Display* currentDisplay() { return state().display.get(); }

void useDisplayForTests(std::unique_ptr<Display> display) { state().display = std::move(display); }

void resetWindowSystemForTests() { state().display.reset(); }

}  // namespace trevan::winsys

// The keyboard abort: Shift+Esc on a device window, confirmed in a Yes/No
// box, asks the command input to give up the command it is reading.
//
// The abort key is watched once a top-level device window exists. A press
// that arrived while the driver waited for input was kept by the window
// procedure; one still queued is taken from the queue here (with the
// character the key also gave, so that it is never read as typed input).
#include "frame/shell/shell.h"
#include "graphics/drivers/screen/input.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/drivers/screen/window_table.h"

namespace trevan {

namespace {

// The abort box.
constexpr const char* kAbortCaption = "Abort command";
constexpr const char* kAbortText = "Enter YES to abort command, NO to continue";

// Whether `e` is Shift+Esc on a device window: the key (`key` true) or its character.
bool abortKeyEvent(const winsys::Event& e, bool key) {
  if ((e.modifiers & winsys::kShift) == 0 || windowNumberOf(e.window) == 0) return false;
  return key ? e.kind == winsys::EventKind::Key && e.key == winsys::kKeyEscape
             : e.kind == winsys::EventKind::Char && e.ch == 27;
}

}  // namespace

void CheckAbortKey(int& result) {
  result = 0;
  if (!screenDevice().hotKey) return;
  PendingEvent& p = screenInput().pending;
  winsys::Display& d = screenDisplay();
  winsys::Event e;
  if (d.takeEvent([](const winsys::Event& q) { return abortKeyEvent(q, true); }, e)) {
    d.takeEvent([&e](const winsys::Event& q) { return q.window == e.window && abortKeyEvent(q, false); }, e);
    p.hotKey = kAbortKeyId;
  }
  if (p.hotKey == 0) return;
  const int id = p.hotKey;
  p.hotKey = 0;
  if (ShellAskYesNo(kAbortCaption, kAbortText)) result = id;
}

}  // namespace trevan

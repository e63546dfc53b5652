// The window shell's state and its routines: start-up, the main window, the
// message and print windows' line routines, the print window's buttons,
// stacking, and message boxes.
#include "frame/shell/shell.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/callout/invokr.h"
#include "frame/config/options.h"
#include "frame/messages/notixa.h"
#include "frame/shell/hardcopy.h"
#include "frame/start/utilor.h"
#include "frame/text/cstring.h"

namespace trevan {

namespace {

// Everything the shell keeps for the run.
struct ShellState {
  // ShellStart sets this and never clears it; watched() needs it, so before ShellStart every box
  // and every Yes/No question goes to standard error.
  bool started = false;                         // ShellStart has run
  int instance = 0;                             // instance handle given to ShellStart
  bool batch = false;                           // batch run: no text windows
  // ShellStart keeps a nonzero handle here, so a second ShellStart reuses the main window instead
  // of calling Kormain again.
  winsys::WindowId mainWindow = 0;              // the main window, 0 none
  // MsgWinAppend and MSGWEX test only this pointer. When the user closes the window, the
  // TextWindow stays and only its window handle goes to 0, so MSGWEX still reports 1.
  std::unique_ptr<TextWindow> messageWindow;    // absent without text windows
  std::unique_ptr<TextWindow> printWindow;      // absent without text windows
  // Set by pollStop or ShellStop and cleared only by PrintWinReset. While it is set,
  // PrintWinAppend returns 2 and appends nothing.
  bool stopped = false;                         // Stop was pressed on the print window
  // PrintWinReset arms this and the first PrintWinAppend after that uses it up, so a window the
  // user minimises later is left minimised.
  bool restore = true;                          // the next print line restores the window
  // ShellStart queues the four print-window buttons here just before it makes the print window.
  // The message window is made earlier, while the list is still empty.
  std::vector<TextButton> pendingButtons;       // buttons for the next text window (<= 10)
  // These pointers do not own their windows. ShellStackWindows places them in this order and
  // ShellPumpEvents takes events only for them.
  std::vector<TextWindow*> created;             // text windows made, in order (<= 10)
  // A font id of 0 means the font is not opened yet. ShellEditFont and ShellButtonFont open each
  // font once and keep it.
  winsys::FontId editFont = 0;                  // text-view font, made once
  winsys::FontId buttonFont = 0;                // button font, made once
  YesNoAnswer yesNoAnswer;                      // answers Yes/No boxes in tests; empty: a person
};

// One function-local static holds the state for the whole process and is built on first use;
// resetShellForTests assigns a fresh ShellState over it.
ShellState& state() {
  static ShellState s;
  return s;
}

// Most text windows the shell remembers for stacking.
constexpr std::size_t kMaxRemembered = 10;

// A text without its trailing white space and NUL characters.
std::string_view cutTrailing(std::string_view text) {
  // Only the end is cut and leading blanks stay. For example "  ** one  " followed by two NULs
  // gives "  ** one".
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\r' ||
                   text[n - 1] == '\n' || text[n - 1] == '\0' || text[n - 1] == '\f' ||
                   text[n - 1] == '\v'))
    --n;
  return text.substr(0, n);
}

// Whether a person watches this run: message boxes may wait for them.
bool watched() {
  // All three must hold: ShellStart has run, the run is not batch, and the current display is a
  // screen. A missing display counts as nobody watching.
  const ShellState& s = state();
  const winsys::Display* d = winsys::currentDisplay();
  return s.started && !s.batch && d && d->isScreen();
}

// Shows a box, or, in a run nobody watches, writes "Caption: text" to standard error.
void showBox(std::string_view caption, std::string_view text, winsys::BoxIcon icon) {
  // In this path the caption stays as it is and only the text is trimmed, so MSGBOX(102, "x   ")
  // writes "Error: x" and a line feed. The flush puts the line out before any later exit.
  if (!watched()) {
    const std::string line =
        std::string(caption) + ": " + std::string(cutTrailing(text)) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return;
  }
  // A watched box gets the text untrimmed. MSGBOX has already trimmed it and added CR LF, so the
  // box shows "c\r\n".
  winsys::currentDisplay()->messageBox(caption, text, icon);
}

// Pixel height of a point size on the display.
int pointsToPixels(winsys::Display& d, int points) {
  // Adding 36 before dividing by 72 rounds to nearest: 8 points at 96 dpi gives (768+36)/72 = 11
  // pixels. The lower bound of 1 keeps a font from getting height 0.
  return std::max(1, (points * d.dotsPerInchY() + 36) / 72);
}

// Looks for a pending left press on the print window's Stop button; sets Stop when found.
void pollStop() {
  // The Stop button is found by its callback, not by its label. A width of 0 means the button has
  // no layout yet, and then nothing is polled.
  ShellState& s = state();
  winsys::Display* d = winsys::currentDisplay();
  if (!d || !s.printWindow || !s.printWindow->window) return;
  const TextWindow& pw = *s.printWindow;
  auto stop = std::find_if(pw.buttons.begin(), pw.buttons.end(),
                           [](const TextButton& b) { return b.callback == ShellStop; });
  if (stop == pw.buttons.end() || stop->rect.width() == 0) return;
  const winsys::Rect r = stop->rect;
  const winsys::WindowId w = pw.window;
  // peekEvent leaves the press in the queue. A later ShellPumpEvents still hands it to the button,
  // which calls ShellStop and sets Stop once more, even after a reset.
  winsys::Event found;
  if (d->peekEvent(
          [w, r](const winsys::Event& e) {
            return e.kind == winsys::EventKind::ButtonPress && e.window == w && e.button == 1 &&
                   r.contains(e.x, e.y);
          },
          found))
    s.stopped = true;
}

// Adds a line feed when the text does not end with one.
std::string withLineEnd(std::string_view text) {
  std::string t(text);
  // An empty text becomes a single line feed; a text already ending in "\r\n" is left as it is.
  if (t.empty() || t.back() != '\n') t += '\n';
  return t;
}

// Makes or renames one of the two text windows.
void makeTextWindow(std::unique_ptr<TextWindow>& slot, std::string title, std::string_view name,
                    std::string_view icon, int columns, int rows, bool trimming) {
  // An existing window is only renamed. Its columns, rows and trimming stay as they were first
  // made, so a second ShellStart does not change them.
  if (slot) {
    slot->title = std::move(title);
    if (winsys::Display* d = winsys::currentDisplay(); d && slot->window)
      d->setTitle(slot->window, slot->title);
    return;
  }
  slot = std::make_unique<TextWindow>();
  slot->title = std::move(title);
  slot->name = std::string(name);
  slot->iconName = std::string(icon);
  slot->columns = columns;
  slot->rows = rows;
  // Every shell text window gets this character limit.
  slot->limit = 30000;
  // The message window trims from the start; the print window trims only after PrintWinReset turns
  // trimming on.
  slot->trimming = trimming;
  witextw(*slot);
}

// The end of a run whose display was lost: the report on standard error and
// on the message log, then the stop with exit code 1.
void displayLost(std::string_view report) {
  // This is the window system's fatal-error hook, and it ends the process. The asterisks frame the
  // report the same way on standard error and in the message log.
  const std::string line = "***** " + std::string(report) + " *****";
  std::fprintf(stderr, "%s\n", line.c_str());
  MSGLOG(line);
  PRGSTP(1);
}

}  // namespace

int ShellStart(int instance, std::string_view programName, std::string_view optionText,
               int batch) {
  ShellState& s = state();
  // The whole option text goes in as one argument after the program name.
  const std::vector<std::string> argv{std::string(programName), std::string(optionText)};
  ParseCmdLine(programName, argv);

  bool isBatch = batch != 0;
  // Both options must be given, in any form. INTERFACE must then abbreviate LINE (for example
  // "L"); without that, the caller's `batch` flag decides.
  if (ArgGiven("INTERFACE") == 1 && ArgGiven("FORCED-EXIT") == 1) {
    ArgStatus status = ArgStatus::NotGiven;
    const std::optional<std::string> value = GetTextArg("INTERFACE", status);
    if (value && StrAbbrevMatch("LINE", *value) != 0) isBatch = true;
  }
  s.batch = isBatch;
  s.started = true;
  s.instance = instance;

  // The display is asked for as a screen only in a non-batch run; whether it really is a screen is
  // checked again below.
  winsys::Display& d = winsys::openDisplay(!isBatch);
  // The hook is installed before any window is made, so a display lost from here on ends the run
  // through displayLost.
  winsys::setFatalErrorHook(displayLost);
  const winsys::WindowId main = s.mainWindow ? s.mainWindow : Kormain(instance, programName, isBatch);
  // When the main window cannot be made, started and batch are already set and the function still
  // returns 0.
  if (main == 0) return 0;
  s.mainWindow = main;
  SetIntArg("HWND", main);
  SetIntArg("HINST", instance);

  // Batch runs and runs without a screen have no text windows.
  if (isBatch || !d.isScreen()) return 0;

  // With no version text, the base is the name followed by two spaces, for example "TREVAN  "
  // before "    Message".
  const std::string base =
      std::string(programName) + "  " + VersionText("Version_0", "Version").value_or("");
  makeTextWindow(s.messageWindow, base + "    Message", "Message", "MSGWIN", 80, 8, true);
  // The buttons are queued only when the print window is new, so a second start does not leave
  // four buttons waiting for some later window.
  if (!s.printWindow) {
    ShellAddPendingButton(" Clear ", "Remove all text from window", ShellClear);
    ShellAddPendingButton(" Stop ", "Stop adding text to window", ShellStop);
    ShellAddPendingButton(" Print All ", "Hardcopy of all text", ShellPrintAll);
    ShellAddPendingButton(" Print Selected ", "Hardcopy of selected text", ShellPrintSelected);
  }
  makeTextWindow(s.printWindow, base + "    Print", "Print", "PRINTWIN", 80, 24, false);
  // Stacking runs after both text windows exist so that both get their places together. Only the
  // main window is shown here; text windows stay hidden until their first line.
  ShellStackWindows();
  d.show(main, winsys::ShowState::Normal);
  return 0;
}

winsys::WindowId Kormain(int, std::string_view programName, int batch) {
  winsys::Display& d = winsys::openDisplay(batch == 0);
  const winsys::Rect desk = d.desktop();
  // A batch main window is 500 by 100 at the desktop's top left. Otherwise it sits 100 by 500 from
  // the desktop's bottom edge downward, outside the visible desktop.
  const winsys::Rect rect =
      batch ? winsys::Rect{desk.left, desk.top, desk.left + 500, desk.top + 100}
            : winsys::Rect{0, desk.bottom, 100, desk.bottom + 500};
  const winsys::WindowId w =
      d.createWindow(winsys::WindowRole::Owner, std::string(programName) + ": System window", rect,
                     winsys::rgb(255, 255, 255), nullptr);
  if (w == 0) {
    showBox("", "Kormain: Could not register main window", winsys::BoxIcon::None);
    return 0;
  }
  // A batch main window starts minimised.
  d.show(w, batch ? winsys::ShowState::Minimised : winsys::ShowState::Normal);
  return w;
}

int MsgWinAppend(std::string_view text) {
  // Events are pumped before the append, so a close request already queued is handled first and
  // the append then brings the window back.
  ShellPumpEvents();
  ShellState& s = state();
  if (!s.messageWindow) return 0;
  // TextWinAppend also brings back a window the user has closed, at its last rectangle.
  TextWinAppend(*s.messageWindow, withLineEnd(text));
  return 1;
}

int MsgWinLine(std::string_view line) {
  // MsgWinAppend's withLineEnd adds nothing here, because the text already ends in CR LF.
  return MsgWinAppend(std::string(cutTrailing(line)) + "\r\n");
}

void MSGWEX(int& exists) { exists = state().messageWindow ? 1 : 0; }

int PrintWinAppend(std::string_view text) {
  ShellState& s = state();
  // Polling before the check lets a Stop press that is still queued stop this very append.
  pollStop();
  if (s.stopped) return 2;
  if (!s.printWindow) return 0;
  // Events are pumped only when text is really going in; a stopped or missing print window pumps
  // nothing.
  ShellPumpEvents();
  TextWindow& pw = *s.printWindow;
  TextWinAppend(pw, withLineEnd(text));
  if (s.restore) {
    if (winsys::Display* d = winsys::currentDisplay(); d && pw.window)
      d->show(pw.window, winsys::ShowState::Normal);
    s.restore = false;
  }
  return 1;
}

int PrintWinLine(std::string_view line) {
  return PrintWinAppend(std::string(cutTrailing(line)) + "\r\n");
}

void PrintWinReset() {
  ShellState& s = state();
  // Trimming is turned on here and is never turned off again.
  if (s.printWindow) s.printWindow->trimming = true;
  s.stopped = false;
  s.restore = true;
}

int PrintWinStatus() {
  // PrintWinStatus polls like PrintWinAppend does, so a queued Stop press is reported even without
  // an append.
  pollStop();
  const ShellState& s = state();
  if (s.stopped) return 2;
  return s.printWindow ? 1 : 0;
}

void MSGBOX(int type, std::string_view text) {
  const std::string body = std::string(cutTrailing(text)) + "\r\n";
  std::string_view caption;
  winsys::BoxIcon icon = winsys::BoxIcon::Stop;
  // Any other type keeps an empty caption and the Stop icon, the same icon as type 102.
  switch (type) {
    case 100: caption = "Information"; icon = winsys::BoxIcon::Information; break;
    case 101: caption = "Warning"; icon = winsys::BoxIcon::Exclamation; break;
    case 102: caption = "Error"; icon = winsys::BoxIcon::Stop; break;
    case 110: caption = "Help"; icon = winsys::BoxIcon::Question; break;
    default: break;
  }
  // The beep sounds whenever there is a display, even in a run nobody watches, and always before
  // the box or the standard error line.
  if (type == 102)
    if (winsys::Display* d = winsys::currentDisplay()) d->beep(440, 100);
  showBox(caption, body, icon);
}

bool ShellAskYesNo(std::string_view caption, std::string_view text) {
  const ShellState& s = state();
  // The test answer takes precedence over everything, even in a run nobody watches.
  if (s.yesNoAnswer) return s.yesNoAnswer(caption, text);
  if (!watched()) {
    showBox(caption, text, winsys::BoxIcon::Question);
    return false;
  }
  // Button index 0 is Yes. Any other result, such as No, Escape or closing the box, counts as
  // false.
  const std::string_view buttons[] = {"Yes", "No"};
  return winsys::runChoiceBox(*winsys::currentDisplay(), caption, text, winsys::BoxIcon::Question,
                              buttons) == 0;
}

void ShellClear(TextWindow& window) {
  // A closed window has no edit view, so Clear does nothing on it.
  if (!window.edit) return;
  window.edit->setText("");
  TextWinLayout(window);
}

void ShellStop(TextWindow& window) {
  ShellState& s = state();
  // Stop is compared by address, so the callback on any window other than the print window is
  // ignored.
  if (&window == s.printWindow.get()) s.stopped = true;
}

void ShellPrintAll(TextWindow& window) {
  // HardcopyText reports failures itself; it is skipped when the view is absent because the window
  // is closed.
  if (window.edit) HardcopyText(window, window.edit->text());
}

void ShellPrintSelected(TextWindow& window) {
  if (window.edit) HardcopyText(window, window.edit->selectedText());
}

winsys::Display* ShellDisplay() { return winsys::currentDisplay(); }

winsys::FontId ShellEditFont() {
  ShellState& s = state();
  winsys::Display* d = winsys::currentDisplay();
  if (!d) return 0;
  if (s.editFont == 0) {
    // A desktop taller than 1024 pixels at 120 dpi gets 7 points, (7·120+36)/72 = 12 pixels,
    // instead of 8 points, which would be 13 pixels.
    const bool tall = d->desktop().height() > 1024 && d->dotsPerInchY() == 120;
    s.editFont = d->openFont(
        winsys::FontSpec{"Courier New", pointsToPixels(*d, tall ? 7 : 8), true, false, false, 0});
  }
  return s.editFont;
}

winsys::FontId ShellButtonFont() {
  ShellState& s = state();
  winsys::Display* d = winsys::currentDisplay();
  if (!d) return 0;
  if (s.buttonFont == 0) {
    // Unlike the edit font, no dpi test applies: 9 points at 96 dpi gives (864+36)/72 = 12 pixels.
    const bool tall = d->desktop().height() > 1024;
    s.buttonFont = d->openFont(winsys::FontSpec{"MS Sans Serif", pointsToPixels(*d, tall ? 9 : 8),
                                                false, false, false, 0});
  }
  return s.buttonFont;
}

std::vector<TextButton> ShellTakePendingButtons() {
  // The clear after the move leaves the list surely empty, because a moved-from vector has an
  // unspecified state.
  std::vector<TextButton> buttons = std::move(state().pendingButtons);
  state().pendingButtons.clear();
  return buttons;
}

void ShellAddPendingButton(std::string_view label, std::string_view tooltip,
                           ButtonCallback callback) {
  ShellState& s = state();
  // Buttons beyond kMaxTextButtons are dropped without a word.
  if (s.pendingButtons.size() >= static_cast<std::size_t>(kMaxTextButtons)) return;
  TextButton b;
  b.label = std::string(label);
  b.tooltip = std::string(tooltip);
  b.callback = callback;
  s.pendingButtons.push_back(std::move(b));
}

void ShellRememberWindow(TextWindow& window) {
  ShellState& s = state();
  // A window already listed is not added twice; windows past the tenth are neither stacked nor
  // pumped.
  if (std::find(s.created.begin(), s.created.end(), &window) != s.created.end()) return;
  if (s.created.size() < kMaxRemembered) s.created.push_back(&window);
}

void ShellStackWindows() {
  winsys::Display* d = winsys::currentDisplay();
  if (!d) return;
  const winsys::Rect desk = d->desktop();
  // Counting from 1 puts the first window's bottom on the desktop's bottom. Each window's top is
  // the desktop bottom minus i times its own height: 768 − 2·ph for the second one.
  int i = 1;
  for (TextWindow* tw : state().created) {
    const winsys::Rect size = TextWinStackSize(*tw);
    const int top = desk.bottom - i * size.height();
    tw->rect = winsys::Rect{desk.left, top, desk.left + size.width(), top + size.height()};
    // The rectangle is stored even for a closed window, so it reappears there when it is made
    // again.
    if (tw->window) {
      d->moveWindow(tw->window, tw->rect);
      TextWinLayout(*tw);
    }
    ++i;
  }
}

void ShellPumpEvents() {
  winsys::Display* d = winsys::currentDisplay();
  const ShellState& s = state();
  if (!d || s.created.empty()) return;
  // This takes events for the recorded windows and their tooltips. Window 0 is never matched, so a
  // closed window with handle 0 does not take stray events.
  auto ours = [&s](const winsys::Event& e) {
    for (const TextWindow* tw : s.created)
      if (e.window != 0 && (e.window == tw->window || e.window == tw->tooltip)) return true;
    return false;
  };
  winsys::Event e;
  while (d->takeEvent(ours, e)) d->dispatch(e);
}

bool ShellIsBatch() { return state().batch; }

winsys::WindowId ShellMainWindow() { return state().mainWindow; }

TextWindow* ShellMessageWindow() { return state().messageWindow.get(); }

TextWindow* ShellPrintWindow() { return state().printWindow.get(); }

void resetShellForTests() {
  // A fresh state also forgets both fonts, so they are opened again on next use; the display
  // itself is not touched.
  state() = ShellState{};
  // Clearing the hook means a lost display after a reset no longer ends the test process.
  winsys::setFatalErrorHook({});
}

void setYesNoAnswerForTests(YesNoAnswer answer) { state().yesNoAnswer = std::move(answer); }

}  // namespace trevan

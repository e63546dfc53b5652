// The window shell: the main window that owns the run, the message window
// that shows every issued message line, the print window with its Clear,
// Stop, Print All and Print Selected buttons, and message boxes.
//
// ShellStart reads the options, decides whether the run is a batch run and
// makes the windows. A batch run (the line interface with forced exit) and a
// run without a display make no text windows and never wait for anyone: a
// message box becomes the line "Caption: text" on standard error. The shell
// never waits for window events itself; it handles the events of its own
// windows that are pending whenever a line is appended to one of them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "frame/shell/textwin.h"
#include "platform/winsys.h"

namespace trevan {

// Reads the option text into the option table, decides batch or not (the
// options INTERFACE=LINE and FORCED-EXIT, else `batch`), makes the main
// window and, in a run someone watches, the message and print windows.
// Always returns 0.
int ShellStart(int instance, std::string_view programName, std::string_view optionText,
               int batch);

// Makes the main window "<name>: System window"; returns its handle, or 0
// after a message box when it cannot be made.
winsys::WindowId Kormain(int instance, std::string_view programName, int batch);

// Appends one line to the message window (a line feed is added when the text
// has none at its end); 0 when there is no message window, else 1.
int MsgWinAppend(std::string_view text);
// The message library's line: trailing blanks, tabs, line ends and NULs cut,
// then carriage return and line feed, to MsgWinAppend.
int MsgWinLine(std::string_view line);
// Sets `exists` to 1 when there is a message window, else 0.
void MSGWEX(int& exists);

// Appends one line to the print window: 2 when Stop was pressed, 0 when there
// is no print window, else 1 (restoring the window the first time after a reset).
int PrintWinAppend(std::string_view text);
// The padded-line form of PrintWinAppend, like MsgWinLine.
int PrintWinLine(std::string_view line);
// Turns trimming on for the print window, clears Stop and arms the restore.
void PrintWinReset();
// 2 when Stop was pressed, 1 when there is a print window, else 0.
int PrintWinStatus();

// Shows a message box of a type: 100 "Information", 101 "Warning",
// 102 "Error" (with a beep first), 110 "Help", any other no caption. In a
// run nobody watches it is written to standard error and never waits.
void MSGBOX(int type, std::string_view text);

// Asks a question in a box with the buttons Yes and No and waits for the
// answer: true for Yes. No, Escape and closing the box answer false. In a
// run nobody watches the question is written to standard error as
// "Caption: text" and the answer is No, without waiting.
bool ShellAskYesNo(std::string_view caption, std::string_view text);

// The button callbacks of the print window.
void ShellClear(TextWindow& window);
void ShellStop(TextWindow& window);
void ShellPrintAll(TextWindow& window);
void ShellPrintSelected(TextWindow& window);

// ---- For the text windows -------------------------------------------------

// The display the shell works on, or null before ShellStart.
winsys::Display* ShellDisplay();
// The text font of the text views, made once.
winsys::FontId ShellEditFont();
// The button font, made once.
winsys::FontId ShellButtonFont();
// Hands over the buttons waiting for the next text window and empties the list.
std::vector<TextButton> ShellTakePendingButtons();
// Adds a button for the next text window (at most 10 wait).
void ShellAddPendingButton(std::string_view label, std::string_view tooltip,
                           ButtonCallback callback);
// Records a text window as made (the first 10 are kept, for stacking).
void ShellRememberWindow(TextWindow& window);
// Puts the text windows made so far one above the other at the desktop's
// bottom left corner.
void ShellStackWindows();
// Handles the pending events of the shell's own windows, without waiting.
void ShellPumpEvents();

// ---- For tests ---------------------------------------------------------------

// Whether ShellStart decided on a batch run.
bool ShellIsBatch();
// The main window, 0 when none.
winsys::WindowId ShellMainWindow();
// The message window, or null in a run without one.
TextWindow* ShellMessageWindow();
// The print window, or null in a run without one.
TextWindow* ShellPrintWindow();
// Forgets every window and setting of the shell (the display stays).
void resetShellForTests();
// Who answers the Yes/No boxes in tests, in place of a person: gets the
// caption and the text, returns true for Yes.
using YesNoAnswer = std::function<bool(std::string_view caption, std::string_view text)>;
// Answers every Yes/No box with `answer` instead of showing it (empty: show
// them again); resetShellForTests also shows them again.
void setYesNoAnswerForTests(YesNoAnswer answer);

}  // namespace trevan

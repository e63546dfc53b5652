// The program's own start and stop: the entry WinMain, the registration of
// the version routines and of the main program, the main program AppMain,
// the program's version routine TRVVRS, the unit table TRVUNT (TrvUnits)
// and the start-up of the libraries TRVINI.
//
// WinMain registers the routines, builds the option text "/INTERFACE=PICK
// /NAME=TREVAN" followed by the user's command line, hands it to the window
// shell, runs AppMain and stops the program with exit code 0. AppMain starts
// the program frame, sets the units, starts the libraries, runs the command
// loop and ends the frame.
#pragma once

#include <string>
#include <string_view>

#include "frame/text/padded_text.h"

namespace trevan {

// The program's name, used everywhere the program names itself.
inline constexpr std::string_view kProgramName = "TREVAN";

// The unit numbers and file-name defaults of the program (set by TRVUNT).
struct TrvUnits {
  PaddedText defaultPrefix{50};       // default answer to the file-prefix requests
  PaddedText loadsExtension{4};       // extension of every loads interface file
  PaddedText commandExtension{4};     // default extension of a command input file
  int terminalInputUnit = 0;          // the command input's terminal unit
  int terminalOutputUnit = 0;         // the message log unit
  int firstInputUnit = 0;             // first input loads file
  int secondInputUnit = 0;            // second input loads file (MERGE)
  int outputUnit = 0;                 // output loads file
  int commandFileUnit = 0;            // command input file
};

// The operating-system entry: registers the routines, starts the window
// shell with the option text built from `commandLine`, runs AppMain and
// stops with exit code 0, or 2 when the run failed on the way (outcome.h).
[[noreturn]] void WinMain(int instance, int previousInstance, std::string_view commandLine,
                          int showMode);
// The option text handed to the window shell for the user's `commandLine`.
std::string buildOptionText(std::string_view programName, std::string_view commandLine);
// Registers the six version routines as VERSION_0 to VERSION_5 and AppMain.
void RegisterRoutines();
// The main program: frame start, units, libraries, command loop, frame end.
void AppMain();
// The program's version record.
void TRVVRS(PaddedText& name, PaddedText& title, PaddedText& version, PaddedText& update,
            PaddedText& notes, PaddedText& date);
// Sets TrvUnits to the program's units and defaults.
void TRVUNT();
// Fills the frame's hook tables (picture menus, keyboard abort) with the
// routines of the layers above the frame.
void RegisterHooks();
// Starts the message library, the command input library, the graphics
// system and the picture menus for program `name` at `version`.
void TRVINI(std::string_view name, std::string_view version);
// The banner style for the HEADER option value `header`: its first five
// characters upper-cased, "SHORT" when blank.
PaddedText bannerStyle(std::string_view header);

// The program's unit table, read-only.
const TrvUnits& trvUnits();
// Puts TrvUnits back to its state before TRVUNT. For tests.
void resetTrvUnitsForTests();

}  // namespace trevan

// The program's entry, main program, version routine, unit table and the
// start-up of the libraries.
#include "combine/entry.h"

#include <array>

#include "combine/trvcmd.h"
#include "frame/cmdin/abort_key.h"
#include "frame/cmdin/help.h"
#include "frame/cmdin/pick_hooks.h"
#include "frame/cmdin/state.h"
#include "frame/callout/invokr.h"
#include "frame/messages/notixa.h"
#include "frame/config/options.h"
#include "frame/text/fields.h"
#include "frame/start/outcome.h"
#include "frame/start/utilor.h"
#include "frame/shell/shell.h"
#include "graphics/core/entry.h"
#include "graphics/drivers/screen/input.h"
#include "picture/pick_hooks/pick_hooks.h"

namespace trevan {

namespace {

// A function-local static built on first use and shared by TRVUNT, TRVINI, trvUnits and
// resetTrvUnitsForTests.
TrvUnits& units() {
  static TrvUnits u;
  return u;
}

// Width of the banner style field.
constexpr std::size_t kStyleWidth = 5;

}  // namespace

// The user's command line follows the built-in options after one blank, which stays even when the
// command line is empty.
std::string buildOptionText(std::string_view programName, std::string_view commandLine) {
  return "/INTERFACE=PICK /NAME=" + std::string(programName) + " " + std::string(commandLine);
}

// Routines are registered before the shell starts, and AppMain runs only after ShellStart has
// taken the option text.
void WinMain(int instance, int, std::string_view commandLine, int) {
  const std::string name(kProgramName);
  RegisterRoutines();
  const std::string options = buildOptionText(name, commandLine);
  ShellStart(instance, name, options, 0);
  AppMain();
  PRGSTP(normalExitCode());
}

void RegisterRoutines() {
  REGVRS(TRVVRS);
  REGVRS(KORVRS);
  REGVRS(NTXVRS);
  REGVRS(UTLVRS);
  REGVRS(STKVRS);
  REGVRS(INVVRS);
  int status = 0;
  // AppMain is registered by name as a plain routine; the status it returns is not checked.
  REGRUT(static_cast<PlainRoutine>(AppMain), "AppMain", status);
}

// The header is cut or blank-padded to five columns and upper-cased, so "narrow" gives "NARRO".
PaddedText bannerStyle(std::string_view header) {
  PaddedText style(header, kStyleWidth);
  TXTCNV(style, "Upper");
  // used() is 0 for an empty header and for an all-blank one, and both become "SHORT".
  if (style.used() == 0) style.assign("SHORT");
  return style;
}

// The widths match what TRVVRS fills; a longer value is cut to the width. TRVUNT must run before
// TRVINI, which reads the terminal units from the table.
void AppMain() {
  PaddedText name(10), title(100), version(10), update(10), notes(100), date(11);
  TRVVRS(name, title, version, update, notes, date);

  PaddedText header(kStyleWidth);
  int status = 0;
  ARGTXT("HEADER", header, status);
  const PaddedText style = bannerStyle(header);

  int started = 0;
  PRGBEG(name, title, version, update, notes, date, style, started);
  TRVUNT();
  TRVINI(name, version);
  TRVCMD();
  PRGEND(name);
}

void TRVVRS(PaddedText& name, PaddedText& title, PaddedText& version, PaddedText& update,
            PaddedText& notes, PaddedText& date) {
  name.assign(kProgramName);
  title.assign("Interface Load File Merger Program");
  version.assign("5.4-09");
  update.blank();
  notes.blank();
  date.assign("18-JAN-2011");
}

// TRVINI passes terminalInputUnit and terminalOutputUnit on to the libraries, so this must run
// first.
void TRVUNT() {
  TrvUnits& u = units();
  u.defaultPrefix.blank();
  u.loadsExtension.assign(".FEM");
  u.commandExtension.assign(".JNL");
  u.terminalInputUnit = 5;
  u.terminalOutputUnit = 6;
  u.firstInputUnit = 11;
  u.secondInputUnit = 12;
  u.outputUnit = 13;
  u.commandFileUnit = 14;
}

void RegisterHooks() {
  // The layers above the frame put their routines in the frame's hook
  // tables here: the picture menus with setPickHooks, the screen-window
  // driver's keyboard-abort check with setAbortKeyCheck.
  setPickHooks(pictureMenuHooks());
  setAbortKeyCheck(CheckAbortKey);
}

void TRVINI(std::string_view name, std::string_view version) {
  const TrvUnits& u = units();
  // The hooks must be in place before pickHooks() is called below for MNUPRG and MNUINI.
  RegisterHooks();
  int nstars = 5;
  int mstaru = 5;
  NOTIXA(u.terminalOutputUnit, nstars, mstaru);
  MSGDSU(2);
  KORINI(10, 99999999, u.terminalInputUnit, u.terminalOutputUnit);
  VOPX();
  pickHooks().MNUPRG(name, version);

  const std::array<float, 3> eyePoint{0.5F, -1.0F, 0.5F};
  // Elements not listed are zero-initialised by the aggregate initialiser, here and in realParams.
  std::array<int, 25> intParams{8, 19, 11, 17, 19, 19, 2, 11, 8, 5, 5, 5};
  // Declared without an initialiser, so fill(1) is needed before the array is passed on.
  std::array<int, 10> resetFlags;
  resetFlags.fill(1);
  std::array<float, 25> realParams{4.0F, 7.5F, 20.0F, 10.0F, 4.0F, 10.0F, 0.0F, 4.0F};
  pickHooks().MNUINI(72, eyePoint, intParams, resetFlags, 3, realParams, 1);
}

const TrvUnits& trvUnits() { return units(); }

// Assigning a value-initialised TrvUnits gives blank texts of the field widths and zero unit
// numbers.
void resetTrvUnitsForTests() { units() = TrvUnits{}; }

}  // namespace trevan

// Public routines of the graphics system: their table, the entry check that
// opens each of them, the argument check, the defaults and the reset.
//
// Every public routine has a fixed routine number and an entry requirement
// (none, an open segment, a current device, a current device with any open
// segment closed first, or no device with any open segment closed first).
// Its first statement is the entry check: ENTCHK runs the defaults on the
// very first call, counts the call, records the routine number for error
// reports and enforces the requirement. The routine table below is the one
// place those numbers live; a routine opens with
//
//   constexpr PublicRoutine kThis = publicRoutine("NITDEV");
//   if (!ENTCHK(kThis.number, kThis.requirement)) return;
#pragma once

#include <array>
#include <string_view>

namespace trevan {

// Entry requirements of public routines.
inline constexpr int kNeedsNothing = -1;         // the call is only counted and recorded
inline constexpr int kNeedsSegment = 0;          // an open picture segment
inline constexpr int kNeedsDevice = 1;           // a current device
inline constexpr int kNeedsDeviceClosing = 2;    // a current device; an open segment is closed
inline constexpr int kNeedsNothingClosing = 3;   // no device; an open segment is closed

// One public routine: its name, routine number and entry requirement.
struct PublicRoutine {
  std::string_view name;  // up to six upper-case letters
  int number;             // routine number shown in error reports
  int requirement;        // entry requirement (kNeeds...)
};

// The table of the public routines of the graphics system.
inline constexpr auto kPublicRoutines = std::to_array<PublicRoutine>({
    {"NITDEV", 1, 3},   {"RLSDEV", 2, 3},   {"SELDEV", 3, 3},   {"CLRDEV", 4, 3},
    {"SELBUF", 8, 3},   {"ALOBUF", 9, 3},   {"NITOPT", 14, -1}, {"VOPX", 17, -1},
    {"REDRAW", 18, 1},  {"DEVOPT", 19, -1}, {"WINDW", 20, -1},  {"CLICTL", 22, -1},
    {"IDEN", 26, -1},   {"SAVTRN", 34, -1}, {"BGNTRN", 35, -1}, {"ENDTRN", 36, -1},
    {"VPORT", 40, 3},   {"BGNPIC", 60, 2},  {"ENDPIC", 61, 0},  {"PRIPIC", 62, 1},
    {"DELPIC", 64, 1},  {"VISPIC", 65, 1},  {"LPSPIC", 66, 1},  {"HGHPIC", 69, 1},
    {"INWAIT", 80, 1},  {"REATOL", 81, 1},  {"WRITOL", 82, 1},  {"SOFCHA", 90, -1},
    {"CESCAP", 91, -1}, {"LINE3", 104, 0},  {"LINE", 106, 0},   {"POLY", 134, 0},
    {"CHARC", 145, 0},  {"INSCOL", 163, -1}, {"RETAIN", 166, 3}, {"BACDRW", 172, 2},
    {"LPSCTL", 180, 0}, {"BGNNAM", 186, 0}, {"ENDNAM", 187, 0}, {"CSIZES", 190, -1},
    {"CSIZEL", 191, -1}, {"CSHEA", 192, -1}, {"CFONT", 196, -1}, {"CLANG", 197, -1},
    {"COTIND", 200, 0}, {"COTRGB", 201, 1}, {"COTHLS", 202, 1}, {"HITPOL", 218, 1},
    {"NXTHIT", 219, 1}, {"REQLOC", 223, 1}, {"SMPHIT", 226, 1}, {"SMPLOC", 228, 1},
    {"SMPBUT", 229, 1}, {"ECHTOL", 242, 1}, {"READWI", 245, 1}, {"NDCWIN", 247, -1},
    {"WINNDC", 248, -1}, {"WINUSR", 249, -1}, {"USRWIN", 250, -1}, {"DATDEV", 300, 1},
    {"DATBUF", 303, 3}, {"DATWIN", 306, -1}, {"DATCXC", 316, -1}, {"DATCBX", 317, -1},
    {"NITDWI", 400, 2}, {"CLRDWI", 402, 2}, {"SELDWI", 403, 2}, {"VISDWI", 404, 2},
    {"RDRDWI", 405, 2}, {"MOVDWI", 407, 2}, {"RSZDWI", 408, 2}, {"INPDWI", 412, 1},
});

// The public routine named `name`; a name not in the table does not compile.
consteval PublicRoutine publicRoutine(std::string_view name) {
  for (const PublicRoutine& r : kPublicRoutines)
    if (r.name == name) return r;
  throw "not a public routine of the graphics system";
}

// The public routine with routine number `number`, or an empty entry.
constexpr PublicRoutine publicRoutineNumbered(int number) {
  for (const PublicRoutine& r : kPublicRoutines)
    if (r.number == number) return r;
  return {"", 0, 0};
}

// The entry check of public routine `routine` with entry requirement
// `requirement`: true when the routine may go on, false when it must do
// nothing.
bool ENTCHK(int routine, int requirement);
// `value` when low <= value <= high; otherwise reports error code 113 with
// the value and the argument number set in the error block.
int ARGCHK(int value, int low, int high);
// Sets the argument number `argument` in the error block, then ARGCHK.
int checkArgument(int argument, int value, int low, int high);
// Sets every default of the graphics system; called only by ENTCHK.
void DEFSET();
// Resets the graphics system: its defaults are set again at once, open
// devices are forgotten.
void VOPX();

// Whether the defaults have run since load, VOPX or the fatal shutdown.
bool defaultsDone();
// Marks the defaults as not run (the fatal shutdown).
void forgetDefaults();

// Puts every block of the graphics core, the driver table and the word
// memory back to their state after load. For tests.
void resetGraphicsCoreForTests();

}  // namespace trevan

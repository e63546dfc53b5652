// Graphical input of the graphics core: input tools of the current device
// read and written through the driver, the wait for input on a list of
// tools, and picks on stored picture code.
//
// A tool is named by a tool word: bits 0-9 hold class * 100 + tool number
// (201 a locator, 3 the pick, 401 a button, 802 the input windows), bits
// 10-15 may name the device code (1-63) of an open device to use instead
// of the current one. The driver gets tool + 256 * class (201 -> 513). Which tools
// exist and what their data mean is the driver's business; the core passes
// them through: control 70 waits, 72 reads a tool (integers from position
// 1 of the order block, the device window of the input after them, reals
// from position 81), 73 writes one, 67 fetches the driver's pending error.
//
// Picks: SMPHIT samples the pick tool; when the device leaves the test to
// the core, the picture-code pseudo-driver tests the stored segments of the
// pick window (function 5), NXTHIT asks it for the next hit (7), and
// HITPOL hands it a hit polygon in chunks (9).
//
// The input state is set up by the first tool routine and reset by VOPX;
// the defaults do not touch it.
//
// The files: input.cpp (tool words, reads, writes, the wait, the sampling
// routines) and pickinput.cpp (picks and the hit polygon).
#pragma once

#include <array>
#include <span>
#include <vector>

namespace trevan {

// Most tools in one wait, and most tools enabled for event input.
inline constexpr int kMaxTools = 20;
// Most integers and reals of one tool read or write.
inline constexpr int kMaxToolIntegers = 80;
inline constexpr int kMaxToolReals = 40;
// Most names of one hit: the segment number and nine nested names.
inline constexpr int kMaxHitNames = 10;
// Most points of a hit polygon, and points sent in one chunk.
inline constexpr int kMaxHitPolygon = 10000;
inline constexpr int kHitPolygonChunk = 58;

// Error codes of the input routines (error number * 10 + severity).
inline constexpr int kErrInputAnswer = 193;     // a wait answer below -1 or past the list (fatal)
inline constexpr int kErrNoToolActive = 403;    // no tool can fire: the wait never ends (fatal)
inline constexpr int kErrToolDeviceCode = 412;  // a device code in a tool word after the first
inline constexpr int kErrTooManyTools = 421;    // more than 20 tools: the first 20 are used
inline constexpr int kErrToolEnabled = 443;     // the tool is enabled for event input (fatal)
inline constexpr int kErrToolNotEnabled = 453;  // the tool is not enabled for event input (fatal)

// Tool kinds of the range check of TOLCHK.
inline constexpr int kToolKindAny = 0;       // any tool word 2-999
inline constexpr int kToolKindPick = 2;      // 3 only
inline constexpr int kToolKindLocator = 4;   // 201-299
inline constexpr int kToolKindButton = 6;    // 400-499

// The input state.
struct InputState {
  bool setUp = false;               // set up by the first tool routine; cleared by VOPX
  std::vector<int> eventTools;      // tools enabled for event input (at most 20; none so far)
  std::array<int, 2> requestList = {0, -1};  // REQLOC's list: one tool, then -1
  int lastWindow = 1;               // device window of the last tool read
};

// The input state of the run.
InputState& inputState();
// Puts it back to its state after load (and the pseudo-driver of the picks
// back to PICDRV). For tests.
void resetInputStateForTests();

// ---- Internal routines ---------------------------------------------------------

// The driver's tool word of tool word `w` at position `position` of a
// list: a device code in bits 10-15 selects that device at position 1 and
// is reported (412) and ignored anywhere else.
int TOLWRD(int w, int position);
// Reads (control 72) or writes (73) `ni` integers (0-80) and `nr` reals
// (0-40) of `tool`; `base` + 3 and `base` + 5 are the argument numbers of
// the counts. A read keeps the device window of the input for READWI.
void TOLXFR(int control, int base, int tool, std::span<int> integers, int ni,
            std::span<float> reals, int nr);
// Entry check of routine `routine` with a current device, then the range
// check of `tool` by `kind`; mode 1 wants the tool not enabled for event
// input, mode 2 enabled. False when the routine must do nothing.
bool TOLCHK(int routine, int tool, int kind, int mode);
// Waits on the tools of `tools` (ended by -1) for `timeout` (passed to the
// driver unchanged; -1 no limit). Answers the position of the tool that
// fired, its data read into the arrays; 0 after the time-out; -1 after an error.
int EVWAIT(float timeout, std::span<const int> tools, std::span<int> integers, int ni,
           std::span<float> reals, int nr);

// ---- Public routines ---------------------------------------------------------

// Waits for input on the tools of `tools` (ended by -1); see EVWAIT.
int INWAIT(float timeout, std::span<const int> tools, std::span<int> integers, int ni,
           std::span<float> reals, int nr);
// Reads `ni` integers (0-80) and `nr` reals (0-40) of `tool`.
void REATOL(int tool, std::span<int> integers, int ni, std::span<float> reals, int nr);
// Writes `ni` integers and `nr` reals to `tool`.
void WRITOL(int tool, std::span<const int> integers, int ni, std::span<const float> reals, int nr);
// Writes echo or set-up data to `tool` (any tool word 2-999).
void ECHTOL(int tool, std::span<const int> integers, int ni, std::span<const float> reals, int nr);
// The device window in which the last tool read happened.
void READWI(int& window);
// Samples the locator `tool` (201-299): its position.
void SMPLOC(int tool, float& x, float& y);
// Waits without time-out until the locator `tool` fires: its position.
void REQLOC(int tool, float& x, float& y);
// Samples the button `tool` (400-499): the tool word and its state.
void SMPBUT(int tool, int& toolOut, int& state);
// Samples a pick with `tool` (3): up to `n` (1-10) names of the hit and their number.
void SMPHIT(int tool, int n, std::span<int> names, int& number);
// The next hit of the last pick: up to `n` (1-10) names; number -1 when there is none.
void NXTHIT(int n, std::span<int> names, int& number);
// Defines the hit polygon of `n` points (3-10000) for the picks.
void HITPOL(std::span<const float> x, std::span<const float> y, int n);

// ---- Test seam -------------------------------------------------------------------

// An entry in place of the picture-code pseudo-driver for the pick routines.
using PickDriverEntry = void (*)(int function);
// Puts `entry` in place of PICDRV for SMPHIT, NXTHIT and HITPOL; null puts
// PICDRV back. For tests.
void setPickDriverForTests(PickDriverEntry entry);

}  // namespace trevan

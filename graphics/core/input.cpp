// Input tools: the input state, tool words, reading and writing a tool, the
// wait for input on a list of tools, and the sampling routines.
//
// Every read or write is one control to the driver (72 or 73) with the data
// in the order block, followed by control 67, whose answer is the driver's
// pending error; a tool word that names another device selects it for the
// transfer and the device that was current is selected again afterwards.
#include "graphics/core/input.h"

#include <algorithm>
#include <cstdint>

#include "graphics/core/entry.h"
#include "graphics/core/errors.h"
#include "graphics/core/protocol.h"

namespace trevan {

namespace {

// Control codes of the input routines.
constexpr int kWaitControl = 70;
constexpr int kReadControl = 72;
constexpr int kWriteControl = 73;
constexpr int kPendingErrorControl = 67;

// The integer a sampling routine writes to a tool to ask for a sample.
constexpr int kSampleRequest = -2;

// Sets the input state up on the first call of a tool routine since load or VOPX.
void setUpInput() {
  InputState& s = inputState();
  if (s.setUp) return;
  s.setUp = true;
  s.eventTools.clear();
  s.requestList = {0, -1};
  s.lastWindow = 1;
}

// The allowed tool words of a tool kind: low and high.
struct ToolRange {
  int low;   // lowest allowed tool word
  int high;  // highest allowed tool word
};

ToolRange rangeOfKind(int kind) {
  switch (kind) {
    case 1: return {2, 2};
    case kToolKindPick: return {3, 3};
    case 3: return {101, 199};
    case kToolKindLocator: return {201, 299};
    case 5: return {301, 399};
    case kToolKindButton: return {400, 499};
    default: return {2, 999};
  }
}

// The tool word without a device code (bits 10-15); a negative word stays
// as it is, so that it fails every range.
int toolWithoutDevice(int tool) { return tool >= 0 ? tool % 1024 : tool; }

// The tool word (class * 100 + tool) of a driver's tool word (tool + 256 * class).
int toolWordOfDriverTool(int driverTool) { return driverTool / 256 * 100 + driverTool % 256; }

// Writes `ni` integers and `nr` reals to `tool` from arrays the caller keeps.
void writeTool(int tool, std::span<const int> integers, int ni, std::span<const float> reals,
               int nr) {
  std::array<int, kMaxToolIntegers> i{};
  std::array<float, kMaxToolReals> r{};
  std::copy_n(integers.begin(), std::min<std::size_t>(integers.size(), i.size()), i.begin());
  std::copy_n(reals.begin(), std::min<std::size_t>(reals.size(), r.size()), r.begin());
  TOLXFR(kWriteControl, 0, tool, i, ni, r, nr);
}

// Asks `tool` for a sample: the next read answers what the tool holds now.
void requestSample(int tool) {
  std::array<int, 1> request = {kSampleRequest};
  TOLXFR(kWriteControl, 0, tool, request, 1, {}, 0);
}

}  // namespace

InputState& inputState() {
  static InputState s;
  return s;
}

void resetInputStateForTests() {
  inputState() = InputState{};
  setPickDriverForTests(nullptr);
}

// ---- Internal routines ---------------------------------------------------------

int TOLWRD(int w, int position) {
  const auto bits = static_cast<std::uint32_t>(w);
  if (const int device = static_cast<int>((bits >> 10) & 63U); device != 0) {
    if (position == 1)
      SELNUM(device);
    else
      ERRHND(kErrToolDeviceCode, w);
  }
  const int tool = static_cast<int>(bits & 1023U);
  return tool % 100 + tool / 100 * 256;
}

void TOLXFR(int control, int base, int tool, std::span<int> integers, int ni,
            std::span<float> reals, int nr) {
  setUpInput();
  // Kept inside the order block even if a report should come back.
  ni = std::clamp(checkArgument(base + 3, ni, 0, kMaxToolIntegers), 0, kMaxToolIntegers);
  nr = std::clamp(checkArgument(base + 5, nr, 0, kMaxToolReals), 0, kMaxToolReals);
  DeviceTable& dt = deviceTable();
  const int previousCode = dt.currentCode;
  errorBlock().argument = 1;
  const int driverTool = TOLWRD(tool, 1);

  OrderBlock& ob = orderBlock();
  const int givenIntegers = std::min(ni, static_cast<int>(integers.size()));
  const int givenReals = std::min(nr, static_cast<int>(reals.size()));
  if (control == kWriteControl) {
    for (int i = 0; i < ni; ++i) ob.setInteger(1 + i, i < givenIntegers ? integers[i] : 0);
    for (int j = 0; j < nr; ++j)
      ob.setReal(kFirstRealPosition + j, j < givenReals ? reals[j] : 0.0F);
  }
  // The word after the integers carries the device window of the input; with
  // 80 integers there is none, the next word being the first real.
  const bool windowWord = ni < kMaxToolIntegers;
  if (windowWord) ob.setInteger(ni + 1, 1);
  ControlBlock& cb = controlBlock();
  cb.word(1) = driverTool;
  cb.word(2) = ni;
  cb.word(3) = 1;
  cb.word(4) = nr;
  cb.word(5) = kFirstRealPosition;
  DRVCTL(5, control);

  if (control == kReadControl) {
    for (int i = 0; i < givenIntegers; ++i) integers[i] = ob.integer(1 + i);
    for (int j = 0; j < givenReals; ++j) reals[j] = ob.real(kFirstRealPosition + j);
    if (windowWord) inputState().lastWindow = ob.integer(ni + 1);
  }
  cb.word(1) = 0;
  DRVCTL(1, kPendingErrorControl);
  if (const int pending = cb.word(1); pending != 0) ERRHND(pending, 0);
  if (dt.currentCode != previousCode) SELNUM(previousCode);
}

bool TOLCHK(int routine, int tool, int kind, int mode) {
  if (!ENTCHK(routine, kNeedsDevice)) return false;
  setUpInput();
  const int t = toolWithoutDevice(tool);
  const ToolRange range = rangeOfKind(kind);
  errorBlock().argument = 1;
  if (t < range.low || t > range.high) ERRHND(kErrArgumentRange, tool);
  const std::vector<int>& enabled = inputState().eventTools;
  const bool isEnabled = std::ranges::find(enabled, t) != enabled.end();
  if (mode == 1 && isEnabled) ERRHND(kErrToolEnabled, tool);
  if (mode == 2 && !isEnabled) ERRHND(kErrToolNotEnabled, tool);
  return true;
}

int EVWAIT(float timeout, std::span<const int> tools, std::span<int> integers, int ni,
           std::span<float> reals, int nr) {
  setUpInput();
  DeviceTable& dt = deviceTable();
  const int previousCode = dt.currentCode;
  errorBlock().argument = 2;
  // The list ends at its first -1, at its end, or after 20 tools, whatever follows.
  std::array<int, kMaxTools> driverTools{};
  int count = 0;
  while (count < kMaxTools && static_cast<std::size_t>(count) < tools.size() &&
         tools[count] != -1) {
    driverTools[count] = TOLWRD(tools[count], count + 1);
    ++count;
  }
  if (count == kMaxTools) ERRHND(kErrTooManyTools, kMaxTools);

  int result = -1;
  if (count == 0) {
    ERRHND(kErrNoToolActive, 0);
  } else {
    OrderBlock& ob = orderBlock();
    for (int k = 0; k < count; ++k) ob.setInteger(k + 1, driverTools[k]);
    ControlBlock& cb = controlBlock();
    cb.word(1) = 1;
    cb.word(2) = count;
    cb.word(3) = 0;
    cb.word(4) = 0;
    cb.setReal(5, timeout);
    DRVCTL(5, kWaitControl);
    const int fired = cb.word(3);
    if (fired > 0 && fired <= count) {
      TOLXFR(kReadControl, 1, toolWordOfDriverTool(driverTools[fired - 1]), integers, ni, reals,
             nr);
      result = fired;
    } else if (fired == 0) {
      ERRHND(kErrNoToolActive, 0);
    } else if (fired == -1) {
      result = 0;
    } else {
      // Below -1, or a position the list does not have.
      ERRHND(kErrInputAnswer, fired);
    }
  }
  if (dt.currentCode != previousCode) SELNUM(previousCode);
  return result;
}

// ---- Public routines ---------------------------------------------------------

int INWAIT(float timeout, std::span<const int> tools, std::span<int> integers, int ni,
           std::span<float> reals, int nr) {
  constexpr PublicRoutine kThis = publicRoutine("INWAIT");
  if (!ENTCHK(kThis.number, kThis.requirement)) return -1;
  return EVWAIT(timeout, tools, integers, ni, reals, nr);
}

void REATOL(int tool, std::span<int> integers, int ni, std::span<float> reals, int nr) {
  constexpr PublicRoutine kThis = publicRoutine("REATOL");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  TOLXFR(kReadControl, 0, tool, integers, ni, reals, nr);
}

void WRITOL(int tool, std::span<const int> integers, int ni, std::span<const float> reals,
            int nr) {
  constexpr PublicRoutine kThis = publicRoutine("WRITOL");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  writeTool(tool, integers, ni, reals, nr);
}

void ECHTOL(int tool, std::span<const int> integers, int ni, std::span<const float> reals,
            int nr) {
  constexpr PublicRoutine kThis = publicRoutine("ECHTOL");
  if (!TOLCHK(kThis.number, tool, kToolKindAny, 0)) return;
  writeTool(tool, integers, ni, reals, nr);
}

void READWI(int& window) {
  constexpr PublicRoutine kThis = publicRoutine("READWI");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  setUpInput();
  window = inputState().lastWindow;
}

void SMPLOC(int tool, float& x, float& y) {
  constexpr PublicRoutine kThis = publicRoutine("SMPLOC");
  if (!TOLCHK(kThis.number, tool, kToolKindLocator, 1)) return;
  requestSample(tool);
  std::array<float, 2> position = {x, y};
  TOLXFR(kReadControl, 0, tool, {}, 0, position, 2);
  x = position[0];
  y = position[1];
}

void REQLOC(int tool, float& x, float& y) {
  constexpr PublicRoutine kThis = publicRoutine("REQLOC");
  if (!TOLCHK(kThis.number, tool, kToolKindLocator, 1)) return;
  InputState& s = inputState();
  s.requestList = {tool, -1};
  std::array<float, 2> position = {x, y};
  if (EVWAIT(-1.0F, s.requestList, {}, 0, position, 2) <= 0) return;
  x = position[0];
  y = position[1];
}

void SMPBUT(int tool, int& toolOut, int& state) {
  constexpr PublicRoutine kThis = publicRoutine("SMPBUT");
  if (!TOLCHK(kThis.number, tool, kToolKindButton, 1)) return;
  toolOut = tool;
  requestSample(tool);
  std::array<int, 1> answer = {state};
  TOLXFR(kReadControl, 0, tool, answer, 1, {}, 0);
  state = answer[0];
}

}  // namespace trevan

// The entry check of the public routines, the argument check, the defaults
// and the reset of the graphics system.
#include "graphics/core/entry.h"

#include "graphics/core/arena.h"
#include "graphics/core/characters.h"
#include "graphics/core/colour.h"
#include "graphics/core/devices.h"
#include "graphics/core/errors.h"
#include "graphics/core/fill.h"
#include "graphics/core/input.h"
#include "graphics/core/lowlayer.h"
#include "graphics/core/piccode.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"
#include "graphics/core/transform.h"
#include "graphics/drivers/buffer_driver.h"

namespace trevan {

namespace {

// The entry state: whether the defaults have run.
struct EntryState {
  bool defaultsDone = false;  // false after load, VOPX and the fatal shutdown
};

// A function-local static, so the state exists from first use and starts with the defaults not
// run.
EntryState& entryState() {
  static EntryState s;
  return s;
}

}  // namespace

bool defaultsDone() { return entryState().defaultsDone; }

void forgetDefaults() { entryState().defaultsDone = false; }

// Runs the defaults once, restarts the error block for this call, then picks a branch by
// requirement: -1 returns true at once, values above 0 check the device and then the segment, and
// 0 checks only for an open segment.
bool ENTCHK(int routine, int requirement) {
  if (!entryState().defaultsDone) {
    // The flag is set before DEFSET, so an entry check reached while the defaults run does not
    // start them again.
    entryState().defaultsDone = true;
    DEFSET();
  }
  ErrorBlock& eb = errorBlock();
  eb.routine = routine;
  // DEFSET sets the count to 0, so the call that ran the defaults is counted as call 1.
  ++eb.callNumber;
  eb.argument = 0;
  eb.errorNumber = 0;
  if (requirement == kNeedsNothing) return true;

  DeviceTable& dt = deviceTable();
  SegmentState& seg = segmentState();
  if (requirement > 0) {
    if (!hasCurrentDevice() && requirement != kNeedsNothingClosing) {
      // Code 43 is fatal, so ERRHND stops the program here. If the slot is already nonzero, for
      // example -1 from an earlier refusal, the routine is refused without a report.
      if (dt.currentSlot == 0) ERRHND(kErrNoCurrentDevice, dt.currentSlot);
      dt.currentSlot = -1;
      return false;
    }
    // Requirements 2 and 3 close an open segment after a severity-2 report and go on. Requirement
    // 1 leaves the segment open.
    if (seg.openSegment > 0 && requirement != kNeedsDevice) {
      ERRHND(kErrSegmentOpen, seg.openSegment);
      PICCLS();
    }
    return true;
  }
  // An open segment is needed: output outside one is reported once, then
  // ignored until the next BGNPIC.
  if (seg.openSegment <= 0) {
    if (seg.segmentOutput != 1) ERRHND(kErrNoSegment, 0);
    seg.segmentOutput = 1;
    return false;
  }
  return true;
}

// Both bounds are inclusive, and the value is returned unchanged. Code 113 has severity 3, so an
// out-of-range value stops the program instead of returning.
int ARGCHK(int value, int low, int high) {
  if (value < low || value > high) ERRHND(kErrArgumentRange, value);
  return value;
}

int checkArgument(int argument, int value, int low, int high) {
  // The argument number stays in the block until the next ENTCHK sets it back to 0.
  errorBlock().argument = argument;
  return ARGCHK(value, low, high);
}

// Each state block is replaced by a default-constructed one. DEVINI runs last, after the device
// options are cleared.
void DEFSET() {
  ErrorBlock& eb = errorBlock();
  eb.callNumber = 0;
  eb.version = kCoreVersion;
  eb.longForm = false;
  transformState() = TransformState{};
  colourState() = ColourState{};
  fillState() = FillState{};
  characterState() = CharacterState{};
  segmentState() = SegmentState{};
  clearDeviceOptions();
  DEVINI();
}

void VOPX() {
  // Clearing the flag makes the ENTCHK below run DEFSET, so VOPX itself becomes call 1 as routine
  // 17. The input state is cleared here because DEFSET does not touch it.
  entryState().defaultsDone = false;
  inputState().setUp = false;
  constexpr PublicRoutine kThis = publicRoutine("VOPX");
  ENTCHK(kThis.number, kThis.requirement);
}

void resetGraphicsCoreForTests() {
  entryState() = EntryState{};
  resetErrorBlockForTests();
  resetProtocolForTests();
  resetTransformStateForTests();
  resetColourStateForTests();
  resetFillStateForTests();
  resetPolygonWorkForTests();
  resetCharacterStateForTests();
  resetSegmentStateForTests();
  resetPictureDriverForTests();
  resetInputStateForTests();
  resetDeviceOptionsForTests();
  resetWordArenaForTests();
  resetLowLayerForTests();
  resetBufferDriverForTests();
}

}  // namespace trevan

// The menu's set-up: the picture library's reset with the application's
// parameters, and the PICK switch, which lays out the seven menu windows,
// opens the window screen beside the in-memory device that keeps the menu's
// picture, and takes the window away again when PICK goes off.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "frame/config/options.h"
#include "graphics/core/devices.h"
#include "graphics/core/devwindows.h"
#include "graphics/core/segroutines.h"
#include "graphics/drivers/screen/screen_tools.h"
#include "picture/buttons/buttons.h"
#include "picture/devices/devices.h"
#include "picture/devices/windows.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/pick_hooks/pick_hooks.h"
#include "platform/winsys.h"

namespace trevan {

namespace {

// The in-memory device beside the window screen.
constexpr int kMemoryDevice = 0;
// A colour in the table below that stands for the panel colour.
constexpr int kPanel = -1;

// The seven menu windows, as PWDDEF takes them: window, container,
// reference, attach corner, reference corner, colour, unit, width rule,
// height rule, width, height, x offset, y offset.
constexpr std::array<std::array<int, 13>, 7> kMenuWindows{{
    {1, 0, 0, 1, 0, 21, 3, 5, 5, 90, 90, 30, 5},          // main window
    {2, 1, 0, 1, 1, kPanel, 2, 1, 3, 100, 10, 0, 0},      // text-input strip
    {3, 1, 2, 1, 4, 21, 2, 2, 1, 0, 100, 0, 0},           // picture area
    {4, 1, 3, 1, 2, kPanel, 2, 3, 1, 30, 100, 0, 0},      // button column
    {5, 1, 4, 1, 2, kPanel, 2, 1, 1, 100, 100, 0, 0},     // word list
    {6, 4, 0, 1, 1, kPanel, 3, 1, 1, 50, 100, 0, 0},      // left button panel
    {7, 4, 6, 1, 2, kPanel, 3, 1, 1, 100, 100, 0, 0},     // right button panel
}};

// Defines the seven menu windows.
void defineMenuWindows() {
  const int panel = pictureState().panel.face;
  for (const std::array<int, 13>& w : kMenuWindows) {
    PWDDEF(w[0], w[1], w[2], w[3], w[4], w[5] == kPanel ? panel : w[5], w[6], w[7], w[8], w[9],
           w[10], w[11], w[12]);
  }
}

// Whether the window screen is open in a slot.
bool windowScreenOpen() {
  const PictureDeviceSlots& s = pictureDeviceSlots();
  return std::any_of(s.slots.begin(), s.slots.end(), [](const PictureDeviceSlot& slot) {
    return slot.device == kWindowScreen && (slot.state == kSlotCurrent || slot.state == kSlotOpen);
  });
}

// Whether a window could be seen: false when the run has no display and
// only stands in with the in-memory one; says so on standard error then.
bool displayForTheWindow() {
  winsys::openDisplay(true);
  if (!winsys::screenMissing()) return true;
  const std::string line = std::string(pickState().programName.trimmed()) +
                           ": no display for the picture window; the PICK interface stays "
                           "off and input is read as lines\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return false;
}

// The end of every switch-on that opened the window screen: a new picture
// in the picture area, its viewports, the menu's segment numbers and input
// tools, and the Select items kept while PICK was off.
void finishSwitchOn() {
  PickState& p = pickState();
  // The viewports belong to the picture area, not to the main window.
  SELDWI(kPictureAreaWindow);
  PICCLR();
  VPTLAY();
  restartMenuSegments();
  p.inputTools = {IGDEV() == kWindowScreen ? kToolKeyboard : kToolLocator, -1, -1};
  setSelectItemCount(p.savedSelectCount);
  SELDWI(kPictureAreaWindow);
}

// The first switch-on: the menu's tables, the window's place, the menu
// windows, the window screen, the segment buffers and the in-memory device.
void firstSwitchOn() {
  PickState& p = pickState();
  PICREL(kWindowScreen);
  createMenuTables();
  readWindowGeometry();
  defineMenuWindows();
  p.pick = 1;
  INIDEV(0);
  p.menuReady = 1;
  ALOBUF(40000, 40000, 10, p.panelBuffer);
  ALOBUF(30000, 30000, 20000, p.pictureBuffer);
  const int device = IGDEV();
  PICSLT(kMemoryDevice);
  INIDEV(0);
  PICSLT(device);
  INSCOL(1);
  INIDEV(0);
  p.firstSwitchOnDone = 1;
  finishSwitchOn();
}

// A switch-on after a switch-off: the window screen opens again where it
// was first placed, with the menu windows defined anew.
void openAgain() {
  defineMenuWindows();
  pickState().pick = 1;
  windowGeometry().apply = 1;
  INIDEV(0);
  finishSwitchOn();
}

}  // namespace

void readWindowGeometry() {
  WindowGeometry& g = windowGeometry();
  g = WindowGeometry{1, 10, 125, 20, 100};
  PickState& p = pickState();
  ARGINT("WINDOW-SIZE", p.windowSize, p.windowSizeStatus);
  if (p.windowSizeStatus != 0) return;
  const int s = std::clamp(p.windowSize, 40, 100);
  g.xFrom = static_cast<int>(std::lround(s * 5 / 100.0));
  g.xTo = g.xFrom + static_cast<int>(std::lround(s * 125 / 90.0));
  g.yFrom = (100 - s) / 2;
  g.yTo = 100 - g.yFrom;
}

void MNUINI(int device, std::span<const float> eyePoints, std::span<const int> intParams,
            std::span<const int> resetFlags, int verticalAxis, std::span<const float> realParams,
            int views) {
  PICRST(resetFlags, views);
  PICPAR(device, 1, 0, intParams, realParams);
  PICVWS(eyePoints, verticalAxis, views);
}

void MNUMOD(int onOff) {
  PickState& p = pickState();
  if (onOff != 1) {
    PICREL(kWindowScreen);
    p.savedSelectCount = selectItemCount();
    p.pick = 0;
    setSelectItemCount(0);
    return;
  }
  if (p.firstSwitchOnDone == 1 && windowScreenOpen()) {
    REDRAW();
    p.pick = 1;
    setSelectItemCount(p.savedSelectCount);
    return;
  }
  if (!displayForTheWindow()) return;
  if (p.firstSwitchOnDone == 1) return openAgain();
  firstSwitchOn();
}

}  // namespace trevan

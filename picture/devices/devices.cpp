// Picture device slots: which slot is current, opening a slot's device with
// the options of its type, selecting it again, assigning a device to a slot
// and releasing the window screen.
#include "picture/devices/devices.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "frame/config/options.h"
#include "frame/messages/notixa.h"
#include "graphics/core/devices.h"
#include "graphics/core/devwindows.h"
#include "picture/colours/colours.h"
#include "picture/colours/paper.h"
#include "picture/devices/windows.h"
#include "picture/messages/picmsg.h"
#include "picture/pick_hooks/pick_hooks.h"
#include "picture/views/views.h"

namespace trevan {

namespace {

// Integer and real characteristics read at an open.
constexpr int kCharacteristicIntegers = 18;
constexpr int kCharacteristicReals = 4;
// Words of hard-copy options.
constexpr int kHardCopyWords = 10;
// Characters of each title text of the window screen.
constexpr int kScreenTitleLength = 21;

// The device code of a device number.
int codeOf(int device) { return device % 100; }

// Whether `device` is a null device.
bool isNullDevice(int device) { return device == 1 || device == 101; }

// The first slot (1-4) in state 3 or 2; 0 when none.
int activeSlot() {
  const PictureDeviceSlots& s = pictureDeviceSlots();
  for (int k = 1; k <= kPictureDeviceSlots; ++k)
    if (s.at(k).state == kSlotCurrent || s.at(k).state == kSlotAssigned) return k;
  return 0;
}

// Message -1013 and the system error of `routine`.
[[noreturn]] void noCurrentDevice(std::string_view routine) {
  PICMSG(-1013);
  SYSERR(routine);
}

// The integer value of option `name`, 0 when it is not given as one.
int integerOption(std::string_view name) {
  int value = 0;
  int status = 0;
  ARGINT(name, value, status);
  return status == 0 ? value : 0;
}

// The window title: program name and version, each without trailing
// blanks, one blank between.
std::string windowTitle() {
  const PickState& p = pickState();
  std::string title(p.programName.trimmed());
  const std::string_view version = p.programVersion.trimmed();
  if (!version.empty()) {
    title += ' ';
    title.append(version);
  }
  return title;
}

// The options of the window screen: the main window's place (hidden while
// it still has to be moved there), its title and the program's main window.
void windowScreenOptions() {
  const WindowGeometry& g = windowGeometry();
  const std::array<int, 10> options{g.apply == 1 ? 1 : 0, 0, g.xFrom, g.xTo, g.yFrom, g.yTo,
                                    0, 0, 0, 15};
  NITOPT(options, 10);
  const PaddedText title(windowTitle(), kScreenTitleLength);
  const PaddedText name(pickState().programName.trimmed(), kScreenTitleLength);
  const std::array<std::string_view, 2> texts{title.view(), name.view()};
  DEVOPT({}, 0, {}, 0, texts, 2);
  const std::array<int, 1> window{integerOption("HWND")};
  DEVOPT(window, -14, {}, 0, {}, 0);
  const std::array<int, 1> instance{integerOption("HINST")};
  DEVOPT(instance, -15, {}, 0, {}, 0);
}

// The options of device 34: the title's length and the title packed four
// characters to a word, the first in the low byte.
void titledDeviceOptions() {
  const PictureState& st = pictureState();
  std::array<int, 10> options{0, 0, st.titleLength};
  const std::string_view title = st.title.view();
  for (std::size_t i = 0; i < 28 && i < title.size(); ++i) {
    const auto byte = static_cast<unsigned>(static_cast<unsigned char>(title[i]));
    options[3 + i / 4] = static_cast<int>(static_cast<unsigned>(options[3 + i / 4]) |
                                          (byte << (8 * (i % 4))));
  }
  NITOPT(options, 10);
}

// Whether `device` is a hard-copy device.
bool isHardCopy(int device) {
  switch (device) {
    case 6: case 9: case 13: case 80: case 87: case 90: case 93: return true;
    default: return codeOf(device) == 35;
  }
}

// The options of a hard-copy device: words 2 to k sent one by one.
void hardCopyOptions(int device) {
  std::array<int, kHardCopyWords + 1> w{};  // w[j] is word j
  const PaperFormat& paper = paperFormat();
  int k = 0;
  if (device == 6) {
    w[10] = 1;
    k = 10;
  } else if (device == 9 || device == 80 || device == 87) {
    w[3] = 1;
    k = 3;
  } else if (device == 90) {
    w[4] = paper.portrait;
    w[6] = paper.width;
    w[7] = paper.height;
    k = 7;
  } else if (device == 93) {
    w[6] = paper.height;
    w[7] = paper.width;
    w[8] = 1;
    k = 8;
  } else if (codeOf(device) == 35) {
    w[2] = 1;
    w[3] = device / 100;
    w[6] = paper.width / 10;
    w[7] = paper.height / 10;
    w[8] = 1;
    k = 8;
  }
  for (int j = 2; j <= k; ++j) {
    const std::array<int, 1> word{w[static_cast<std::size_t>(j)]};
    DEVOPT(word, -j, {}, 0, {}, 0);
  }
}

// Puts the main window where the WindowGeometry says: its client (x to -
// x from) by (y to - y from) percent of the smaller screen side, its
// top-left corner at (x from, y from) percent.
void placeMainWindow() {
  const WindowGeometry& g = windowGeometry();
  RSZDWI(1, g.xTo - g.xFrom, g.yTo - g.yFrom, 0);
  MOVDWI(1, g.xFrom, g.yFrom, 0, kCornerLowHigh);
}

// Selects the open slot k again.
void selectSlot(int k) {
  PictureDeviceSlots& s = pictureDeviceSlots();
  PictureDeviceSlot& slot = s.at(k);
  SELDEV(codeOf(slot.device));
  if (s.current != k) ICLTAB(0, slot.kind);
  s.current = k;
  pictureState().characterScale = slot.characterScale;
}

// Opens the device of the pending slot k.
void openSlot(int k) {
  PictureDeviceSlots& s = pictureDeviceSlots();
  PictureDeviceSlot& slot = s.at(k);
  const int d = slot.device;
  const int before = s.current;
  const bool beforeOpen = before >= 1 && before <= kPictureDeviceSlots && before != k &&
                          (s.at(before).state == kSlotOpen || s.at(before).state == kSlotCurrent);
  slot.kind = isNullDevice(d) ? kSlotNullDevice : kSlotOther;

  // The in-memory and null devices draw text at the size it has on the
  // device that was current: remember that device's unit.
  float remembered = 0.0F;
  if (beforeOpen && (d == 0 || isNullDevice(d))) {
    std::array<float, kCharacteristicReals> reals{};
    DATDEV({}, 0, reals, kCharacteristicReals);
    remembered = reals[3];
  }
  const bool screen = d == kWindowScreen;
  if (screen) {
    windowScreenOptions();
    slot.kind = kSlotScreen;
  } else if (d == 34) {
    titledDeviceOptions();
  } else if (d == 33) {
    const std::array<int, 10> options{0, 0, 55, 140, 15, 100, 1};
    NITOPT(options, 10);
  } else if (isHardCopy(d)) {
    slot.kind = kSlotHardCopy;
    hardCopyOptions(d);
  }

  NITDEV(d == 101 ? 1 : d);
  slot.state = kSlotCurrent;
  // The main window goes to its place before anything measures it: the
  // screen driver reads a window's size when it first draws there.
  WindowGeometry& g = windowGeometry();
  const bool place = screen && g.apply == 1;
  if (place) {
    placeMainWindow();
    g.apply = 0;
  }
  std::array<int, kCharacteristicIntegers> integers{};
  std::array<float, kCharacteristicReals> reals{};
  DATDEV(integers, kCharacteristicIntegers, reals, kCharacteristicReals);
  const int c16 = integers[15];
  if (isNullDevice(d)) {
    slot.colourCount = beforeOpen ? s.at(before).colourCount : 0;
    slot.colourMode = 0;
  } else {
    slot.colourMode = (c16 == 0 || c16 == 2) ? 1 : 0;
    slot.colourCount = (c16 == 1 || c16 == 3) ? integers[17] : 2;
  }
  ICLTAB(1, slot.kind);
  s.current = k;
  if (screen) {
    PWDNIT();
    PWDSIZ();
    if (place) VISDWI(1, 1);
  }
  if (before == 0 || d != 101) {
    if (c16 == 0 || c16 == 2) VPTLAY();
    SCLPIC();
  }
  slot.characterScale = remembered > 0.0F ? reals[3] / remembered : 1.0F;
  pictureState().characterScale = slot.characterScale;
}

// Whether some slot holds a device of code `code` open but not current.
bool codeOpenElsewhere(const PictureDeviceSlots& s, int code) {
  return std::any_of(s.slots.begin(), s.slots.end(), [code](const PictureDeviceSlot& slot) {
    return slot.state == kSlotOpen && slot.device >= 0 && codeOf(slot.device) == code;
  });
}

}  // namespace

PictureDeviceSlots& pictureDeviceSlots() {
  static PictureDeviceSlots s;
  return s;
}

void resetPictureDeviceSlotsForTests() { pictureDeviceSlots() = PictureDeviceSlots{}; }

int IGDEV() {
  const int k = activeSlot();
  if (k == 0) noCurrentDevice("IGDEV");
  return pictureDeviceSlots().at(k).device;
}

void INIDEV(int) {
  for (;;) {
    const int k = activeSlot();
    if (k == 0) noCurrentDevice("INIDEV");
    const PictureDeviceSlot& slot = pictureDeviceSlots().at(k);
    if (slot.state == kSlotAssigned) return openSlot(k);
    WindowGeometry& g = windowGeometry();
    if (g.apply == 1 && slot.device == kWindowScreen) {
      // The window screen must be the graphics core's current device.
      SELDEV(kWindowScreen);
      placeMainWindow();
      g.apply = 0;
      continue;
    }
    return selectSlot(k);
  }
}

void PICSLT(int device) {
  PictureDeviceSlots copy = pictureDeviceSlots();
  const int code = codeOf(device);
  bool taken = false;
  for (PictureDeviceSlot& slot : copy.slots) {
    const bool sameCode = slot.device >= 0 && codeOf(slot.device) == code;
    if (sameCode && (slot.state == kSlotAssigned || slot.state == kSlotCurrent)) {
      slot.device = device;
      taken = true;
      break;
    }
    if (slot.state == kSlotCurrent) {
      slot.state = kSlotOpen;
    } else if (slot.state == kSlotAssigned) {
      if (!taken) {
        slot.device = device;
        taken = true;
      } else {
        slot = PictureDeviceSlot{};
      }
    } else if (sameCode && slot.state == kSlotOpen) {
      slot.state = kSlotCurrent;
      slot.device = device;
      taken = true;
    } else if ((sameCode || slot.device == -1) && !taken &&
               !codeOpenElsewhere(pictureDeviceSlots(), code)) {
      // A device of this code open in a later slot is made current there,
      // never opened a second time.
      slot.device = device;
      slot.state = kSlotAssigned;
      taken = true;
    }
  }
  if (!taken) {
    PICMSG(-1012);
    MSGUSE(4);
    return;
  }
  pictureDeviceSlots() = copy;
}

void PICREL(int device) {
  if (device != kWindowScreen) return;
  PictureDeviceSlots& s = pictureDeviceSlots();
  for (PictureDeviceSlot& slot : s.slots) {
    if (slot.state != kSlotCurrent) continue;
    if (codeOf(slot.device) != kWindowScreen) return;
    PictureWindowTable& t = pictureWindowTable();
    for (int i = 2; i <= t.count; ++i) t.at(i).defined = 0;
    RLSDEV(kWindowScreen);
    slot.state = kSlotAssigned;
    return;
  }
}

float characterScaleFactor() { return pictureState().characterScale; }

}  // namespace trevan

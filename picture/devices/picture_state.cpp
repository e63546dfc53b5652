// The picture library's reset, its parameters and views, and the start of
// a new picture.
#include <algorithm>

#include "frame/messages/notixa.h"
#include "graphics/core/characters.h"
#include "graphics/core/devices.h"
#include "graphics/core/devwindows.h"
#include "graphics/core/segroutines.h"
#include "picture/buttons/buttons.h"
#include "picture/colours/colours.h"
#include "picture/colours/paper.h"
#include "picture/devices/devices.h"
#include "picture/devices/windows.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/menu_loop/menu_loop.h"
#include "picture/messages/picmsg.h"
#include "picture/pick_hooks/pick_hooks.h"
#include "picture/views/views.h"

namespace trevan {

namespace {

// The escape character of the software characters: the at sign.
constexpr int kEscapeCharacter = 64;
// The in-memory device that keeps the picture beside the window screen.
constexpr int kMemoryDevice = 0;
// Shown views a layout mode other than 0 allows at most.
constexpr int kMostShownViews = 4;

// Renews which views are shown: in layout mode 0 every view set up; in
// another mode the views set up among 1 to 3 in viewports 8 to 10, unless
// four views are set up, which that mode cannot show (message -1004,
// false: nothing changed).
bool renewShownViews() {
  int setUp = 0;
  for (int v = 1; v <= NUMVEW(); ++v)
    if (VEWSHW(v, 2) != 0) ++setUp;
  if (LAYMOD() != 0) {
    if (setUp == kMostShownViews) {
      PICMSG(-1004);
      MSGUSE(3);
      return false;
    }
    for (int v = 1; v <= kMaxViews; ++v) SETSHW(v, 1, 0);
    for (int v = 1; v <= 3; ++v) SETSHW(v + 7, 1, VEWSHW(v, 2));
    return true;
  }
  for (int v = 1; v <= kMaxViews; ++v) SETSHW(v, 1, VEWSHW(v, 2));
  return true;
}

// The current picture device slot, null when none is open and current.
const PictureDeviceSlot* currentSlot() {
  const PictureDeviceSlots& s = pictureDeviceSlots();
  if (s.current < 1 || s.current > kPictureDeviceSlots) return nullptr;
  const PictureDeviceSlot& slot = s.at(s.current);
  return slot.state == kSlotCurrent ? &slot : nullptr;
}

}  // namespace

PictureState& pictureState() {
  static PictureState s;
  return s;
}

void resetPictureDevicesForTests() {
  pictureDeviceSlots() = PictureDeviceSlots{};
  pictureState() = PictureState{};
  resetPictureWindowsForTests();
}

void PICRST(std::span<const int> options, int views) {
  PictureState& st = pictureState();
  st = PictureState{};
  pickState().pick = 0;
  forgetWordList();

  resetViewState();
  viewState().table.count = std::clamp(views, 0, kMaxViews);
  SETSHW(1, 2, 1);

  PAPFMT("P", "A4");

  PictureDeviceSlots& slots = pictureDeviceSlots();
  slots = PictureDeviceSlots{};
  slots.at(1).state = kSlotAssigned;
  colourCodeTable() = ColourCodeTable{};

  std::copy_n(options.begin(), std::min<std::size_t>(options.size(), kPictureOptions),
              st.options.begin());

  CESCAP(kEscapeCharacter);
  CLANG(1);
  CFONT(1);

  windowGeometry() = WindowGeometry{};
  COLNAM();

  pictureWindowTable() = PictureWindowTable{};
  resetButtons();
  resetMenuLoop();
}

void PICPAR(int device, int colourCount, int colourMode, std::span<const int> integers,
            std::span<const float> reals) {
  PictureDeviceSlots& slots = pictureDeviceSlots();
  PictureDeviceSlot& first = slots.at(1);
  first.device = device;
  first.colourCount = colourCount;
  first.colourMode = colourMode;
  for (int k = 2; k <= kPictureDeviceSlots; ++k) slots.at(k).device = -1;
  PictureParameters& p = viewState().parameters;
  std::copy_n(integers.begin(), std::min<std::size_t>(integers.size(), kPictureParameters),
              p.integers.begin());
  std::copy_n(reals.begin(), std::min<std::size_t>(reals.size(), kPictureParameters),
              p.reals.begin());
}

void PICVWS(std::span<const float> eyes, int verticalAxis, int n) {
  n = std::clamp(n, 0, kMaxViews);
  n = std::min(n, static_cast<int>(eyes.size() / 3));
  ViewState& st = viewState();
  st.table.count = n;
  std::array<int, kMaxViews> axes{};
  for (int v = 1; v <= n; ++v) {
    View& view = *viewAt(v);
    std::copy_n(eyes.begin() + 3 * (v - 1), 3, view.eye.begin());
    SETSHW(v, 2, 1);
    SETFOL(v, 1);
    axes[static_cast<std::size_t>(v - 1)] = verticalAxis;
  }
  SETFIT(1);
  st.layoutMode = 0;
  SETZOM(0);
  VEWALL(std::span<const int>(axes.data(), static_cast<std::size_t>(n)), n);
}

void PICCLR() {
  const PictureDeviceSlot* slot = currentSlot();
  const bool pick = pickState().pick == 1;
  if (slot != nullptr && slot->device == kWindowScreen && pick) {
    CLRDWI(kPictureAreaWindow);
    CLRDEV(kMemoryDevice, 0);
  } else {
    if (slot != nullptr) CLRDEV(slot->device % 100, 0);
    if (pick) CLRDEV(kMemoryDevice, 0);
  }
  if (slot != nullptr && slot->kind == kSlotOther) {
    ColourCodeTable& t = colourCodeTable();
    t.deviceColour = unassignedColourCodes();
    t.lastAllocated = 1;
  }
  viewState().extent = PictureExtent{};
  restartMenuSegments();
  forgetWordList();
  if (!renewShownViews() || !pick) return;
  renewPictureItems();
  SELBUF(pickState().pictureBuffer);
  forgetPickedItems();
}

}  // namespace trevan

// Picture devices of the picture library and the library's own state.
//
// The picture library keeps four device slots, of which at most one is
// current: a slot holds a graphics device number, where the device stands
// (free, open, waiting to be opened, open and current), what kind of device
// it is and how many colours it shows. The library opens the current slot
// on demand with the options its device type needs (window place and title
// for the window screen, paper format for hard copy) and selects it again
// when another slot was current in between. The colour and view routines
// ask the slots which device is current and whether the window screen is
// open.
//
// The same header holds the rest of the state that the library's reset
// (PICRST) puts back: the menu keys and panel colours the picture menus use,
// the option record of the application, the picture title, the character
// scale of the current device and the corner points of the viewports; and
// the routines that start a new picture (PICCLR) and take the application's
// parameters and views (PICPAR, PICVWS).
#pragma once

#include <array>
#include <span>

#include "frame/text/padded_text.h"

namespace trevan {

// Picture device slots.
inline constexpr int kPictureDeviceSlots = 4;

// Slot states.
inline constexpr int kSlotFree = 0;       // no device
inline constexpr int kSlotOpen = 1;       // open but not current
inline constexpr int kSlotAssigned = 2;   // assigned, waiting to be opened
inline constexpr int kSlotCurrent = 3;    // open and current

// Slot kinds.
inline constexpr int kSlotOther = 1;         // any other device
inline constexpr int kSlotScreen = 3;        // the window screen (device 72)
inline constexpr int kSlotHardCopy = 4;      // a hard-copy device
inline constexpr int kSlotNullDevice = 6;    // the null device (1 or 101)

// The device number of the window screen.
inline constexpr int kWindowScreen = 72;

// One picture device slot.
struct PictureDeviceSlot {
  int device = -1;      // graphics device number; -1 none
  int state = kSlotFree;  // kSlotFree, kSlotOpen, kSlotAssigned or kSlotCurrent
  int kind = 0;         // kSlotOther, kSlotScreen, kSlotHardCopy or kSlotNullDevice
  int colourCount = 0;  // colours the device shows
  int colourMode = 0;   // 1 when the device takes colour-table entries, else 0
  float characterScale = 1.0F;  // character scale factor while this slot is current
};

// The four picture device slots.
struct PictureDeviceSlots {
  std::array<PictureDeviceSlot, kPictureDeviceSlots> slots{};  // slot k at [k - 1]
  int current = 0;  // current slot (1-4); 0 before the first open

  // Slot k (1-4).
  PictureDeviceSlot& at(int k) { return slots[static_cast<std::size_t>(k - 1)]; }
  const PictureDeviceSlot& at(int k) const { return slots[static_cast<std::size_t>(k - 1)]; }
};

// The picture device slots.
PictureDeviceSlots& pictureDeviceSlots();
// Frees every slot. For tests.
void resetPictureDeviceSlotsForTests();

// Words of the application's option record.
inline constexpr int kPictureOptions = 10;
// Characters of the picture title.
inline constexpr int kPictureTitleLength = 28;
// Reals of one viewport's corner points: four edges (left, top, right,
// bottom), each from one 3-D point to the next.
inline constexpr int kViewportEdgeReals = 24;

// The keys the picture menus give a meaning to while a line is typed.
struct MenuKeys {
  int backspace = 8;   // removes the character before
  int enter = 13;      // ends the line
  int erase = 127;     // removes the character before (delete)
  int lineFeed = 10;   // ignored
  int tab = 9;         // typed as a blank
};

// The colour codes of the picture menus' panels.
struct PanelColours {
  int face = 23;    // button faces and panel backgrounds
  int light = 24;   // lit edges
  int shade = 22;   // shaded edges
  int text = 21;    // text
  int dimmed = 22;  // dimmed text
};

// PictureState: the picture library's state beside its devices, windows
// and views, as PICRST leaves it.
struct PictureState {
  MenuKeys keys;                                // the menu keys
  PanelColours panel;                           // the panel colours
  std::array<int, kPictureOptions> options{};   // the application's option record
  PaddedText title{"TAVRO Graphics", kPictureTitleLength};  // the picture title
  int titleLength = 14;                         // characters of the title in use
  float characterScale = 1.0F;                  // character scale factor of the current device
  std::array<std::array<float, kViewportEdgeReals>, 10> viewportEdges{};  // viewport v at [v - 1]
};

// The picture library's state.
PictureState& pictureState();

// Resets every block of the picture library: the views and their state,
// the tolerances, the paper (A4 portrait), slot 1 waiting for a device and
// slots 2 to 4 free, every colour code unassigned, the `options` record
// (ten words), the title "TAVRO Graphics" with the software characters' at
// sign, language 1 and font 1, the main window's geometry, the named
// colours, the menu keys and panel colours, no picture window defined, the
// PICK flag off and the menus' tables empty; `views` views.
void PICRST(std::span<const int> options, int views);
// Slot 1 takes device `device` with `colourCount` colours in `colourMode`;
// slots 2 to 4 hold no device; the 25 integer and 25 real picture
// parameters are copied.
void PICPAR(int device, int colourCount, int colourMode, std::span<const int> integers,
            std::span<const float> reals);
// Views 1 to n take the eye-point vectors `eyes` (three reals each) and are
// marked as set up with their scales following their sizes; every view is
// built with vertical axis `verticalAxis`.
void PICVWS(std::span<const float> eyes, int verticalAxis, int n);

// The device number of the current or pending slot (the first in state 3
// or 2); with neither, message -1013 and the system error "IGDEV".
int IGDEV();
// Opens the pending slot, or selects the current one (the argument is not
// read); with neither, message -1013 and the system error "INIDEV".
void INIDEV(int unused);
// Assigns device `device` to a slot: its own slot becomes current again, or
// the current slot gives way and a free (or pending) slot waits for it.
// When no slot can take it, message -1012 (severity 4) and nothing changes.
void PICSLT(int device);
// Releases the window screen (`device` 72) when it is the current picture
// device: the picture windows but the main window are forgotten, the device
// is released and its slot waits to be opened again. Other numbers do nothing.
void PICREL(int device);
// Starts a new picture: clears the picture area (and the in-memory device
// while the PICK interface is on), forgets the colours of a plain device,
// restarts the menu segments, renews which views are shown, empties the
// picture extent box and, with PICK on, renews the menus' item tables.
void PICCLR();

// The character scale factor of the current picture device.
float characterScaleFactor();

// Puts every block this header owns back to its start. For tests.
void resetPictureDevicesForTests();

}  // namespace trevan

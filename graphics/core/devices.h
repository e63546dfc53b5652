// Public routines that open, select, clear, release and query devices, open
// and close picture segments and allocate segment buffers; and the device
// options that the next device open hands to its driver.
//
// NITDEV opens a device (initialise, control 64 with the options, control
// 67 for a pending error) and makes it current; SELDEV and CLRDEV select,
// RLSDEV clears, releases and frees, and reports a release the driver
// answers with a status other than 0 as it reports such a status of an
// order (error code 233, fatal), once the slot is free. BGNPIC sends the
// viewport and window, the segment-buffer position (control 66) and the
// begin order; ENDPIC (and an entry check that finds a segment open) ends
// the open names, sends the end order, finishes the stored segment and
// clears the buffer position.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "graphics/core/arena.h"

namespace trevan {

// Integer and real device parameters, text parameters, characters per text.
inline constexpr int kDeviceIntegers = 20;
inline constexpr int kDeviceReals = 20;
inline constexpr int kDeviceTexts = 10;
inline constexpr int kDeviceTextLength = 40;
// Options of NITOPT (the first integer parameters).
inline constexpr int kDeviceOptions = 10;

// The device options: parameters for the next NITDEV (or NITDWI), cleared
// after it. Drivers fetch them at open with DEVPAR.
struct DeviceOptions {
  std::array<int, kDeviceIntegers>
      integers{};  // integer parameters; the first 10 are the NITOPT options
  std::array<float, kDeviceReals> reals{};      // real parameters
  std::array<std::string, kDeviceTexts> texts;  // text parameters, each 40 characters blank-padded
  std::array<int, kDeviceTexts> textLengths{};  // length in use of each text parameter

  DeviceOptions() { texts.fill(std::string(kDeviceTextLength, ' ')); }
};

// The device options of the run.
DeviceOptions& deviceOptions();
// Clears every device parameter.
void clearDeviceOptions();

// Opens the device `number` (0-9999; code = number mod 100) and makes it current.
void NITDEV(int number);
// Clears, releases and frees the device `number`; a failed release (the
// driver's status not 0) is then reported as a driver error.
void RLSDEV(int number);
// Makes the open device `number` current.
void SELDEV(int number);
// Clears the device `number` with `option` (0-255); the current device stays current.
void CLRDEV(int number, int option);
// Characteristics of the current device: `ni` integers (0-80) and `nr` reals (0-40).
void DATDEV(std::span<int> integers, int ni, std::span<float> reals, int nr);
// Sets the integer options 1..count (count 0-10) of the next NITDEV; the rest become 0.
void NITOPT(std::span<const int> options, int count);
// Sets device parameters for the next NITDEV: ni integers, nr reals, nt texts;
// a negative count sets only parameter -count from the first element.
void DEVOPT(std::span<const int> integers, int ni, std::span<const float> reals, int nr,
            std::span<const std::string_view> texts, int nt);
// Brings the current device up to date.
void REDRAW();
// Redraws the stored segments on the background device.
void BACDRW();
// Opens picture segment `segment` (1-268435455) on the current device.
void BGNPIC(int segment);
// Closes the open picture segment.
void ENDPIC();
// Closes the open picture segment (body of ENDPIC and of the entry check).
void PICCLS();
// Allocates a segment buffer of `size` words (at least 500) that may grow by
// `option` extension blocks of `growth` words; it becomes current.
void ALOBUF(int size, int growth, int option, WordHandle& handle);

// Sends the update order with update mode `mode`; mode 0 is followed by control 71.
void UPDORD(int mode);
// Clears the current device with `option` and deletes its stored segments.
void clearCurrentDevice(int option);

// Puts the device options back to their state after load. For tests.
void resetDeviceOptionsForTests();

}  // namespace trevan

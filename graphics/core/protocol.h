// The driver protocol: how the graphics core talks to every device driver.
//
// The core fills the shared order block (an order word and its data words)
// or the control block (a control word and 16 parameter words) and calls the
// entry of the current device's driver with a driver function: 1
// initialise, 2 execute the order, 3 release, 4 execute the control. The
// driver answers in the same blocks: the order block's status (0 done, 1
// medium full, else its own error code) and the control words. A release
// it could not complete is answered through the status as well.
//
// An order word holds class (bits 0-3), function (bits 4-7) and N (bits
// 8-31); orders of classes 3, 9 and 10 carry one value in bits 4-31 instead.
// Order words are unsigned, so segment numbers up to 2^28 - 1 survive the
// trip. Reals travel in words bit for bit.
//
// A device is named by a number 0-9999 whose remainder by 100 is its device
// code. The DeviceCodeTable maps the 64 driver types to device codes, the
// DriverTypeTable says which driver serves each type; at most four devices
// are open at once, each in a slot of the DeviceTable. This file also holds
// the kernel routines that build and send orders and controls (ORDVAL,
// ORDFUN, ORDDAT, DRVORD, DRVCTL), call the driver (DRVCAL) and select a
// device (SELNUM).
//
// A driver is a function of type DriverEntry. To add one, give its driver
// kind a case in builtInDriver() (protocol.cpp); tests put their own driver
// in place of any type with installDriverForTests().
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string_view>

namespace trevan {

// ---- Order and control blocks ------------------------------------------------

// Word positions of the order block: the order word and 125 data words.
inline constexpr int kOrderBlockWords = 126;
// Position of the first real of bulk control data in the order block.
inline constexpr int kFirstRealPosition = 81;
// Parameter words of the control block.
inline constexpr int kControlWords = 16;

// The order block shared by the core, the picture-code pseudo-driver and
// every driver. Positions are 1-based: position 1 is the order word, data
// word k is position k + 1. Bulk data of controls use it too: integers from
// position 1, reals from position 81.
struct OrderBlock {
  std::int32_t status = 0;  // set to 0 before each call; 0 done, 1 full, else a driver error
  std::int32_t count = 0;   // valid words: the order word plus its data words
  std::array<std::uint32_t, kOrderBlockWords> words{};  // position p is words[p - 1]

  // The order word (position 1).
  std::uint32_t& orderWord() { return words[0]; }
  std::uint32_t orderWord() const { return words[0]; }
  // Data word k (1-125), that is position k + 1.
  std::uint32_t& data(int k) { return words[k]; }
  std::uint32_t data(int k) const { return words[k]; }
  // The word at `position` (1-126).
  std::uint32_t& at(int position) { return words[position - 1]; }
  std::uint32_t at(int position) const { return words[position - 1]; }
  // The word at `position` as a signed integer.
  std::int32_t integer(int position) const { return static_cast<std::int32_t>(at(position)); }
  // Stores a signed integer at `position`.
  void setInteger(int position, std::int32_t v) { at(position) = static_cast<std::uint32_t>(v); }
  // The word at `position` as a 32-bit real, bit for bit.
  float real(int position) const { return std::bit_cast<float>(at(position)); }
  // Stores a 32-bit real at `position`, bit for bit.
  void setReal(int position, float v) { at(position) = std::bit_cast<std::uint32_t>(v); }
};

// The control block: a control word (value * 256 + code, the value being the
// number of parameter words given) and 16 parameter words, which carry
// arguments in and answers out. Word positions are 1-based.
struct ControlBlock {
  std::int32_t controlWord = 0;                 // value * 256 + code
  std::array<std::int32_t, kControlWords> words{};  // word k is words[k - 1]

  // The control code (low 8 bits of the control word).
  int code() const { return controlWord & 255; }
  // The number of parameter words given (the control word's value).
  int value() const { return controlWord >> 8; }
  // Parameter word k (1-16).
  std::int32_t& word(int k) { return words[k - 1]; }
  std::int32_t word(int k) const { return words[k - 1]; }
  // Parameter word k as a 32-bit real, bit for bit.
  float real(int k) const { return std::bit_cast<float>(word(k)); }
  // Stores a 32-bit real in parameter word k, bit for bit.
  void setReal(int k, float v) { word(k) = std::bit_cast<std::int32_t>(v); }
};

// The order and control blocks of the run.
OrderBlock& orderBlock();
ControlBlock& controlBlock();

// ---- Order words -------------------------------------------------------------

// Order word of class `cls`, function `function` and N `n`.
constexpr std::uint32_t makeOrderWord(int cls, int function, std::uint32_t n) {
  return static_cast<std::uint32_t>(cls) + 16U * static_cast<std::uint32_t>(function) + 256U * n;
}
// Order word of class `cls` carrying `value` in bits 4-31 (classes 3, 9, 10,
// 14 and 15).
constexpr std::uint32_t makeValueWord(int cls, std::uint32_t value) {
  return static_cast<std::uint32_t>(cls) + 16U * value;
}
// Class of an order word (bits 0-3).
constexpr int orderClass(std::uint32_t word) { return static_cast<int>(word & 15U); }
// Function of an order word (bits 4-7).
constexpr int orderFunction(std::uint32_t word) { return static_cast<int>((word >> 4) & 15U); }
// N of an order word (bits 8-31).
constexpr std::uint32_t orderN(std::uint32_t word) { return word >> 8; }
// Value of an order word of a value class (bits 4-31).
constexpr std::uint32_t orderValue(std::uint32_t word) { return word >> 4; }
// Whether orders of class `cls` carry a value rather than function and N.
constexpr bool isValueClass(int cls) {
  return cls == 3 || cls == 9 || cls == 10 || cls == 14 || cls == 15;
}

// ---- Device codes and driver types -------------------------------------------

// Number of driver types (and of entries of the DeviceCodeTable).
inline constexpr int kDriverTypes = 64;
// Number of device slots.
inline constexpr int kDeviceSlots = 4;

// DeviceCodeTable: the device code of each driver type 1-64 (entry 0 unused).
inline constexpr std::array<int, kDriverTypes + 1> kDeviceCodeTable = {
    -1,                                                          // (no type 0)
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,  // types 1-17
    18, 19, 20, 21, 22,                                          // types 18-22
    31, 33, 40, 41,                                              // types 23-26
    51, 52, 53, 54, 55,                                          // types 27-31
    57, 58, 59,                                                  // types 32-34
    61, 62, 63, 64, 65, 66, 67, 68, 69,                          // types 35-43
    80, 81, 82, 83, 84, 85, 86, 87,                              // types 44-51
    70, 88, 71, 89, 35, 72, 90, 74, 92, 91, 34, 93, 46,          // types 52-64
};

// The driver type of a device code: the position of its first occurrence in
// the DeviceCodeTable, or 0 when the code is in no entry (illegal).
constexpr int driverTypeOfCode(int code) {
  for (int type = 1; type <= kDriverTypes; ++type)
    if (kDeviceCodeTable[type] == code) return type;
  return 0;
}

// The kinds of driver that serve the driver types.
enum class DriverKind : std::uint8_t {
  Buffer,       // the buffer driver (device code 0)
  Null,         // the null device: accepts everything, draws nothing (code 1)
  Printer,      // the printer driver (code 6)
  CommandFile,  // the command-file driver (code 8)
  Screen,       // the screen-window driver (code 72)
  Stub,         // a stub that says its driver is not present
};

// DriverTypeTable: the kind of driver of each type 1-64. Entry 0 stands for
// every type outside 1-64, which goes to the buffer driver.
inline constexpr std::array<DriverKind, kDriverTypes + 1> kDriverTypeTable = [] {
  std::array<DriverKind, kDriverTypes + 1> t{};
  t.fill(DriverKind::Stub);
  t[0] = DriverKind::Buffer;
  t[1] = DriverKind::Buffer;
  t[2] = DriverKind::Null;
  t[7] = DriverKind::Printer;
  t[9] = DriverKind::CommandFile;
  t[57] = DriverKind::Screen;
  return t;
}();

// A driver's entry: executes driver function `function` (1 initialise, 2
// order, 3 release, 4 control; the pseudo-driver knows more) on the blocks.
using DriverEntry = void (*)(int function, OrderBlock& order, ControlBlock& control);

// The entry that serves `driverType` in this build; null while the driver of
// its kind is not part of the program.
DriverEntry builtInDriver(int driverType);
// The entry DRVCAL calls for `driverType` (a test's driver, else the built-in one).
DriverEntry installedDriver(int driverType);
// Puts `entry` in place of the driver of `driverType` (1-64). For tests.
void installDriverForTests(int driverType, DriverEntry entry);
// Puts the built-in drivers back. For tests.
void resetDriversForTests();

// ---- The device table --------------------------------------------------------

// One device slot: the open device's driver type and what its driver
// answered at open.
struct DeviceSlot {
  int driverType = 0;   // driver type of the open device; 0 = free slot
  int deviceClass = 0;  // 1 buffer, 2 keeps segments itself, 4 core keeps picture code, 0 none
  int capability = 0;   // capability word answered by the driver
  int flags = 0;        // bit 0: colour table; further bits for the fill
  int countA = 0;       // number of device patterns: ((flags >> 7) & 15) + 2, or 127
  int countB = 0;       // number of device hatches: ((flags >> 11) & 15) + 2, or 127
  int currentWindow = 1;                   // the slot's current device window
  std::array<int, 8> standardColours{};    // standard-colour codes of colour indices 0-7
  std::array<bool, 8> hatchSent{};         // hatch definition of style 3 + i sent to the device
  std::array<bool, 8> patternSent{};       // pattern definition of style 3 + i sent to the device
};

// The device table: the four slots, the current device and the recording
// flags that route orders to the picture-code pseudo-driver.
struct DeviceTable {
  int currentDriverType = 0;  // driver type of the current device; 0 none
  int currentCode = -1;       // device code of the current device; -1 none
  int currentSlot = 0;        // 1-4; 0 no device; -1 no device and already reported
  std::array<DeviceSlot, kDeviceSlots> slots;  // slot k is slots[k - 1]
  int backgroundCode = -1;          // device code of the background device; -1 none
  int backgroundDriverType = 0;     // driver type of the background device
  bool sendToDevice = true;         // orders go to the device
  bool record = false;              // orders go to the picture-code pseudo-driver
  bool interpret = false;           // orders go to the pseudo-driver and the device
  bool backgroundRedraw = false;    // a background redraw is running

  // Slot k (1-4).
  DeviceSlot& slot(int k) { return slots[k - 1]; }
  // The current slot's record; only while the current slot is a device.
  DeviceSlot& current() { return slots[currentSlot - 1]; }
};

// The device table of the run.
DeviceTable& deviceTable();
// Whether the current slot is a device (1-4).
bool hasCurrentDevice();

// ---- Kernel routines ---------------------------------------------------------

// Sends the order of class `cls` carrying `value` (classes 3, 9, 10).
void ORDVAL(int cls, std::uint32_t value);
// Sends the order of class `cls`, function `function` and N `n`, without data.
void ORDFUN(int cls, int function, std::uint32_t n);
// Sends the order of class `cls` and function `function` with the first `n`
// words of `data` (N = n, except class 5 whose N stays 0).
void ORDDAT(int cls, int function, std::span<const std::uint32_t> data, int n);
// Executes the order block on the current device, through the pseudo-driver
// when recording; handles the driver's status (full buffers, errors).
void DRVORD();
// Executes control `code` with `value` parameter words on the current device.
void DRVCTL(int value, int code);
// Calls the driver of the current driver type with driver function `function`.
void DRVCAL(int function);
// Makes the open device with this number current; -1 makes none current.
void SELNUM(int number);
// Empties the device table.
void DEVINI();

// The device table and the driver table back to their state after load. For tests.
void resetProtocolForTests();

}  // namespace trevan

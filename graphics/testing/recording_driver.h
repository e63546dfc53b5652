// Test support: a driver that records every call it gets and answers from a
// script, put in the driver table under any device code.
//
// A test makes one RecordingDriver, installs it under the device codes it
// opens (installAs), scripts the answers of each device (class, capability
// and flags at open, pending errors, characteristics, order and release
// statuses, and any further control through a hook), runs the graphics
// routines and compares the log. Each call has a compact text form:
//
//   init / release                       driver functions 1 and 3
//   5.1 (0.5,0.5,0)                      class.function, reals of classes 4 and 5
//   8.4/255                              /N when N is neither 0 nor the data count
//   11.1 [5,255,0,0]                     integer data of the other classes
//   10:7   3:0   14:5 [257]              value orders (classes 3, 9, 10, 14, 15)
//   C67 [0]   C71                        controls: code and the words given
//
// texts() gives the log in that form; with(deviceCode) prefixes "72: ".
// echoToUnit() also writes every call as a record "> text" on a record unit,
// so that a test whose program ends in a fatal report (in a child process)
// finds the calls among the report lines of the message log, in order.
//
// Only one recorder is installed at a time; it takes itself out of the
// driver table when it goes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "graphics/core/protocol.h"

namespace trevan::testing {

// One call the recording driver received, as the core sent it.
struct RecordedCall {
  int deviceCode = -1;    // current device code at the call
  int driverType = 0;     // current driver type at the call
  int function = 0;       // 1 initialise, 2 order, 3 release, 4 control
  std::uint32_t orderWord = 0;       // order word (function 2)
  std::vector<std::uint32_t> data;   // the order's data words (count - 1 of them)
  int controlCode = 0;               // control code (function 4)
  int controlValue = 0;              // number of control words given (function 4)
  std::vector<std::int32_t> words;   // the control words given (function 4)

  // Order class, function, N and value of the order word.
  int orderClass() const { return trevan::orderClass(orderWord); }
  int orderFunction() const { return trevan::orderFunction(orderWord); }
  std::uint32_t n() const { return orderN(orderWord); }
  std::uint32_t value() const { return orderValue(orderWord); }
  // The compact text form.
  std::string text() const;
};

// The scripted answers of one device.
struct DeviceScript {
  int deviceClass = 0;   // control 64 answer word 4
  int capability = 0;    // control 64 answer word 5
  int flags = 1;         // control 64 answer word 6
  std::deque<int> pendingErrors;      // control 67 answers in turn; 0 once used up
  std::vector<std::int32_t> integers; // control 65 integers from position 1
  std::vector<float> reals;           // control 65 reals from position 81
  int usedLength = 2;                 // control 69 answer word 1 (not for class 4)
  std::deque<int> orderStatuses;      // statuses of the next orders in turn; 0 once used up
  int releaseStatus = 0;              // status answered to the release (driver function 3)
  // Answers any other control (70 wait, 72 read a tool, ...); none: nothing answered.
  std::function<void(OrderBlock&, ControlBlock&)> onControl;
};

// The recording driver.
class RecordingDriver {
 public:
  RecordingDriver();
  ~RecordingDriver();
  RecordingDriver(const RecordingDriver&) = delete;
  RecordingDriver& operator=(const RecordingDriver&) = delete;

  // Serves the driver type of `deviceCode` from now on; returns its script.
  DeviceScript& installAs(int deviceCode);
  // Serves `driverType` (1-64) from now on; returns its script.
  DeviceScript& installAsType(int driverType);
  // The script of the device with `deviceCode`.
  DeviceScript& script(int deviceCode);

  // Every call so far.
  const std::vector<RecordedCall>& calls() const { return calls_; }
  // The text forms of every call so far.
  std::vector<std::string> texts() const;
  // The text forms of the calls on the device with `deviceCode`.
  std::vector<std::string> texts(int deviceCode) const;
  // The text forms with the device code in front ("72: C71").
  std::vector<std::string> textsWithDevice() const;
  // Forgets the calls so far.
  void clear() { calls_.clear(); }
  // Also writes each call as the record "> text" on record unit `unit`; -1 stops.
  void echoToUnit(int unit) { echoUnit_ = unit; }

 private:
  static void entry(int function, OrderBlock& order, ControlBlock& control);
  void handle(int function, OrderBlock& order, ControlBlock& control);

  std::vector<RecordedCall> calls_;        // the log
  std::map<int, DeviceScript> scripts_;    // scripts by device code
  std::vector<int> installedTypes_;        // driver types served
  int echoUnit_ = -1;                      // record unit of the echo; -1 none
};

}  // namespace trevan::testing

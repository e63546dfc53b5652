// The device the picture-code benchmarks store segments for: a class-4
// device that draws nothing (it answers the open as the screen does and
// ignores every other order), opened on a fresh core with retention on and
// a growable segment buffer.
#pragma once

#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segroutines.h"

namespace trevan::bench {

// Device code of the silent device.
inline constexpr int kSilentDevice = 72;

// Answers the open order (code 64) as a class-4 device does.
inline void answerOpenAsClass4(ControlBlock& control) {
  control.word(4) = 4;
  control.word(5) = 417;
  control.word(6) = 35;
}

// The driver: answers the open, does nothing else.
inline void silentScreen(int function, OrderBlock& /*order*/, ControlBlock& control) {
  if (function == 4 && control.code() == 64) answerOpenAsClass4(control);
}

// A fresh core with the device of `driver` (by default the silent one)
// open, retention on and a growable buffer.
inline void openSilentDevice(DriverEntry driver = silentScreen) {
  resetGraphicsCoreForTests();
  installDriverForTests(driverTypeOfCode(kSilentDevice), driver);
  NITDEV(kSilentDevice);
  RETAIN(1);
  WordHandle buffer = kNoBlock;
  ALOBUF(1000000, 1000000, 100, buffer);
}

}  // namespace trevan::bench

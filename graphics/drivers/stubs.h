// Stub drivers: the driver types of this system that have no driver.
//
// Opening a device of such a type writes one line with the driver's
// four-letter name ("SNAP-Driver not impl. or at least not loaded") and
// answers every control with the illegal-device code 133, so that NITDEV
// frees the slot and stops the program with that error. An order (other than
// an empty one) is a fatal error 134.
#pragma once

#include <array>
#include <string_view>

#include "graphics/core/protocol.h"

namespace trevan {

// One stub driver: its name and the driver types it serves (0 ends the list).
struct StubDriver {
  std::string_view name;     // four-letter driver name
  std::array<int, 3> types;  // driver types served
};

// The stub drivers.
inline constexpr auto kStubDrivers = std::to_array<StubDriver>({
    {"SNAP", {3}},  {"META", {4}},  {"HP77", {5}},          {"HP20", {6}},  {"NA68", {8}},
    {"HP74", {10}}, {"TX63", {11}}, {"HP21", {12}},         {"TX62", {13}}, {"CALC", {14}},
    {"KING", {15}}, {"VERS", {16}}, {"PRIN", {17}},         {"HP75", {18}}, {"CC81", {19, 50}},
    {"TX14", {20, 21}}, {"TX44", {22}}, {"IWS1", {23}},     {"APOL", {24}}, {"C600", {25}},
    {"ALTK", {26}}, {"HP48", {27}}, {"RAMT", {28}},         {"TX27", {29}}, {"TX25", {30}},
    {"TD22", {31}}, {"REGI", {32, 38, 59}}, {"TX42", {33}}, {"TX43", {34}}, {"IRGW", {35}},
    {"TX05", {36}}, {"TDGO", {37}}, {"WW32", {39, 40}},     {"TX29", {41}}, {"TPAZ", {42, 52}},
    {"WWGM", {43}}, {"HP70", {44}}, {"CPCI", {45}},         {"CNA2", {46}}, {"HP40", {47}},
    {"TA10", {48}}, {"VCOL", {49}}, {"LASR", {51}},         {"CCOL", {53}}, {"RUBY", {54}},
    {"TX45", {55}}, {"ICGM", {56}}, {"PSCR", {58}},         {"GTEC", {60}}, {"NDLA", {61}},
    {"UISD", {62}}, {"HPG2", {63}}, {"IBGD", {64}},
});

// The common body of the stub drivers: driver function `function` of the
// stub named `name`.
void STBDRV(int function, std::string_view name, OrderBlock& order, ControlBlock& control);
// The entry of the stub that serves `driverType`; null when no stub serves it.
DriverEntry stubDriverEntry(int driverType);

}  // namespace trevan

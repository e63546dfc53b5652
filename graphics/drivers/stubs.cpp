// Stub drivers: one entry per stub name, each calling the common body.
#include "graphics/drivers/stubs.h"

#include <string>
#include <utility>

#include "graphics/core/errors.h"

namespace trevan {

namespace {

// The entry of stub I of the table.
template <std::size_t I>
void stubEntry(int function, OrderBlock& order, ControlBlock& control) {
  STBDRV(function, kStubDrivers[I].name, order, control);
}

// The entries of the stubs, in table order.
template <std::size_t... I>
constexpr std::array<DriverEntry, sizeof...(I)> makeEntries(std::index_sequence<I...>) {
  return {&stubEntry<I>...};
}

constexpr auto kStubEntries = makeEntries(std::make_index_sequence<kStubDrivers.size()>());

}  // namespace

void STBDRV(int function, std::string_view name, OrderBlock& order, ControlBlock& control) {
  if (function == 1) ERRLIN(std::string(name) + "-Driver not impl. or at least not loaded", 0);
  if (function != 2) {
    control.word(1) = kErrIllegalDevice;
    return;
  }
  if (order.orderWord() == 0) {
    order.orderWord() = 0xFFFFFFFFU;  // nothing done
    return;
  }
  control.word(1) = kErrIllegalDevice;
  ERRHND(kErrStubOrder, 2);
}

DriverEntry stubDriverEntry(int driverType) {
  for (std::size_t i = 0; i < kStubDrivers.size(); ++i)
    for (int type : kStubDrivers[i].types)
      if (type != 0 && type == driverType) return kStubEntries[i];
  return nullptr;
}

}  // namespace trevan

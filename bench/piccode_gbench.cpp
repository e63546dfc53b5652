// Times segments kept as picture code for a device of class 4 that draws
// nothing (it answers the open as the screen does and ignores every order):
//
// - RecordLines: 1,000,000 LINE calls into 1,000 retained segments of
//   1,000 lines each, with the update deferred (recording alone) and with
//   each segment drawn when it is closed (recording and one replay).
// - RedrawWindow: RDRDWI of a window holding 2,000 segments of 50 vectors
//   each, every vector replayed to the driver (goal: under 10 ms).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/silent_device.h"
#include "graphics/core/entry.h"
#include "graphics/core/segroutines.h"
#include "graphics/core/transform.h"

namespace {

using namespace trevan;
using trevan::bench::openSilentDevice;

// Stores `segments` segments of `lines` lines each, zigzagging over the window.
void storeSegments(int segments, int lines) {
  for (int s = 1; s <= segments; ++s) {
    BGNPIC(s);
    const float y0 = static_cast<float>(s % 97) / 100.0F;
    LINE(0.01F, y0, 0);
    for (int k = 1; k <= lines; ++k)
      LINE(0.01F + 0.0009F * static_cast<float>(k % 1000), y0 + 0.01F * static_cast<float>(k % 2), 1);
    ENDPIC();
  }
}

void RecordLines(benchmark::State& state) {
  const bool deferred = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    openSilentDevice();
    if (deferred) UPDORD(2);
    state.ResumeTiming();
    storeSegments(1000, 1000);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
  state.SetLabel(deferred ? "update deferred" : "drawn at close");
  resetGraphicsCoreForTests();
}
BENCHMARK(RecordLines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void RedrawWindow(benchmark::State& state) {
  openSilentDevice();
  UPDORD(2);
  storeSegments(2000, 50);
  UPDORD(0);
  for (auto _ : state) RDRDWI(1);
  state.SetItemsProcessed(state.iterations() * 2000 * 50);
  resetGraphicsCoreForTests();
}
BENCHMARK(RedrawWindow)->Unit(benchmark::kMillisecond);

}  // namespace

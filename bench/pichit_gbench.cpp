// Times hit searches on picture code: 2,000 detectable segments of 50
// vectors each, one name apiece, stored for a class-4 device that draws
// nothing and whose pick tool leaves the test to the core, picked with
// SMPHIT (goal: under 5 ms for a search that tests every vector).
//
// - ApertureMiss: a pick with a rectangle that no vector touches but most
//   pass near: every segment is replayed and every line tested.
// - ApertureLast: the only hit lies in the segment visited last.
// - TouchMiss: the miss of ApertureMiss with a hit polygon of 40 vertices
//   in touch mode.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "bench/silent_device.h"
#include "graphics/core/entry.h"
#include "graphics/core/input.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segroutines.h"
#include "graphics/core/transform.h"

namespace {

using namespace trevan;

constexpr int kSegments = 2000;
constexpr int kVectors = 50;

// Where the pick tool is: x, y and the two apertures.
std::array<float, 4> gPick{};

// The driver: answers the open as a class-4 device and a read of the pick
// tool as a device that leaves the test to the core; does nothing else.
void pickingScreen(int function, OrderBlock& order, ControlBlock& control) {
  if (function != 4) return;
  if (control.code() == 64) bench::answerOpenAsClass4(control);
  if (control.code() == 72 && control.word(1) == 3) {
    const int ni = control.word(2);
    for (int i = 1; i <= ni; ++i) order.setInteger(i, -1);
    order.setInteger(ni + 1, 1);
    for (int j = 0; j < 4; ++j) order.setReal(kFirstRealPosition + j, gPick[static_cast<std::size_t>(j)]);
  }
}

// A fresh core with that device open and 2,000 named, detectable
// segments of 50 vectors zigzagging across the window at heights 0-0.97
// (the last at 0.99).
void storePicture() {
  bench::openSilentDevice(pickingScreen);
  UPDORD(2);
  for (int s = 1; s <= kSegments; ++s) {
    BGNPIC(s);
    BGNNAM(1);
    // The last one alone at the top.
    const float y0 = s == kSegments ? 0.99F : static_cast<float>(s % 97) / 100.0F;
    LINE(0.02F, y0, 0);
    for (int k = 1; k <= kVectors; ++k)
      LINE(0.02F + 0.019F * static_cast<float>(k), y0 + 0.005F * static_cast<float>(k % 2), 1);
    ENDNAM();
    ENDPIC();
    LPSPIC(s, 1);
  }
  UPDORD(0);
}

// Samples a hit at (x, y) with apertures a, a2 in window 1; answers the segment hit.
int sample(float x, float y, float a, float a2) {
  gPick = {x, y, a, a2};
  std::array<int, 10> names{};
  int number = 0;
  SMPHIT(3, 10, names, number);
  return number > 0 ? names[0] : 0;
}

void ApertureMiss(benchmark::State& state) {
  storePicture();
  // Between the zigzags at heights 0.50 and 0.51.
  if (sample(0.5F, 0.5075F, 0.001F, 0.001F) != 0) state.SkipWithError("a hit");
  for (auto _ : state) benchmark::DoNotOptimize(sample(0.5F, 0.5075F, 0.001F, 0.001F));
  state.SetItemsProcessed(state.iterations() * kSegments * kVectors);
  resetGraphicsCoreForTests();
}
BENCHMARK(ApertureMiss)->Unit(benchmark::kMillisecond);

void ApertureLast(benchmark::State& state) {
  storePicture();
  PRIPIC(kSegments, 0);
  for (int s = 1; s < kSegments; ++s) PRIPIC(s, 1);
  if (sample(0.5F, 0.9925F, 0.005F, 0.005F) != kSegments) state.SkipWithError("no hit");
  for (auto _ : state) benchmark::DoNotOptimize(sample(0.5F, 0.9925F, 0.005F, 0.005F));
  state.SetItemsProcessed(state.iterations() * kSegments * kVectors);
  resetGraphicsCoreForTests();
}
BENCHMARK(ApertureLast)->Unit(benchmark::kMillisecond);

void TouchMiss(benchmark::State& state) {
  storePicture();
  std::array<float, 40> x{}, y{};
  for (int i = 0; i < 40; ++i) {
    const double t = 2 * std::numbers::pi * i / 40;
    x[static_cast<std::size_t>(i)] = static_cast<float>(0.002 * std::cos(t));
    y[static_cast<std::size_t>(i)] = static_cast<float>(0.002 * std::sin(t));
  }
  HITPOL(x, y, 40);
  if (sample(0.5F, 0.5075F, -10.5F, -10.5F) != 0) state.SkipWithError("a hit");
  for (auto _ : state) benchmark::DoNotOptimize(sample(0.5F, 0.5075F, -10.5F, -10.5F));
  state.SetItemsProcessed(state.iterations() * kSegments * kVectors);
  resetGraphicsCoreForTests();
}
BENCHMARK(TouchMiss)->Unit(benchmark::kMillisecond);

}  // namespace

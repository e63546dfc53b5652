// Times hit searches on picture code: 2,000 detectable segments of 50
// vectors each, one name apiece, stored for a class-4 device that draws
// nothing, searched by the pseudo-driver's sample-hit function as the pick
// routine calls it (goal: under 5 ms for a search that tests every vector).
//
// - ApertureMiss: a pick with a rectangle that no vector touches but most
//   pass near: every segment is replayed and every line tested.
// - ApertureLast: the only hit lies in the segment visited last.
// - TouchMiss: the miss of ApertureMiss with a hit polygon of 40 vertices
//   in touch mode.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/piccode.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segroutines.h"
#include "graphics/core/transform.h"

namespace {

using namespace trevan;

constexpr int kDevice = 72;
constexpr int kSegments = 2000;
constexpr int kVectors = 50;

// The driver: answers the open as a class-4 device, does nothing else.
void silentScreen(int function, OrderBlock& /*order*/, ControlBlock& control) {
  if (function == 4 && control.code() == 64) {
    control.word(4) = 4;
    control.word(5) = 417;
    control.word(6) = 35;
  }
}

// A fresh core with the silent device open and 2,000 named, detectable
// segments of 50 vectors zigzagging across the window at heights 0-0.97
// (the last at 0.99).
void storePicture() {
  resetGraphicsCoreForTests();
  installDriverForTests(driverTypeOfCode(kDevice), silentScreen);
  NITDEV(kDevice);
  RETAIN(1);
  WordHandle buffer = kNoBlock;
  ALOBUF(1000000, 1000000, 100, buffer);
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
  OrderBlock& ob = orderBlock();
  ob.setInteger(1, 1);
  ob.setReal(81, x);
  ob.setReal(82, y);
  ob.setReal(83, a);
  ob.setReal(84, a2);
  PICDRV(5);
  return ob.integer(1);
}

void ApertureMiss(benchmark::State& state) {
  storePicture();
  // Between the zigzags at heights 0.50 and 0.51.
  for (auto _ : state) benchmark::DoNotOptimize(sample(0.5F, 0.5075F, 0.001F, 0.001F));
  state.SetItemsProcessed(state.iterations() * kSegments * kVectors);
  resetGraphicsCoreForTests();
}
BENCHMARK(ApertureMiss)->Unit(benchmark::kMillisecond);

void ApertureLast(benchmark::State& state) {
  storePicture();
  PRIPIC(kSegments, 0);
  for (int s = 1; s < kSegments; ++s) PRIPIC(s, 1);
  for (auto _ : state) benchmark::DoNotOptimize(sample(0.5F, 0.99F, 0.005F, 0.005F));
  state.SetItemsProcessed(state.iterations() * kSegments * kVectors);
  resetGraphicsCoreForTests();
}
BENCHMARK(ApertureLast)->Unit(benchmark::kMillisecond);

void TouchMiss(benchmark::State& state) {
  storePicture();
  OrderBlock& ob = orderBlock();
  ob.setInteger(3, 1);
  ob.setInteger(4, 40);
  for (int i = 0; i < 40; ++i) {
    const double t = 2 * std::numbers::pi * i / 40;
    ob.setReal(5 + 2 * i, static_cast<float>(0.002 * std::cos(t)));
    ob.setReal(6 + 2 * i, static_cast<float>(0.002 * std::sin(t)));
  }
  PICDRV(9);
  for (auto _ : state) benchmark::DoNotOptimize(sample(0.5F, 0.5075F, -10.5F, -10.5F));
  state.SetItemsProcessed(state.iterations() * kSegments * kVectors);
  resetGraphicsCoreForTests();
}
BENCHMARK(TouchMiss)->Unit(benchmark::kMillisecond);

}  // namespace

// Times the segment store with the buffer device: opening and closing
// 100,000 segments of 20 points each in one growable segment buffer, every
// order going through DRVORD to the buffer driver; and looking segments up
// among 100,000 stored ones.
#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <cstdint>
#include <random>

#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"

namespace {

using namespace trevan;

constexpr int kSegments = 100000;
constexpr int kPoints = 20;

// Opens the buffer device and a buffer that grows by blocks of 100,000 words.
void openBufferDevice() {
  resetGraphicsCoreForTests();
  NITDEV(0);
  WordHandle buffer = kNoBlock;
  ALOBUF(100000, 100000, 10000, buffer);
}

// Stores segments 1..count, each a move and 19 draws along a small zigzag.
void storeSegments(int count) {
  std::array<std::uint32_t, 3> xyz{};
  for (int s = 1; s <= count; ++s) {
    BGNPIC(s);
    for (int k = 0; k < kPoints; ++k) {
      xyz[0] = std::bit_cast<std::uint32_t>(0.001F * static_cast<float>(k));
      xyz[1] = std::bit_cast<std::uint32_t>(static_cast<float>(k % 2));
      ORDDAT(5, k == 0 ? 1 : 3, xyz, 3);
    }
    ENDPIC();
  }
}

void OpenAndCloseSegments(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    openBufferDevice();
    state.ResumeTiming();
    storeSegments(kSegments);
  }
  state.SetItemsProcessed(state.iterations() * kSegments);
  resetGraphicsCoreForTests();
}
BENCHMARK(OpenAndCloseSegments)->Unit(benchmark::kMillisecond);

void LookUpSegments(benchmark::State& state) {
  openBufferDevice();
  storeSegments(kSegments);
  std::mt19937 rng(1);
  std::uniform_int_distribution<int> pick(1, kSegments);
  for (auto _ : state) benchmark::DoNotOptimize(findSegment(pick(rng)));
  state.SetItemsProcessed(state.iterations());
  int blocks = 0;
  for (WordHandle b = firstStoreBlock(); b != kNoBlock; b = nextStoreBlock(b)) ++blocks;
  state.counters["blocks"] = blocks;
  resetGraphicsCoreForTests();
}
BENCHMARK(LookUpSegments);

}  // namespace

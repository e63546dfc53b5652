// Times a redraw of a 1280 x 1024 device window of the window-screen
// driver on the in-memory display: 2,000 segments of 50 vectors each, sent
// straight to the driver's entry as the replay of a window's picture code
// sends them (segment begin, a move, 50 draws, segment end: 106,000
// orders). The vectors wander over the window in steps of up to 20 pixels,
// in a few colours, as the lines of a dense engineering picture do.
//
// Prints the best and the median time of the runs. Goal: under 30 ms.
//
// Usage: screen_bench [runs, default 15]
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/protocol.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/drivers/screen/window_table.h"
#include "platform/winsys_memory.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace trevan;

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kSegments = 2000;
constexpr int kVectors = 50;

// One order as the replay sends it: the order word and up to three data words.
struct Order {
  std::uint32_t word = 0;                // order word
  std::array<std::uint32_t, 3> data{};   // data words
  int count = 1;                         // order word plus data words
};

std::uint32_t real(float v) { return std::bit_cast<std::uint32_t>(v); }

// The orders of the whole picture, in normalised units of the window.
std::vector<Order> picture() {
  std::mt19937 random(1957);
  std::uniform_real_distribution<float> anywhere(0.05F, 0.95F);
  std::uniform_real_distribution<float> step(-20.0F / (kHeight - 1), 20.0F / (kHeight - 1));
  const float xLimit = static_cast<float>(kWidth - 1) / (kHeight - 1);
  std::vector<Order> orders;
  orders.reserve(kSegments * (kVectors + 4));
  for (int s = 1; s <= kSegments; ++s) {
    orders.push_back({makeValueWord(10, static_cast<std::uint32_t>(s)), {}, 1});
    orders.push_back({makeOrderWord(11, 0, 1), {static_cast<std::uint32_t>(1 + s % 6)}, 2});
    float x = anywhere(random) * xLimit, y = anywhere(random);
    orders.push_back({makeOrderWord(5, 1, 0), {real(x), real(y), real(0)}, 4});
    for (int v = 0; v < kVectors; ++v) {
      x = std::clamp(x + step(random), 0.0F, xLimit);
      y = std::clamp(y + step(random), 0.0F, 1.0F);
      orders.push_back({makeOrderWord(5, 3, 0), {real(x), real(y), real(0)}, 4});
    }
    orders.push_back({makeValueWord(10, 0), {}, 1});
  }
  return orders;
}

// Opens the driver with window 1 of kWidth x kHeight pixels.
void openWindow() {
  DeviceOptions& o = deviceOptions();
  o.integers = {};
  o.integers[2] = 0;
  o.integers[3] = kWidth;
  o.integers[4] = 0;
  o.integers[5] = kHeight;
  o.integers[6] = 1;  // pixels
  ControlBlock& cb = controlBlock();
  cb = ControlBlock{};
  cb.word(3) = 72 * 256 + 2;
  cb.word(16) = 15;
  cb.controlWord = 16 * 256 + 64;
  WINDRV(4, orderBlock(), cb);
  clearDeviceOptions();
}

// Sends every order to the driver; returns the milliseconds it took.
double replay(const std::vector<Order>& orders) {
  OrderBlock& ob = orderBlock();
  ControlBlock& cb = controlBlock();
  const auto start = Clock::now();
  for (const Order& o : orders) {
    ob.status = 0;
    ob.orderWord() = o.word;
    for (int k = 1; k < o.count; ++k) ob.data(k) = o.data[static_cast<std::size_t>(k - 1)];
    ob.count = o.count;
    WINDRV(2, ob, cb);
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  winsys::useDisplayForTests(std::make_unique<winsys::MemoryDisplay>());
  openWindow();
  const ScreenWindow& w = screenWindowTable().at(1);
  std::printf("window 1: %d x %d pixels\n", w.width + 1, w.height + 1);
  const std::vector<Order> orders = picture();
  std::vector<double> times;
  for (int r = 0; r < runs; ++r) {
    // A redraw starts from a cleared window.
    orderBlock().orderWord() = makeOrderWord(8, 4, 0);
    orderBlock().count = 1;
    WINDRV(2, orderBlock(), controlBlock());
    times.push_back(replay(orders));
  }
  std::sort(times.begin(), times.end());
  std::printf("%zu orders (%d segments of %d vectors): best %.1f ms, median %.1f ms (goal: under 30 ms)\n",
              orders.size(), kSegments, kVectors, times.front(), times[times.size() / 2]);
  std::printf("pixels drawn: %d\n",
              winsys::currentDisplay()->countOtherThan(w.handle, {0, 0, kWidth, kHeight}, 0));
  return 0;
}

// Times a redraw of a 1280 x 1024 device window of the window-screen
// driver on the in-memory display: RDRDWI of the window holding 2,000
// retained segments of 50 vectors each, which the picture-code pseudo-driver
// replays from the segment store to the driver (the window is cleared
// first). The vectors wander over the window in steps of up to 20 pixels,
// in a few colours, as the lines of a dense engineering picture do.
//
// Prints the best and the median time of the runs. Goal: under 30 ms.
//
// Usage: screen_bench [runs, default 15]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "graphics/core/colour.h"
#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/segroutines.h"
#include "graphics/core/transform.h"
#include "graphics/drivers/screen/window_table.h"
#include "platform/winsys_memory.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace trevan;

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kSegments = 2000;
constexpr int kVectors = 50;

// Opens the screen device with window 1 of kWidth x kHeight pixels, keeps
// segments in a buffer, and makes user coordinates pixels.
void openWindow() {
  VOPX();
  DeviceOptions& o = deviceOptions();
  o.integers = {};
  o.integers[2] = 0;
  o.integers[3] = kWidth;
  o.integers[4] = 0;
  o.integers[5] = kHeight;
  o.integers[6] = 1;  // pixels
  o.integers[9] = 15;
  NITDEV(72);
  RETAIN(1);
  WordHandle buffer = kNoBlock;
  ALOBUF(1000000, 1000000, 10, buffer);
  const auto side = static_cast<float>(screenWindowTable().at(1).scale);
  WINDW(0, side, 0, side);
}

// Stores the picture: each segment a colour, a move and 50 draws. Drawing
// is deferred while it is stored.
void storePicture() {
  std::mt19937 random(1957);
  std::uniform_real_distribution<float> anywhere(0.05F, 0.95F);
  std::uniform_real_distribution<float> step(-20.0F, 20.0F);
  const float right = kWidth - 1, top = kHeight - 1;
  UPDORD(2);
  for (int s = 1; s <= kSegments; ++s) {
    BGNPIC(s);
    COTIND(1 + s % 6);
    float x = anywhere(random) * right, y = anywhere(random) * top;
    LINE(x, y, 0);
    for (int v = 0; v < kVectors; ++v) {
      x = std::clamp(x + step(random), 0.0F, right);
      y = std::clamp(y + step(random), 0.0F, top);
      LINE(x, y, 1);
    }
    ENDPIC();
  }
  UPDORD(0);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  winsys::useDisplayForTests(std::make_unique<winsys::MemoryDisplay>());
  openWindow();
  const ScreenWindow& w = screenWindowTable().at(1);
  std::printf("window 1: %d x %d pixels\n", w.width + 1, w.height + 1);
  storePicture();
  std::vector<double> times;
  for (int r = 0; r < runs; ++r) {
    const auto start = Clock::now();
    RDRDWI(1);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("RDRDWI of %d segments of %d vectors: best %.1f ms, median %.1f ms (goal: under 30 ms)\n",
              kSegments, kVectors, times.front(), times[times.size() / 2]);
  std::printf("pixels drawn: %d\n",
              winsys::currentDisplay()->countOtherThan(w.handle, {0, 0, kWidth, kHeight}, 0));
  return 0;
}

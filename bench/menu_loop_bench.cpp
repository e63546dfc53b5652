// Times the picture menu on the in-memory display, with the menu window
// where a default run puts it (882 x 613 pixels):
//  - a whole request: MNULIN drawing the button panels, the text-input
//    strip and the word list of the command request, then taking an Enter;
//  - one typed character: the strip redrawn with the text typed so far,
//    as the difference between a call that takes 50 characters and Enter
//    and one that takes Enter alone, divided by 50.
//
// Prints the best and the median time of the runs. Goal: each within one
// screen refresh (16.7 ms).
//
// Usage: menu_loop_bench [runs, default 30]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/core/entry.h"
#include "graphics/drivers/screen/window_table.h"
#include "picture/menu_loop/menu_loop.h"
#include "picture/pick_hooks/pick_hooks.h"
#include "picture/testing/program_start.h"
#include "platform/recio.h"
#include "platform/winsys_memory.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace trevan;

constexpr int kUnit = 5;
constexpr int kCharacters = 50;
constexpr std::array<std::string_view, 3> kCommands{"MERGE", "COPY", "EXIT"};

// The menu switched on as the program does it, on an in-memory display.
winsys::MemoryDisplay& openMenu() {
  const std::string log = (std::filesystem::temp_directory_path() / "menu_loop_bench.mlg").string();
  recio::open(6, log, recio::Disposition::Unknown, recio::Form::Formatted);
  auto display = std::make_unique<winsys::MemoryDisplay>();
  winsys::MemoryDisplay& d = *display;
  winsys::useDisplayForTests(std::move(display));
  VOPX();
  trevan::testing::startPictureLibraryAsTheProgram(kUnit);
  MNUMOD(1);
  return d;
}

// A command request answered by `typed` characters and Enter; its time in ms.
double request(winsys::MemoryDisplay& d, int typed) {
  MNUPRM("#", " ", " ");
  MNUALT(kUnit, kCommands, 60, static_cast<int>(kCommands.size()), " ", -1, 0, 1);
  winsys::Event e;
  e.kind = winsys::EventKind::Char;
  e.window = screenWindowTable().at(2).handle;
  for (int i = 0; i < typed; ++i) {
    e.ch = 'A' + i % 26;
    d.script(e);
  }
  e.ch = 13;
  d.script(e);
  PaddedText line(kMenuLineLength);
  int status = 0;
  const auto t0 = Clock::now();
  MNULIN(kUnit, line, status);
  const auto t1 = Clock::now();
  if (status != 1) {
    std::fprintf(stderr, "the request was not answered (status %d)\n", status);
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// Best and median of `t`.
void report(const char* what, std::vector<double> t) {
  std::sort(t.begin(), t.end());
  std::printf("%-36s best %7.3f ms   median %7.3f ms   (goal 16.7 ms)\n", what, t.front(),
              t[t.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  winsys::MemoryDisplay& d = openMenu();
  request(d, 0);  // the first request sets up what later ones reuse
  std::vector<double> whole, perCharacter;
  for (int r = 0; r < runs; ++r) {
    const double plain = request(d, 0);
    const double typing = request(d, kCharacters);
    whole.push_back(plain);
    perCharacter.push_back((typing - plain) / kCharacters);
  }
  report("whole request drawn", whole);
  report("strip redrawn for a typed character", perCharacter);
}

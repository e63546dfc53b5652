// Times the drawing of the picture menu for a command request on the
// in-memory display: the button panels (MNUPAN), the text-input strip
// (MNUPRO) and the word list (MNUINP) of the program's command prompt, as
// the event loop draws them before every wait. The picture library is
// started as the program starts it and PICK is switched on first.
//
// Prints the best and the median time of the runs. Goal: within one screen
// refresh, under 10 ms.
//
// Usage: menu_bench [runs, default 50]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "picture/menu_draw/menu_draw.h"
#include "picture/pick_hooks/pick_hooks.h"
#include "picture/testing/program_start.h"
#include "platform/winsys_memory.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace trevan;

// Starts the picture library as the program does and switches PICK on.
void openMenu() {
  trevan::testing::startPictureLibraryAsTheProgram();
  MNUMOD(1);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  winsys::useDisplayForTests(std::make_unique<winsys::MemoryDisplay>());
  openMenu();
  const std::vector<std::string_view> commands = {"MERGE", "COPY", "EXIT", "HELP"};
  MNUPRM("#", " ", " ");
  MNUALT(5, commands, 60, static_cast<int>(commands.size()), " ", -1, 0, 1);

  std::vector<double> ms;
  for (int r = 0; r < runs; ++r) {
    const Clock::time_point start = Clock::now();
    MNUPAN();
    MNUPRO("", 0, kStripSegment);
    MNUINP();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  // The menu must have been drawn: the four commands are the words of the list.
  if (pickTexts().count != static_cast<int>(commands.size())) {
    std::fprintf(stderr, "menu_bench: the word list was not drawn\n");
    return 1;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("MNUPAN + MNUPRO + MNUINP of a command request: best %.2f ms, median %.2f ms "
              "(goal: under 10 ms)\n",
              ms.front(), ms[ms.size() / 2]);
  return 0;
}

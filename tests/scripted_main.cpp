// The program played by a script of user actions: when the environment
// variable TREVAN_EVENT_SCRIPT names a file, the run's windows live in
// memory, as a screen would show them, and the file's actions (typing,
// picks, resizing, closing) happen whenever the program waits for input.
// The whole-program tests of the PICK interface compare its runs with runs
// of the program at the line interface.
#include <string>
#include <vector>

#include "combine/entry.h"
#include "frame/config/options.h"
#include "picture/testing/menu_user.h"

int main(int argc, char** argv) {
  trevan::testing::scriptedRunFromEnvironment();
  const std::vector<std::string> items(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  trevan::WinMain(0, 0, trevan::buildCommandTail(items), 1);
}

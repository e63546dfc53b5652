// The program with every card taken by the card reader and writer: the
// buffer-to-buffer pass-through of unformatted cards is turned off. The
// whole-program tests compare its output files and messages with the
// program's own.
#include <string>
#include <vector>

#include "combine/entry.h"
#include "combine/trvcmd.h"
#include "frame/config/options.h"

int main(int argc, char** argv) {
  trevan::usePassThroughForTests(false);
  const std::vector<std::string> items(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  trevan::WinMain(0, 0, trevan::buildCommandTail(items), 1);
}

// The trevan program: rebuilds the user's command line from the arguments
// and hands it to the program's entry, which ends the process itself.
#include <string>
#include <vector>

#include "combine/entry.h"
#include "frame/config/options.h"

int main(int argc, char** argv) {
  const std::vector<std::string> items(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  trevan::WinMain(0, 0, trevan::buildCommandTail(items), 1);
}

// The trevan program: rebuilds the user's command line from the arguments
// and hands it to the program's entry, which ends the process itself.
#include <string>

#include "combine/entry.h"

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  trevan::WinMain(0, 0, commandLine, 1);
}

// Fuzz target for the command-line options: arbitrary bytes as an option
// text, as argument items rebuilt into a command line, and as asked names.
// Parsing must never crash, overrun or loop, and the given list never holds
// more than its limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "frame/config/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trevan;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  resetOptionsForTests();
  ParseArgString("/ARGINFO=NONE");  // keep the fuzzer's output quiet

  ParseArgString(all);

  // The same bytes as argument items, one per line, rebuilt and parsed.
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start <= all.size()) {
    const std::size_t end = std::min(all.find('\n', start), all.size());
    items.emplace_back(all.substr(start, end - start));
    start = end + 1;
  }
  ParseArgString(buildCommandTail(items));
  if (givenArgs().size() > static_cast<std::size_t>(kMaxGivenArgs)) std::abort();

  // Each item as an asked name.
  ArgStatus status = ArgStatus::Found;
  for (const auto& item : items) {
    ArgGiven(item);
    GetTextArg(item, status);
    GetIntArg(item, status);
    GetRealArg(item, status);
    PaddedText field(item.size() % 17);
    int padded = 0;
    ARGTXT(item, field, padded);
  }
  return 0;
}

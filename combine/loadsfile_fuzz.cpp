// Fuzz target of the card reader: arbitrary bytes are read as a loads
// interface file in both forms, every card read is written back in both
// forms, and what was written in the form it was read in must read again
// without a read error.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "combine/loadsfile.h"
#include "platform/recio.h"

namespace {

constexpr int kIn = 11;
constexpr int kSame = 13;
constexpr int kOther = 14;

// Scratch file names of this process.
std::string scratch(const char* what) {
  return "/tmp/loadsfile_fuzz_" + std::to_string(getpid()) + "_" + what;
}

trevan::recio::Form formOf(bool formatted) {
  return formatted ? trevan::recio::Form::Formatted : trevan::recio::Form::Unformatted;
}

// Copies `in` (read in form `formatted`) to `same` in the same form and to
// `other` in the other form. Returns the number of cards written.
int copyFile(const std::string& in, bool formatted, const std::string& same,
             const std::string& other) {
  using namespace trevan;
  resetCardLookaheadForTests();
  if (recio::open(kIn, in, recio::Disposition::ReadOnly, formOf(formatted)) != 0) return 0;
  recio::open(kSame, same, recio::Disposition::New, formOf(formatted));
  recio::open(kOther, other, recio::Disposition::New, formOf(!formatted));
  LoadsCard card;
  int eof = 0, complete = 0, records = 0, iostat = 0, sameRecords = 0, otherRecords = 0;
  int cards = 0;
  detachCardLookahead();
  IFREAD(kIn, formatted, card, kCardValueCapacity, eof, complete, records, iostat);
  while (eof == 0 && iostat == 0 && cards < 100000) {
    IFREAD(kIn, formatted, card, kCardValueCapacity, eof, complete, records, iostat);
    if (iostat != 0) break;
    int status = 0;
    LoadsCard copy = card;
    IFWRIT(kOther, !formatted, copy, otherRecords, status);
    IFWRIT(kSame, formatted, card, sameRecords, status);
    ++cards;
  }
  recio::close(kIn);
  recio::close(kSame);
  recio::close(kOther);
  return cards;
}

// Reads `file` to its end; aborts on a read error.
void readBackCleanly(const std::string& file, bool formatted) {
  using namespace trevan;
  resetCardLookaheadForTests();
  if (recio::open(kIn, file, recio::Disposition::ReadOnly, formOf(formatted)) != 0) return;
  LoadsCard card;
  int eof = 0, complete = 0, records = 0, iostat = 0;
  detachCardLookahead();
  for (int i = 0; i < 200000 && eof == 0; ++i) {
    IFREAD(kIn, formatted, card, kCardValueCapacity, eof, complete, records, iostat);
    if (iostat != 0) {
      std::fprintf(stderr, "re-reading what was written failed: status %d at record %d\n",
                   iostat, records);
      std::abort();
    }
  }
  recio::close(kIn);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string in = scratch("in");
  const std::string same = scratch("same");
  const std::string other = scratch("other");
  if (FILE* f = std::fopen(in.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  for (bool formatted : {true, false}) {
    copyFile(in, formatted, same, other);
    readBackCleanly(same, formatted);
  }
  std::remove(in.c_str());
  std::remove(same.c_str());
  std::remove(other.c_str());
  return 0;
}

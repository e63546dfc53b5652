// Times the record I/O run time on large files: writes and reads a file of
// 72-column formatted records and one of 24-byte unformatted records (an
// 8-character name and four 4-byte reals, the shape of a loads card), and
// reports the throughput and the peak memory of the process.
//
// Usage: recio_bench [megabytes per file, default 512] [directory, default /tmp]
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/recio.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds since `start`.
double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Peak resident memory of the process in MiB.
double peakMiB() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

// Writes `count` copies of `record` to `path` and reads them back; prints
// the rates. Returns false on any failure.
bool run(const char* label, const std::string& path, trevan::recio::Form form,
         const std::string& record, long count) {
  namespace r = trevan::recio;
  auto start = Clock::now();
  if (r::open(20, path, r::Disposition::New, form) != r::kOk) return false;
  for (long i = 0; i < count; ++i) {
    if (r::write(20, record) != r::kOk) return false;
  }
  if (r::close(20) != r::kOk) return false;
  double writeSeconds = since(start);

  start = Clock::now();
  if (r::open(21, path, r::Disposition::ReadOnly, form) != r::kOk) return false;
  std::string_view view;
  long n = 0;
  int status;
  std::size_t bytes = 0;
  while ((status = r::readView(21, view)) == r::kOk) {
    bytes += view.size();
    ++n;
  }
  double readSeconds = since(start);
  r::close(21);
  std::remove(path.c_str());
  if (status != r::kEndOfFile || n != count) return false;
  double mib = static_cast<double>(bytes) / (1024.0 * 1024.0);
  std::printf("%-12s %8ld records  write %7.1f MiB/s  read %7.1f MiB/s  peak %.1f MiB\n", label,
              count, mib / writeSeconds, mib / readSeconds, peakMiB());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long megabytes = argc > 1 ? std::atol(argv[1]) : 512;
  std::string dir = argc > 2 ? argv[2] : "/tmp";
  std::string base = dir + "/recio_bench_" + std::to_string(::getpid());

  std::string line = "BNLOAD    1.00000000E+00  2.50000000E+00 -3.00000000E+00  7.20000000E+01";
  line.resize(72, ' ');
  std::string card = "BNLOAD  " + std::string(16, '\x3f');
  bool ok = run("formatted", base + ".txt", trevan::recio::Form::Formatted, line,
                megabytes * 1024 * 1024 / 73) &&
            run("unformatted", base + ".bin", trevan::recio::Form::Unformatted, card,
                megabytes * 1024 * 1024 / 32);
  if (!ok) std::printf("failed\n");
  return ok ? 0 : 1;
}

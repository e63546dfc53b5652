// The record I/O run time's formatted records: lines ended by LF (a CR
// before the LF dropped on reading, a last line without LF still a record),
// records written without their end (prompts), and appending after a last
// line without LF.
#include <unistd.h>

#include <cstring>

#include "platform/filecalls.h"
#include "platform/recio_unit.h"

namespace trevan::recio {
namespace internal {

using platform::fileCalls;

// Reads the next line of `u`. Returns a status.
int readLine(Unit& u, std::string_view& record) {
  for (;;) {
    char* base = u.rbuf.data();
    if (u.rscan < u.rend) {
      const void* nl = std::memchr(base + u.rscan, '\n', u.rend - u.rscan);
      if (nl != nullptr) {
        std::size_t end = static_cast<std::size_t>(static_cast<const char*>(nl) - base);
        std::size_t len = end - u.rpos;
        if (len > 0 && base[end - 1] == '\r') --len;
        record = std::string_view(base + u.rpos, len);
        u.rpos = u.rscan = end + 1;
        return kOk;
      }
    }
    u.rscan = u.rend;
    if (u.rEof) {
      if (u.rpos == u.rend) return kEndOfFile;
      std::size_t len = u.rend - u.rpos;
      if (base[u.rend - 1] == '\r') --len;
      record = std::string_view(base + u.rpos, len);
      u.rpos = u.rscan = u.rend;
      return kOk;
    }
    int status = fill(u, u.rend - u.rpos + 1);
    if (status != kOk) return status;
  }
}

// The usual read of a formatted unit (see readsBuffered).
[[gnu::noinline]] bool readLineBuffered(Unit& u, std::string_view& record) {
  if (u.rscan >= u.rend) return false;
  const char* base = u.rbuf.data();
  const void* nl = std::memchr(base + u.rscan, '\n', u.rend - u.rscan);
  if (nl == nullptr) return false;
  const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(nl) - base);
  std::size_t len = end - u.rpos;
  if (len > 0 && base[end - 1] == '\r') --len;
  record = std::string_view(base + u.rpos, len);
  u.rpos = u.rscan = end + 1;
  return true;
}

// Ends a record left open by writePartial.
void endPartial(Unit& u) {
  if (u.partial) {
    *writeSpace(u, 1) = '\n';
    u.partial = false;
  }
}

// Whether the formatted file on `fd` of `size` bytes ends inside a line.
bool endsInsideLine(int fd, off_t size) {
  if (size <= 0) return false;
  if (fileCalls().lseek(fd, size - 1, SEEK_SET) < 0) return false;
  char last = '\n';
  if (fileCalls().read(fd, &last, 1) != 1) return false;
  return last != '\n';
}

void writeLine(Unit& u, std::string_view record) {
  char* p = writeSpace(u, record.size() + 1);
  if (!record.empty()) std::memcpy(p, record.data(), record.size());
  p[record.size()] = '\n';
  u.partial = false;
  if (copiesToConsole(u)) {
    writeConsole(record);
    writeConsole("\n");
  }
}

}  // namespace internal

using namespace internal;

int writePartial(int unit, std::string_view text) {
  Unit* u = nullptr;
  int status = unitFor(unit, u);
  if (status != kOk) return status;
  if (u->form != Form::Formatted) return kRecordTypeMismatch;
  status = beginWrite(*u);
  if (status != kOk) return status;
  appendBytes(*u, text);
  u->partial = true;
  if (copiesToConsole(*u)) writeConsole(text);
  return endWrite(*u);
}

}  // namespace trevan::recio

// The record I/O run time's unformatted records: each framed by its byte
// count as a 4-byte little-endian integer before and after. A frame that
// does not hold together (counts that disagree, a count running past the
// end of the file, a file ending inside a record) is reported as
// kBadUnformatted and never handed out as data. Also the bulk paths, by
// which a caller takes whole framed records from the read buffer and puts
// records straight into the write buffer's room below its mark.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/filecalls.h"
#include "platform/recio_unit.h"

namespace trevan::recio {
namespace internal {

using platform::fileCalls;

namespace {

// Marks the unformatted frame of `u` as broken. Returns kBadUnformatted.
int broken(Unit& u) {
  u.readError = kBadUnformatted;
  return u.readError;
}

// Whether a record of `total` bytes (frame included) starting at the read
// position of `u` lies inside the file; true when that cannot be known.
bool fitsInFile(Unit& u, std::size_t total) {
  struct stat st;
  if (u.stream != Stream::File || fileCalls().fstat(u.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    return true;
  }
  off_t cur = fileCalls().lseek(u.fd, 0, SEEK_CUR);
  if (cur < 0) return true;
  auto pos = static_cast<std::uint64_t>(cur) - (u.rend - u.rpos);
  return pos + total <= static_cast<std::uint64_t>(st.st_size);
}

}  // namespace

// Reads the next unformatted record of `u`. Returns a status.
int readFramed(Unit& u, std::string_view& record) {
  int status = fill(u, 4);
  if (status != kOk) return status;
  std::size_t avail = u.rend - u.rpos;
  if (avail == 0) return kEndOfFile;
  if (avail < 4) return broken(u);
  std::uint32_t count = loadCount(u.rbuf.data() + u.rpos);
  if (count > kMaxUnformattedRecord) return broken(u);
  std::size_t total = std::size_t{count} + 8;
  if (total > u.rbuf.capacity() && !fitsInFile(u, total)) return broken(u);
  status = fill(u, total);
  if (status != kOk) return status;
  if (u.rend - u.rpos < total) return broken(u);
  const char* base = u.rbuf.data() + u.rpos;
  if (loadCount(base + 4 + count) != count) return broken(u);
  record = std::string_view(base + 4, count);
  u.rpos += total;
  u.rscan = u.rpos;
  return kOk;
}

int writeFramed(Unit& u, std::string_view record) {
  if (record.size() > kMaxUnformattedRecord) return kWriteError;
  auto count = static_cast<std::uint32_t>(record.size());
  char* p = writeSpace(u, record.size() + 8);
  storeCount(p, count);
  if (!record.empty()) std::memcpy(p + 4, record.data(), record.size());
  storeCount(p + 4 + record.size(), count);
  return kOk;
}

}  // namespace internal

using namespace internal;

std::string_view bufferedRecords(int unit) {
  Unit* u = validUnit(unit) ? findUnit(unit) : nullptr;
  if (u == nullptr || !readsBuffered(*u) || u->form != Form::Unformatted) return {};
  return std::string_view(u->rbuf.data() + u->rpos, u->rend - u->rpos);
}

void skipBuffered(int unit, std::size_t n) {
  Unit* u = validUnit(unit) ? findUnit(unit) : nullptr;
  if (u == nullptr || n == 0) return;
  // What readFramedBuffered leaves after the last of the records.
  u->rpos += n;
  u->rscan = u->rpos;
}

char* recordRoom(int unit, std::size_t& room) {
  room = 0;
  Unit* u = validUnit(unit) ? findUnit(unit) : nullptr;
  if (u == nullptr || !writesBuffered(*u)) return nullptr;
  if (u->wlen >= kBufferSize || u->wbuf.capacity() < kBufferSize) return nullptr;
  // Records ending before the mark leave wlen below it: write() would not
  // have given the buffer to the file after any of them.
  room = kBufferSize - 1 - u->wlen;
  return u->wbuf.data() + u->wlen;
}

void commitRecords(int unit, std::size_t n) {
  Unit* u = validUnit(unit) ? findUnit(unit) : nullptr;
  if (u == nullptr || n == 0) return;
  u->wlen += n;
  // The last formatted record laid out ended its line.
  if (u->form == Form::Formatted) u->partial = false;
}

}  // namespace trevan::recio

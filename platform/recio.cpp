// The record I/O run time: the unit table, opening and closing, buffers
// and the transfers common to both forms of record. Formatted lines are in
// recio_lines.cpp, unformatted framing and the bulk paths in
// recio_framed.cpp, file-name matching in recio_names.cpp; recio_unit.h
// holds what they share.
//
// Each connected unit owns a file descriptor and two buffers: a read buffer
// (256 KiB, grown only for a single record that does not fit) in which line
// ends are found with memchr and records are handed out as views, and a
// write buffer into which records are appended and which goes to the file
// when it passes 256 KiB, on flush, rewind and close. Memory therefore stays
// the same whatever the size of the file. Neither buffer is cleared when it
// is allocated: every byte is written before it is used.
//
// Units below kDirectUnits are also found through a table indexed by the
// unit number, so a transfer costs no search.
//
// A read failure (a broken unformatted frame among them) stays with the unit
// until it is rewound, so a caller cannot read past damage. Write failures
// stay with the unit as well, up to its close.
//
// Unit 5 reads the process's standard input. Unit 6 and the copies of
// mirrored units go to the process's standard output through the C stdio
// stream, so they keep their order with any other text the program prints
// there. Before the standard input is read, stdout and the write buffers of
// all units are flushed, so the user sees the prompt and the log is current.
//
// A sequential file ends after the last record written: the first write
// after opening, rewinding or reading cuts the file at the current position.
//
// All file calls go through platform::fileCalls() so tests can make them fail.
#include "platform/recio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/filecalls.h"
#include "platform/recio_unit.h"

namespace trevan::recio {
namespace internal {

using platform::fileCalls;

// Connects `unit` to `u` in `s` (an earlier connection must be gone).
void connectUnit(RecioState& s, int unit, Unit&& u) {
  u.mirror = s.mirrored.count(unit) != 0;
  Unit& placed = s.units[unit] = std::move(u);
  if (unit < kDirectUnits) s.direct[static_cast<std::size_t>(unit)] = &placed;
}

// Forgets the connection of the unit at `it`.
void disconnectUnit(RecioState& s, std::map<int, Unit>::iterator it) {
  if (it->first < kDirectUnits) s.direct[static_cast<std::size_t>(it->first)] = nullptr;
  s.units.erase(it);
}

// Forgets every connection.
void disconnectAll(RecioState& s) {
  s.units.clear();
  std::fill(s.direct.begin(), s.direct.end(), nullptr);
}

// Connects units 5 and 6 to the standard streams.
void connectStandardUnits(RecioState& s) {
  Unit in;
  in.stream = Stream::StdIn;
  in.fd = 0;
  in.canRead = true;
  connectUnit(s, 5, std::move(in));
  Unit out;
  out.stream = Stream::StdOut;
  out.fd = 1;
  out.canWrite = true;
  out.notWritable = kWriteError;
  connectUnit(s, 6, std::move(out));
}

// Room for `n` more bytes in the write buffer of `u`; the caller fills them.
char* writeSpace(Unit& u, std::size_t n) {
  if (u.wbuf.capacity() - u.wlen < n) {
    std::size_t size = std::max(kBufferSize + kWriteSlack, 2 * u.wbuf.capacity());
    if (size < u.wlen + n) size = u.wlen + n;
    u.wbuf.reallocate(size, u.wlen);
  }
  char* p = u.wbuf.data() + u.wlen;
  u.wlen += n;
  return p;
}

// Appends `text` to the write buffer of `u`.
void appendBytes(Unit& u, std::string_view text) {
  if (!text.empty()) std::memcpy(writeSpace(u, text.size()), text.data(), text.size());
}

// Status of a failed open for errno `e`.
int openStatus(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR: return kFileNotFound;
    case EACCES:
    case EPERM: return kAccessDenied;
    case EEXIST: return kFileExists;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case EROFS:
    case ETXTBSY: return kReadOnly;
    case ENOSPC:
    case EDQUOT: return kDiskFull;
    case ENAMETOOLONG:
    case EINVAL: return kBadFileName;
    default: return kOpenFailure;
  }
}

// Status of a failed write (or flush) for errno `e`.
int writeStatus(int e) {
  switch (e) {
    case ENOSPC:
    case EDQUOT: return kDiskFull;
    case EROFS: return kReadOnly;
    case EACCES:
    case EPERM: return kAccessDenied;
    default: return kWriteError;
  }
}

// Status of a failed close for errno `e`: data lost to a full disk says so.
int closeStatus(int e) {
  switch (e) {
    case ENOSPC:
    case EDQUOT: return kDiskFull;
    default: return kCloseError;
  }
}

// Writes `data` to standard output. Returns a status.
int writeConsole(std::string_view data) {
  if (data.empty()) return kOk;
  errno = 0;
  if (std::fwrite(data.data(), 1, data.size(), stdout) != data.size()) {
    int e = errno;
    std::clearerr(stdout);
    return writeStatus(e);
  }
  return kOk;
}

// Flushes standard output. Returns a status.
int flushConsole() {
  errno = 0;
  if (std::fflush(stdout) != 0) {
    int e = errno;
    std::clearerr(stdout);
    return writeStatus(e);
  }
  return kOk;
}

// Gives the write buffer of `u` to its file or stream; a failure stays with
// the unit and the unwritten bytes are dropped. Returns a status.
[[gnu::noinline]] int flushBuffer(Unit& u) {
  if (u.writeError != 0) {
    u.wlen = 0;
    return u.writeError;
  }
  if (u.wlen == 0) return kOk;
  int status = kOk;
  if (u.stream == Stream::StdOut) {
    status = writeConsole(std::string_view(u.wbuf.data(), u.wlen));
  } else {
    const char* p = u.wbuf.data();
    std::size_t left = u.wlen;
    while (left > 0) {
      ssize_t n = fileCalls().write(u.fd, p, left);
      if (n < 0) {
        if (errno == EINTR) continue;
        status = writeStatus(errno);
        break;
      }
      if (n == 0) {
        status = kWriteError;
        break;
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  u.wlen = 0;
  if (u.wbuf.capacity() > 2 * kBufferSize) u.wbuf.release();
  u.writeError = status;
  return status;
}

// Flushes everything written so far before the program waits on its
// standard input: standard output and every unit's write buffer.
void flushBeforeTerminalRead() {
  for (auto& [number, unit] : state().units) {
    if (unit.stream != Stream::StdIn && unit.writeError == 0) flushBuffer(unit);
  }
  flushConsole();
}

// Reads until at least `want` unread bytes are in the read buffer of `u` or
// the file ends. Returns a status (a read failure stays with the unit).
int fill(Unit& u, std::size_t want) {
  if (u.rend - u.rpos >= want) return kOk;
  if (u.rpos > 0) {
    std::memmove(u.rbuf.data(), u.rbuf.data() + u.rpos, u.rend - u.rpos);
    u.rend -= u.rpos;
    u.rscan -= u.rpos;
    u.rpos = 0;
  }
  if (u.rbuf.capacity() < want) {
    std::size_t size = u.rbuf.capacity() == 0 ? kBufferSize : u.rbuf.capacity();
    while (size < want) size *= 2;
    u.rbuf.reallocate(size, u.rend);
  }
  while (u.rend < want && !u.rEof) {
    if (u.stream == Stream::StdIn) flushBeforeTerminalRead();
    ssize_t n = fileCalls().read(u.fd, u.rbuf.data() + u.rend, u.rbuf.capacity() - u.rend);
    if (n < 0) {
      if (errno == EINTR) continue;
      u.readError = kReadError;
      return u.readError;
    }
    if (n == 0) {
      u.rEof = true;
      break;
    }
    u.rend += static_cast<std::size_t>(n);
  }
  return kOk;
}

// Drops a read buffer that grew for one large record once it is used up.
void shrinkReadBuffer(Unit& u) {
  if (u.rbuf.capacity() > kBufferSize && u.rpos == u.rend) {
    u.rbuf.reallocate(kBufferSize, 0);
    u.rpos = u.rend = u.rscan = 0;
  }
}

// Prepares `u` for writing after reading, opening or rewinding: the file is
// cut at the position reached. Returns a status.
int switchToWriting(Unit& u) {
  if (u.stream == Stream::File) {
    off_t cur = fileCalls().lseek(u.fd, 0, SEEK_CUR);
    if (cur >= 0) {
      off_t pos = cur - static_cast<off_t>(u.rend - u.rpos);
      if (fileCalls().lseek(u.fd, pos, SEEK_SET) < 0) return kWriteError;
      struct stat st;
      // Only a file longer than the position is cut: on some file systems
      // (ext4) cutting a file to nothing, even an empty one, makes its close
      // write all its data out at once, which costs a large copy dearly.
      if (fileCalls().fstat(u.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > pos &&
          fileCalls().ftruncate(u.fd, pos) != 0) {
        return writeStatus(errno);
      }
    }
  }
  u.rpos = u.rend = u.rscan = 0;
  u.rEof = false;
  return kOk;
}

// Prepares `u`, which was being written, for reading. Returns a status.
int switchToReading(Unit& u) {
  endPartial(u);
  return flushBuffer(u);
}

// Looks up the unit for a transfer. Returns a status; `u` is set on success.
int unitFor(int unit, Unit*& u) {
  if (!validUnit(unit)) return kBadUnit;
  u = findUnit(unit);
  return u == nullptr ? kFileNotOpen : kOk;
}

// Whether records of `u` are copied to standard output.
bool copiesToConsole(const Unit& u) { return u.mirror && u.stream != Stream::StdOut; }

// Common checks and preparation of a write on `u`. Returns a status.
int beginWrite(Unit& u) {
  if (!u.canWrite) return u.notWritable;
  if (u.writeError != 0) return u.writeError;
  if (u.last != LastOp::Writing) {
    int status = switchToWriting(u);
    if (status != kOk) return status;
  }
  u.last = LastOp::Writing;
  if (u.needNewline) {
    *writeSpace(u, 1) = '\n';
    u.needNewline = false;
  }
  return kOk;
}

// Finishes a write on `u`: standard output is handed on at once, files when
// the buffer is full. Returns a status.
int endWrite(Unit& u) {
  if (u.stream == Stream::StdOut || u.wlen >= kBufferSize) return flushBuffer(u);
  return kOk;
}

namespace {

// Whether a file of the given mode may be opened as a record file.
bool openableMode(mode_t mode) { return !S_ISDIR(mode); }

// Opens an unnamed scratch file. Returns the descriptor or -1 with errno.
int openScratch() {
  const char* dir = std::getenv("TMPDIR");
  std::string base = (dir != nullptr && *dir != '\0') ? dir : "/tmp";
  int fd = fileCalls().open(base.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  if (errno != EISDIR && errno != EOPNOTSUPP && errno != EINVAL) return -1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    static unsigned counter = 0;
    std::string name = base + "/trevan-scratch-" + std::to_string(::getpid()) + "-" +
                       std::to_string(++counter);
    fd = fileCalls().open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
      fileCalls().unlink(name.c_str());
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Whether something exists under `path`.
bool pathExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Marks an open without a second try.
constexpr int kNoFallback = -1;

// Opens `path` with `flags`, and with `fallback` (unless kNoFallback) when
// the first is refused for want of permission. Sets the access of `u`. Returns the descriptor or
// -1 with errno.
int openWithFallback(const std::string& path, int flags, int fallback, Unit& u) {
  int fd = fileCalls().open(path.c_str(), flags | O_CLOEXEC, 0666);
  int used = flags;
  if (fd < 0 && fallback != kNoFallback && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    int first = errno;
    fd = fileCalls().open(path.c_str(), fallback | O_CLOEXEC, 0666);
    if (fd < 0) {
      errno = (errno == ENOENT) ? first : errno;
      return -1;
    }
    used = fallback;
    u.notWritable = kReadOnly;
  }
  if (fd < 0) return -1;
  int mode = used & O_ACCMODE;
  u.canRead = mode == O_RDONLY || mode == O_RDWR;
  u.canWrite = mode == O_WRONLY || mode == O_RDWR;
  return fd;
}

// Closes the connection of `u` after giving out its buffered output.
// Returns a status.
int closeConnection(Unit& u) {
  if (u.form == Form::Formatted) endPartial(u);
  int status = flushBuffer(u);
  if (u.stream == Stream::StdOut) {
    int s = flushConsole();
    if (status == kOk) status = s;
  } else if (u.stream == Stream::File) {
    if (fileCalls().close(u.fd) != 0 && status == kOk) status = closeStatus(errno);
  }
  return status;
}

}  // namespace
}  // namespace internal

using namespace internal;

int open(int unit, std::string_view name, Disposition disposition, Form form, int recordLength) {
  if (!validUnit(unit)) return kBadUnit;
  RecioState& s = state();
  auto& units = s.units;
  if (auto it = units.find(unit); it != units.end()) {
    closeConnection(it->second);
    disconnectUnit(s, it);
  }

  Unit u;
  u.form = form;
  u.recordLength = recordLength > 0 ? recordLength : 0;
  int fd = -1;
  if (disposition == Disposition::Scratch) {
    fd = openScratch();
    if (fd < 0) return openStatus(errno);
    u.canRead = u.canWrite = true;
  } else {
    if (name.empty() || name.size() > kMaxPathLength ||
        name.find('\0') != std::string_view::npos) {
      return kBadFileName;
    }
    std::string path;
    switch (disposition) {
      case Disposition::New: path = resolveName(name, true); break;
      case Disposition::Unknown:
        path = resolveName(name, false);
        if (!pathExists(path)) path = resolveName(name, true);
        break;
      default: path = resolveName(name, false); break;
    }
    switch (disposition) {
      case Disposition::Old: fd = openWithFallback(path, O_RDWR, O_RDONLY, u); break;
      case Disposition::ReadOnly: fd = openWithFallback(path, O_RDONLY, kNoFallback, u); break;
      case Disposition::Append: fd = openWithFallback(path, O_RDWR, O_WRONLY, u); break;
      case Disposition::New:
        fd = openWithFallback(path, O_RDWR | O_CREAT | O_TRUNC, O_WRONLY | O_CREAT | O_TRUNC, u);
        break;
      default: fd = openWithFallback(path, O_RDWR | O_CREAT, O_RDONLY, u); break;
    }
    if (fd < 0) return openStatus(errno);
    u.name = path;
  }
  u.fd = fd;

  struct stat st;
  if (fileCalls().fstat(fd, &st) == 0) {
    if (!openableMode(st.st_mode)) {
      fileCalls().close(fd);
      return kOpenFailure;
    }
    u.hasId = true;
    u.dev = st.st_dev;
    u.ino = st.st_ino;
    if (disposition == Disposition::Append) {
      if (form == Form::Formatted && u.canRead) u.needNewline = endsInsideLine(fd, st.st_size);
      if (fileCalls().lseek(fd, 0, SEEK_END) < 0) {
        fileCalls().close(fd);
        return kOpenFailure;
      }
    }
    // Another unit may hold unwritten records of the same file.
    for (auto& [number, other] : units) {
      if (other.hasId && other.dev == u.dev && other.ino == u.ino) flushBuffer(other);
    }
  }
  connectUnit(s, unit, std::move(u));
  return kOk;
}

namespace {

// readView for everything readBuffered leaves: checks, switching from
// writing, refilling the buffer, the end of the file and broken records.
[[gnu::noinline]] int readViewFull(int unit, std::string_view& record) {
  // Never a view of no memory, even when nothing is read: callers may copy
  // from an empty record.
  record = std::string_view("", 0);
  Unit* u = nullptr;
  int status = unitFor(unit, u);
  if (status != kOk) return status;
  if (!u->canRead) return kNotOpenForReading;
  if (u->readError != 0) return u->readError;
  if (u->last == LastOp::Writing) {
    status = switchToReading(*u);
    if (status != kOk) return status;
  }
  u->last = LastOp::Reading;
  shrinkReadBuffer(*u);
  return u->form == Form::Formatted ? readLine(*u, record) : readFramed(*u, record);
}

// write for everything writeBuffered leaves: checks, switching from
// reading, mirroring, standard output and a full buffer.
[[gnu::noinline]] int writeFull(int unit, std::string_view record) {
  Unit* u = nullptr;
  int status = unitFor(unit, u);
  if (status != kOk) return status;
  status = beginWrite(*u);
  if (status != kOk) return status;
  if (u->form == Form::Formatted) {
    writeLine(*u, record);
  } else {
    status = writeFramed(*u, record);
    if (status != kOk) return status;
  }
  return endWrite(*u);
}

}  // namespace

int readView(int unit, std::string_view& record) {
  Unit* u = validUnit(unit) ? findUnit(unit) : nullptr;
  if (u != nullptr && readsBuffered(*u)) {
    if (u->form == Form::Unformatted ? readFramedBuffered(*u, record)
                                     : readLineBuffered(*u, record)) {
      return kOk;
    }
  }
  return readViewFull(unit, record);
}

int write(int unit, std::string_view record) {
  if (validUnit(unit)) {
    Unit* u = findUnit(unit);
    if (u != nullptr && writeBuffered(*u, record)) {
      return u->wlen >= kBufferSize ? flushBuffer(*u) : kOk;
    }
  }
  return writeFull(unit, record);
}

int read(int unit, std::string& record) {
  std::string_view view;
  int status = readView(unit, view);
  record.assign(view);
  return status;
}

int flush(int unit) {
  if (!validUnit(unit)) return kBadUnit;
  Unit* u = findUnit(unit);
  if (u == nullptr) return kOk;
  int status = flushBuffer(*u);
  if (u->stream == Stream::StdOut || copiesToConsole(*u)) {
    int s = flushConsole();
    if (status == kOk) status = s;
  }
  return status;
}

int close(int unit) {
  if (!validUnit(unit)) return kBadUnit;
  RecioState& s = state();
  auto it = s.units.find(unit);
  if (it == s.units.end()) return kOk;
  int status = closeConnection(it->second);
  disconnectUnit(s, it);
  return status;
}

void closeAll() {
  RecioState& s = state();
  for (auto& [number, u] : s.units) closeConnection(u);
  disconnectAll(s);
  flushConsole();
}

int rewind(int unit) {
  if (!validUnit(unit)) return kBadUnit;
  Unit* u = findUnit(unit);
  if (u == nullptr || u->stream != Stream::File) return kOk;
  if (u->form == Form::Formatted) endPartial(*u);
  int status = flushBuffer(*u);
  if (fileCalls().lseek(u->fd, 0, SEEK_SET) < 0 && status == kOk) status = kReadError;
  u->rpos = u->rend = u->rscan = 0;
  u->rEof = false;
  u->readError = 0;
  u->needNewline = false;
  u->last = LastOp::None;
  return status;
}

bool isOpen(int unit) { return validUnit(unit) && findUnit(unit) != nullptr; }

bool isFileOpen(std::string_view name) {
  if (name.empty()) return false;
  std::string path = resolveName(name, false);
  struct stat st;
  bool known = ::stat(path.c_str(), &st) == 0;
  for (const auto& [number, u] : state().units) {
    if (u.stream != Stream::File || u.name.empty()) continue;
    if (known && u.hasId ? (u.dev == st.st_dev && u.ino == st.st_ino) : u.name == path) {
      return true;
    }
  }
  return false;
}

bool isFormatted(int unit) {
  const Unit* u = validUnit(unit) ? findUnit(unit) : nullptr;
  return u != nullptr && u->form == Form::Formatted;
}

int recordLength(int unit) {
  const Unit* u = validUnit(unit) ? findUnit(unit) : nullptr;
  return u == nullptr ? 0 : u->recordLength;
}

std::string fileName(int unit) {
  const Unit* u = validUnit(unit) ? findUnit(unit) : nullptr;
  return u == nullptr ? std::string() : u->name;
}

void setMirror(int unit, bool toStdout) {
  if (!validUnit(unit)) return;
  if (toStdout) {
    state().mirrored.insert(unit);
  } else {
    state().mirrored.erase(unit);
  }
  if (Unit* u = findUnit(unit)) u->mirror = toStdout;
}

bool isMirrored(int unit) { return state().mirrored.count(unit) != 0; }

void reset() {
  auto& s = state();
  for (auto& [number, u] : s.units) {
    if (u.stream == Stream::File) fileCalls().close(u.fd);
  }
  disconnectAll(s);
  s.mirrored.clear();
  connectStandardUnits(s);
}

}  // namespace trevan::recio

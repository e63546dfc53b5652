// The record I/O run time: units, their connections and their records.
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
// Formatted records are lines ended by LF; a CR before the LF is dropped on
// reading and a last line without LF is still a record. Unformatted records
// carry their byte count as a 4-byte little-endian integer before and after
// the bytes. A frame that does not hold together (counts that disagree, a
// count running past the end of the file, a file ending inside a record) is
// reported as kBadUnformatted and never handed out as data; the status stays
// with the unit until it is rewound, so a caller cannot read past damage.
// Write failures stay with the unit as well, up to its close.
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

namespace trevan::recio {
namespace {

using platform::fileCalls;

// Size of the read and write buffers: large enough that a system call moves
// plenty, small enough that both stay in the processor's cache while a copy
// passes through them.
constexpr std::size_t kBufferSize = std::size_t{1} << 18;
// Longest name handed to the system.
constexpr std::size_t kMaxPathLength = 4095;
// Largest unformatted record, in bytes (its count must fit the 4-byte marker).
constexpr std::size_t kMaxUnformattedRecord = 0x7fffffff;
// Room in the write buffer beyond kBufferSize, so that the record that
// passes the flush mark seldom needs a larger buffer.
constexpr std::size_t kWriteSlack = std::size_t{64} << 10;
// Units found by direct index (0 to kDirectUnits - 1).
constexpr int kDirectUnits = 256;

// A heap buffer of bytes that is not cleared on allocation.
class ByteBuffer {
 public:
  // The bytes (null before the first allocation).
  char* data() { return bytes_.get(); }
  // Number of bytes allocated.
  std::size_t capacity() const { return capacity_; }
  // Reallocates to `capacity` bytes, keeping the first `keep` (keep <= both sizes).
  void reallocate(std::size_t capacity, std::size_t keep) {
    auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
    if (keep > 0) std::memcpy(bigger.get(), bytes_.get(), keep);
    bytes_ = std::move(bigger);
    capacity_ = capacity;
  }
  // Frees the bytes.
  void release() {
    bytes_.reset();
    capacity_ = 0;
  }

 private:
  std::unique_ptr<char[]> bytes_;  // the bytes
  std::size_t capacity_ = 0;       // their number
};

// What a unit is connected to.
enum class Stream { File, StdIn, StdOut };
// The last kind of transfer on a unit.
enum class LastOp { None, Reading, Writing };

// One connected unit.
struct Unit {
  Stream stream = Stream::File;      // file, standard input or standard output
  int fd = -1;                       // descriptor (0 for standard input)
  std::string name;                  // name the file was opened by ("" for streams, scratch)
  Form form = Form::Formatted;       // kind of records
  int recordLength = 0;              // record length given at open (enquiry only)
  bool canRead = false;              // opened with read access
  bool canWrite = false;             // opened with write access
  int notWritable = kWriteToReadOnly;  // status of a write when canWrite is false
  bool hasId = false;                // dev and ino are known
  dev_t dev = 0;                     // device of the file
  ino_t ino = 0;                     // inode of the file
  LastOp last = LastOp::None;        // last transfer, to switch between reading and writing
  ByteBuffer rbuf;                   // read buffer (allocated at the first read)
  std::size_t rpos = 0;              // start of the unread bytes in rbuf
  std::size_t rend = 0;              // end of the bytes read into rbuf
  std::size_t rscan = 0;             // bytes before this offset hold no LF (formatted)
  bool rEof = false;                 // the file gave end of file
  int readError = 0;                 // status of a failed read, returned until rewind
  ByteBuffer wbuf;                   // write buffer (allocated at the first write)
  std::size_t wlen = 0;              // bytes in wbuf not yet given to the system
  bool mirror = false;               // records are also copied to standard output
  bool partial = false;              // the last formatted record is not yet ended
  bool needNewline = false;          // appending after a last line without LF
  int writeError = 0;                // status of a failed write, returned until close
};

// The run time's state: the connected units and the mirrored unit numbers.
struct RecioState {
  std::map<int, Unit> units;  // connected units by number (owns them)
  std::set<int> mirrored;     // units whose records are copied to standard output
  std::vector<Unit*> direct =
      std::vector<Unit*>(kDirectUnits, nullptr);  // units below kDirectUnits by number
};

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

// The one state of the run time.
inline RecioState& state() {
  static RecioState s = [] {
    RecioState init;
    connectStandardUnits(init);
    return init;
  }();
  return s;
}

// Whether `unit` is a unit number the run time accepts.
bool validUnit(int unit) { return unit >= 0; }

// The connected unit `unit` (>= 0), or null.
inline Unit* findUnit(int unit) {
  RecioState& s = state();
  if (unit < kDirectUnits) return s.direct[static_cast<std::size_t>(unit)];
  auto it = s.units.find(unit);
  return it == s.units.end() ? nullptr : &it->second;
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

// Ends a record left open by writePartial.
void endPartial(Unit& u) {
  if (u.partial) {
    *writeSpace(u, 1) = '\n';
    u.partial = false;
  }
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

// The 4-byte little-endian count at `p`.
inline std::uint32_t loadCount(const char* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t n;
    std::memcpy(&n, p, sizeof n);
    return n;
  }
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
         (std::uint32_t{b[3]} << 24);
}

// Stores `n` as a 4-byte little-endian count at `p`.
inline void storeCount(char* p, std::uint32_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &n, sizeof n);
    return;
  }
  p[0] = static_cast<char>(n & 0xff);
  p[1] = static_cast<char>((n >> 8) & 0xff);
  p[2] = static_cast<char>((n >> 16) & 0xff);
  p[3] = static_cast<char>((n >> 24) & 0xff);
}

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

// Copies `n` bytes from `from` to `to`; records of up to 64 bytes (the
// size of card records) in overlapping pieces without a call. Records of 8
// to 32 bytes go in 8-byte pieces: a caller has usually just stored them in
// pieces of 8 bytes or more, and smaller loads can take those stores'
// values directly.
inline void copyBytes(char* to, const char* from, std::size_t n) {
  if (n >= 8 && n <= 32) {
    std::uint64_t piece;
    for (std::size_t k = 0; k + 8 < n; k += 8) {
      std::memcpy(&piece, from + k, 8);
      std::memcpy(to + k, &piece, 8);
    }
    std::memcpy(&piece, from + n - 8, 8);
    std::memcpy(to + n - 8, &piece, 8);
    return;
  }
  if (n > 32 && n <= 64) {
    char a[16], b[16], c[16], d[16];
    std::memcpy(a, from, 16);
    std::memcpy(b, from + 16, 16);
    std::memcpy(c, from + n - 32, 16);
    std::memcpy(d, from + n - 16, 16);
    std::memcpy(to, a, 16);
    std::memcpy(to + 16, b, 16);
    std::memcpy(to + n - 32, c, 16);
    std::memcpy(to + n - 16, d, 16);
    return;
  }
  if (n > 0) std::memcpy(to, from, n);
}

// The usual reads, taken without the checks of readView: the unit is
// being read without error (which implies it was opened for reading) and
// its next record lies whole in the read buffer. Each sets `record` and
// returns true then, and returns false, changing nothing, whenever the full
// path has something to decide.
inline bool readsBuffered(const Unit& u) {
  return u.last == LastOp::Reading && u.readError == 0;
}

// The usual read of an unformatted unit (see readsBuffered).
[[gnu::always_inline]] inline bool readFramedBuffered(Unit& u, std::string_view& record) {
  const char* base = u.rbuf.data() + u.rpos;
  const std::size_t avail = u.rend - u.rpos;
  if (avail < 4) return false;
  const std::uint32_t count = loadCount(base);
  const std::size_t total = std::size_t{count} + 8;
  if (count > kMaxUnformattedRecord || avail < total || loadCount(base + 4 + count) != count) {
    return false;
  }
  record = std::string_view(base + 4, count);
  u.rpos += total;
  u.rscan = u.rpos;
  return true;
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

// Whether writes on `u` may go straight into its buffer: a file unit that
// is being written without error and is not mirrored.
inline bool writesBuffered(const Unit& u) {
  return u.last == LastOp::Writing && u.canWrite && u.writeError == 0 &&
         u.stream == Stream::File && !u.needNewline && !u.mirror;
}

[[gnu::always_inline]] inline bool writeBuffered(Unit& u, std::string_view record) {
  if (!writesBuffered(u)) return false;
  const std::size_t size = record.size();
  if (u.form == Form::Formatted) {
    if (u.wbuf.capacity() - u.wlen < size + 1) return false;
    char* p = u.wbuf.data() + u.wlen;
    copyBytes(p, record.data(), size);
    p[size] = '\n';
    u.wlen += size + 1;
    u.partial = false;
    return true;
  }
  if (size > kMaxUnformattedRecord || u.wbuf.capacity() - u.wlen < size + 8) return false;
  char* p = u.wbuf.data() + u.wlen;
  const auto count = static_cast<std::uint32_t>(size);
  storeCount(p, count);
  copyBytes(p + 4, record.data(), size);
  storeCount(p + 4 + size, count);
  u.wlen += size + 8;
  return true;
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

// Whether the formatted file on `fd` of `size` bytes ends inside a line.
bool endsInsideLine(int fd, off_t size) {
  if (size <= 0) return false;
  if (fileCalls().lseek(fd, size - 1, SEEK_SET) < 0) return false;
  char last = '\n';
  if (fileCalls().read(fd, &last, 1) != 1) return false;
  return last != '\n';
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
  record = {};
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
    char* p = writeSpace(*u, record.size() + 1);
    if (!record.empty()) std::memcpy(p, record.data(), record.size());
    p[record.size()] = '\n';
    u->partial = false;
    if (copiesToConsole(*u)) {
      writeConsole(record);
      writeConsole("\n");
    }
  } else {
    if (record.size() > kMaxUnformattedRecord) return kWriteError;
    auto count = static_cast<std::uint32_t>(record.size());
    char* p = writeSpace(*u, record.size() + 8);
    storeCount(p, count);
    if (!record.empty()) std::memcpy(p + 4, record.data(), record.size());
    storeCount(p + 4 + record.size(), count);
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

int writeRecords(int unit, std::string_view bytes, std::size_t size, std::size_t& written) {
  written = 0;
  if (size == 0) return kOk;
  const char* from = bytes.data();
  std::size_t left = bytes.size();
  std::size_t done = 0;
  while (left >= size) {
    Unit* u = validUnit(unit) ? findUnit(unit) : nullptr;
    if (u != nullptr && writesBuffered(*u) && size <= kMaxUnformattedRecord) {
      // As write() one record after the other: each record is appended and
      // the buffer goes to the file once it reaches the mark.
      const bool formatted = u->form == Form::Formatted;
      const std::size_t frame = size + (formatted ? 1 : 8);
      const auto count = static_cast<std::uint32_t>(size);
      char* const base = u->wbuf.data();
      const std::size_t capacity = u->wbuf.capacity();
      std::size_t wlen = u->wlen;
      const std::size_t before = done;
      while (left >= size && capacity - wlen >= frame) {
        char* to = base + wlen;
        if (formatted) {
          copyBytes(to, from, size);
          to[size] = '\n';
        } else {
          storeCount(to, count);
          copyBytes(to + 4, from, size);
          storeCount(to + 4 + size, count);
        }
        wlen += frame;
        from += size;
        left -= size;
        ++done;
        if (wlen >= kBufferSize) break;
      }
      if (done != before) {
        u->wlen = wlen;
        if (formatted) u->partial = false;
        if (wlen >= kBufferSize) {
          const int status = flushBuffer(*u);
          if (status != kOk) {
            // The failure belongs to the record that reached the mark.
            written = done - 1;
            return status;
          }
        }
        continue;
      }
    }
    const int status = write(unit, std::string_view(from, size));
    if (status != kOk) {
      written = done;
      return status;
    }
    from += size;
    left -= size;
    ++done;
  }
  written = done;
  return kOk;
}

char* recordSpace(int unit, std::size_t size, std::size_t count) {
  Unit* u = validUnit(unit) ? findUnit(unit) : nullptr;
  if (u == nullptr || !writesBuffered(*u) || u->form != Form::Unformatted) return nullptr;
  if (size > kMaxUnformattedRecord || u->wlen >= kBufferSize) return nullptr;
  // A buffer released after a large record is allocated again by writeSpace.
  if (u->wbuf.capacity() < kBufferSize) return nullptr;
  const std::size_t frame = size + 8;
  // Every record stays below the mark (so it stays within the buffer too).
  if (count > (kBufferSize - 1 - u->wlen) / frame) return nullptr;
  char* const p = u->wbuf.data() + u->wlen;
  const auto n = static_cast<std::uint32_t>(size);
  for (std::size_t k = 0; k < count; ++k) {
    storeCount(p + k * frame, n);
    storeCount(p + k * frame + 4 + size, n);
  }
  u->wlen += count * frame;
  return p + 4;
}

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
  if (u == nullptr || !writesBuffered(*u) || u->form != Form::Unformatted) return nullptr;
  if (u->wlen >= kBufferSize || u->wbuf.capacity() < kBufferSize) return nullptr;
  // Records ending before the mark leave wlen below it: write() would not
  // have given the buffer to the file after any of them.
  room = kBufferSize - 1 - u->wlen;
  return u->wbuf.data() + u->wlen;
}

void commitRecords(int unit, std::size_t n) {
  Unit* u = validUnit(unit) ? findUnit(unit) : nullptr;
  if (u != nullptr) u->wlen += n;
}

int read(int unit, std::string& record) {
  std::string_view view;
  int status = readView(unit, view);
  record.assign(view);
  return status;
}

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

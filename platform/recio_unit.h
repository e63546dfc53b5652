// Inside the record I/O run time: a unit and its buffers, the run time's
// state, and the helpers its files share (recio.cpp: the unit table, open
// and close; recio_lines.cpp: formatted lines; recio_framed.cpp:
// unformatted framing and the bulk paths). Not for callers outside it; they
// use recio.h.
//
// The usual reads and writes (a record whole in the read buffer, room in
// the write buffer) are inline here, so that readView and write() take
// them without a call.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recio.h"

namespace trevan::recio::internal {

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

// Connects units 5 and 6 to the standard streams.
void connectStandardUnits(RecioState& s);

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
inline bool validUnit(int unit) { return unit >= 0; }

// The connected unit `unit` (>= 0), or null.
inline Unit* findUnit(int unit) {
  RecioState& s = state();
  if (unit < kDirectUnits) return s.direct[static_cast<std::size_t>(unit)];
  auto it = s.units.find(unit);
  return it == s.units.end() ? nullptr : &it->second;
}

// Room for `n` more bytes in the write buffer of `u`; the caller fills them.
char* writeSpace(Unit& u, std::size_t n);
// Appends `text` to the write buffer of `u`.
void appendBytes(Unit& u, std::string_view text);
// Status of a failed write (or flush) for errno `e`.
int writeStatus(int e);
// Writes `data` to standard output. Returns a status.
int writeConsole(std::string_view data);
// Gives the write buffer of `u` to its file or stream; a failure stays with
// the unit and the unwritten bytes are dropped. Returns a status.
int flushBuffer(Unit& u);
// Reads until at least `want` unread bytes are in the read buffer of `u` or
// the file ends. Returns a status (a read failure stays with the unit).
int fill(Unit& u, std::size_t want);
// Looks up the unit for a transfer. Returns a status; `u` is set on success.
int unitFor(int unit, Unit*& u);
// Whether records of `u` are copied to standard output.
bool copiesToConsole(const Unit& u);
// Common checks and preparation of a write on `u`. Returns a status.
int beginWrite(Unit& u);
// Finishes a write on `u`: standard output is handed on at once, files when
// the buffer is full. Returns a status.
int endWrite(Unit& u);

// Formatted lines (recio_lines.cpp).
// Reads the next line of `u`. Returns a status.
int readLine(Unit& u, std::string_view& record);
// The usual read of a formatted unit (see readsBuffered).
bool readLineBuffered(Unit& u, std::string_view& record);
// Appends `record` and its line end to `u` (ready for writing).
void writeLine(Unit& u, std::string_view record);
// Ends a record left open by writePartial.
void endPartial(Unit& u);
// Whether the formatted file on `fd` of `size` bytes ends inside a line.
bool endsInsideLine(int fd, off_t size);

// Unformatted framing (recio_framed.cpp).
// Reads the next unformatted record of `u`. Returns a status.
int readFramed(Unit& u, std::string_view& record);
// Appends `record` framed by its counts to `u` (ready for writing). Returns
// a status.
int writeFramed(Unit& u, std::string_view record);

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

}  // namespace trevan::recio::internal

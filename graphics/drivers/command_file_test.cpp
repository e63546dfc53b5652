// Tests of the command-file driver: the records it writes, the short form,
// orders across record ends, the last record, the name asked for, and the
// failures of open and write. The file is read back record by record
// through the record-file layer and split into orders again.
#include "graphics/drivers/command_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/files/recfiles.h"
#include "graphics/core/devices.h"
#include "graphics/core/protocol.h"
#include "graphics/testing/core_fixture.h"
#include "platform/filecalls.h"
#include "platform/recio.h"
#include "platform/testing/test_files.h"

namespace trevan {
namespace {

using testing::errorReport;
using Words = std::vector<std::uint32_t>;
using Orders = std::vector<Words>;

// Unit on which the tests read a command file back.
constexpr int kReadUnit = 9;
// Words of the stream one record carries.
constexpr int kStreamWords = kCommandRecordWords - 1;

// The bits of a real.
std::uint32_t bits(float r) { return std::bit_cast<std::uint32_t>(r); }

// The data words of a point.
std::array<std::uint32_t, 3> point(float x, float y, float z) {
  return {bits(x), bits(y), bits(z)};
}

// The records of the command file `path`, read through the record-file
// layer, each as its 280 words.
std::vector<Words> readRecords(const std::string& path) {
  std::vector<Words> records;
  int iostat = 0;
  OPNFIL(kReadUnit, "", path, "", "READ", "UNFORMATTED", iostat);
  EXPECT_EQ(iostat, recio::kOk) << path;
  std::string record;
  while ((iostat = recio::read(kReadUnit, record)) == recio::kOk) {
    EXPECT_EQ(record.size(), std::size_t{kCommandRecordWords} * 4);
    Words words(kCommandRecordWords);
    for (std::size_t k = 0; k < words.size() && k * 4 + 3 < record.size(); ++k) {
      std::uint32_t w = 0;
      for (std::size_t b = 0; b < 4; ++b)
        w |= static_cast<std::uint32_t>(static_cast<unsigned char>(record[k * 4 + b])) << (8 * b);
      words[k] = w;
    }
    records.push_back(words);
  }
  EXPECT_EQ(iostat, recio::kEndOfFile);
  CLSUNT(kReadUnit, iostat);
  return records;
}

// The stream of the records: words 2-280 of each, one record after the
// other; every record must begin with the marker.
Words streamOf(const std::vector<Words>& records) {
  Words stream;
  for (const Words& r : records) {
    EXPECT_EQ(r[0], kCommandFileMarker);
    stream.insert(stream.end(), r.begin() + 1, r.end());
  }
  return stream;
}

// Number of data words that follow `orderWord` in the stream, for the
// orders these tests send.
std::size_t dataWords(std::uint32_t orderWord) {
  const int cls = orderClass(orderWord);
  if (cls == 5) return (orderWord & kShortFormBit) != 0 ? 2 : 3;
  if (isValueClass(cls) || cls == 8 || cls == 12) return 0;
  return orderN(orderWord);
}

// Splits the stream into orders up to the first zero order word, as a
// reader of the file does; what follows that word must be zeros too.
Orders splitOrders(const Words& stream) {
  Orders orders;
  std::size_t k = 0;
  while (k < stream.size() && stream[k] != 0) {
    const std::size_t n = 1 + dataWords(stream[k]);
    EXPECT_LE(k + n, stream.size()) << "order cut off at stream word " << k;
    const auto from = stream.begin() + static_cast<std::ptrdiff_t>(k);
    orders.emplace_back(from, from + static_cast<std::ptrdiff_t>(std::min(n, stream.size() - k)));
    k += n;
  }
  for (; k < stream.size(); ++k) EXPECT_EQ(stream[k], 0U) << "stream word " << k;
  return orders;
}

// The orders the recorder saw, as the file stores them: points in short
// form get bit 10 and lose their z.
Orders storedForm(const std::vector<testing::RecordedCall>& calls, bool shortForm) {
  Orders orders;
  for (const testing::RecordedCall& c : calls) {
    if (c.function != 2) continue;
    Words order{c.orderWord};
    order.insert(order.end(), c.data.begin(), c.data.end());
    if (shortForm && c.orderClass() == 5 && (c.orderWord & kShortFormBit) == 0) {
      order[0] += kShortFormBit;
      order.pop_back();
    }
    orders.push_back(order);
  }
  return orders;
}

// Sends `count` one-word orders (name begins) numbered from `first`.
void sendSingleWords(int count, int first = 1) {
  for (int i = 0; i < count; ++i) ORDVAL(3, static_cast<std::uint32_t>(first + i));
}

// Puts the standard input on a file holding `text` while it lives.
class StandardInputFrom {
 public:
  StandardInputFrom(const std::string& path, std::string_view text) : saved_(::dup(0)) {
    testing::spit(path, text);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ::dup2(fd, 0);
    ::close(fd);
  }
  ~StandardInputFrom() {
    ::dup2(saved_, 0);
    ::close(saved_);
  }
  StandardInputFrom(const StandardInputFrom&) = delete;
  StandardInputFrom& operator=(const StandardInputFrom&) = delete;

 private:
  int saved_;  // the standard input before
};

// Sends the standard output to the file `path` (in a child process).
void standardOutputTo(const std::string& path) {
  std::fflush(stdout);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(fd, 1);
  ::close(fd);
}

// Inode of the file whose writes fail; 0 none.
ino_t gFailingInode = 0;

// write(2) that fails as a full disk does on the file of gFailingInode.
ssize_t failingWrite(int fd, const void* buf, size_t count) {
  struct stat st {};
  if (gFailingInode != 0 && ::fstat(fd, &st) == 0 && st.st_ino == gFailingInode) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, buf, count);
}

// Makes every later write to the file `path` fail.
void failWritesTo(const std::string& path) {
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  gFailingInode = st.st_ino;
  platform::fileCalls().write = failingWrite;
}

void drawPicture();

class CommandFile : public testing::GraphicsCoreTest {
 protected:
  void SetUp() override {
    GraphicsCoreTest::SetUp();
    resetCommandFileForTests();
  }
  void TearDown() override {
    platform::resetFileCallsForTests();
    gFailingInode = 0;
    resetCommandFileForTests();
    GraphicsCoreTest::TearDown();
  }

  // Opens device 8 on the file `name` with device option 3.
  void openDevice(const std::string& name, int option3 = 0) {
    const std::array<std::string_view, 1> texts{name};
    DEVOPT({}, 0, {}, 0, texts, 1);
    const std::array<int, 3> options{0, 0, option3};
    NITOPT(options, 3);
    NITDEV(8);
  }

  // Runs `picture` (which opens and releases device 8) once on a recording
  // driver and once on the command-file driver with device option 3, and
  // expects the orders read back from the file to be those recorded.
  void expectFileHoldsWhatTheCoreSends(const std::function<void()>& picture, int option3) {
    SCOPED_TRACE(option3);
    const std::array<int, 3> options{0, 0, option3};
    std::vector<testing::RecordedCall> calls;
    {
      testing::RecordingDriver recorder;
      recorder.installAs(8).flags = kCommandFileFlags;
      NITOPT(options, 3);
      picture();
      calls = recorder.calls();
    }
    resetGraphicsCoreForTests();
    const std::array<std::string_view, 1> texts{path_};
    DEVOPT({}, 0, {}, 0, texts, 1);
    NITOPT(options, 3);
    picture();
    EXPECT_TRUE(logLines().empty());
    resetGraphicsCoreForTests();

    const Orders expected = storedForm(calls, option3 != 1);
    ASSERT_GT(expected.size(), std::size_t{kStreamWords} / 4);  // several records
    const std::vector<Words> records = readRecords(path_);
    EXPECT_GT(records.size(), 1U);
    EXPECT_EQ(splitOrders(streamOf(records)), expected);
  }

  testing::TempDir dir_{"trevan-cmfile"};         // holds the command files
  testing::CurrentDirectory inDir_{dir_.path()};  // names are short: relative to it
  std::string path_ = "picture.cmf";              // the command file of most tests
};

// ---- Open and characteristics --------------------------------------------------

TEST_F(CommandFile, OpenAnswersItsFlagsAndCharacteristics) {
  openDevice(path_);
  const DeviceSlot& s = deviceTable().slot(1);
  EXPECT_EQ(s.driverType, 9);
  EXPECT_EQ(s.deviceClass, 0);
  EXPECT_EQ(s.capability, 0);
  EXPECT_EQ(s.flags, kCommandFileFlags);
  EXPECT_TRUE(logLines().empty());

  std::array<int, 2> ints{7, 7};
  std::array<float, 7> reals{};
  DATDEV(ints, 2, reals, 7);
  EXPECT_EQ(ints, (std::array<int, 2>{0, 0}));  // no integers: the presets stay
  EXPECT_EQ(bits(reals[4]), 0x3B0039B3U);
  EXPECT_FLOAT_EQ(reals[4], 0.0019565641F);
  EXPECT_EQ(reals[5], 0.001F);
  // A seventh real is not the driver's: the core puts the fifth there.
  EXPECT_EQ(reals, (std::array<float, 7>{1, 1, 1, 1, reals[4], 0.001F, reals[4]}));
  DATDEV({}, 0, reals, 2);  // only as many reals as asked for
  EXPECT_EQ(orderBlock().real(kFirstRealPosition + 2), 1.0F);
}

TEST_F(CommandFile, RecordsAreFramedLittleEndianAndBeginWithTheMarker) {
  openDevice(path_);
  const auto p = point(0.5F, -2.0F, 3.0F);
  ORDDAT(5, 1, p, 3);
  RLSDEV(8);
  const std::string bytes = testing::slurp(path_);
  ASSERT_EQ(bytes.size(), 1128U);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x60\x04\0\0", 4));  // 1120 before the record
  EXPECT_EQ(bytes.substr(4, 4), "XPOV");
  EXPECT_EQ(bytes.substr(8, 4), std::string("\x15\x04\0\0", 4));  // move 5.1 + 1024
  EXPECT_EQ(bytes.substr(12, 4), std::string("\0\0\0\x3f", 4));   // 0.5
  EXPECT_EQ(bytes.substr(1124, 4), std::string("\x60\x04\0\0", 4));  // and after it
}

// ---- Points --------------------------------------------------------------------

TEST_F(CommandFile, PointsAreStoredShortUnlessOptionThreeIsOne) {
  const auto p = point(1.5F, 2.5F, 9.0F);
  struct Case {
    int option3;           // device option 3 at open
    std::uint32_t sent;    // order word sent with the point
    Words stored;          // what the record holds from word 2 on
  };
  const std::uint32_t move = makeOrderWord(5, 1, 0);
  const std::vector<Case> cases = {
      {0, move, {move + 1024, p[0], p[1]}},
      {1, move, {move, p[0], p[1], p[2]}},
      // A point already marked short is stored as it came.
      {0, move + 1024, {move + 1024, p[0], p[1], p[2]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option3);
    SCOPED_TRACE(c.sent);
    openDevice(path_, c.option3);
    OrderBlock& ob = orderBlock();
    ob.orderWord() = c.sent;
    std::copy(p.begin(), p.end(), ob.words.begin() + 1);
    ob.count = 4;
    DRVORD();
    EXPECT_EQ(ob.status, 0);
    EXPECT_EQ(ob.orderWord(), c.sent);  // the order block is the core's: left alone
    RLSDEV(8);
    const std::vector<Words> records = readRecords(path_);
    ASSERT_EQ(records.size(), 1U);
    const Words stream = streamOf(records);
    const Words clear{makeOrderWord(8, 4, 255)};  // the release clears first
    Words expected = c.stored;
    expected.insert(expected.end(), clear.begin(), clear.end());
    expected.resize(kStreamWords, 0U);
    EXPECT_EQ(stream, expected);
  }
}

// ---- Record ends -----------------------------------------------------------------

TEST_F(CommandFile, OrderStartingAtWord278ContinuesInWordsTwoAndThreeOfTheNextRecord) {
  openDevice(path_);
  sendSingleWords(276);  // words 2-277
  const std::array<std::uint32_t, 4> entry{4, 10, 20, 30};
  ORDDAT(11, 1, entry, 4);  // five words from word 278
  RLSDEV(8);
  const std::vector<Words> records = readRecords(path_);
  ASSERT_EQ(records.size(), 2U);
  EXPECT_EQ(records[0][276], makeOrderWord(3, 0, 0) + 16 * 276);  // the last single word
  EXPECT_EQ((Words(records[0].begin() + 277, records[0].end())),
            (Words{makeOrderWord(11, 1, 4), 4, 10}));
  EXPECT_EQ(records[1][0], kCommandFileMarker);
  EXPECT_EQ((Words(records[1].begin() + 1, records[1].begin() + 4)),
            (Words{20, 30, makeOrderWord(8, 4, 255)}));
  EXPECT_EQ(splitOrders(streamOf(records)).size(), 276U + 2U);
}

TEST_F(CommandFile, ReleaseRightAfterAFullRecordWritesTheMarkerAndZeros) {
  openDevice(path_);
  sendSingleWords(278);  // the release's clear order fills word 280
  RLSDEV(8);
  const std::vector<Words> records = readRecords(path_);
  ASSERT_EQ(records.size(), 2U);
  EXPECT_EQ(records[0][279], makeOrderWord(8, 4, 255));
  Words markerAndZeros(kCommandRecordWords, 0U);
  markerAndZeros[0] = kCommandFileMarker;
  EXPECT_EQ(records[1], markerAndZeros);
}

TEST_F(CommandFile, ReopeningStartsAFreshFile) {
  openDevice(path_);
  sendSingleWords(300);
  RLSDEV(8);
  ASSERT_EQ(readRecords(path_).size(), 2U);
  openDevice(path_);  // the same name again: the old records go
  sendSingleWords(2, 7);
  RLSDEV(8);
  const std::vector<Words> records = readRecords(path_);
  ASSERT_EQ(records.size(), 1U);
  EXPECT_EQ(splitOrders(streamOf(records)),
            (Orders{{makeValueWord(3, 7)}, {makeValueWord(3, 8)}, {makeOrderWord(8, 4, 255)}}));
}

// ---- The whole stream through the public routines ---------------------------------

// A picture through the public routines and the kernel's order senders:
// a segment with points (one of them carrying a NaN's payload), pens,
// colour entries and names, enough to fill several records, then a clear,
// the characteristics and the release. Line drawing itself comes from the
// transformation routines; their points reach the driver as these do.
void drawPicture() {
  NITDEV(8);
  BGNPIC(1);
  for (int i = 0; i < 200; ++i) {
    const auto p = point(0.25F * static_cast<float>(i), -1.0F / static_cast<float>(i + 1),
                         static_cast<float>(i % 3));
    ORDDAT(5, i % 2 == 0 ? 1 : 3, p, 3);
    if (i % 50 == 0) ORDFUN(8, 1, static_cast<std::uint32_t>(1 + i / 50));
  }
  const std::array<std::uint32_t, 3> nan{0x7FA00001U, 0xFFFFFFFFU, 0x80000000U};
  ORDDAT(5, 3, nan, 3);
  const std::array<std::uint32_t, 9> colours{2, 255, 0, 0, 0, 255, 0, 10, 20};
  ORDDAT(11, 1, colours, 9);
  ORDVAL(3, 12);
  ORDVAL(3, 0);
  ENDPIC();
  CLRDEV(8, 0);
  std::array<float, 6> reals{};
  DATDEV({}, 0, reals, 6);
  RLSDEV(8);
}

TEST_F(CommandFile, ReaderGetsBackTheOrderStreamTheCoreSent) {
  for (const int option3 : {0, 1}) expectFileHoldsWhatTheCoreSends(drawPicture, option3);
}

// ---- The file's name ---------------------------------------------------------------

TEST_F(CommandFile, EmptyNameIsAskedOnStandardOutputAndReadFromStandardInput) {
  const std::string typed = "typed.cmf";
  StandardInputFrom input("stdin.txt", typed + "\nthe next line\n");
  ::testing::internal::CaptureStdout();
  NITDEV(8);
  const std::string shown = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(shown, " Name of file where VOPX-F commands are to be stored:\n");
  sendSingleWords(1);
  RLSDEV(8);
  EXPECT_TRUE(logLines().empty());
  EXPECT_EQ(splitOrders(streamOf(readRecords(typed))),
            (Orders{{makeValueWord(3, 1)}, {makeOrderWord(8, 4, 255)}}));
  // One whole line was taken: the next stays for the next reader.
  std::string next;
  EXPECT_EQ(recio::read(5, next), recio::kOk);
  EXPECT_EQ(next, "the next line");
}

TEST_F(CommandFile, UnopenableNameSaysSoAndStopsWith133) {
  const std::string shown = "stdout.txt";
  const std::string name = "no-such-folder/picture.cmf";
  flushLog();
  EXPECT_EXIT(
      {
        standardOutputTo(shown);
        openDevice(name);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(testing::slurp(shown), " Error when opening file\n");
  EXPECT_EQ(logLines(), errorReport(13, 3, 3, 1, 1, 8));
}

TEST_F(CommandFile, PendingOpenErrorIsAnsweredOnceByControl67) {
  const std::array<std::string_view, 1> texts{"."};  // a folder opens as no file
  DEVOPT({}, 0, {}, 0, texts, 1);
  OrderBlock order;
  ControlBlock control;
  CMFDRV(1, order, control);
  ::testing::internal::CaptureStdout();
  control.controlWord = 16 * 256 + 64;
  CMFDRV(4, order, control);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " Error when opening file\n");
  EXPECT_EQ(control.word(6), kCommandFileFlags);
  for (const int answer : {133, 0}) {
    control.controlWord = 256 + 67;
    control.word(1) = -5;
    CMFDRV(4, order, control);
    EXPECT_EQ(control.word(1), answer);
  }
  CMFDRV(3, order, control);  // nothing was opened: nothing to write
  EXPECT_FALSE(recio::isOpen(kCommandFileUnit));
}

// ---- Write failures ----------------------------------------------------------------

TEST_F(CommandFile, FailedWriteAnswersMinusOneAndKeepsTheBufferAsBefore) {
  const std::array<std::string_view, 1> texts{path_};
  DEVOPT({}, 0, {}, 0, texts, 1);
  OrderBlock order;
  ControlBlock control;
  CMFDRV(1, order, control);
  control.controlWord = 16 * 256 + 64;
  CMFDRV(4, order, control);
  ASSERT_TRUE(recio::isOpen(kCommandFileUnit));
  const auto send = [&order, &control](std::uint32_t word, int count) {
    order.status = 0;
    order.orderWord() = word;
    for (int k = 1; k < count; ++k) order.data(k) = 100 + static_cast<std::uint32_t>(k);
    order.count = count;
    CMFDRV(2, order, control);
  };
  for (int i = 0; i < 276; ++i) send(makeValueWord(3, 1), 1);
  failWritesTo(path_);
  send(makeOrderWord(11, 1, 4), 5);  // would fill the record and go on into the next
  EXPECT_EQ(order.status, -1);
  const CommandFileState& s = commandFileState();
  EXPECT_EQ(s.fill, 277);
  EXPECT_EQ(s.buffer[276], makeValueWord(3, 1));
  EXPECT_EQ(s.buffer[277], 0U);
  EXPECT_EQ(s.buffer[279], 0U);
  send(makeValueWord(3, 2), 1);  // shorter orders still fit
  EXPECT_EQ(order.status, 0);
  EXPECT_EQ(s.fill, 278);
}

TEST_F(CommandFile, FailedWriteStopsWith233) {
  openDevice(path_);
  sendSingleWords(270);
  failWritesTo(path_);
  flushLog();
  EXPECT_EXIT(sendSingleWords(10), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), errorReport(23, 3, 3, 1, 1, -1));
}

TEST_F(CommandFile, LastRecordThatCannotBeWrittenStopsWith233AsInTheStream) {
  // A release that can write leaves the last record in the file and says nothing.
  openDevice(path_);
  sendSingleWords(3);
  RLSDEV(8);
  EXPECT_TRUE(logLines().empty());
  EXPECT_EQ(splitOrders(streamOf(readRecords(path_))),
            (Orders{{makeValueWord(3, 1)},
                    {makeValueWord(3, 2)},
                    {makeValueWord(3, 3)},
                    {makeOrderWord(8, 4, 255)}}));
  // Onto a full disk the last record is lost: the release stops the run
  // with the report of a failed record in the stream (driver error 23,
  // severity 3, value -1), from the routine that released the device.
  ASSERT_TRUE(std::filesystem::is_character_file("/dev/full"));
  openDevice("/dev/full");
  sendSingleWords(3);
  flushLog();
  EXPECT_EXIT(RLSDEV(8), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), errorReport(23, 3, 8, 2, 1, -1));
}

}  // namespace
}  // namespace trevan

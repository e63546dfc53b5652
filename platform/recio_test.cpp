// Tests of the record I/O run time: formatted and unformatted records,
// statuses of opens, reads and writes, damaged files, file-name matching,
// the standard units, mirroring and injected system-call failures.
#include "platform/recio.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/filecalls.h"
#include "platform/testing/test_files.h"
#include "platform/testing/tools.h"

namespace trevan::recio {
namespace {

namespace fs = std::filesystem;

using testing::slurp;
using testing::spit;

// A 4-byte little-endian count.
std::string le32(std::uint32_t n) {
  // Starts with four zero bytes, then byte i takes bits 8i to 8i+7 of n, so the lowest byte comes
  // first whatever the host's byte order; for example, le32(8) gives 08 00 00 00.
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((n >> (8 * i)) & 0xff);
  return s;
}

// One unformatted record in the framed layout.
std::string framed(const std::string& bytes) {
  // The same count goes before and after the bytes, so a record of n bytes takes n + 8 bytes in
  // the file; framed("R1") is 10 bytes, and a 24-byte record takes the 32 bytes the room tests
  // below reckon with.
  return le32(static_cast<std::uint32_t>(bytes.size())) + bytes +
         le32(static_cast<std::uint32_t>(bytes.size()));
}

// Every record of `unit` up to the end of file; `status` gets the final status.
std::vector<std::string> readAll(int unit, int& status) {
  // Collects records only while read returns kOk; the record of the read that stops the loop is
  // not added, and its status (kEndOfFile or an error) is left in `status` for the caller to
  // check.
  std::vector<std::string> records;
  std::string record;
  while ((status = read(unit, record)) == kOk) records.push_back(record);
  return records;
}

// Runs each test in a fresh temporary directory with a fresh run time.
class RecioTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs outside its own
  // directory; the run time and the file calls are reset after entering it, so no unit or injected
  // failure from an earlier test carries over.
  void SetUp() override {
    ASSERT_TRUE(tmp_.made());
    cwd_.emplace(dir_);
    reset();
    platform::resetFileCallsForTests();
  }
  // The real file calls are restored before reset(), so reset() does not run into a failure a test
  // injected; leaving the directory happens last.
  void TearDown() override {
    platform::resetFileCallsForTests();
    reset();
    cwd_.reset();
  }
  testing::TempDir tmp_{"recio"};                 // the test's directory
  // Declared after tmp_ so that tmp_ is built before its path is taken; members are initialized in
  // declaration order.
  const fs::path dir_{tmp_.path()};               // its path
  // Optional so that entering the directory can wait until SetUp has checked tmp_.made(), and
  // leaving can happen in TearDown.
  std::optional<testing::CurrentDirectory> cwd_;  // enters it for the test
};

// LF and CRLF both end a record, a last line without an ending is still a record, a CR right
// before the end of the file is dropped while a CR inside a line is kept, and blanks are kept.
TEST_F(RecioTest, FormattedLinesAreReadWithTheirEndings) {
  struct Case {
    std::string bytes;
    std::vector<std::string> records;
  };
  // Traced: "a\nlast\r" gives "last" without its final CR, while "x\ry\n" keeps the inner CR and
  // gives the single record "x\ry"; "\n\n" gives two empty records.
  const Case cases[] = {
      {"", {}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nlast", {"a", "last"}},
      {"a\nlast\r", {"a", "last"}},
      {"\n\n", {"", ""}},
      {"x\ry\n", {"x\ry"}},
      {"  blanks kept  \n", {"  blanks kept  "}},
  };
  // Each case overwrites f.txt and uses unit 11 again, so the unit is closed at the end of each
  // round and the next case starts at the beginning of the new contents.
  for (const Case& c : cases) {
    spit("f.txt", c.bytes);
    ASSERT_EQ(open(11, "f.txt", Disposition::ReadOnly, Form::Formatted), kOk);
    int status = 0;
    EXPECT_EQ(readAll(11, status), c.records) << c.bytes;
    EXPECT_EQ(status, kEndOfFile);
    // Seeded with "stale" to show that a read at the end of the file empties the record instead of
    // leaving the previous one there.
    std::string record = "stale";
    EXPECT_EQ(read(11, record), kEndOfFile) << "end of file stays";
    EXPECT_EQ(record, "");
    EXPECT_EQ(close(11), kOk);
  }
}

TEST_F(RecioTest, LinesCrossingBufferRefillsStayWhole) {
  // Several MiB of lines of varying length, CRLF endings, one line longer
  // than the buffer: every refill boundary falls somewhere inside a line.
  std::string bytes;
  std::vector<std::string> lines;
  // Line i holds i % 97 copies of one letter followed by the decimal i; for example, i = 98 gives
  // one 'u' then "98", that is "u98", ended by LF since 98 % 3 is 2.
  for (int i = 0; i < 60000; ++i) {
    std::string line(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
    line += std::to_string(i);
    lines.push_back(line);
    // Lines whose number divides by 3 end with CRLF, the rest with LF, so both endings fall at
    // refill boundaries.
    bytes += line + (i % 3 == 0 ? "\r\n" : "\n");
  }
  // 3u << 20 is 3 MiB of 'H', ended by CRLF and followed by one short line, so reading must go on
  // after the long line.
  std::string huge(3u << 20, 'H');
  lines.push_back(huge);
  bytes += huge + "\r\n";
  lines.push_back("after");
  bytes += "after\n";
  spit("big.txt", bytes);
  ASSERT_EQ(open(11, "big.txt", Disposition::ReadOnly, Form::Formatted), kOk);
  // readView hands back a view instead of a copy; each view is compared before the next readView
  // call, and none is kept across calls.
  std::string_view view;
  std::size_t n = 0;
  int status;
  while ((status = readView(11, view)) == kOk) {
    // Stops before indexing past `lines` if the file yields more records than were written.
    ASSERT_LT(n, lines.size());
    ASSERT_EQ(view, lines[n]) << "line " << n;
    ++n;
  }
  EXPECT_EQ(status, kEndOfFile);
  EXPECT_EQ(n, lines.size());
}

TEST_F(RecioTest, WrittenRecordsRoundTrip) {
  ASSERT_EQ(open(12, "out.txt", Disposition::New, Form::Formatted), kOk);
  EXPECT_EQ(write(12, "first"), kOk);
  // An empty record becomes a bare LF, and trailing blanks are written as given, as the expected
  // "first\n\nthird  \n" shows.
  EXPECT_EQ(write(12, ""), kOk);
  EXPECT_EQ(write(12, "third  "), kOk);
  EXPECT_EQ(close(12), kOk);
  EXPECT_EQ(slurp("out.txt"), "first\n\nthird  \n");

  // Sizes run from zero through 8 and 1000 bytes up to 2 MiB + 3 bytes, and the last record is
  // short.
  std::vector<std::string> records = {"", "12345678", std::string(1000, 'x'),
                                      std::string((2u << 20) + 3, 'y'), "tail"};
  ASSERT_EQ(open(13, "out.bin", Disposition::New, Form::Unformatted), kOk);
  for (const auto& r : records) EXPECT_EQ(write(13, r), kOk);
  EXPECT_EQ(close(13), kOk);
  // The file must be the framed records one after the other; the empty record alone gives 8 bytes,
  // two zero counts.
  std::string expected;
  for (const auto& r : records) expected += framed(r);
  EXPECT_EQ(slurp("out.bin"), expected);

  // Old opens the file just written for reading from its start, and the records read back equal
  // those written.
  ASSERT_EQ(open(13, "out.bin", Disposition::Old, Form::Unformatted), kOk);
  int status = 0;
  EXPECT_EQ(readAll(13, status), records);
  EXPECT_EQ(status, kEndOfFile);
}

// writePartial adds to the open line without ending it, and the next write ends the line with LF;
// flush sends the open line out without adding LF, while close ends it with one.
TEST_F(RecioTest, PartialWritesContinueTheLine) {
  ASSERT_EQ(open(12, "p.txt", Disposition::New, Form::Formatted), kOk);
  EXPECT_EQ(writePartial(12, " COMMAND:"), kOk);
  EXPECT_EQ(writePartial(12, " MORE"), kOk);
  EXPECT_EQ(write(12, " answer"), kOk);
  EXPECT_EQ(write(12, "next"), kOk);
  EXPECT_EQ(writePartial(12, " left open"), kOk);
  EXPECT_EQ(flush(12), kOk);
  EXPECT_EQ(slurp("p.txt"), " COMMAND: MORE answer\nnext\n left open");
  EXPECT_EQ(close(12), kOk);
  EXPECT_EQ(slurp("p.txt"), " COMMAND: MORE answer\nnext\n left open\n");

  ASSERT_EQ(open(13, "u.bin", Disposition::New, Form::Unformatted), kOk);
  // An unformatted unit refuses partial records with its own status.
  EXPECT_EQ(writePartial(13, "x"), kRecordTypeMismatch);
}

// Each damaged layout yields a status, not a made-up record. The status stays on further reads,
// and rewind goes back to the start.
TEST_F(RecioTest, CorruptUnformattedFilesGiveAStatusNotData) {
  const std::string good = framed("GOODREC!");
  struct Case {
    const char* what;
    std::string bytes;
    int goodRecords;  // intact records before the damage
    int status;       // status of the read that meets the damage
  };
  // "\x08\x00" is only two bytes of a four-byte count; 0x7ffffff0 asks for far more bytes than the
  // file holds; 0xffffffff read as a signed 32-bit count is -1; and the first four bytes of a text
  // line taken as a count do not frame a record there.
  const Case cases[] = {
      {"empty file", "", 0, kEndOfFile},
      {"only intact records", good + good, 2, kEndOfFile},
      {"file ends inside a count", good + "\x08\x00", 1, kBadUnformatted},
      {"count runs past the end", le32(100) + "short" + le32(100), 0, kBadUnformatted},
      {"file ends inside the record", le32(8) + "GOOD", 0, kBadUnformatted},
      {"file ends inside the trailing count", le32(8) + "GOODREC!" + "\x08\x00", 0,
       kBadUnformatted},
      {"counts disagree", le32(8) + "GOODREC!" + le32(7), 0, kBadUnformatted},
      {"huge count on a small file", le32(0x7ffffff0) + "abc" + le32(3), 0, kBadUnformatted},
      {"negative count", le32(0xffffffffu) + "abc", 0, kBadUnformatted},
      {"text file read as unformatted", "BNLOAD    1.0 2.0\n", 0, kBadUnformatted},
  };
  for (const Case& c : cases) {
    spit("c.bin", c.bytes);
    ASSERT_EQ(open(11, "c.bin", Disposition::ReadOnly, Form::Unformatted), kOk);
    std::string record;
    // The intact records come out first; only the read after them meets the damage.
    for (int i = 0; i < c.goodRecords; ++i) {
      ASSERT_EQ(read(11, record), kOk) << c.what;
      EXPECT_EQ(record, "GOODREC!") << c.what;
    }
    // The failing read also empties the record, and the read after it gives the same status again.
    EXPECT_EQ(read(11, record), c.status) << c.what;
    EXPECT_EQ(record, "") << c.what;
    EXPECT_EQ(read(11, record), c.status) << c.what << ": the status stays";
    // Only tried where an intact record exists, so that the read after rewind must give kOk; this
    // shows rewind clears the status left by the damage.
    if (c.goodRecords > 0) {
      EXPECT_EQ(rewind(11), kOk);
      EXPECT_EQ(read(11, record), kOk) << c.what << ": rewind starts again";
    }
    EXPECT_EQ(close(11), kOk);
  }
}

TEST_F(RecioTest, OpenStatuses) {
  spit("exists.txt", "x\n");
  // A directory opened as a file gives kOpenFailure, which is told apart from kFileNotFound.
  fs::create_directory("adir");
  struct Case {
    const char* what;
    std::string name;
    Disposition disposition;
    int unit;
    int status;
  };
  // A name with an embedded NUL or 5000 characters is refused as a bad name, and unit -1 as a bad
  // unit; Unknown opens an existing file without emptying it and creates a missing one.
  const Case cases[] = {
      {"old missing", "missing.txt", Disposition::Old, 11, kFileNotFound},
      {"read missing", "missing.txt", Disposition::ReadOnly, 11, kFileNotFound},
      {"append missing", "missing.txt", Disposition::Append, 11, kFileNotFound},
      {"new in a missing directory", "nodir/new.txt", Disposition::New, 11, kFileNotFound},
      {"a directory", "adir", Disposition::Old, 11, kOpenFailure},
      {"a directory read only", "adir", Disposition::ReadOnly, 11, kOpenFailure},
      {"empty name", "", Disposition::Old, 11, kBadFileName},
      {"name with NUL", std::string("a\0b", 3), Disposition::New, 11, kBadFileName},
      {"over-long name", std::string(5000, 'n'), Disposition::New, 11, kBadFileName},
      {"negative unit", "exists.txt", Disposition::Old, -1, kBadUnit},
      {"old existing", "exists.txt", Disposition::Old, 11, kOk},
      {"unknown existing", "exists.txt", Disposition::Unknown, 11, kOk},
      {"unknown new", "fresh.txt", Disposition::Unknown, 11, kOk},
  };
  // isOpen must agree with the status of each open; close is called in every round, since closing
  // an unconnected unit is no error.
  for (const Case& c : cases) {
    EXPECT_EQ(open(c.unit, c.name, c.disposition, Form::Formatted), c.status) << c.what;
    EXPECT_EQ(isOpen(c.unit), c.status == kOk) << c.what;
    close(c.unit);
  }
  // exists.txt was opened twice, with Old and with Unknown, and must still hold its line.
  EXPECT_EQ(slurp("exists.txt"), "x\n") << "opening OLD or UNKNOWN keeps the contents";
  EXPECT_TRUE(fs::exists("fresh.txt"));
}

TEST_F(RecioTest, TransferStatuses) {
  std::string record;
  // Unit 40 was never opened, so reading and either kind of write report kFileNotOpen.
  EXPECT_EQ(read(40, record), kFileNotOpen);
  EXPECT_EQ(write(40, "x"), kFileNotOpen);
  EXPECT_EQ(writePartial(40, "x"), kFileNotOpen);
  EXPECT_EQ(read(-3, record), kBadUnit);
  EXPECT_EQ(close(40), kOk) << "closing an unconnected unit is no error";
  // Unit 6 is standard output and unit 5 standard input, as the mirroring test shows, so each
  // refuses the other direction.
  EXPECT_EQ(read(6, record), kNotOpenForReading);
  EXPECT_EQ(write(5, "x"), kWriteToReadOnly);

  spit("r.txt", "line\n");
  ASSERT_EQ(open(11, "r.txt", Disposition::ReadOnly, Form::Formatted), kOk);
  // A ReadOnly connection refuses writes with the same status as standard input, and the file is
  // left as it was.
  EXPECT_EQ(write(11, "x"), kWriteToReadOnly);
  EXPECT_EQ(close(11), kOk);
  EXPECT_EQ(slurp("r.txt"), "line\n");
}

TEST_F(RecioTest, AppendPositionsAtTheEnd) {
  spit("a.txt", "one\ntwo\n");
  ASSERT_EQ(open(12, "a.txt", Disposition::Append, Form::Formatted), kOk);
  EXPECT_EQ(write(12, "three"), kOk);
  EXPECT_EQ(close(12), kOk);
  EXPECT_EQ(slurp("a.txt"), "one\ntwo\nthree\n");

  // b.txt ends without LF, so append first ends that line; the result is "one\nunended\ntwo\n".
  spit("b.txt", "one\nunended");
  ASSERT_EQ(open(12, "b.txt", Disposition::Append, Form::Formatted), kOk);
  EXPECT_EQ(write(12, "two"), kOk);
  EXPECT_EQ(close(12), kOk);
  EXPECT_EQ(slurp("b.txt"), "one\nunended\ntwo\n") << "the last line is not run on";

  // The unformatted append puts the new frame right after the old one: 10 bytes for R1, then 10
  // for R2.
  spit("c.bin", framed("R1"));
  ASSERT_EQ(open(12, "c.bin", Disposition::Append, Form::Unformatted), kOk);
  EXPECT_EQ(write(12, "R2"), kOk);
  EXPECT_EQ(close(12), kOk);
  EXPECT_EQ(slurp("c.bin"), framed("R1") + framed("R2"));
}

// After reading "1", writing "X" cuts the file off after X, so the next read is the end of the
// file and the file becomes the 4 bytes "1\nX\n".
TEST_F(RecioTest, WritingAfterReadingEndsTheFileThere) {
  spit("s.txt", "1\n2\n3\n");
  ASSERT_EQ(open(12, "s.txt", Disposition::Old, Form::Formatted), kOk);
  std::string record;
  ASSERT_EQ(read(12, record), kOk);
  EXPECT_EQ(write(12, "X"), kOk);
  EXPECT_EQ(read(12, record), kEndOfFile);
  EXPECT_EQ(rewind(12), kOk);
  int status = 0;
  EXPECT_EQ(readAll(12, status), (std::vector<std::string>{"1", "X"}));
  EXPECT_EQ(close(12), kOk);
  EXPECT_EQ(slurp("s.txt"), "1\nX\n");

  spit("t.txt", "1\n2\n3\n");
  ASSERT_EQ(open(12, "t.txt", Disposition::Old, Form::Formatted), kOk);
  // With no read first, the write goes to the start and the file ends after it.
  EXPECT_EQ(write(12, "first"), kOk);
  EXPECT_EQ(close(12), kOk);
  EXPECT_EQ(slurp("t.txt"), "first\n") << "a write at the start rewrites the file";
}

// Two units on one file keep their own positions: unit 11 is at "b" after two reads, while unit 12
// still gets "a".
TEST_F(RecioTest, UnitsShareFilesAndReplaceConnections) {
  spit("in.txt", "a\nb\nc\n");
  ASSERT_EQ(open(11, "in.txt", Disposition::ReadOnly, Form::Formatted), kOk);
  ASSERT_EQ(open(12, "in.txt", Disposition::ReadOnly, Form::Formatted), kOk);
  std::string r1, r2;
  EXPECT_EQ(read(11, r1), kOk);
  EXPECT_EQ(read(11, r1), kOk);
  EXPECT_EQ(read(12, r2), kOk);
  EXPECT_EQ(r1, "b");
  EXPECT_EQ(r2, "a");

  // Records buffered on one unit are seen by a unit that opens the file.
  ASSERT_EQ(open(13, "w.txt", Disposition::New, Form::Formatted), kOk);
  EXPECT_EQ(write(13, "buffered"), kOk);
  ASSERT_EQ(open(14, "w.txt", Disposition::ReadOnly, Form::Formatted), kOk);
  EXPECT_EQ(read(14, r1), kOk);
  EXPECT_EQ(r1, "buffered");

  // Opening an open unit closes (and flushes) its old connection.
  ASSERT_EQ(open(15, "x.txt", Disposition::New, Form::Formatted), kOk);
  EXPECT_EQ(write(15, "kept"), kOk);
  ASSERT_EQ(open(15, "y.bin", Disposition::New, Form::Unformatted), kOk);
  EXPECT_EQ(slurp("x.txt"), "kept\n");
  EXPECT_FALSE(isFormatted(15));
  // After the reopen, y.bin counts as open and x.txt no longer does.
  EXPECT_TRUE(isFileOpen("y.bin"));
  EXPECT_FALSE(isFileOpen("x.txt"));
  // in.txt is still open on units 11 and 12, so a name spelled with "./" and in upper case finds
  // it.
  EXPECT_TRUE(isFileOpen("./IN.TXT")) << "matched by name without regard to case";
  EXPECT_EQ(fileName(15), "y.bin");
  // Unit 6 is standard output and has no file name; unconnected unit 77 also gives an empty name.
  EXPECT_EQ(fileName(6), "");
  EXPECT_EQ(fileName(77), "");
  // The standard units 5 and 6 report formatted, and unconnected unit 77 does not.
  EXPECT_TRUE(isFormatted(5));
  EXPECT_TRUE(isFormatted(6));
  EXPECT_FALSE(isFormatted(77));
  // closeAll disconnects the standard units too: afterwards unit 5 is not open.
  closeAll();
  EXPECT_FALSE(isOpen(11));
  EXPECT_FALSE(isOpen(5));
}

// The name given to a Scratch open is not used, and fileName is empty. After close, the test's
// directory is empty again, so no file is left behind.
TEST_F(RecioTest, ScratchFilesHaveNoNameAndVanish) {
  ASSERT_EQ(open(20, "ignored", Disposition::Scratch, Form::Unformatted), kOk);
  EXPECT_EQ(fileName(20), "");
  EXPECT_EQ(write(20, "scratch"), kOk);
  EXPECT_EQ(rewind(20), kOk);
  std::string record;
  EXPECT_EQ(read(20, record), kOk);
  EXPECT_EQ(record, "scratch");
  EXPECT_EQ(close(20), kOk);
  EXPECT_TRUE(fs::is_empty(fs::current_path()));
}

TEST_F(RecioTest, NamesMatchWithoutRegardToCase) {
  // Creates both out and out/Sub.
  fs::create_directories("out/Sub");
  spit("out/run1L1.FEM", "lower\n");
  // both.txt and BOTH.TXT, like Ab and aB, exist side by side, so the expectations below need a
  // file system that tells letter case apart.
  spit("both.txt", "lower\n");
  spit("BOTH.TXT", "upper\n");
  spit("Ab", "Ab\n");
  spit("aB", "aB\n");

  struct Case {
    std::string name;
    bool forNew;
    std::string resolved;
  };
  // Traced: "Both.Txt" has no exact entry, so both case matches are found and BOTH.TXT wins
  // because 'B' (0x42) sorts before 'b' (0x62); for "AB", Ab beats aB the same way; for
  // "nowhere/X.FEM", nowhere matches nothing, so the given name comes back with only its
  // separators changed.
  const Case cases[] = {
      {"out/run1L1.FEM", false, "out/run1L1.FEM"},
      {"OUT/RUN1L1.FEM", false, "out/run1L1.FEM"},
      {"OUT\\run1l1.fem", false, "out/run1L1.FEM"},
      {".\\Out\\SUB", false, "./out/Sub"},
      {"BOTH.TXT", false, "BOTH.TXT"},
      {"Both.Txt", false, "BOTH.TXT"},  // no exact match: the first in byte order
      {"AB", false, "Ab"},
      {"OUT/NEW.FEM", true, "out/NEW.FEM"},
      {"OUT/sub/New.fem", true, "out/Sub/New.fem"},
      {"nowhere/X.FEM", true, "nowhere/X.FEM"},
      {"missing\\file", false, "missing/file"},
      {dir_.string() + "/OUT/run1l1.fem", false, dir_.string() + "/out/run1L1.FEM"},
  };
  // For new files, the last component keeps the case it was typed in and only the directories are
  // matched, hence "out/Sub/New.fem".
  for (const Case& c : cases) EXPECT_EQ(resolveName(c.name, c.forNew), c.resolved) << c.name;

  // open matches names the same way, and fileName reports the name found on disk, not the typed
  // one.
  ASSERT_EQ(open(11, "OUT/RUN1L1.FEM", Disposition::Old, Form::Formatted), kOk);
  std::string record;
  EXPECT_EQ(read(11, record), kOk);
  EXPECT_EQ(record, "lower");
  EXPECT_EQ(fileName(11), "out/run1L1.FEM");
  // A New open with backslashes and upper case creates the file inside the matched directory
  // out/Sub.
  ASSERT_EQ(open(12, "OUT\\SUB\\made.fem", Disposition::New, Form::Formatted), kOk);
  EXPECT_EQ(close(12), kOk);
  EXPECT_TRUE(fs::exists("out/Sub/made.fem"));
}

TEST_F(RecioTest, StandardUnitsAndMirroring) {
  spit("stdin.txt", "typed line\r\nsecond\n");
  // The test file is put on descriptor 0 with dup2, and the original standard input is kept in
  // savedIn so it can be put back.
  int fd = ::open("stdin.txt", O_RDONLY);
  ASSERT_GE(fd, 0);
  int savedIn = ::dup(0);
  ::dup2(fd, 0);
  ::close(fd);
  std::string record1, record2;
  // The statuses are only stored here and checked after standard input is restored, so no check
  // runs while it is still redirected.
  int s1 = read(5, record1);
  int s2 = read(5, record2);
  std::string record3 = "x";
  int s3 = read(5, record3);
  ::dup2(savedIn, 0);
  ::close(savedIn);
  EXPECT_EQ(s1, kOk);
  EXPECT_EQ(record1, "typed line");
  EXPECT_EQ(s2, kOk);
  EXPECT_EQ(record2, "second");
  EXPECT_EQ(s3, kEndOfFile);

  // Unit 6 is now a file; with mirroring on, each of its writes is also copied to standard output.
  ASSERT_EQ(open(6, "log.mlg", Disposition::New, Form::Formatted), kOk);
  setMirror(6, true);
  EXPECT_TRUE(isMirrored(6));
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(writePartial(6, " PROMPT:"), kOk);
  EXPECT_EQ(write(6, " echo"), kOk);
  EXPECT_EQ(write(6, "message"), kOk);
  // Unit 21 is not mirrored, so its record must not show up in the captured output.
  ASSERT_EQ(open(21, "quiet.txt", Disposition::New, Form::Formatted), kOk);
  EXPECT_EQ(write(21, "not copied"), kOk);
  // Flushes C stdio so that everything written to stdout is in the capture before it is taken.
  std::fflush(stdout);
  std::string shown = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(shown, " PROMPT: echo\nmessage\n");
  EXPECT_EQ(close(6), kOk);
  EXPECT_EQ(slurp("log.mlg"), " PROMPT: echo\nmessage\n");
  EXPECT_TRUE(isMirrored(6)) << "the setting belongs to the unit number";
  setMirror(6, false);
  EXPECT_FALSE(isMirrored(6));

  // After reset unit 6 is standard output again; mirroring it then must not print a record twice,
  // so "once" shows up only one time.
  reset();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(write(6, "to stdout"), kOk);
  setMirror(6, true);
  EXPECT_EQ(write(6, "once"), kOk) << "standard output is not copied onto itself";
  EXPECT_EQ(flush(6), kOk);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "to stdout\nonce\n");
}

// ---- Injected failures -----------------------------------------------------

// A write that fails as on a full disk.
ssize_t diskFullWrite(int, const void*, size_t) {
  // Fails like write(2) on a full disk; the tests expect the run time to report ENOSPC as
  // kDiskFull.
  errno = ENOSPC;
  return -1;
}

// A write that writes half of what it is given, then fails as on a full disk.
ssize_t halfThenFullWrite(int fd, const void* buf, size_t n) {
  // The flag lives for the whole process, so only the first call with more than one byte writes
  // anything; every later call fails.
  static bool wroteHalf = false;
  if (!wroteHalf && n > 1) {
    wroteHalf = true;
    // Writes n / 2 bytes, 3 of 7 for example, which is a short write, not an error.
    return ::write(fd, buf, n / 2);
  }
  errno = ENOSPC;
  return -1;
}

// An open that is refused for want of permission.
int deniedOpen(const char*, int, mode_t) {
  // Expected to come back from open as kAccessDenied.
  errno = EACCES;
  return -1;
}

// An open that fails for too many open files.
int tooManyOpen(const char*, int, mode_t) {
  // Expected to come back as kTooManyFiles.
  errno = EMFILE;
  return -1;
}

// An open that fails on a read-only file system.
int readOnlyFsOpen(const char*, int, mode_t) {
  // Expected to come back as kReadOnly.
  errno = EROFS;
  return -1;
}

// An open that fails because the file exists.
int existsOpen(const char*, int, mode_t) {
  // Expected to come back as kFileExists.
  errno = EEXIST;
  return -1;
}

// A read that fails as on a broken device.
ssize_t brokenRead(int, void*, size_t) {
  // Expected to come back from read as kReadError.
  errno = EIO;
  return -1;
}

// A read that is interrupted once, then reads.
ssize_t interruptedRead(int fd, void* buf, size_t n) {
  // The flag lives for the whole process, so only the very first call ever fails with EINTR; every
  // later one reads.
  static bool interrupted = false;
  if (!interrupted) {
    interrupted = true;
    errno = EINTR;
    return -1;
  }
  return ::read(fd, buf, n);
}

// A close that reports a failure after closing.
int failingClose(int fd) {
  ::close(fd);
  // The descriptor is really closed before the failure is reported, so nothing stays open; EIO is
  // expected as kCloseError.
  errno = EIO;
  return -1;
}

// A close that reports a full disk after closing (delayed write-back).
int diskFullClose(int fd) {
  ::close(fd);
  // Also closes first; ENOSPC is expected as kDiskFull.
  errno = ENOSPC;
  return -1;
}

// An open that refuses write access, as for a file without write permission.
int readOnlyFileOpen(const char* path, int flags, mode_t mode) {
  // O_ACCMODE picks out the access mode; only opens that ask for read access alone go through to
  // the real open, while write and read-write opens are refused with EACCES.
  if ((flags & O_ACCMODE) != O_RDONLY) {
    errno = EACCES;
    return -1;
  }
  return ::open(path, flags, mode);
}

// Old on a file that refuses write access still connects, for reading; a write then gives
// kReadOnly, while Append, which needs write access, fails with kAccessDenied.
TEST_F(RecioTest, OldFileWithoutWritePermissionIsOpenedForReading) {
  spit("ro.txt", "kept\n");
  // Changes the open entry of the table of file calls; SetUp and TearDown put the real calls back.
  platform::fileCalls().open = readOnlyFileOpen;
  ASSERT_EQ(open(11, "ro.txt", Disposition::Old, Form::Formatted), kOk);
  std::string record;
  EXPECT_EQ(read(11, record), kOk);
  EXPECT_EQ(record, "kept");
  EXPECT_EQ(write(11, "x"), kReadOnly);
  EXPECT_EQ(open(12, "ro.txt", Disposition::Append, Form::Formatted), kAccessDenied);
  EXPECT_EQ(close(11), kOk);
  EXPECT_EQ(slurp("ro.txt"), "kept\n");
}

TEST_F(RecioTest, InjectedOpenFailuresGiveTheirStatus) {
  spit("there.txt", "x\n");
  struct Case {
    int (*openCall)(const char*, int, mode_t);
    Disposition disposition;
    int status;
  };
  // Each open failure maps from errno to its status; Scratch goes through the same open call.
  const Case cases[] = {
      {deniedOpen, Disposition::Old, kAccessDenied},
      {deniedOpen, Disposition::New, kAccessDenied},
      {tooManyOpen, Disposition::ReadOnly, kTooManyFiles},
      {readOnlyFsOpen, Disposition::New, kReadOnly},
      {existsOpen, Disposition::New, kFileExists},
      {tooManyOpen, Disposition::Scratch, kTooManyFiles},
  };
  for (const Case& c : cases) {
    platform::fileCalls().open = c.openCall;
    EXPECT_EQ(open(11, "there.txt", c.disposition, Form::Formatted), c.status);
    // A failed open leaves unit 11 unconnected.
    EXPECT_FALSE(isOpen(11));
  }
}

TEST_F(RecioTest, DiskFullIsReportedOnWriteFlushAndClose) {
  ASSERT_EQ(open(12, "full.txt", Disposition::New, Form::Formatted), kOk);
  // The record only reaches the buffer, so the write succeeds; the full disk shows up only at the
  // flush.
  EXPECT_EQ(write(12, "buffered"), kOk);
  platform::fileCalls().write = diskFullWrite;
  EXPECT_EQ(flush(12), kDiskFull);
  EXPECT_EQ(write(12, "more"), kDiskFull) << "the failure stays with the unit";
  EXPECT_EQ(close(12), kDiskFull) << "close does not report a lost write as success";
  // Even a close that reports a failure disconnects the unit.
  EXPECT_FALSE(isOpen(12));

  // A record larger than the buffer goes out inside write(); a short write
  // followed by a full disk is still a failure.
  platform::fileCalls().write = halfThenFullWrite;
  ASSERT_EQ(open(13, "full.bin", Disposition::New, Form::Unformatted), kOk);
  // The 3 MiB record is sent out inside write(); the first call writes half of what it gets and
  // the next fails.
  EXPECT_EQ(write(13, std::string(3u << 20, 'z')), kDiskFull);
  EXPECT_EQ(close(13), kDiskFull);

  // Restores the real calls so the open and write below succeed and only the close fails.
  platform::resetFileCallsForTests();
  ASSERT_EQ(open(14, "late.txt", Disposition::New, Form::Formatted), kOk);
  EXPECT_EQ(write(14, "x"), kOk);
  platform::fileCalls().close = diskFullClose;
  EXPECT_EQ(close(14), kDiskFull);
  platform::fileCalls().close = failingClose;
  ASSERT_EQ(open(15, "late2.txt", Disposition::New, Form::Formatted), kOk);
  // failingClose sets EIO, which gives kCloseError instead of kDiskFull.
  EXPECT_EQ(close(15), kCloseError);
}

// `n` records of `size` bytes one after the other, each different.
std::string recordRun(std::size_t n, std::size_t size) {
  // Byte i is 'A' + (i*7 + i/size) % 26; with size 24, byte 0 is 'A', byte 1 'H', and byte 24, the
  // first of record two, (168 + 1) % 26 = 13, which is 'N'.
  std::string bytes(n * size, ' ');
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>('A' + (i * 7 + i / size) % 26);
  return bytes;
}

// Writes the records of `size` bytes that lie one after the other in
// `bytes` (a shorter piece at the end is not written) as callers of
// recordRoom do: as many as fit below the buffer's mark laid out in the
// room (framed, or followed by LF), the one that reaches the mark with
// write(). `written` counts the records written before a failure. Returns
// a status.
int writeThroughRoom(int unit, Form form, std::string_view bytes, std::size_t size,
                     std::size_t& written) {
  // Set first, so a caller that gets a failure sees only the records written before it.
  written = 0;
  // A record takes its size plus LF when formatted, or plus two counts when unformatted: 24 bytes
  // take 32, and 72 bytes take 73.
  const std::size_t frame = size + (form == Form::Formatted ? 1 : 8);
  // The counts below are copied with memcpy in the host's byte order.
  const auto count = static_cast<std::uint32_t>(size);
  // Integer division drops a shorter piece at the end; for example, 100 bytes in records of 24
  // give 4 records.
  std::size_t left = bytes.size() / size;
  const char* from = bytes.data();
  while (left > 0) {
    std::size_t room = 0;
    // When recordRoom returns null it also sets room to 0, as the tests check, so fit is 0 and the
    // next record goes through write().
    char* to = recordRoom(unit, room);
    // As many whole records as the room holds; room 100 with frame 32 gives 3.
    const std::size_t fit = std::min(left, room / frame);
    for (std::size_t k = 0; k < fit; ++k, from += size, to += frame) {
      if (form == Form::Formatted) {
        std::memcpy(to, from, size);
        to[size] = '\n';
      } else {
        std::memcpy(to, &count, 4);
        std::memcpy(to + 4, from, size);
        std::memcpy(to + 4 + size, &count, 4);
      }
    }
    // Tells the unit how many bytes were placed in the room; it is also called when fit is 0.
    commitRecords(unit, fit * frame);
    written += fit;
    left -= fit;
    if (left == 0) break;
    // The record that does not fit goes through write(); after it, the loop asks for room again.
    const int status = write(unit, std::string_view(from, size));
    if (status != kOk) return status;
    from += size;
    --left;
    ++written;
  }
  return kOk;
}

TEST_F(RecioTest, RecordRoomTakesWhatWriteWouldOneByOne) {
  // Runs long enough to pass the buffer mark several times, with a piece
  // shorter than a record at the end that is not written.
  struct Case {
    Form form;
    std::size_t size;
  };
  const Case cases[] = {{Form::Unformatted, 24}, {Form::Formatted, 72},
                        {Form::Unformatted, 1}, {Form::Formatted, 5000}};
  for (const Case& c : cases) {
    // n is 3 MiB / size, for example 131072 records of 24 bytes or 629 of 5000.
    const std::size_t n = (3u << 20) / c.size;
    // Adds size - 1 bytes, less than a record, which writeThroughRoom must not write; for size 1
    // that is nothing.
    const std::string bytes = recordRun(n, c.size) + std::string(c.size - 1, 'x');
    ASSERT_EQ(open(11, "batch", Disposition::New, c.form), kOk);
    ASSERT_EQ(open(12, "single", Disposition::New, c.form), kOk);
    // Seeded with 1 to show that recordRoom itself sets room to 0.
    std::size_t room = 1;
    EXPECT_EQ(recordRoom(11, room), nullptr) << "the first write goes through write()";
    EXPECT_EQ(room, 0u);
    // Both files get the same first record, so that the rest can go through the room on unit 11
    // and through write() on unit 12.
    ASSERT_EQ(write(11, "first"), kOk);
    ASSERT_EQ(write(12, "first"), kOk);
    std::size_t written = 99;
    EXPECT_EQ(writeThroughRoom(11, c.form, bytes, c.size, written), kOk);
    EXPECT_EQ(written, n);
    for (std::size_t i = 0; i < n; ++i)
      ASSERT_EQ(write(12, std::string_view(bytes).substr(i * c.size, c.size)), kOk);
    // Commits zero bytes before closing.
    commitRecords(11, 0);
    ASSERT_EQ(close(11), kOk);
    ASSERT_EQ(close(12), kOk);
    // Compared with == inside EXPECT_TRUE, so a mismatch prints only the size, not megabytes of
    // contents.
    EXPECT_TRUE(slurp("batch") == slurp("single")) << c.size;
  }
}

TEST_F(RecioTest, RecordRoomFailsAtTheRecordWhoseWriteFails) {
  // The disk is full from the start: the record that reaches the mark is
  // the one that fails, as with write() one record after the other.
  const std::string bytes = recordRun(100000, 24);
  ASSERT_EQ(open(11, "batch", Disposition::New, Form::Unformatted), kOk);
  ASSERT_EQ(open(12, "single", Disposition::New, Form::Unformatted), kOk);
  ASSERT_EQ(write(11, "first"), kOk);
  ASSERT_EQ(write(12, "first"), kOk);
  // Injected after the first record went to the buffer, so the full disk is met only when the
  // buffer goes out.
  platform::fileCalls().write = diskFullWrite;
  std::size_t written = 0;
  EXPECT_EQ(writeThroughRoom(11, Form::Unformatted, bytes, 24, written), kDiskFull);
  std::size_t single = 0;
  while (write(12, std::string_view(bytes).substr(single * 24, 24)) == kOk) ++single;
  EXPECT_EQ(written, single);
  // Shows that records did go in through the room before the failure.
  EXPECT_GT(written, 0u);
  std::size_t room = 1;
  EXPECT_EQ(recordRoom(11, room), nullptr) << "no room after a failure";
  EXPECT_EQ(write(11, std::string_view(bytes).substr(0, 24)), kDiskFull) << "the failure stays";
  EXPECT_EQ(close(11), kDiskFull);
  EXPECT_EQ(close(12), kDiskFull);
}

TEST_F(RecioTest, RecordRoomIsGivenOnlyBelowTheFlushMark) {
  // Groups of 1 to 3 records of 24 bytes, put in the room given or written
  // with write() where there is too little, make the file write() makes of
  // them, across several flushes of the buffer.
  const std::string bytes = recordRun(200000, 24);
  ASSERT_EQ(open(11, "space", Disposition::New, Form::Unformatted), kOk);
  ASSERT_EQ(open(12, "single", Disposition::New, Form::Unformatted), kOk);
  ASSERT_EQ(write(11, "first"), kOk);
  ASSERT_EQ(write(12, "first"), kOk);
  std::size_t given = 0, refused = 0;
  // The group size runs 1, 2, 3, 1, ... since group % 3 + 1 turns 1 into 2, 2 into 3 and 3 into 1,
  // and i moves on by the group just used.
  for (std::size_t i = 0, group = 1; i < 200000; i += group, group = group % 3 + 1) {
    // Cuts the last group down to the records that are left.
    const std::size_t n = std::min<std::size_t>(group, 200000 - i);
    std::size_t room = 0;
    char* p = recordRoom(11, room);
    // Each framed 24-byte record takes 32 bytes; a group that does not fit whole in the room goes
    // through write() one record at a time.
    if (p != nullptr && n * 32 <= room) {
      std::string framed;
      const std::string_view groupBytes = std::string_view(bytes).substr(i * 24, n * 24);
      for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t count = 24;
        // Both counts go in the host's byte order.
        framed.append(reinterpret_cast<const char*>(&count), 4);
        framed.append(groupBytes.substr(k * 24, 24));
        framed.append(reinterpret_cast<const char*>(&count), 4);
      }
      std::memcpy(p, framed.data(), framed.size());
      commitRecords(11, framed.size());
      ++given;
    } else {
      for (std::size_t k = 0; k < n; ++k)
        ASSERT_EQ(write(11, std::string_view(bytes).substr((i + k) * 24, 24)), kOk);
      ++refused;
    }
    for (std::size_t k = 0; k < n; ++k)
      ASSERT_EQ(write(12, std::string_view(bytes).substr((i + k) * 24, 24)), kOk);
  }
  EXPECT_GT(given, 0u);
  EXPECT_GT(refused, 0u) << "a group reaching the mark finds too little room";
  ASSERT_EQ(close(11), kOk);
  ASSERT_EQ(close(12), kOk);
  EXPECT_TRUE(slurp("space") == slurp("single"));

  // None for unconnected, read-only and mirrored units.
  std::size_t room = 1;
  // Unit 13 is not connected.
  EXPECT_EQ(recordRoom(13, room), nullptr);
  ASSERT_EQ(open(12, "single", Disposition::ReadOnly, Form::Unformatted), kOk);
  // Unit 12 was closed above and is now opened ReadOnly, so no room is given.
  EXPECT_EQ(recordRoom(12, room), nullptr);
  ASSERT_EQ(open(14, "mirrored", Disposition::New, Form::Unformatted), kOk);
  ASSERT_EQ(write(14, "x"), kOk);
  setMirror(14, true);
  // A mirrored unit gives no room and sets room to 0.
  EXPECT_EQ(recordRoom(14, room), nullptr);
  EXPECT_EQ(room, 0u);
  setMirror(14, false);
}

TEST_F(RecioTest, NoRecordRoomWhileTheBufferIsReleasedAfterALargeRecord) {
  // A record of 3 MiB grows the write buffer, which is given back once it
  // has gone to the file; the next records must not be put where it was.
  ASSERT_EQ(open(11, "large", Disposition::New, Form::Unformatted), kOk);
  ASSERT_EQ(write(11, "first"), kOk);
  const std::string large(std::size_t{3} << 20, 'L');
  ASSERT_EQ(write(11, large), kOk);
  std::size_t room = 1;
  // Right after the large record there is no room, and room is set to 0.
  EXPECT_EQ(recordRoom(11, room), nullptr);
  EXPECT_EQ(room, 0u);
  // A normal write brings the buffer back; afterwards the room holds more than one framed 24-byte
  // record.
  ASSERT_EQ(write(11, std::string(24, 'a')), kOk);
  EXPECT_NE(recordRoom(11, room), nullptr) << "given again once the buffer is back";
  EXPECT_GT(room, 32u);
  ASSERT_EQ(close(11), kOk);
}

TEST_F(RecioTest, BufferedRecordsAndRecordRoomCopyWhatReadAndWriteWould) {
  // Records taken from the read buffer with skipBuffered and put into the
  // room of the write buffer make the file that readView and write() make,
  // across several refills and flushes.
  const std::string bytes = recordRun(150000, 24);
  ASSERT_EQ(open(11, "in", Disposition::New, Form::Unformatted), kOk);
  std::size_t written = 0;
  // Builds the input of 150000 framed 24-byte records through the room.
  ASSERT_EQ(writeThroughRoom(11, Form::Unformatted, bytes, 24, written), kOk);
  ASSERT_EQ(close(11), kOk);
  ASSERT_EQ(open(11, "in", Disposition::ReadOnly, Form::Unformatted), kOk);
  ASSERT_EQ(open(12, "out", Disposition::New, Form::Unformatted), kOk);
  // Before the first read there is nothing in the read buffer to take.
  EXPECT_TRUE(bufferedRecords(11).empty()) << "nothing before the first read";
  std::size_t room = 0;
  EXPECT_EQ(recordRoom(12, room), nullptr) << "the first write goes through write()";
  std::size_t records = 0, taken = 0;
  std::string_view record;
  int status = kOk;
  // Each round reads one record the normal way and then takes whole records straight from the read
  // buffer.
  while ((status = readView(11, record)) == kOk) {
    ASSERT_EQ(write(12, record), kOk);
    ++records;
    // Then as many whole records as lie in the read buffer and fit the room.
    const std::string_view in = bufferedRecords(11);
    char* out = recordRoom(12, room);
    // Whole 32-byte frames that lie in the read buffer and fit the room; 1000 bytes in with 500 of
    // room gives 15 records, 480 bytes.
    const std::size_t n = std::min(in.size(), room) / 32;
    if (out != nullptr && n > 0) {
      std::memcpy(out, in.data(), n * 32);
      // Moves the read position past the copied bytes, so readView does not give them again.
      skipBuffered(11, n * 32);
      commitRecords(12, n * 32);
      records += n;
      taken += n;
    }
  }
  EXPECT_EQ(status, kEndOfFile);
  // Each of the 150000 records is counted once, whichever way it went.
  EXPECT_EQ(records, 150000u);
  // Most records must have gone the fast way.
  EXPECT_GT(taken, 100000u);
  ASSERT_EQ(close(11), kOk);
  ASSERT_EQ(close(12), kOk);
  EXPECT_TRUE(slurp("in") == slurp("out"));
  // A formatted unit gives no buffered records.
  ASSERT_EQ(open(11, "lines", Disposition::New, Form::Formatted), kOk);
  ASSERT_EQ(write(11, "x"), kOk);
  ASSERT_EQ(rewind(11), kOk);
  ASSERT_EQ(readView(11, record), kOk);
  EXPECT_TRUE(bufferedRecords(11).empty());
}

TEST_F(RecioTest, ReadFailuresGiveAReadStatus) {
  spit("r.txt", "a\nb\n");
  ASSERT_EQ(open(11, "r.txt", Disposition::ReadOnly, Form::Formatted), kOk);
  platform::fileCalls().read = brokenRead;
  std::string record;
  // The read error stays for the next read too.
  EXPECT_EQ(read(11, record), kReadError);
  EXPECT_EQ(read(11, record), kReadError);
  platform::fileCalls().read = interruptedRead;
  // The run time must retry the read that fails with EINTR; rewind then gives "a" again.
  EXPECT_EQ(rewind(11), kOk);
  EXPECT_EQ(read(11, record), kOk) << "an interrupted read is retried";
  EXPECT_EQ(record, "a");
}

// ---- Interchange with the common Fortran compiler --------------------------

// Runs `command` through the shell; true when it exits with 0.
bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

// Four reals as raw bytes.
std::string reals(float a, float b, float c, float d) {
  // The four floats as 16 raw bytes in the host's representation.
  float v[4] = {a, b, c, d};
  return std::string(reinterpret_cast<const char*>(v), sizeof v);
}

TEST_F(RecioTest, InterchangesRecordsWithGfortran) {
  // Skips the test when no Fortran compiler is on the PATH.
  if (!run("command -v gfortran >/dev/null 2>&1"))
    return testing::skipForMissing("gfortran not installed");

  // Records for the Fortran program to read.
  ASSERT_EQ(open(13, "ours.bin", Disposition::New, Form::Unformatted), kOk);
  // Each record is an 8-byte name plus four 4-byte reals, 24 bytes, matching the Fortran read of a
  // character(len=8) and real v(4).
  EXPECT_EQ(write(13, "BNLOAD  " + reals(1.0f, 2.5f, -3.0f, 72.0f)), kOk);
  EXPECT_EQ(write(13, "        " + reals(0.5f, 0.0f, 1.0e10f, -1.0e-5f)), kOk);
  EXPECT_EQ(close(13), kOk);

  // The program writes fort.bin and fort.txt, then reads ours.bin until iostat is nonzero and
  // prints each record.
  spit("prog.f90",
          "program interchange\n"
          "  character(len=8) :: name\n"
          "  real :: v(4)\n"
          "  integer :: ios\n"
          "  open(10, file='fort.bin', form='unformatted', status='replace')\n"
          "  write(10) 'IDENT   ', 1.0, 7.0, 0.0, 0.0\n"
          "  write(10) '        ', -0.5, 3.25, 1.0e20, 0.0\n"
          "  close(10)\n"
          "  open(11, file='fort.txt', form='formatted', status='replace')\n"
          "  write(11, '(A8,4ES16.8)') 'BNLOAD  ', 1.0, 72.0, -0.5, 0.0\n"
          "  write(11, '(A)') 'TEXT LINE'\n"
          "  close(11)\n"
          "  open(12, file='ours.bin', form='unformatted', status='old')\n"
          "  do\n"
          "    read(12, iostat=ios) name, v\n"
          "    if (ios /= 0) exit\n"
          "    write(*, '(A8,4ES16.8)') name, v\n"
          "  end do\n"
          "  write(*, '(A,I0)') 'END ', ios\n"
          "  close(12)\n"
          "end program interchange\n");
  // On failure the compiler's messages are shown.
  ASSERT_TRUE(run("gfortran -o prog prog.f90 2>compile.err")) << slurp("compile.err");
  ASSERT_TRUE(run("./prog > prog.out 2>&1")) << slurp("prog.out");

  // The Fortran program read our records (and met the end of file there).
  EXPECT_EQ(slurp("prog.out"),
            "BNLOAD    1.00000000E+00  2.50000000E+00 -3.00000000E+00  7.20000000E+01\n"
            "          5.00000000E-01  0.00000000E+00  1.00000000E+10 -9.99999975E-06\n"
            "END -1\n");

  // We read the Fortran program's records.
  ASSERT_EQ(open(11, "fort.bin", Disposition::ReadOnly, Form::Unformatted), kOk);
  // The Fortran program's unformatted records must come back byte for byte as name plus four
  // reals.
  int status = 0;
  std::vector<std::string> records = readAll(11, status);
  EXPECT_EQ(status, kEndOfFile);
  EXPECT_EQ(records, (std::vector<std::string>{"IDENT   " + reals(1.0f, 7.0f, 0.0f, 0.0f),
                                                "        " + reals(-0.5f, 3.25f, 1.0e20f, 0.0f)}));
  // The formatted lines are read without their endings; status is not checked again for this unit.
  ASSERT_EQ(open(12, "fort.txt", Disposition::ReadOnly, Form::Formatted), kOk);
  records = readAll(12, status);
  EXPECT_EQ(records, (std::vector<std::string>{
                         "BNLOAD    1.00000000E+00  7.20000000E+01 -5.00000000E-01  0.00000000E+00",
                         "TEXT LINE"}));
}

}  // namespace
}  // namespace trevan::recio

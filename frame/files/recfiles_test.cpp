// Tests of the record-file routines: name composition, status and form
// words, backups, the journal header, closing, renaming and status texts.
#include "frame/files/recfiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/filecalls.h"
#include "platform/recio.h"
#include "platform/testing/test_files.h"

namespace trevan {
namespace {

namespace fs = std::filesystem;

using testing::slurp;
using testing::spit;

// Runs each test in a fresh temporary directory with a fresh run time.
class RecFilesTest : public ::testing::Test {
 protected:
  // Asserts the directory exists before entering it. Then resets the record units and the
  // file-call table, so units, status or replaced calls left by another test cannot reach this
  // one.
  void SetUp() override {
    ASSERT_TRUE(tmp_.made());
    cwd_.emplace(tmp_.path());
    recio::reset();
    platform::resetFileCallsForTests();
  }
  // Resets the units and restores the real file calls before leaving the directory. The replaced
  // write and open installed in CloseAndOpenReportSystemFailures must not outlive that test.
  void TearDown() override {
    platform::resetFileCallsForTests();
    recio::reset();
    cwd_.reset();
  }
  testing::TempDir tmp_{"recfiles"};              // the test's directory
  // Optional so the directory is entered only after `made()` is asserted in SetUp. It is left
  // explicitly in TearDown.
  std::optional<testing::CurrentDirectory> cwd_;  // enters it for the test
};

// FILNAM drops trailing blanks and NULs of each part before joining, and cuts the result at the
// field's length. For example, "abcdef" + "ghij" + ".FEM" in a field of 8 gives "abcdefgh", and
// the extension is lost entirely.
TEST(FilnamTest, JoinsThePartsUpToTheirLengthInUse) {
  struct Case {
    std::string_view directory, name, extension;
    std::size_t length;
    std::string_view expected;
  };
  const Case cases[] = {
      {"C:\\loads\\", "RUN1L1", ".FEM", 40, "C:\\loads\\RUN1L1.FEM"},
      {"out   ", "RUN1  ", ".FEM  ", 40, "outRUN1.FEM"},
      {"", "TREVAN", ".MLG", 40, "TREVAN.MLG"},
      {std::string_view("dir/\0\0", 6), "name", "", 40, "dir/name"},
      {"", "", "", 10, ""},
      {"abcdef", "ghij", ".FEM", 8, "abcdefgh"},
      {"abcdefgh", "ij", ".FEM", 8, "abcdefgh"},
  };
  for (const Case& c : cases) {
    // The junk contents check that FILNAM blanks the whole field and never keeps leftovers past
    // the joined name.
    PaddedText field("junk in the field", c.length);
    FILNAM(c.directory, c.name, c.extension, field);
    EXPECT_EQ(field.trimmed(), c.expected) << c.name;
    // The field keeps its length whatever the name's length; only its contents change.
    EXPECT_EQ(field.size(), c.length);
  }
}

// NEW and PRINT both rename the existing file to the ".bak" name, replacing any older backup, and
// then create an empty file under the name.
TEST_F(RecFilesTest, NewAndPrintKeepTheOldFileAsBackup) {
  for (std::string_view word : {"NEW", "PRINT"}) {
    spit("RUN1L1.FEM", "current\n");
    spit("RUN1L1.FEM.bak", "older backup\n");
    int iostat = -99;
    OPNFIL(13, "", "RUN1L1", ".FEM", word, "FORMATTED", iostat);
    ASSERT_EQ(iostat, 0) << word;
    EXPECT_EQ(slurp("RUN1L1.FEM.bak"), "current\n") << word;
    EXPECT_EQ(slurp("RUN1L1.FEM"), "") << word;
    CLSUNT(13, iostat);
    EXPECT_EQ(iostat, 0);
  }
  // With no existing file there is nothing to back up, so no ".bak" appears.
  int iostat = -99;
  OPNFIL(13, "", "fresh", ".txt", "NEW", "FORMATTED", iostat);
  EXPECT_EQ(iostat, 0);
  EXPECT_TRUE(fs::exists("fresh.txt"));
  EXPECT_FALSE(fs::exists("fresh.txt.bak"));

  // A name typed in other letter case reaches the existing file, which is
  // kept as the backup of the new one.
  fs::create_directory("out");
  spit("out/run1L1.FEM", "old loads\n");
  // The directory is typed with a backslash and in upper case, yet reaches "out/run1L1.FEM". The
  // backup keeps the case of the file found, while the new file takes the case typed.
  OPNFIL(13, "OUT\\", "RUN1L1", ".FEM", "NEW", "UNFORMATTED", iostat);
  EXPECT_EQ(iostat, 0);
  EXPECT_EQ(slurp("out/run1L1.FEM.bak"), "old loads\n");
  EXPECT_FALSE(fs::exists("out/run1L1.FEM"));
  EXPECT_TRUE(fs::exists("out/RUN1L1.FEM"));
}

// Status words are matched case-sensitively on their first ten characters. A word that is not
// recognised leaves `iostat` untouched and the unit unconnected. OLD and UNKNOWN write from the
// top and leave only "x"; READ leaves the file as it was; APPEND adds after the existing records.
TEST_F(RecFilesTest, StatusWords) {
  spit("in.txt", "one\ntwo\n");
  struct Case {
    std::string_view word;
    std::string_view name;
    // -99 is never set by OPNFIL, so it marks a call that did not assign the status.
    int iostat;        // status after the call (unchanged: -99)
    bool open;         // whether the unit is connected afterwards
    std::string file;  // contents of the file after writing "x" and closing
  };
  const Case cases[] = {
      {"OLD", "in.txt", 0, true, "x\n"},
      {"READ", "in.txt", 0, true, "one\ntwo\n"},
      {"APPEND", "in.txt", 0, true, "one\ntwo\nx\n"},
      {"UNKNOWN", "in.txt", 0, true, "x\n"},
      {"UNKNOWN", "new.txt", 0, true, "x\n"},
      {"UNKNOWN   trailing words", "in.txt", 0, true, "x\n"},
      {"OLD       ", "in.txt", 0, true, "x\n"},
      {"OLD", "missing.txt", recio::kFileNotFound, false, ""},
      {"READ", "missing.txt", recio::kFileNotFound, false, ""},
      {"APPEND", "missing.txt", recio::kFileNotFound, false, ""},
      {"old", "in.txt", -99, false, "one\ntwo\n"},
      {"DELETE", "in.txt", -99, false, "one\ntwo\n"},
      {"", "in.txt", -99, false, "one\ntwo\n"},
  };
  for (const Case& c : cases) {
    // Each case restores "in.txt" and removes "new.txt", so a case cannot see the writes or
    // creations of an earlier one.
    spit("in.txt", "one\ntwo\n");
    fs::remove("new.txt");
    int iostat = -99;
    OPNFIL(11, "", c.name, "", c.word, "FORMATTED", iostat);
    EXPECT_EQ(iostat, c.iostat) << c.word << " " << c.name;
    EXPECT_EQ(recio::isOpen(11), c.open) << c.word;
    if (c.open) {
      recio::write(11, "x");
      CLSUNT(11, iostat);
    }
    // An empty expectation skips the contents check, because the failing cases create no file to
    // read.
    if (!c.file.empty()) {
      EXPECT_EQ(slurp(std::string(c.name)), c.file) << c.word << " " << c.name;
    }
  }

  int iostat = -99;
  // SCRATCH needs no name, and the form word alone decides that the unit is unformatted.
  OPNFIL(11, "", "", "", "SCRATCH", "UNFORMATTED", iostat);
  EXPECT_EQ(iostat, 0);
  EXPECT_TRUE(recio::isOpen(11));
  EXPECT_FALSE(recio::isFormatted(11));
}

// APPEND leaves the unit at the end of the file, so a read meets end-of-file at once. A second
// unit opened OLD on the same file starts at its first record.
TEST_F(RecFilesTest, AppendKeepsItsPositionAndOtherOpensStartAtTheTop) {
  spit("log.txt", "first\n");
  int iostat = -99;
  OPNFIL(11, "", "log", ".txt", "APPEND", "FORMATTED", iostat);
  ASSERT_EQ(iostat, 0);
  std::string record;
  EXPECT_EQ(recio::read(11, record), recio::kEndOfFile) << "positioned at the end";
  OPNFIL(12, "", "log", ".txt", "OLD", "FORMATTED", iostat);
  ASSERT_EQ(iostat, 0);
  EXPECT_EQ(recio::read(12, record), 0);
  EXPECT_EQ(record, "first");
}

// After "=", up to four characters are read as the record length. Blanks are allowed, and an empty
// or negative value gives 0; non-digits give a conversion error. For example, "12345" gives 1234.
// Form words match in any letter case, unlike status words. A bad form is found before the backup,
// so the file is neither moved nor opened.
TEST_F(RecFilesTest, FormWords) {
  struct Case {
    std::string_view form;
    int iostat;
    bool formatted;
    int recordLength;
  };
  const Case cases[] = {
      {"FORMATTED", 0, true, 0},
      {"UNFORMATTED", 0, false, 0},
      {"IEEE-UNFORMATTED", 0, false, 0},
      {"FORMATTED=132", 0, true, 132},
      {"UNFORMATTED=80", 0, false, 80},
      {"UNFORMATTED= 80", 0, false, 80},
      {"FORMATTED=", 0, true, 0},
      {"FORMATTED=-5", 0, true, 0},
      {"formatted", 0, true, 0},
      {"UNFORMATTED=8X", recio::kConversionError, false, 0},
      {"FORMATTED=ABCD", recio::kConversionError, false, 0},
      {"FORMATTED=12345", 0, true, 1234},  // four characters after "=" count
      {"BINARY", recio::kBadKeyword, false, 0},
  };
  for (const Case& c : cases) {
    spit("f.dat", "keep\n");
    int iostat = -99;
    OPNFIL(11, "", "f", ".dat", "NEW", c.form, iostat);
    EXPECT_EQ(iostat, c.iostat) << c.form;
    EXPECT_EQ(recio::isOpen(11), c.iostat == 0) << c.form;
    if (c.iostat == 0) {
      EXPECT_EQ(recio::isFormatted(11), c.formatted) << c.form;
      EXPECT_EQ(recio::recordLength(11), c.recordLength) << c.form;
    } else {
      EXPECT_EQ(slurp("f.dat"), "keep\n") << c.form << ": nothing moved or opened";
      EXPECT_FALSE(fs::exists("f.dat.bak")) << c.form;
    }
    // Closing runs even after a failed open, and the backup is removed so the next case again
    // starts without one.
    CLSUNT(11, iostat);
    fs::remove("f.dat.bak");
  }
}

// The directory of 201 characters plus a 60-character name makes 261. That is more than the 255
// that fit, so the call refuses with kBadFileName rather than acting on the cut name.
TEST_F(RecFilesTest, NamesTooLongForTheFieldOpenNothing) {
  // A directory part of 200 characters and a name of 60: the field would cut
  // the name and open (and back up) a different file.
  std::string directory = std::string(200, 'd') + "/";
  fs::create_directory(std::string(200, 'd'));
  std::string name(60, 'n');
  std::string cut = (directory + name).substr(0, 255);
  // A file planted at the cut name shows it was neither opened, emptied nor backed up.
  spit(cut, "innocent\n");
  int iostat = -99;
  OPNFIL(11, directory, name, "", "NEW", "FORMATTED", iostat);
  EXPECT_EQ(iostat, recio::kBadFileName);
  EXPECT_FALSE(recio::isOpen(11));
  EXPECT_EQ(slurp(cut), "innocent\n");
  EXPECT_FALSE(fs::exists(cut + ".bak"));

  // A name that fits but whose backup name does not: the existing file is
  // not destroyed without its backup.
  std::string fits = std::string(200, 'd') + "/" + std::string(54, 'f');
  // 200 + 1 + 54 = 255 fits exactly, but the backup name adds ".bak" for 259.
  ASSERT_EQ(fits.size(), 255u);
  spit(fits, "precious\n");
  OPNFIL(11, "", fits, "", "NEW", "FORMATTED", iostat);
  EXPECT_EQ(iostat, recio::kBadFileName);
  EXPECT_FALSE(recio::isOpen(11));
  EXPECT_EQ(slurp(fits), "precious\n");
  // Without an existing file there is nothing to keep, and the open goes on.
  fs::remove(fits);
  OPNFIL(11, "", fits, "", "NEW", "FORMATTED", iostat);
  EXPECT_EQ(iostat, 0);
}

// The older backup is discarded; the previous file becomes the backup and the new file starts
// empty.
TEST_F(RecFilesTest, ANewFileReplacesTheOldBackupWithThePreviousFile) {
  spit("x.txt", "second\n");
  spit("x.txt.bak", "first\n");
  int iostat = -99;
  OPNFIL(11, "", "x", ".txt", "NEW", "FORMATTED", iostat);
  ASSERT_EQ(iostat, 0);
  recio::close(11);
  EXPECT_EQ(slurp("x.txt.bak"), "second\n");
  EXPECT_EQ(slurp("x.txt"), "");
}

TEST_F(RecFilesTest, AFailedBackupLeavesTheFileAlone) {
  spit("x.txt", "precious\n");
  // A non-empty directory under the backup name makes the backup fail. The open then stops before
  // touching the file and reports kOpenFailure.
  fs::create_directory("x.txt.bak");
  spit("x.txt.bak/inside", "");
  int iostat = -99;
  OPNFIL(11, "", "x", ".txt", "NEW", "FORMATTED", iostat);
  EXPECT_EQ(iostat, recio::kOpenFailure);
  EXPECT_FALSE(recio::isOpen(11));
  EXPECT_EQ(slurp("x.txt"), "precious\n");
}

TEST_F(RecFilesTest, VariantsFixOneArgument) {
  spit("p.lis", "old listing\n");
  int iostat = -99;
  OPNPRT(11, "", "p", ".lis", "NEW", iostat);
  EXPECT_EQ(iostat, 0);
  EXPECT_TRUE(recio::isFormatted(11));
  EXPECT_EQ(slurp("p.lis.bak"), "old listing\n");

  spit("o.dat", "data\n");
  OPNOLD(12, "", "o", ".dat", "OLD", "UNFORMATTED", iostat);
  EXPECT_EQ(iostat, 0);
  EXPECT_FALSE(recio::isFormatted(12));
  iostat = -99;
  // This word is 11 characters long. The "X" is the 11th, beyond the ten read, so the word still
  // counts as OLD.
  OPNOLD(13, "", "o", ".dat", "OLD       X", "FORMATTED", iostat);
  EXPECT_EQ(iostat, 0) << "only the first 10 characters of the status word count";
}

// Whether `text` is the three-record journal header: "9" in `kPattern`
// stands for a digit, "A" for an upper-case letter.
bool isJournalHeader(std::string_view text) {
  // Header and text must match in length, so extra or missing records fail the check.
  static constexpr std::string_view kPattern = "%%\n%% OPENED DATE: 99-AAA-9999  99:99:99\n%%\n";
  if (text.size() != kPattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char p = kPattern[i], c = text[i];
    // Each '9' accepts any digit and each 'A' any upper-case letter. Every other pattern character
    // must match exactly.
    bool ok = p == '9' ? (c >= '0' && c <= '9') : p == 'A' ? (c >= 'A' && c <= 'Z') : c == p;
    if (!ok) return false;
  }
  return true;
}

// NEW writes the header into the new file, and APPEND writes it after the existing records;
// "MERGE\n" is 6 characters, hence the offset. PRINT writes no header at all.
TEST_F(RecFilesTest, JournalHeader) {
  int iostat = -99;
  OPNHDR(14, "", "cmds", ".JNL", "NEW", iostat);
  ASSERT_EQ(iostat, 0);
  CLSUNT(14, iostat);
  EXPECT_TRUE(isJournalHeader(slurp("cmds.JNL"))) << slurp("cmds.JNL");

  spit("more.JNL", "MERGE\n");
  OPNHDR(14, "", "more", ".JNL", "APPEND", iostat);
  ASSERT_EQ(iostat, 0);
  CLSUNT(14, iostat);
  std::string appended = slurp("more.JNL");
  ASSERT_EQ(appended.substr(0, 6), "MERGE\n");
  EXPECT_TRUE(isJournalHeader(appended.substr(6))) << appended;

  OPNHDR(14, "", "print", ".JNL", "PRINT", iostat);
  ASSERT_EQ(iostat, 0);
  CLSUNT(14, iostat);
  EXPECT_EQ(slurp("print.JNL"), "");
}

// A write that fails as on a full disk.
ssize_t diskFullWrite(int, const void*, size_t) {
  // Sets errno as a real full disk would, so the caller maps ENOSPC to its own status.
  errno = ENOSPC;
  return -1;
}

// An open refused for want of permission.
int deniedOpen(const char*, int, mode_t) {
  errno = EACCES;
  return -1;
}

TEST_F(RecFilesTest, CloseAndOpenReportSystemFailures) {
  int iostat = -99;
  // Unit 40 was never opened in this test.
  CLSUNT(40, iostat);
  EXPECT_EQ(iostat, 0) << "closing an unconnected unit is no error";

  OPNFIL(11, "", "full", ".txt", "NEW", "FORMATTED", iostat);
  ASSERT_EQ(iostat, 0);
  // This write succeeds before the hook is installed; the failure only shows when CLSUNT flushes
  // the unit.
  recio::write(11, "will not fit");
  platform::fileCalls().write = diskFullWrite;
  CLSUNT(11, iostat);
  EXPECT_EQ(iostat, recio::kDiskFull);

  platform::fileCalls().open = deniedOpen;
  OPNFIL(11, "", "denied", ".txt", "UNKNOWN", "FORMATTED", iostat);
  EXPECT_EQ(iostat, recio::kAccessDenied);
}

// RENFIL replaces an existing target and ignores trailing blanks in the old name. It matches names
// in any case. A missing old file gives 1, and a name over 255 characters gives -2 with nothing
// renamed.
TEST_F(RecFilesTest, Renfil) {
  spit("a.txt", "a\n");
  spit("b.txt", "b\n");
  int status = -99;
  RENFIL("a.txt", "b.txt", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(slurp("b.txt"), "a\n");
  EXPECT_FALSE(fs::exists("a.txt"));

  RENFIL("gone.txt  ", "b.txt", status);
  EXPECT_EQ(status, 1) << "a missing old file is no failure";
  EXPECT_EQ(slurp("b.txt"), "a\n");

  RENFIL("B.TXT", "c.txt", status);
  EXPECT_EQ(status, 0) << "names match without regard to case";
  EXPECT_EQ(slurp("c.txt"), "a\n");

  RENFIL(std::string(256, 'x'), "c.txt", status);
  EXPECT_EQ(status, -2);
  RENFIL("c.txt", std::string(256, 'y'), status);
  EXPECT_EQ(status, -2);
  EXPECT_TRUE(fs::exists("c.txt"));
}

// Table statuses are written right-aligned in six columns, then a colon and the text. Any other
// status follows the "OPERATING SYSTEM MESSAGE NO.:" prefix as a blank and six columns. For
// example, 1234567 has seven digits, so asterisks are shown.
TEST(IosmsgTest, TextsOfTheTable) {
  struct Case {
    int iostat;
    std::string_view text;
  };
  const Case cases[] = {
      {29, "    29:FILE NOT FOUND"},
      {21, "    21:DUPLICATE FILE SPECIFICATIONS"},
      {27, "    27:TOO MANY RECORDS IN I/O STATEMEMT"},
      {48, "    48:INVALID ARGUMENT TO RECORD I/O RUN-TIME LIBRARY"},
      {68, "    68:VARIABLE FORMAT EXPRESSION VALUE ERROR"},
      {602, "   602:FILE NOT FOUND"},
      {605, "   605:ILLEGAL STRUCTURE FOR UNFORMATTED FILE"},
      {608, "   608:NO SPACE LEFT ON DEVICE"},
      {616, "   616:INVALID NUMBER IN INPUT"},
      {0, "OPERATING SYSTEM MESSAGE NO.:      0"},
      {58, "OPERATING SYSTEM MESSAGE NO.:     58"},
      {-1, "OPERATING SYSTEM MESSAGE NO.:     -1"},
      {604, "OPERATING SYSTEM MESSAGE NO.:    604"},
      {1234567, "OPERATING SYSTEM MESSAGE NO.: ******"},
  };
  for (const Case& c : cases) {
    // The old contents check that IOSMSG overwrites the field completely.
    PaddedText text("old contents", 80);
    IOSMSG(c.iostat, text);
    EXPECT_EQ(text.trimmed(), c.text) << c.iostat;
  }

  // Every status of the table has its own text.
  const int numbered[] = {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
                          35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
                          49, 50, 51, 52, 53, 54, 55, 56, 57, 59, 60, 61, 62, 63,
                          64, 66, 67, 68, 600, 601, 602, 603, 605, 607, 608, 612, 613, 616};
  for (int iostat : numbered) {
    PaddedText text(72);
    IOSMSG(iostat, text);
    std::string number = std::to_string(iostat);
    // For 21 the first seven characters are "    21:", that is four blanks, the number and a
    // colon.
    EXPECT_EQ(text.view().substr(0, 7), std::string(6 - number.size(), ' ') + number + ":");
    // More than eight characters used means some text follows the colon.
    EXPECT_GT(text.used(), 8u) << iostat;
  }
  // These statuses sit next to or between the listed ones and fall back to the operating-system
  // form.
  for (int iostat : {20, 65, 69, 599, 604, 606, 609, 614, 617}) {
    PaddedText text(72);
    IOSMSG(iostat, text);
    EXPECT_EQ(text.view().substr(0, 29), "OPERATING SYSTEM MESSAGE NO.:") << iostat;
  }
}

TEST(IosmsgTest, ShortFields) {
  // The prefix takes 29 characters and the number 7 more, 36 in all. At 35 the number is dropped
  // whole rather than cut.
  PaddedText narrow(35);
  IOSMSG(58, narrow);
  EXPECT_EQ(narrow.trimmed(), "OPERATING SYSTEM MESSAGE NO.:") << "no room for the number";
  PaddedText tiny(10);
  // A table text is cut at the field's end instead: ten characters leave "   608:NO ".
  IOSMSG(608, tiny);
  EXPECT_EQ(tiny.str(), "   608:NO ");
}

}  // namespace
}  // namespace trevan

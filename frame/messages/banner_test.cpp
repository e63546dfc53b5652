// Tests of the program banner and the big letters.
#include "frame/messages/banner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frame/config/configfiles.h"
#include "frame/messages/msglog.h"
#include "frame/config/options.h"
#include "frame/config/sysid.h"
#include "frame/testing/scratch.h"
#include "frame/start/utilor.h"
#include "platform/recio.h"
#include "platform/sysinfo.h"

namespace trevan {
namespace {

// Unit number on which banner() opens banner.txt for each BANNER call.
constexpr int kUnit = 42;
constexpr std::string_view kTitle = "Combines loads interface files 1.0";  // 34 characters
constexpr std::string_view kNotes =
    "Only COPY and MERGE in this version; the DATE card is written by the program itself.";

using testing::fixedSystem;

// Each test starts from reset utility and option state and a fresh fixed identity, so settings
// made by one test do not reach the next.
class BannerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetUtilityModuleForTests();
    resetOptionsForTests();
    // Emplaced after the resets; home() reaches the scratch home through this identity.
    identity_.emplace();
  }
  void TearDown() override {
    resetUtilityModuleForTests();
    resetOptionsForTests();
    // Resetting the optional destroys the identity, so the next SetUp builds a new one.
    identity_.reset();
  }

  // The scratch home of the test.
  testing::ScratchHome& home() { return identity_->home(); }

  // Reads a configuration made of `records` (stored text of each line).
  void configure(const std::vector<std::string>& records) { home().configure(records); }

  // The records BANNER writes on a unit of its own for the given texts.
  std::vector<std::string> banner(std::string_view style, std::string_view name = "TREVAN",
                                  std::string_view title = kTitle,
                                  std::string_view notes = kNotes) {
    // banner.txt is created anew on kUnit; a nonzero status fails the test, but the BANNER call
    // still runs.
    EXPECT_EQ(recio::open(kUnit, "banner.txt", recio::Disposition::New, recio::Form::Formatted),
              0);
    // The update text is empty, which is why the goldens show nothing after "Impl. update     :".
    BANNER(kUnit, name, title, "3.1-01", "", notes, "18-JAN-2011", style);
    // The unit is closed before home().lines reads the records back from banner.txt.
    recio::close(kUnit);
    return home().lines("banner.txt");
  }

  // Compares written records with golden lines given without trailing blanks
  // (a blank record is written as one blank).
  static void expectLines(const std::vector<std::string>& actual,
                          const std::vector<std::string>& golden) {
    // ASSERT ends the comparison on a size mismatch, so the loop never indexes past either vector.
    ASSERT_EQ(actual.size(), golden.size());
    for (std::size_t i = 0; i < golden.size(); ++i)
      EXPECT_EQ(actual[i], golden[i].empty() ? " " : golden[i]) << "line " << i + 1;
  }

  std::optional<testing::FixedIdentity> identity_;
};

// In the short golden, big letters come first, then the framed spaced-out name and title, then the
// identity block at column 2 with its right half at column 42, the notes broken near 50
// characters, and the local addresses.
TEST_F(BannerTest, ShortLayoutGolden) {
  // Each word after LOCAL-ADDRESSES becomes its own indented record near the end, and INSTALLATION
  // supplies the text before " yard-pc" in the identity block.
  configure({"INSTALLATION NORTHYARD", "LOCAL-ADDRESSES Harbour-Road-1 4000-Portby"});
  expectLines(banner("SHORT"), {
      "",
      "",
      "",
      "      ************      ****      ***      ***  ***********    **********",
      "      ************     ******     ***      ***  ************  ************",
      "          ****        ***  ***    ***      ***  ***      ***  ***      ***",
      "          ****       ***    ***   ***      ***  ***      ***  ***      ***",
      "          ****      ***      ***   ***    ***   ************  ***      ***",
      "          ****      ************   ***    ***   ***********   ***      ***",
      "          ****      ************    ***  ***    ***    ***    ***      ***",
      "          ****      ***      ***    ***  ***    ***     ***   ***      ***",
      "          ****      ***      ***     ******     ***      ***  ************",
      "          ****      ***      ***      ****      ***      ***   **********",
      "",
      "",
      "                 *********************************************",
      "                 *                                           *",
      "                 *               T R E V A N                 *",
      "                 *                                           *",
      "                 *    Combines loads interface files 1.0     *",
      "                 *                                           *",
      "                 *********************************************",
      "",
      "",
      "",
      "  Program id   : 3.1-01                   Computer         : 8664",
      "  Release date : 18-JAN-2011              Impl. update     :",
      "  Access time  : 07-MAR-2024 09:05:03     Operating system : Linux 6.8 [12]",
      "  User id      : erik                     CPU id           : 0873625686",
      "                                          Installation     : NORTHYARD yard-pc",
      "",
      "  Special notes for this program version :",
      "     Only COPY and MERGE in this version; the DATE card",
      "      is written by the program itself.",
      "",
      "",
      "",
      "     Harbour-Road-1",
      "     4000-Portby",
      "",
      "",
  });
}

// The long golden opens with a "1" record and shifts everything right: the big letters move from
// column 6 to 31, the identity block from column 2 to 15, and the notes from 5 to 18; the name is
// drawn again in big letters inside a double frame.
TEST_F(BannerTest, LongLayoutGolden) {
  configure({"INSTALLATION NORTHYARD", "LOCAL-ADDRESSES Harbour-Road-1 4000-Portby"});
  expectLines(banner("LONG"), {
      "1",
      "",
      "",
      "",
      "",
      "",
      "                               ************      ****      ***      ***  ***********    **********",
      "                               ************     ******     ***      ***  ************  ************",
      "                                   ****        ***  ***    ***      ***  ***      ***  ***      ***",
      "                                   ****       ***    ***   ***      ***  ***      ***  ***      ***",
      "                                   ****      ***      ***   ***    ***   ************  ***      ***",
      "                                   ****      ************   ***    ***   ***********   ***      ***",
      "                                   ****      ************    ***  ***    ***    ***    ***      ***",
      "                                   ****      ***      ***    ***  ***    ***     ***   ***      ***",
      "                                   ****      ***      ***     ******     ***      ***  ************",
      "                                   ****      ***      ***      ****      ***      ***   **********",
      "",
      "",
      "",
      "                               *******************************************************************",
      "                               *******************************************************************",
      "                               **                                                               **",
      "                               **                                                               **",
      "                               **     *******  ******   *******  *     *   *****   *     *      **",
      "                               **        *     *     *  *        *     *  *     *  **    *      **",
      "                               **        *     *     *  *        *     *  *     *  * *   *      **",
      "                               **        *     ******   *****    *     *  *******  *  *  *      **",
      "                               **        *     *   *    *         *   *   *     *  *   * *      **",
      "                               **        *     *    *   *          * *    *     *  *    **      **",
      "                               **        *     *     *  *******     *     *     *  *     *      **",
      "                               **                                                               **",
      "                               **                                                               **",
      "                               **              Combines loads interface files 1.0               **",
      "                               **                                                               **",
      "                               **                                                               **",
      "                               *******************************************************************",
      "                               *******************************************************************",
      "",
      "",
      "",
      "",
      "",
      "",
      "               Program id   : 3.1-01                                           Computer         : 8664",
      "               Release date : 18-JAN-2011                                      Impl. update     :",
      "               Access time  : 07-MAR-2024 09:05:03                             Operating system : Linux 6.8 [12]",
      "               User id      : erik                                             CPU id           : 0873625686",
      "                                                                               Installation     : NORTHYARD yard-pc",
      "",
      "",
      "               Special notes for this program version :",
      "                  Only COPY and MERGE in this version; the DATE card",
      "                   is written by the program itself.",
      "",
      "",
      "",
      "",
      "                  Harbour-Road-1",
      "                  4000-Portby",
      "",
      "",
  });
}

TEST_F(BannerTest, StylesPickLayoutAndEject) {
  // Line 1 is "1" with eject; the frame top and the identity block move.
  const std::vector<std::string> shortSmall = banner("SHORT/SMALL");
  // SHORT/SMALL starts with a blank record, not an eject.
  EXPECT_EQ(shortSmall[0], " ");
  EXPECT_EQ(shortSmall[4].substr(32), "T  A  V  R  O                *");
  // The identity block starts at index 14 here, 11 records earlier than the 25 of the short
  // golden.
  EXPECT_EQ(shortSmall[14].substr(0, 16), "  Program id   :");
  const std::vector<std::string> narrow = banner("NARROW");
  // NARROW ejects a page as LONG does.
  EXPECT_EQ(narrow[0], "1");
  // Its frame starts at column 17, the same column as in the short golden.
  EXPECT_EQ(narrow[19].find('*'), 17u);
  // Its identity block at index 33 keeps the short layout's column 2.
  EXPECT_EQ(narrow[33].substr(0, 16), "  Program id   :");
  // Trailing blanks after the style word do not change its meaning.
  const std::vector<std::string> narrowSmall = banner("NARROW/SMALL   ");
  EXPECT_EQ(narrowSmall[0], "1");
  EXPECT_EQ(narrowSmall[5].substr(32, 13), "T  A  V  R  O");
  EXPECT_EQ(narrowSmall[22].substr(0, 16), "  Program id   :");
  // WIDE gives the long layout, record for record.
  EXPECT_EQ(banner("WIDE"), banner("LONG"));
  // Any other style: the short layout, or the long one in a batch run.
  EXPECT_EQ(banner("FANCY"), banner("SHORT"));
  // The system identity is reset before the run mode is parsed from the argument string; BATCHM
  // then reports 1.
  resetSystemIdentityForTests();
  ASSERT_EQ(ParseArgString("/RUN-MODE=batch"), 0);
  EXPECT_EQ(BATCHM(), 1);
  // In the batch run the unknown style falls back to the long layout.
  EXPECT_EQ(banner("FANCY"), banner("LONG"));
  // A style named outright still wins over the batch default.
  EXPECT_NE(banner("SHORT"), banner("LONG"));
}

TEST_F(BannerTest, NoneWritesNothing) {
  // NONE returns no records, and banner.txt, created by the open in banner(), stays empty.
  EXPECT_TRUE(banner("NONE").empty());
  EXPECT_EQ(home().read("banner.txt"), "");
}

TEST_F(BannerTest, LetterCaseUpperUpperCasesEveryLine) {
  // The installation is given in mixed case to show that configured text is upper-cased too.
  configure({"LETTER-CASE UPPER", "INSTALLATION NorthYard"});
  const std::vector<std::string> lines = banner("SHORT");
  // 39 records, two fewer than the 41 of the short golden, which has two local-address lines; no
  // addresses are configured here.
  ASSERT_EQ(lines.size(), 39u);
  // The title, the labels and the values from the identity are upper-cased alike.
  EXPECT_EQ(lines[19], "                 *    COMBINES LOADS INTERFACE FILES 1.0     *");
  EXPECT_EQ(lines[25], "  PROGRAM ID   : 3.1-01                   COMPUTER         : 8664");
  EXPECT_EQ(lines[28], "  USER ID      : ERIK                     CPU ID           : 0873625686");
  EXPECT_EQ(lines[29], "                                          INSTALLATION     : NORTHYARD YARD-PC");
  // Every character of every record is checked, not only the sampled lines.
  for (const std::string& l : lines)
    for (char c : l) EXPECT_FALSE(c >= 'a' && c <= 'z') << l;
}

TEST_F(BannerTest, BlankUserLeavesTheCpuIdAlone) {
  // The fixed system with its user removed, so there is no user to show.
  sysinfo::FakeSystem f = fixedSystem();
  f.user.reset();
  sysinfo::useFakeSystemForTests(f);
  const std::vector<std::string> lines = banner("SHORT", "TREVAN", kTitle, "");
  // With no user, the User id label is left out too, and the CPU id keeps its column 42.
  EXPECT_EQ(lines[28], std::string(42, ' ') + "CPU id           : 0873625686");
  // Without notes, addresses or installation the banner ends two lines after line P.
  EXPECT_EQ(lines[29], std::string(42, ' ') + "Installation     : , yard-pc");
  EXPECT_EQ(lines.size(), 34u);
}

TEST_F(BannerTest, LongTitlesAreCentredAndNeverStartBeforeColumnOne) {
  // The title is 80 'a', then the second part padded to 80, then the third part: 170 characters in
  // three slices.
  const std::string first(80, 'a');
  const std::string second = "second part of the title";
  const std::string third = "third part";
  std::string title = first + PaddedText(second, 80).str() + third;
  const std::vector<std::string> lines = banner("SHORT", "TREVAN", title, "");
  // k = 80 would start the title at column 0: it starts at column 1 and no
  // frame is drawn around it.
  EXPECT_EQ(lines[19], first.substr(0, 79));
  // Index 15 and index 21 hold the frame's top and bottom in the short golden; here both are
  // blank.
  EXPECT_EQ(lines[15], " ");
  EXPECT_EQ(lines[21], " ");
  // Characters 81-160 centred on line D, the block two lines further down.
  EXPECT_EQ(lines[23], std::string(40 - 12 - 1, ' ') + second);
  // The identity block moves down two records, from index 25 in the short golden to 27, to make
  // room for line D.
  EXPECT_EQ(lines[27].substr(0, 16), "  Program id   :");
  // Characters 161-255 on line P.
  EXPECT_EQ(lines[33], "  " + third);
  // Line P is index 33, and the two records after it make 36.
  EXPECT_EQ(lines.size(), 36u);

  // A title of 80 characters after the first 80 starts at column 1 too.
  title = first + std::string(80, 'b');
  const std::vector<std::string> wide = banner("SHORT", "TREVAN", title, "");
  // Like the first slice, it is cut to 79 characters.
  EXPECT_EQ(wide[23], std::string(79, 'b'));
}

TEST_F(BannerTest, NamesTooLongForThePageStayOnIt) {
  const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWX";  // 60
  const std::vector<std::string> shortLines = banner("SHORT", name, "T", "");
  // The short layout spaces the name out letter by letter, and it starts at the first column when
  // it is too long to centre.
  EXPECT_EQ(shortLines[17].substr(0, 6), "A B C ");
  // 60 spaced letters would need 119 columns; the record is cut to 79.
  EXPECT_EQ(shortLines[17].size(), 79u);
  // Index 15, the frame top in the short golden, is blank, so no frame is drawn.
  EXPECT_EQ(shortLines[15], " ");  // no frame

  // In big letters only whole letters that fit are drawn: A to N.
  const std::vector<std::string> longLines = banner("LONG", name, "T", "");
  // Index 19, the frame top in the long golden, is blank.
  EXPECT_EQ(longLines[19], " ");  // no frame
  // Index 23 is the first row of the big name letters.
  EXPECT_EQ(longLines[23].substr(0, 9), "    *****");
  // The drawn row must end by column 131 and is exactly 126 characters long, because letters that
  // do not fit whole are dropped rather than cut.
  EXPECT_LE(longLines[23].size(), 131u);
  EXPECT_EQ(longLines[23].size(), 3u + 123u);
}

TEST_F(BannerTest, NotesBeyondThePageAreNotWritten) {
  const std::string notes(5000, 'n');
  // 5000 characters of notes, far more than the page holds.
  const std::vector<std::string> lines = banner("LONG", "TREVAN", kTitle, notes);
  // The banner stops at kBannerLines records, however long the notes are.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kBannerLines));
  // A note with no blanks is cut into pieces of 50 characters, each indented 18 columns like the
  // notes of the long golden.
  EXPECT_EQ(lines.back(), std::string(18, ' ') + std::string(50, 'n'));
}

TEST_F(BannerTest, OnTheStandardOutputUnitLinesGoThroughBanlin) {
  int in = 5;
  int out = 43;
  // Unit 43 becomes the standard output unit; BANLIN looks it up with STDUNT(2).
  STDUNT(1, in, out);
  // log.txt is opened on unit 43, so standard output lands in a file.
  ASSERT_EQ(recio::open(43, "log.txt", recio::Disposition::New, recio::Form::Formatted), 0);
  BANLIN(0, "first line");
  // Any operation other than 0 writes nothing.
  BANLIN(1, "never written");
  // Unit 43 is the standard output unit, so the banner's records reach log.txt after "first line".
  BANNER(43, "TREVAN", kTitle, "3.1-01", "", "", "18-JAN-2011", "SHORT/SMALL");
  recio::close(43);
  const std::vector<std::string> lines = home().lines("log.txt");
  // One BANLIN record plus 23 banner records for SHORT/SMALL without notes; operation 1 added
  // nothing.
  ASSERT_EQ(lines.size(), 1u + 23u);
  EXPECT_EQ(lines[0], "first line");
  // Banner index 2 is the frame top, at column 17 as in the short golden.
  EXPECT_EQ(lines[3], "                 *********************************************");
}

TEST(BigLetTest, LettersWidthsAndSpacing) {
  // Seven rows of 40 columns each, one for each row of a big letter.
  std::vector<PaddedText> lines(7, PaddedText(40));
  // Starting at -1 shows that BIGLET sets the width rather than adding to it.
  int width = -1;
  // Lower-case a is drawn as upper-case A, 7 columns wide.
  BIGLET("a", '#', lines, width);
  EXPECT_EQ(width, 7);
  const std::vector<std::string> a{" ##### ", "#     #", "#     #", "#######",
                                   "#     #", "#     #", "#     #"};
  // Rows are compared without trailing blanks, so only the drawn part counts.
  for (int r = 0; r < 7; ++r) EXPECT_EQ(lines[r].trimmed(), trimBlanks(a[r]));

  // The second call draws over the same rows; "." takes 5 columns, with marks only in rows 4 to 6.
  BIGLET(".", '*', lines, width);
  EXPECT_EQ(width, 5);
  for (int r = 0; r < 7; ++r)
    EXPECT_EQ(lines[r].view().substr(0, 5), r >= 4 ? " *** " : "     ");

  // Two blank columns between letters; K is 6 wide, 1 is 5; a blank takes 7.
  BIGLET("AK1", '*', lines, width);
  EXPECT_EQ(width, 7 + 2 + 6 + 2 + 5);
  // The fourth row of the three letters side by side.
  EXPECT_EQ(lines[3].view().substr(0, 24), "*******  ***       *    ");
}

TEST(BigLetTest, SkipsUnknownCharactersAndStopsAtTheLineEnd) {
  // Only 20 columns, so a third 7-column letter cannot fit.
  std::vector<PaddedText> lines(7, PaddedText(20));
  int width = 0;
  // The unknown '-' is skipped without adding a gap: A, gap and B make 16.
  BIGLET("A-B", '*', lines, width);
  EXPECT_EQ(width, 16);
  // The blank takes 7 columns: A, gap and blank make 16, and B would end at column 25.
  BIGLET("A B", '*', lines, width);
  EXPECT_EQ(width, 16);
  // A third A would also end at column 25, so only two are drawn.
  BIGLET("AAA", '*', lines, width);
  EXPECT_EQ(width, 16);
  // The row holds exactly two A's, with blanks up to the 20th column.
  EXPECT_EQ(lines[3].str(), "*******  *******    ");
  BIGLET("--", '*', lines, width);
  // With nothing drawable the width is 0, and the rows from the previous call are blanked.
  EXPECT_EQ(width, 0);
  EXPECT_EQ(lines[0].used(), 0u);
}

}  // namespace
}  // namespace trevan

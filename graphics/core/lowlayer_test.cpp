// Tests of the graphics low layer.
#include "graphics/core/lowlayer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "platform/sysinfo.h"
#include "platform/testing/test_files.h"

namespace trevan {
namespace {

// Fixture that resets the graphics core before and after each test, so state one test sets through
// the core does not reach the next; teardown also resets the system information that
// DateAndIdentificationTexts replaces with a fake.
class LowLayer : public ::testing::Test {
 protected:
  void SetUp() override { resetGraphicsCoreForTests(); }
  void TearDown() override {
    resetGraphicsCoreForTests();
    sysinfo::resetSysInfoForTests();
  }
};

TEST_F(LowLayer, WrdcpyCopiesBothWaysInsideTheBlockOnly) {
  // Block positions are 1-based: writing 3 words at position 2 fills words 2 to 4 with 7, 8, 9,
  // and reading 2 words from position 3 gives 8, 9 and leaves out[2] at 0. The last argument of
  // WRDCPY picks the direction, 1 into the block and 0 out of it, as the letters W and R do for
  // copyWordsByLetter.
  const WordHandle block = allocateWords(5);
  std::array<std::uint32_t, 3> in{7, 8, 9};
  EXPECT_TRUE(WRDCPY(block, 2, in, 3, 1));
  std::array<std::uint32_t, 3> out{};
  EXPECT_TRUE(copyWordsByLetter(block, 3, out, 2, 'R'));
  EXPECT_EQ(out, (std::array<std::uint32_t, 3>{8, 9, 0}));
  // n = 0 copies nothing.
  std::array<std::uint32_t, 1> untouched{42};
  EXPECT_TRUE(WRDCPY(block, 1, untouched, 0, 0));
  EXPECT_EQ(untouched[0], 42U);
  // A range past the block or the array copies nothing at all.
  EXPECT_FALSE(WRDCPY(block, 4, in, 3, 1));
  // Position 0 lies before the first word and fails, as does the range from word 4 through 6 of a
  // 5-word block.
  EXPECT_FALSE(WRDCPY(block, 0, in, 1, 1));
  EXPECT_FALSE(WRDCPY(block, 1, out, 4, 0));
  EXPECT_FALSE(WRDCPY(kNoBlock, 1, out, 1, 0));
  // Word 5 still reads 0 after the failed write that would have covered it, so no partial copy
  // took place; the 'W' copy then sets it to 42.
  EXPECT_EQ(wordAt(block, 5), 0U);
  EXPECT_TRUE(copyWordsByLetter(block, 5, untouched, 1, 'W'));
  EXPECT_EQ(wordAt(block, 5), 42U);
}

TEST_F(LowLayer, DevparHandsTheDeviceParametersToTheDriver) {
  const std::array<int, 3> ints{1, 2, 3};
  const std::array<float, 2> reals{0.5F, 1.5F};
  const std::array<std::string_view, 2> texts{"Window title", "x"};
  DEVOPT(ints, 3, reals, 2, texts, 2);
  std::array<int, 25> gotInts{};
  std::array<float, 2> gotReals{};
  std::array<int, 2> lengths{};
  std::array<PaddedText, 2> gotTexts{PaddedText(20), PaddedText(5)};
  gotTexts[1].assign("old");
  // DEVPAR hands back what DEVOPT stored: each text is padded with blanks to its PaddedText width,
  // so "x" replaces "old" as "x" and four blanks, and lengths reports 12 and 1, the unpadded
  // sizes.
  DEVPAR(gotInts, 25, gotReals, 2, lengths, gotTexts, 2);
  EXPECT_EQ(gotInts[2], 3);
  EXPECT_EQ(gotInts[19], 0);
  EXPECT_EQ(gotInts[20], 0);  // at most 20 are copied
  EXPECT_EQ(gotReals[1], 1.5F);
  EXPECT_EQ(lengths, (std::array<int, 2>{12, 1}));
  EXPECT_EQ(gotTexts[0].str(), "Window title        ");
  EXPECT_EQ(gotTexts[1].str(), "x    ");
  // A negative length moves nothing.
  deviceOptions().textLengths[0] = -1;
  // With the stored length of the first text set to -1, DEVPAR reports -1 and leaves "kept" in
  // place; empty int and real arrays with counts of 0 are taken.
  gotTexts[0].assign("kept");
  DEVPAR({}, 0, {}, 0, lengths, gotTexts, 1);
  EXPECT_EQ(lengths[0], -1);
  EXPECT_EQ(gotTexts[0].trimmed(), "kept");
}

TEST_F(LowLayer, SystemFactorAndVersionRecord) {
  EXPECT_EQ(SYSFAC(), 1.0F);
  PaddedText name(20), title(40), version(10), update(10), notes(10), date(12);
  // update starts as "x" and comes back empty, so VOPXDRV clears a field it has no text for rather
  // than leaving it.
  update.assign("x");
  VOPXDRV(name, title, version, update, notes, date);
  EXPECT_EQ(name.trimmed(), "VOPXDRV");
  EXPECT_EQ(title.trimmed(), "VOPX driver library");
  EXPECT_EQ(version.trimmed(), "1.3-01");
  EXPECT_EQ(update.used(), 0U);
  EXPECT_EQ(notes.used(), 0U);
  EXPECT_EQ(date.trimmed(), "10-FEB-2004");
}

TEST_F(LowLayer, PauseSleepsAtLeastOneAndAtMostTenSeconds) {
  std::vector<int> slept;
  // The sleep hook records each request instead of sleeping; the expected list shows 0 raised to
  // 1000, 25000 and 10001 cut to 10000, 500 kept and -3 giving 0.
  lowLayerSystem().sleep = [&slept](int ms) { slept.push_back(ms); };
  for (int ms : {0, 25000, 500, 10000, 10001, -3}) pauseMilliseconds(ms);
  EXPECT_EQ(slept, (std::vector<int>{1000, 10000, 500, 10000, 10000, 0}));
}

TEST_F(LowLayer, EnvironmentValuesAreCutAt60AndNamesMayBeLong) {
  const std::string longName(100, 'N');
  const std::string longValue(100, 'v');
  std::string asked;
  // The hook stands in for the process environment and records the name asked for, showing that a
  // 100-character name is passed whole.
  lowLayerSystem().getenv = [&](const std::string& name) -> std::optional<std::string> {
    asked = name;
    if (name == longName) return longValue;
    if (name == "SHORT") return std::string("\xE9t\xE9");
    return std::nullopt;
  };
  std::vector<std::int32_t> value(100, 0);
  const auto name = textToWords(longName);
  // The 100-character value is cut to 60 words and value[60] stays 0; "SHORT" answers three bytes,
  // the first above 127, which lands in its word as -23.
  EXPECT_EQ(environmentValue(name, static_cast<int>(name.size()), value), 60);
  EXPECT_EQ(asked, longName);
  EXPECT_EQ(wordsToText(value, 60), std::string(60, 'v'));
  EXPECT_EQ(value[60], 0);
  EXPECT_EQ(environmentValue(textToWords("SHORT"), 5, value), 3);
  EXPECT_EQ(value[0], -23);  // sign-extended
  EXPECT_EQ(environmentValue(textToWords("UNSET"), 5, value), 0);
}

TEST_F(LowLayer, RealEnvironmentIsReadWhenNoTestAnswers) {
  // Without a getenv hook in this test the real environment is read; 21 is the length of the
  // variable's name.
  testing::EnvSetting set("TREVAN_LOWLAYER_PROBE", "ok");
  std::vector<std::int32_t> value(10, 0);
  EXPECT_EQ(environmentValue(textToWords("TREVAN_LOWLAYER_PROBE"), 21, value), 2);
  EXPECT_EQ(wordsToText(value, 2), "ok");
}

TEST_F(LowLayer, DateAndIdentificationTexts) {
  sysinfo::FakeSystem fake;
  // The fake clock is 09:05:03 on Thursday 7 March 2024. Item 3 is the date, 4 the time, 5 both
  // with the day padded to two places, and item 1 gives nothing; identification items 1 and 2 have
  // texts of their own and item 4 gives the same time text.
  fake.time = {2024, 3, 7, 9, 5, 3, 250};
  sysinfo::useFakeSystemForTests(fake);
  std::vector<std::int32_t> text(30, 0);
  auto item = [&](int n, bool identification) {
    const int length = identification ? identificationText(n, text) : dateTimeText(n, text);
    return wordsToText(text, length);
  };
  EXPECT_EQ(item(3, false), "Thu Mar  7 2024");
  EXPECT_EQ(item(4, false), "09:05:03");
  EXPECT_EQ(item(5, false), "Thu Mar  7 09:05:03 2024");
  EXPECT_EQ(item(1, false), "");
  EXPECT_EQ(item(1, true), "TAVRO(VOPX-F)");
  EXPECT_EQ(item(2, true), "?");
  EXPECT_EQ(item(4, true), "09:05:03");
}

TEST_F(LowLayer, RgbToHlsCases) {
  struct Case {
    float r, g, b, h, l, s;
  };
  // Each case holds the colour in and the hue, lightness and saturation expected back in the same
  // three variables, hue as a fraction of a turn: for 1, 0.5, 0.5 lightness is (1 + 0.5) / 2 =
  // 0.75 and saturation (1 - 0.5) / (2 - 1 - 0.5) = 1.
  const std::vector<Case> cases = {
      {0.4F, 0.4F, 0.4F, 0, 0.4F, 0}, {1, 0, 0, 0, 0.5F, 1},        {0, 1, 0, 1.0F / 3, 0.5F, 1},
      {0, 0, 1, 2.0F / 3, 0.5F, 1},   {1, 0, 1, 5.0F / 6, 0.5F, 1}, {1, 0.5F, 0.5F, 0, 0.75F, 1},
  };
  for (const Case& c : cases) {
    float r = c.r, g = c.g, b = c.b;
    rgbToHls(r, g, b);
    EXPECT_NEAR(r, c.h, 1e-6) << c.r << " " << c.g << " " << c.b;
    EXPECT_NEAR(g, c.l, 1e-6);
    EXPECT_NEAR(b, c.s, 1e-6);
  }
}

TEST_F(LowLayer, FilesOpenWriteReadAndDirectRecords) {
  testing::TempDir dir("trevan-lowlayer");
  const std::string path = dir.path() + "/direct.dat";
  const auto name = textToWords(path);
  const int fd = openForWriting(name, static_cast<int>(name.size()));
  ASSERT_GE(fd, 0);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644U);
  std::array<std::uint32_t, 4> rec{1, 2, 3, 4};
  // The second argument picks the direction, 1 writing and 16 reading, and the third a 0-based
  // record of 4 words, 16 bytes: record 2 starts at byte 32, so record 1 is a gap that reads as
  // zeros, record 3 at byte 48 is past the end, and the file is 48 bytes.
  EXPECT_EQ(DIRRIO(fd, 1, 2, rec, 4), kDirectOk);  // record 3
  rec = {5, 6, 7, 8};
  EXPECT_EQ(DIRRIO(fd, 1, 0, rec, 4), kDirectOk);  // record 1
  std::array<std::uint32_t, 4> got{};
  EXPECT_EQ(DIRRIO(fd, 16, 2, got, 4), kDirectOk);
  EXPECT_EQ(got, (std::array<std::uint32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(DIRRIO(fd, 16, 1, got, 4), kDirectOk);  // the gap reads as zeros
  EXPECT_EQ(got, (std::array<std::uint32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(DIRRIO(fd, 16, 3, got, 4), kDirectEndOfFile);
  // A negative word count moves nothing and still answers ok.
  EXPECT_EQ(DIRRIO(fd, 16, 0, got, -2), kDirectOk);
  EXPECT_EQ(std::filesystem::file_size(path), 48U);
  EXPECT_EQ(closeDescriptor(fd), 0);
  EXPECT_EQ(DIRRIO(fd, 16, 0, got, 4), kDirectError);
}

TEST_F(LowLayer, CharactersGoOutInChunksAndLinesComeInOneAtATime) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string line(200, 'x');
  const auto words = textToWords(line + "\nsecond\n");
  // writeCharacters answers the number of characters written, here all 208: 200 x's, a newline,
  // "second" and a newline.
  EXPECT_EQ(writeCharacters(fds[1], words, static_cast<int>(words.size())),
            static_cast<int>(words.size()));
  close(fds[1]);
  std::vector<std::int32_t> in(10, 0);
  // readLine answers the count it stored; with room for 5 it stores five x's and drops the rest of
  // the line up to its newline, so the next call starts at "second".
  EXPECT_EQ(readLine(fds[0], in, 5), 5);  // the rest of the long line is skipped
  EXPECT_EQ(wordsToText(in, 5), "xxxxx");
  EXPECT_EQ(readLine(fds[0], in, 10), 6);
  EXPECT_EQ(wordsToText(in, 6), "second");
  EXPECT_EQ(readLine(fds[0], in, 10), 0);  // end of input
  close(fds[0]);
}

TEST_F(LowLayer, OpenCutsTheNameAt79Characters) {
  testing::TempDir dir("t");
  std::string path = dir.path() + "/";
  // The path is padded with f's to exactly 79 characters, so the 5 extra characters of the name
  // passed are dropped and the file is created under the 79-character path.
  path += std::string(79 - path.size(), 'f');
  const auto name = textToWords(path + "EXTRA");
  const int fd = openForWriting(name, static_cast<int>(name.size()));
  ASSERT_GE(fd, 0);
  closeDescriptor(fd);
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace trevan

/*
 * Tests of the call-out library through its public calls. They cover registering version, plain
 * and text routines and finding them by name or handle, and calling them by name with the status
 * read back through CALSTS. They also cover version fields by key letter, the word arena with its
 * allocation gate, the field/CString bridges, and a shell command. The fixture empties the
 * library's process-wide state before and after each test, so each test starts with no routines
 * and no arena blocks.
 */
#include "frame/callout/invokr.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/testing/versions.h"
#include "platform/testing/test_files.h"

namespace trevan {
namespace {

void versionA(PaddedText& n, PaddedText& t, PaddedText& v, PaddedText& i, PaddedText& r,
              PaddedText& d) {
  testing::fillVersion({"ALPHA", "First", "1.0", "", "", " 3-NOV-2010"}, n, t, v, i, r, d);
}
void versionB(PaddedText& n, PaddedText& t, PaddedText& v, PaddedText& i, PaddedText& r,
              PaddedText& d) {
  // Reuses versionA's record and only renames it, so the P field shows which of the two routines a
  // name holds.
  versionA(n, t, v, i, r, d);
  n.assign("BETA");
}

// TextCallsByKind expects 1: the refused CALLC1 must not run plain, and only the CALLN0 does.
int plainCalls = 0;
void plain() { ++plainCalls; }
void shout(PaddedText& t) { t.assign("SHOUTED"); }
void appendBang(std::string& t) { t += "!"; }

class CallOut : public ::testing::Test {
 protected:
  void SetUp() override { resetCallOutForTests(); }
  void TearDown() override { resetCallOutForTests(); }
};

TEST_F(CallOut, VersionRoutinesAreNumberedAndReregisteringReplaces) {
  // Eleven registrations are named VERSION_0 to VERSION_10, so the counter reaches two digits.
  for (int i = 0; i < 11; ++i) REGVRS(versionA);
  EXPECT_NE(RegistryFind("VERSION_10"), 0);
  int status = -1;
  // A name already registered is replaced in place, with no new entry, which is why its handle
  // stays 1.
  REGRUT(versionB, "VERSION_0", status);
  EXPECT_EQ(status, 0);
  PaddedText name(20);
  GETVRS("VERSION_0", "P", name);
  EXPECT_EQ(name.trimmed(), "BETA");
  EXPECT_EQ(RegistryFind("VERSION_0"), 1);  // still one entry, the first
  // Blanks trim to an empty name, which gives status 1.
  REGRUT(versionB, "   ", status);
  EXPECT_EQ(status, 1);
}

TEST_F(CallOut, CaseInsensitiveLookupOnlyForFieldRoutines) {
  REGVRS(versionA);
  // Kind 1 entries also match upper-cased, so the lower-case name finds VERSION_0; the kind 2 name
  // below matches only exactly.
  EXPECT_NE(RoutineAddress("version_0"), 0);
  EXPECT_EQ(RegistryAdd(appendBang, "Help-Me", 2), 0);
  EXPECT_EQ(RoutineAddress("HELP-ME"), 0);
  EXPECT_NE(RoutineAddress("Help-Me"), 0);
  EXPECT_EQ(RoutineKind("Help-Me"), 2);
  EXPECT_EQ(RoutineName(RoutineAddress("Help-Me")).value_or(""), "Help-Me");
  EXPECT_FALSE(RoutineName(99).has_value());
}

TEST_F(CallOut, GetvrsKeysAndUnknownRoutines) {
  REGVRS(versionA);
  PaddedText v(20);
  // Only the key's first letter counts: "DATE" picks D. The search in "PSVIRD" is case-sensitive,
  // so "d" gives the error text.
  GETVRS("VERSION_0", "DATE", v);
  EXPECT_EQ(v.trimmed(), " 3-NOV-2010");
  GETVRS("VERSION_0", "d", v);
  EXPECT_EQ(v.trimmed(), "Error in GETVRS");
  // "Version_0" finds the kind 1 entry upper-cased, and "Version" picks V.
  EXPECT_EQ(VersionText("Version_0", "Version").value_or(""), "1.0");
  EXPECT_FALSE(VersionText("VERSION_9", "V").has_value());

  PaddedText f[6] = {PaddedText("x", 5), PaddedText("x", 5), PaddedText("x", 5),
                     PaddedText("x", 5), PaddedText("x", 5), PaddedText("x", 5)};
  CALLV6("VERSION_9", f[0], f[1], f[2], f[3], f[4], f[5]);
  int st = 0;
  CALSTS(1, st);
  EXPECT_EQ(st, 1);
  for (auto& p : f) EXPECT_EQ(p.used(), 0u);
}

TEST_F(CallOut, TextCallsByKind) {
  int st = 0;
  REGRUT(shout, "HELP MENU LOUD", st);
  RegistryAdd(appendBang, "HELP MENU BANG", 2);
  PaddedText t("abc", 10);
  CALLC1("HELP MENU LOUD", t);
  EXPECT_EQ(t.trimmed(), "SHOUTED");
  t.assign("abc");
  CALLC1("HELP MENU BANG", t);
  EXPECT_EQ(t.trimmed(), "abc!");
  CALLC1("NOPE", t);
  CALSTS(1, st);
  EXPECT_EQ(st, 1);
  // A routine of the wrong form is refused, not called.
  REGRUT(plain, "PLAIN", st);
  CALLC1("PLAIN", t);
  CALSTS(1, st);
  EXPECT_EQ(st, 1);
  CALLN0("PLAIN");
  CALSTS(1, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(plainCalls, 1);
}

TEST_F(CallOut, WordArenaReusesFreedBlocks) {
  int a = 0, b = 0, c = 0;
  EXPECT_GT(MEMALO(10, a), 0);
  EXPECT_GT(MEMALO(5, b), a);
  EXPECT_EQ(MEMALO(0, c), 0);
  EXPECT_EQ(c, 0);
  auto words = MemoryWords(a, 10);
  ASSERT_EQ(words.size(), 10u);
  words[9] = 42;
  EXPECT_EQ(MemoryWords(a, 10)[9], 42);
  const int first = a;
  MEMFRE(a);
  EXPECT_EQ(a, 0);
  // First fit: the freed 10-word block at `first` gives 4 words and keeps 6 free at first + 4.
  EXPECT_EQ(MEMALO(4, c), first);  // first fit in the freed block
  EXPECT_TRUE(MemoryWords(first + 1, 1).empty());  // not a block start
}

TEST_F(CallOut, WordArenaCountsWordsInUseAndFailsThroughItsGate) {
  int a = 0, b = 0;
  MEMALO(10, a);
  MEMALO(5, b);
  EXPECT_EQ(MemoryWordsInUse(), 15);
  MEMFRE(a);
  EXPECT_EQ(MemoryWordsInUse(), 5);
  MEMFRE(a);  // already freed: nothing changes
  EXPECT_EQ(MemoryWordsInUse(), 5);

  int calls = 0;
  // After the failed call, d stays 0 and no words are taken, so the total is 5 + 3 + 3 = 11.
  setMemoryGateForTests([&calls](int) { return ++calls != 2; });  // the second call fails
  int c = 0, d = 0, e = 0;
  EXPECT_GT(MEMALO(3, c), 0);
  EXPECT_EQ(MEMALO(3, d), 0);
  EXPECT_EQ(d, 0);
  EXPECT_GT(MEMALO(3, e), 0);
  EXPECT_EQ(MemoryWordsInUse(), 11);
  resetCallOutForTests();  // also removes the gate
  EXPECT_EQ(MemoryWordsInUse(), 0);
  EXPECT_GT(MEMALO(3, d), 0);
  // The gate was asked only by the three calls before the reset.
  EXPECT_EQ(calls, 3);
}

TEST_F(CallOut, TextBridges) {
  EXPECT_EQ(FtoCStr("ab  "), "ab");
  // An all-blank field gives one blank, but an empty field gives an empty string.
  EXPECT_EQ(FtoCStr("   "), " ");
  EXPECT_EQ(FtoCStr(""), "");
  PaddedText f(3);
  EXPECT_EQ(CtoFStr("abcd", f), 1);
  EXPECT_EQ(f.view(), "abc");
  EXPECT_EQ(CtoFStr("a", f), 0);
  EXPECT_EQ(f.view(), "a  ");
}

TEST(RunOsCommand, WaitsAndGivesTheCommandNoInput) {
  testing::TempDir dir("trevan-oscmd");
  ASSERT_TRUE(dir.made());
  const std::string out = dir.file("out");
  // The trailing blanks are trimmed before the shell runs it. The ">" empties the file, so only
  // "done" remains when cat reads nothing.
  OSCMND("cat > " + out + "; echo done >> " + out + "   ");
  EXPECT_EQ(testing::slurp(out), "done\n");  // cat read nothing: its input is /dev/null
}

}  // namespace
}  // namespace trevan

/*
 * Checks the path helpers on Windows- and POSIX-style paths, the atomic rename, link-safe tree
 * deletion, the listing, copy, move and append routines, the status-list arguments and the echo
 * flag. Tests using the TempDir fixture work inside a fresh temporary directory. Its TearDown
 * resets the utilities' state and the call-out registrations, so an echo flag or a registered
 * version routine never carries over into the next test.
 */
#include "frame/callout/osutil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "frame/callout/invokr.h"
#include "platform/testing/test_files.h"

namespace trevan {
namespace {

using testing::slurp;
using testing::spit;

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tmp_.made()); }
  void TearDown() override {
    resetOsUtilitiesForTests();
    resetCallOutForTests();
  }
  std::string path(const std::string& name) const { return tmp_.file(name); }
  testing::TempDir tmp_{"trevan-osutil"};  // the test's directory
  // Initialised from tmp_, which works only because tmp_ is declared first and members are built
  // in declaration order.
  const std::string dir = tmp_.path();     // its path
};

TEST(Paths, TakenApartAtEitherSeparator) {
  struct Case {
    const char* path;
    std::optional<std::string> dir, file, base, ext;
  };
  // Covers a dot-file (no base name), a multi-dot extension taken from the first dot, a name with
  // no separator, and a dot inside the directory that must not count as an extension.
  const Case cases[] = {
      {"C:\\a\\b.tar.gz", "C:\\a\\", "b.tar.gz", "b", ".tar.gz"},
      {"C:\\a\\.profile", "C:\\a\\", ".profile", std::nullopt, ".profile"},
      {"/home/u/run1L1.FEM", "/home/u/", "run1L1.FEM", "run1L1", ".FEM"},
      {"plain", std::nullopt, "plain", "plain", std::nullopt},
      {"dir.d/name", "dir.d/", "name", "name", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DirPart(c.path), c.dir);
    EXPECT_EQ(FileNamePart(c.path), c.file);
    EXPECT_EQ(BaseName(c.path), c.base);
    EXPECT_EQ(ExtensionPart(c.path), c.ext);
  }
  EXPECT_EQ(LastBackslash(nullptr), -1);
  EXPECT_FALSE(BaseName(nullptr).has_value());
  EXPECT_EQ(*JoinPath("C:\\a", "x.txt"), "C:\\a\\x.txt");
  EXPECT_EQ(*JoinPath("C:\\a\\", "x.txt"), "C:\\a\\x.txt");
  EXPECT_EQ(*JoinPath("", "x.txt"), "x.txt");
  EXPECT_FALSE(JoinPath(nullptr, nullptr).has_value());
  EXPECT_EQ(*JoinPath("/tmp/a", "x.txt"), "/tmp/a/x.txt");
  EXPECT_EQ(*DirPath("", "sub"), "sub/");
  EXPECT_EQ(*DirPath("top/", "sub"), "top/sub/");
  EXPECT_EQ(*DirPath("C:\\top", "sub"), "C:\\top\\sub\\");
}

TEST_F(TempDir, RenameReplaceIsAtomicAndChecksItsArguments) {
  int status = 99;
  RenameReplace(path("missing"), path("to"), status);
  EXPECT_EQ(status, 1);
  // The length check runs before the source is looked at, so "a" need not exist.
  RenameReplace(path("a"), std::string(300, 'x'), status);
  EXPECT_EQ(status, -2);
  spit(path("from"), "new");
  spit(path("to"), "old");
  RenameReplace(path("from"), path("to"), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(slurp(path("to")), "new");
  // A rename that cannot succeed (target is a non-empty directory) keeps both.
  spit(path("again"), "x");
  ASSERT_EQ(mkdir(path("busy").c_str(), 0777), 0);
  spit(path("busy/inner"), "y");
  RenameReplace(path("again"), path("busy"), status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(slurp(path("again")), "x");
  EXPECT_EQ(slurp(path("busy/inner")), "y");
}

TEST_F(TempDir, DeleteTreeStaysInsideAndDoesNotFollowLinks) {
  const std::string outside = path("outside");
  ASSERT_EQ(mkdir(outside.c_str(), 0777), 0);
  spit(outside + "/keep", "k");
  const std::string tree = path("tree");
  ASSERT_EQ(mkdir(tree.c_str(), 0777), 0);
  ASSERT_EQ(mkdir((tree + "/sub").c_str(), 0777), 0);
  spit(tree + "/sub/f", "f");
  spit(tree + "/g", "g");
  // The link points outside the tree; the later check on outside/keep shows that DeleteTree
  // removed the link instead of descending through it.
  ASSERT_EQ(symlink(outside.c_str(), (tree + "/link").c_str()), 0);
  DeleteTree(tree.c_str());
  EXPECT_EQ(access(tree.c_str(), F_OK), -1);
  EXPECT_EQ(slurp(outside + "/keep"), "k");
  DeleteTree(path("nothing-here").c_str());  // a missing tree: nothing happens
}

TEST_F(TempDir, FilesListedCopiedMovedAndAppended) {
  spit(path("a.txt"), "A\n");
  spit(path("b.dat"), "B\n");
  ASSERT_EQ(mkdir(path("d.txt").c_str(), 0777), 0);
  std::vector<std::string> names;
  int count = 0;
  EXPECT_EQ(ListFiles((dir + "/*.txt").c_str(), names, count), 1);
  EXPECT_EQ(count, 1);  // the directory d.txt is not listed
  // "*.*" is widened to every name, giving a.txt and b.dat; the directory d.txt stays out.
  ListFiles((dir + "/*.*").c_str(), names, count);
  EXPECT_EQ(count, 2);

  EXPECT_EQ(CopyFile(path("a.txt").c_str(), path("c.txt").c_str()), 1);
  EXPECT_EQ(slurp(path("c.txt")), "A\n");
  // A missing source without wildcards fails before cp is run.
  EXPECT_EQ(CopyFile(path("none").c_str(), path("x").c_str()), 0);
  EXPECT_EQ(AppendFile(path("b.dat").c_str(), path("c.txt").c_str()), 1);
  EXPECT_EQ(slurp(path("c.txt")), "A\nB\n");
  // A source that cannot be read leaves the target alone.
  EXPECT_EQ(AppendFile(path("none").c_str(), path("c.txt").c_str()), 0);
  EXPECT_EQ(slurp(path("c.txt")), "A\nB\n");
  EXPECT_EQ(MoveFile(path("c.txt").c_str(), path("e.txt").c_str()), 1);
  EXPECT_EQ(RenameInDir(path("e.txt").c_str(), "f.txt"), 1);
  EXPECT_EQ(slurp(path("f.txt")), "A\nB\n");
  // Removes a.txt and f.txt; the directory d.txt matches too but is skipped, as the last check
  // shows.
  DeleteFiles((dir + "/*.txt").c_str());
  EXPECT_EQ(FileAccess(path("a.txt").c_str(), ""), 0);
  EXPECT_EQ(FileAccess(path("b.dat").c_str(), "rw"), 1);
  EXPECT_EQ(FileAccess(path("d.txt").c_str(), ""), 1);
}

// Fills the six text fields, the first with TREVAN and the third with the given version, blanking
// the rest; release and draft bind the two version strings.
void versionOf(PaddedText& n, PaddedText& t, PaddedText& v, PaddedText& i, PaddedText& r,
               PaddedText& d, const char* version) {
  n.assign("TREVAN");
  t.blank();
  v.assign(version);
  i.blank();
  r.blank();
  d.blank();
}
void release(PaddedText& n, PaddedText& t, PaddedText& v, PaddedText& i, PaddedText& r,
             PaddedText& d) {
  versionOf(n, t, v, i, r, d, "5.4-09");
}
void draft(PaddedText& n, PaddedText& t, PaddedText& v, PaddedText& i, PaddedText& r,
           PaddedText& d) {
  versionOf(n, t, v, i, r, d, "D-2011");
}

TEST_F(TempDir, StatusListArgumentsNameProgramAndReleasedVersion) {
  REGVRS(release);
  // A version not starting with D or M is passed on unchanged.
  EXPECT_EQ(StatusListArguments(), "/program=TREVAN/version=5.4-09");
  // Clears the registration so that draft takes release's place.
  resetCallOutForTests();
  REGVRS(draft);
  EXPECT_EQ(StatusListArguments(), "/program=TREVAN");
}

TEST_F(TempDir, SystemEchoWritesTheCommandWhenAsked) {
  int flag = 1;
  // A lower-case letter and name still set the flag, and 'G' reads it back.
  SysFlag('p', "system", flag);
  flag = 0;
  SysFlag('G', "SYSTEM", flag);
  EXPECT_EQ(flag, 1);
  ::testing::internal::CaptureStdout();
  SystemEcho(("touch " + path("made")).c_str());
  // The null command is not run; only its warning is printed.
  SystemEcho(nullptr);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("touch "), std::string::npos);
  EXPECT_NE(out.find("Attempt to pass NULL string to system!\n"), std::string::npos);
  EXPECT_EQ(FileAccess(path("made").c_str(), ""), 1);
}

}  // namespace
}  // namespace trevan

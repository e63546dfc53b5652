// The call status after a call by name is the status of that call, even when
// the routine called made calls by name of its own on the way.
#include <gtest/gtest.h>

#include <string>

#include "frame/callout/invokr.h"

namespace trevan {
namespace {

// Asks for a version record that nobody registered, as a HELP text does.
void asksForMissingVersion() {
  PaddedText a(20), b(20), c(20), d(20), e(20), f(20);
  CALLV6("VERSION_99", a, b, c, d, e, f);
}
void fieldRoutine(PaddedText&) { asksForMissingVersion(); }
void copyRoutine(std::string&) { asksForMissingVersion(); }
void fieldIntRoutine(PaddedText&, int&) { asksForMissingVersion(); }
void fieldInt2Routine(PaddedText&, int&, int&) { asksForMissingVersion(); }
void versionRoutine(PaddedText& n, PaddedText& t, PaddedText& v, PaddedText& i, PaddedText& r,
                    PaddedText& d) {
  asksForMissingVersion();
  n.assign("X");
  t.blank();
  v.blank();
  i.blank();
  r.blank();
  d.blank();
}

class CallStatusAtTheEnd : public ::testing::Test {
 protected:
  void SetUp() override { resetCallOutForTests(); }
  void TearDown() override { resetCallOutForTests(); }
  // The call status now.
  static int status() {
    int value = -1;
    CALSTS(1, value);
    return value;
  }
};

TEST_F(CallStatusAtTheEnd, IsZeroAfterARoutineThatFailedACallOfItsOwn) {
  int s = 0;
  REGRUT(fieldRoutine, "FIELD", s);
  ASSERT_EQ(RegistryAdd(copyRoutine, "Copy", 2), 0);
  REGRUT(fieldIntRoutine, "FIELD-INT", s);
  REGRUT(fieldInt2Routine, "FIELD-INT2", s);
  REGRUT([] { asksForMissingVersion(); }, "PLAIN", s);
  REGVRS(versionRoutine);

  PaddedText text("HELLO", 20);
  int a = 0, b = 0;
  CALLC1("FIELD", text);
  EXPECT_EQ(status(), 0) << "CALLC1 kind 1";
  CALLC1("Copy", text);
  EXPECT_EQ(status(), 0) << "CALLC1 kind 2";
  CALLC2("FIELD-INT", text, a);
  EXPECT_EQ(status(), 0) << "CALLC2";
  CALLC3("FIELD-INT2", text, a, b);
  EXPECT_EQ(status(), 0) << "CALLC3";
  CALLN0("PLAIN");
  EXPECT_EQ(status(), 0) << "CALLN0";
  PaddedText f1(20), f2(20), f3(20), f4(20), f5(20), f6(20);
  CALLV6("VERSION_0", f1, f2, f3, f4, f5, f6);
  EXPECT_EQ(status(), 0) << "CALLV6";
  EXPECT_EQ(f1.trimmed(), "X");
  std::string copy = "T";
  EXPECT_EQ(CallTextByName("Copy", copy), 0);
  EXPECT_EQ(status(), 0) << "CallTextByName";

  // An unregistered name still leaves 1.
  CALLN0("NOBODY");
  EXPECT_EQ(status(), 1);
}

}  // namespace
}  // namespace trevan

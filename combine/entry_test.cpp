// Tests of the program entry: option text, banner style, version record and
// unit table.
#include "combine/entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trevan {
namespace {

// An empty command line still leaves the separating blank at the end.
TEST(ProgramEntry, OptionTextPutsTheUserCommandLineAfterTheBuiltInOptions) {
  EXPECT_EQ(buildOptionText("TREVAN", ""), "/INTERFACE=PICK /NAME=TREVAN ");
  // The blank keeps a leading "-LINE" apart from the program name.
  EXPECT_EQ(buildOptionText("TREVAN", "-LINE /FORCED-EXIT"),
            "/INTERFACE=PICK /NAME=TREVAN -LINE /FORCED-EXIT");
}

// The cases cover a cut ("NARROW"), padding ("NONE "), lower case ("long") and the fallback for
// empty and all-blank headers.
TEST(ProgramEntry, BannerStyleIsTheUpperCasedFirstFiveCharacters) {
  struct Case {
    const char* header;
    const char* style;
  };
  const std::vector<Case> cases = {
      {"NONE", "NONE "}, {"long", "LONG "}, {"NARROW", "NARRO"}, {"", "SHORT"}, {"   ", "SHORT"},
  };
  for (const auto& c : cases) EXPECT_EQ(bannerStyle(c.header).str(), c.style) << c.header;
}

// The second call passes narrower fields, showing that assign cuts to the field's width: title of
// 9 gives "Interface" and date of 2 gives "18".
TEST(ProgramEntry, VersionRecordFillsTheCallersFields) {
  PaddedText name(10), title(100), version(10), update(10), notes(100), date(11);
  TRVVRS(name, title, version, update, notes, date);
  EXPECT_EQ(name.str(), "TREVAN    ");
  EXPECT_EQ(title.trimmed(), "Interface Load File Merger Program");
  EXPECT_EQ(version.trimmed(), "5.4-09");
  EXPECT_EQ(update.used(), 0u);
  EXPECT_EQ(notes.used(), 0u);
  EXPECT_EQ(date.str(), "18-JAN-2011");
  PaddedText shortTitle(9), shortDate(2);
  TRVVRS(name, shortTitle, version, update, notes, shortDate);
  EXPECT_EQ(shortTitle.str(), "Interface");
  EXPECT_EQ(shortDate.str(), "18");
}

// The table is a shared static, so it is reset before and after to keep other tests from seeing
// these units; firstInputUnit is 0 until TRVUNT runs.
TEST(ProgramEntry, UnitTableHoldsTheProgramsUnits) {
  resetTrvUnitsForTests();
  EXPECT_EQ(trvUnits().firstInputUnit, 0);
  TRVUNT();
  const TrvUnits& u = trvUnits();
  EXPECT_EQ(u.defaultPrefix.str(), std::string(50, ' '));
  EXPECT_EQ(u.loadsExtension.str(), ".FEM");
  EXPECT_EQ(u.commandExtension.str(), ".JNL");
  EXPECT_EQ(u.terminalInputUnit, 5);
  EXPECT_EQ(u.terminalOutputUnit, 6);
  EXPECT_EQ(u.firstInputUnit, 11);
  EXPECT_EQ(u.secondInputUnit, 12);
  EXPECT_EQ(u.outputUnit, 13);
  EXPECT_EQ(u.commandFileUnit, 14);
  resetTrvUnitsForTests();
}

}  // namespace
}  // namespace trevan

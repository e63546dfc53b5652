// Test support: version routines for programs and libraries under test.
// A test's version routine fills its fields from one record of texts, so
// each stand-in program or library is a single line.
#pragma once

#include <string_view>

#include "frame/text/padded_text.h"

namespace trevan::testing {

// The texts a version routine gives; empty ones leave their field blank.
struct VersionTexts {
  std::string_view name;     // the program or library name
  std::string_view title;    // its title
  std::string_view version;  // its version
  std::string_view update;   // its implementation update
  std::string_view notes;    // its special notes
  std::string_view date;     // its release date
};

// Fills the fields of a version routine from `texts`.
inline void fillVersion(const VersionTexts& texts, PaddedText& name, PaddedText& title,
                        PaddedText& version, PaddedText& update, PaddedText& notes,
                        PaddedText& date) {
  name.assign(texts.name);
  title.assign(texts.title);
  version.assign(texts.version);
  update.assign(texts.update);
  notes.assign(texts.notes);
  date.assign(texts.date);
}

// A version routine of a program "TREVAN" at version "5.4-09", the other fields blank.
inline void trevanTestVersion(PaddedText& name, PaddedText& title, PaddedText& version,
                              PaddedText& update, PaddedText& notes, PaddedText& date) {
  fillVersion({"TREVAN", "", "5.4-09", "", "", ""}, name, title, version, update, notes, date);
}

}  // namespace trevan::testing

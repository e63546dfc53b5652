// Stand-ins for routines whose modules are not built yet: each does the
// least that lets its callers run. See pending.h.
#include "pending/pending.h"

#include <cstdio>
#include <string>
#include <vector>

#include "frame/cmdin_state.h"
#include "frame/options.h"
#include "frame/recfiles.h"
#include "frame/utilor.h"

namespace trevan {

namespace {

// Blanks the six fields of a version record.
void blankVersion(PaddedText& name, PaddedText& title, PaddedText& version, PaddedText& update,
                  PaddedText& notes, PaddedText& date) {
  name.blank();
  title.blank();
  version.blank();
  update.blank();
  notes.blank();
  date.blank();
}

}  // namespace

void KORVRS(PaddedText& name, PaddedText& title, PaddedText& version, PaddedText& update,
            PaddedText& notes, PaddedText& date) {
  blankVersion(name, title, version, update, notes, date);
}

void VOPX() {}

void MNUPRG(std::string_view, std::string_view) {}

void MNUINI(int, std::span<const float>, std::span<const int>, std::span<const int>, int,
            std::span<const float>, int) {}

// The HELP menu's installed entry names (stand-in state).
std::vector<std::string>& helpEntries() {
  static std::vector<std::string> entries;
  return entries;
}

void HLPINS(std::string_view name, TextRoutine, int& status) {
  std::string upper(trimBlanks(name));
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const std::string& e : helpEntries())
    if (e == upper) {
      status = 1;
      return;
    }
  if (helpEntries().size() >= 20) {
    status = 2;
    return;
  }
  helpEntries().push_back(upper);
  status = 0;
}

void HLPCMD() {}
void HLPSUP(PaddedText&) {}
void HLPSYN(PaddedText&) {}
void HLPKEY(PaddedText&) {}
void HLPSTS(PaddedText&) {}

int helpMenuEntryCount() { return static_cast<int>(helpEntries().size()); }

void clearHelpMenu() { helpEntries().clear(); }

void LOGOFF() { setJournal(-1, 0, 0); }

void MNUPRM(std::string_view, std::string_view, std::string_view) {}
void MNUTXT(int, std::string_view, int, std::string_view) {}
void MNUALT(int, std::span<const std::string_view>, int, int, std::string_view, int, int, int) {}
void MNULIN(int, PaddedText&, int& status) { status = 0; }
void MNUEND() {}
void MNUINQ(int& flag) { flag = 0; }
void MNUUNI(int) {}
void MNUMOD(int) {}

void CheckAbortKey(int& result) { result = 0; }

void TRVCMD() {}

}  // namespace trevan

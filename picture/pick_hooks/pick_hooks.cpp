// The hook routines that keep the request being answered, the PICK state's
// owner and the hook table for the command input library.
#include "picture/pick_hooks/pick_hooks.h"

#include <algorithm>

#include "picture/menu_loop/menu_loop.h"

namespace trevan {

namespace {

// Whether the hooks answer a request for `unit`.
bool answering(int unit) {
  const PickState& p = pickState();
  // All three must hold; terminalUnit starts at 0 until MNUUNI sets it, and menuReady becomes 1
  // only at the first switch-on.
  return p.pick == 1 && p.menuReady == 1 && unit == p.terminalUnit;
}

}  // namespace

MenuRequest& menuRequest() {
  // Function-local static: one request for the whole run, built on first use.
  static MenuRequest r;
  return r;
}

PickState& pickState() {
  static PickState p;
  return p;
}

void resetPickStateForTests() {
  // Fresh objects put every field back to its initializer, including the padded texts.
  pickState() = PickState{};
  menuRequest() = MenuRequest{};
}

void MNUPRM(std::string_view prompt, std::string_view suffix, std::string_view defaultText) {
  MenuRequest& r = menuRequest();
  // usedLength cuts the prompt's trailing blanks and NULs, but the suffix is kept whole: "   "
  // with "?" gives "?".
  r.prompt.assign(std::string(prompt.substr(0, usedLength(prompt))) + std::string(suffix));
  r.defaultText.assign(defaultText);
}

void MNUTXT(int unit, std::string_view valueText, int defaultFlag, std::string_view kind) {
  if (!answering(unit)) return;
  MenuRequest& r = menuRequest();
  r.valueFlag = 1;
  r.alternativesFlag = 0;
  r.valueKind.assign(kind);
  r.defaultIndex = defaultFlag;
  r.valueText.assign(valueText);
}

void MNUALT(int unit, std::span<const std::string_view> table, int width, int count,
            std::string_view requestText, int defaultIndex, int showRequestText, int sortFlag) {
  MenuRequest& r = menuRequest();
  // Cleared before the answering check, so a request for another unit still drops the old
  // alternatives flag while every other field stays.
  r.alternativesFlag = 0;
  if (!answering(unit)) return;
  r.showRequestText = showRequestText;
  r.valueFlag = 0;
  r.alternativesFlag = 1;
  r.sortFlag = sortFlag;
  r.requestText.assign(requestText);
  r.defaultIndex = defaultIndex;
  // At most the table's entries and kMenuAlternatives; a negative count gives 0. Entries past n
  // keep older words, and alternativeCount bounds their use.
  const int n = std::clamp(std::min(count, static_cast<int>(table.size())), 0, kMenuAlternatives);
  r.alternativeCount = n;
  // A negative width counts as 0, giving blank words; width 8 cuts "A-VERY-LONG-..." to
  // "A-VERY-L", while width 40 is cut to 30 by the word's length.
  const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
  for (int k = 0; k < n; ++k) {
    MenuAlternative& a = r.alternatives[static_cast<std::size_t>(k)];
    const std::string_view entry = table[static_cast<std::size_t>(k)];
    a.word.assign(entry.substr(0, std::min(w, entry.size())));
    a.flag = 0;
  }
}

void MNUEND() {}

void MNUINQ(int& flag) { flag = pickState().pick; }

void MNUUNI(int unit) { pickState().terminalUnit = unit; }

void MNUPRG(std::string_view name, std::string_view version) {
  PickState& p = pickState();
  p.programName.assign(name);
  p.programVersion.assign(version);
}

PickHooks pictureMenuHooks() {
  return PickHooks{.MNUPRM = MNUPRM,
                   .MNUTXT = MNUTXT,
                   .MNUALT = MNUALT,
                   .MNULIN = MNULIN,
                   .MNUEND = MNUEND,
                   .MNUINQ = MNUINQ,
                   .MNUUNI = MNUUNI,
                   .MNUMOD = MNUMOD,
                   .MNUINI = MNUINI,
                   .MNUPRG = MNUPRG};
}

}  // namespace trevan

// The picture-menu hooks in force and their defaults, which do the least:
// nothing stored, every request left to the library's own input units.
#include "frame/cmdin/pick_hooks.h"

namespace trevan {

namespace {

void noPrompt(std::string_view, std::string_view, std::string_view) {}
void noValueRequest(int, std::string_view, int, std::string_view) {}
void noAlternatives(int, std::span<const std::string_view>, int, int, std::string_view, int, int,
                    int) {}
void noLine(int, PaddedText&, int& status) { status = 0; }
void noEnd() {}
void pickOff(int& flag) { flag = 0; }
void noUnit(int) {}
void noSwitch(int) {}
void noMenuSetUp(int, std::span<const float>, std::span<const int>, std::span<const int>, int,
                 std::span<const float>, int) {}
void noProgram(std::string_view, std::string_view) {}

// The hooks in force.
PickHooks& hooks() {
  static PickHooks installed = defaultPickHooks();
  return installed;
}

// `hook` when it is set, else `fallback`.
template <typename F>
F orDefault(F hook, F fallback) {
  return hook != nullptr ? hook : fallback;
}

}  // namespace

PickHooks defaultPickHooks() {
  return {noPrompt, noValueRequest, noAlternatives, noLine,      noEnd,
          pickOff,  noUnit,         noSwitch,       noMenuSetUp, noProgram};
}

const PickHooks& pickHooks() { return hooks(); }

void setPickHooks(const PickHooks& given) {
  const PickHooks d = defaultPickHooks();
  PickHooks& h = hooks();
  h.MNUPRM = orDefault(given.MNUPRM, d.MNUPRM);
  h.MNUTXT = orDefault(given.MNUTXT, d.MNUTXT);
  h.MNUALT = orDefault(given.MNUALT, d.MNUALT);
  h.MNULIN = orDefault(given.MNULIN, d.MNULIN);
  h.MNUEND = orDefault(given.MNUEND, d.MNUEND);
  h.MNUINQ = orDefault(given.MNUINQ, d.MNUINQ);
  h.MNUUNI = orDefault(given.MNUUNI, d.MNUUNI);
  h.MNUMOD = orDefault(given.MNUMOD, d.MNUMOD);
  h.MNUINI = orDefault(given.MNUINI, d.MNUINI);
  h.MNUPRG = orDefault(given.MNUPRG, d.MNUPRG);
}

void resetPickHooksForTests() { hooks() = defaultPickHooks(); }

}  // namespace trevan

// Stand-ins for routines whose modules are not built yet: each does the
// least that lets its callers run. See pending.h.
#include "pending/pending.h"

#include <cstdio>
#include <string>
#include <vector>

#include "frame/cmdin/state.h"
#include "frame/config/options.h"
#include "frame/files/recfiles.h"
#include "frame/start/utilor.h"

namespace trevan {

void MNUPRG(std::string_view, std::string_view) {}

void MNUINI(int, std::span<const float>, std::span<const int>, std::span<const int>, int,
            std::span<const float>, int) {}

void MNUPRM(std::string_view, std::string_view, std::string_view) {}
void MNUTXT(int, std::string_view, int, std::string_view) {}
void MNUALT(int, std::span<const std::string_view>, int, int, std::string_view, int, int, int) {}
void MNULIN(int, PaddedText&, int& status) { status = 0; }
void MNUEND() {}
void MNUINQ(int& flag) { flag = 0; }
void MNUUNI(int) {}
void MNUMOD(int) {}

}  // namespace trevan

// Test support: the picture library started as the program's start-up
// starts it, for tests and benchmarks of the menus that run without the
// program. Header only, so that benchmarks use it without the test library.
#pragma once

#include <array>
#include <string_view>

#include "picture/pick_hooks/pick_hooks.h"

namespace trevan::testing {

// MNUUNI(unit), MNUPRG("TREVAN", version) and MNUINI with the eye point,
// parameters and reset flags the program passes; PICK stays off.
inline void startPictureLibraryAsTheProgram(int unit = 5, std::string_view version = "5.4-09") {
  MNUUNI(unit);
  MNUPRG("TREVAN", version);
  const std::array<float, 3> eye{0.5F, -1.0F, 0.5F};
  const std::array<int, 25> integers{8, 19, 11, 17, 19, 19, 2, 11, 8, 5, 5, 5};
  std::array<int, 10> resetFlags{};
  resetFlags.fill(1);
  const std::array<float, 25> reals{4.0F, 7.5F, 20.0F, 10.0F, 4.0F, 10.0F, 0.0F, 4.0F};
  MNUINI(72, eye, integers, resetFlags, 3, reals, 1);
}

}  // namespace trevan::testing

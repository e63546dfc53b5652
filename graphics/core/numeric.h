// Conversion of reals to integers for the whole graphics layer.
//
// Reals that become integers (colour components, hatch angles, scan-line
// numbers, pixel columns and rows, device units) are truncated toward zero.
// A real outside the range of int would make the plain conversion
// undefined, so every truncation goes through truncateToInt, which clamps
// to the nearest int and takes NaN as 0.
#pragma once

#include <climits>

namespace trevan {

// `v` truncated toward zero; beyond the range of int the nearest int, NaN 0.
constexpr int truncateToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace trevan

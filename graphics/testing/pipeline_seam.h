// Test support: sets what no public routine of this program changes, the
// current transformation and the fill settings, and switches clipping
// without a counted call.
//
// The program itself only ever draws with the identity, clipping off,
// FillMode 1 and solid fills; tests reach the other roads of the point
// pipeline and the polygon fill through these setters. Each first lets the
// defaults run (through VOPX, which counts as call 1) when no public
// routine has run yet, since the defaults would otherwise undo the setting.
#pragma once

#include <array>

#include "graphics/core/entry.h"
#include "graphics/core/fill.h"
#include "graphics/core/transform.h"

namespace trevan::testing {

// The fill settings a test may give.
struct FillSettings {
  int mode = 1;                                // FillMode 0, 1 or 2
  float spacing = 0.01F;                       // hatch spacing
  std::array<float, 2> origin{};               // fill origin
  std::array<float, 2> tileSize{0.01F, 0.01F}; // pattern tile (FillMode 2)
};

// Runs the defaults unless they have run.
inline void ensureDefaultsForTests() {
  if (!defaultsDone()) VOPX();
}

// Makes `m` the current transformation, switched on or off.
inline void setTransformationForTests(const Matrix4& m, bool on = true) {
  ensureDefaultsForTests();
  TransformState& tr = transformState();
  tr.matrix = m;
  tr.on = on;
}

// Switches clipping against the window on or off.
inline void setClippingForTests(bool on) {
  ensureDefaultsForTests();
  transformState().clipping = on;
}

// Sets the fill settings.
inline void setFillSettingsForTests(const FillSettings& s) {
  ensureDefaultsForTests();
  FillState& f = fillState();
  f.fillMode = s.mode;
  f.hatchSpacing = s.spacing;
  f.origin = s.origin;
  f.tileSize = s.tileSize;
}

}  // namespace trevan::testing

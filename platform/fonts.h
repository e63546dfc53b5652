// Fonts for cairo: a face name found through fontconfig (so "Courier New",
// "Arial" and "Times New Roman" come out as the metric-compatible faces the
// system has), sized and turned, measured and drawn with cairo.
//
// The same code serves the windows' surfaces and paper, so text measures
// the same wherever it is set; only the rendering options differ: on a
// screen glyphs are hinted and advance by whole pixels, on paper they keep
// their outlines. Faces are looked up once per name and style and kept for
// the run; fontconfig is started only when the first font is used, so a run
// that draws no text never reads the font configuration.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/winsys.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace trevan::fonts {

// Where a font's text is set.
enum class Target {
  Screen,  // hinted glyphs, antialiased in grey, whole-pixel advances
  Paper,   // unhinted outlines, exact advances
};

// One font at its size and direction.
class ScaledFont {
 public:
  // Finds the face of `spec` and sizes it (units are the target's: pixels or points).
  ScaledFont(const winsys::FontSpec& spec, Target target);
  ~ScaledFont();
  ScaledFont(const ScaledFont&) = delete;
  ScaledFont& operator=(const ScaledFont&) = delete;

  // Whether a face was found and the font could be made.
  bool ok() const;
  // Ascent, descent, leading and widths rounded to whole units.
  winsys::FontMetrics metrics() const;
  // The advance of a Latin-1 text along its direction, in the target's units.
  double advance(std::string_view latin1) const;
  // Draws a Latin-1 text on `cr` (in its user units) starting at (x, baseline).
  void draw(cairo_t* cr, double x, double baseline, std::string_view latin1,
            winsys::Color color) const;
  // The cairo scaled font (owned by this object), for callers that draw glyphs themselves.
  cairo_scaled_font_t* scaled() const { return scaled_; }
  // The size the font was set at (the em, in the target's units).
  double size() const { return size_; }

 private:
  cairo_font_face_t* face_ = nullptr;      // the face, shared through the cache
  cairo_scaled_font_t* scaled_ = nullptr;  // the face at its size and direction
  double size_ = 0;                        // em size in units
  double angle_ = 0;                       // direction in radians, anticlockwise
  Target target_ = Target::Screen;         // screen or paper options
};

// Latin-1 text as UTF-8.
std::string latin1ToUtf8(std::string_view latin1);
// UTF-8 text as Latin-1; characters outside Latin-1 become '?'.
std::string utf8ToLatin1(std::string_view utf8);
// Forgets the faces found so far (tests).
void resetFontCacheForTests();

}  // namespace trevan::fonts

// Fonts through fontconfig and cairo: the face cache, sizing (by em or by
// cell height), rotation, metrics, advances and drawing of Latin-1 text.
#include "platform/fonts.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <map>
#include <numbers>

namespace trevan::fonts {

namespace {

// The faces found so far, by name and style, for the whole run.
struct FontCache {
  std::map<std::string, cairo_font_face_t*> faces;  // key: face|bold|italic|fixed
  ~FontCache() { clear(); }
  void clear() {
    for (auto& [key, face] : faces) cairo_font_face_destroy(face);
    faces.clear();
  }
};

FontCache& cache() {
  static FontCache c;
  return c;
}

// The face of a spec from fontconfig: the named family first, then the
// generic family of its pitch; weight and slant as asked. A reference for the caller.
cairo_font_face_t* findFace(const winsys::FontSpec& spec) {
  const std::string key = spec.face + "|" + (spec.bold ? "b" : "") + "|" +
                          (spec.italic ? "i" : "") + "|" + (spec.fixedPitch ? "f" : "");
  FontCache& c = cache();
  if (auto it = c.faces.find(key); it != c.faces.end())
    return cairo_font_face_reference(it->second);
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  if (!spec.face.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(spec.face.c_str()));
  FcPatternAddString(pattern, FC_FAMILY,
                     reinterpret_cast<const FcChar8*>(spec.fixedPitch ? "monospace" : "sans-serif"));
  FcPatternAddInteger(pattern, FC_WEIGHT, spec.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, spec.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return nullptr;
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    return nullptr;
  }
  c.faces.emplace(key, face);
  return cairo_font_face_reference(face);
}

// The rendering options of a target.
cairo_font_options_t* optionsFor(Target target) {
  cairo_font_options_t* o = cairo_font_options_create();
  if (target == Target::Screen) {
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
  } else {
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  }
  return o;
}

// A scaled font of `face` at em size `size`, turned by `angle` (radians, anticlockwise).
cairo_scaled_font_t* makeScaled(cairo_font_face_t* face, double size, double angle,
                                Target target) {
  cairo_matrix_t fm, ctm;
  cairo_matrix_init_scale(&fm, size, size);
  // y grows downwards, so anticlockwise on the page is a negative angle.
  if (angle != 0) cairo_matrix_rotate(&fm, -angle);
  cairo_matrix_init_identity(&ctm);
  cairo_font_options_t* o = optionsFor(target);
  cairo_scaled_font_t* sf = cairo_scaled_font_create(face, &fm, &ctm, o);
  cairo_font_options_destroy(o);
  return sf;
}

}  // namespace

ScaledFont::ScaledFont(const winsys::FontSpec& spec, Target target) : target_(target) {
  face_ = findFace(spec);
  if (!face_) return;
  double size = std::max(1, spec.pixelHeight);
  if (spec.cellHeight) {
    // The size whose ascent plus descent make the cell height asked for.
    cairo_scaled_font_t* unit = makeScaled(face_, 100.0, 0, Target::Paper);
    cairo_font_extents_t e;
    cairo_scaled_font_extents(unit, &e);
    cairo_scaled_font_destroy(unit);
    if (e.ascent + e.descent > 0) size = size * 100.0 / (e.ascent + e.descent);
  }
  size_ = size;
  angle_ = spec.escapement / 10.0 * std::numbers::pi / 180.0;
  scaled_ = makeScaled(face_, size_, angle_, target_);
  if (cairo_scaled_font_status(scaled_) != CAIRO_STATUS_SUCCESS) {
    cairo_scaled_font_destroy(scaled_);
    scaled_ = nullptr;
  }
}

ScaledFont::~ScaledFont() {
  if (scaled_) cairo_scaled_font_destroy(scaled_);
  if (face_) cairo_font_face_destroy(face_);
}

bool ScaledFont::ok() const { return scaled_ != nullptr; }

winsys::FontMetrics ScaledFont::metrics() const {
  winsys::FontMetrics m;
  if (!scaled_) return m;
  // Measured upright: a turned font has the metrics of its upright self.
  cairo_scaled_font_t* upright =
      angle_ == 0 ? cairo_scaled_font_reference(scaled_) : makeScaled(face_, size_, 0, target_);
  cairo_font_extents_t e;
  cairo_scaled_font_extents(upright, &e);
  m.ascent = static_cast<int>(std::lround(e.ascent));
  m.descent = static_cast<int>(std::lround(e.descent));
  m.height = m.ascent + m.descent;
  m.externalLeading = std::max(0, static_cast<int>(std::lround(e.height)) - m.height);
  m.maxWidth = static_cast<int>(std::lround(e.max_x_advance));
  cairo_text_extents_t t;
  cairo_scaled_font_text_extents(upright, "x", &t);
  m.averageWidth = static_cast<int>(std::lround(t.x_advance));
  cairo_scaled_font_destroy(upright);
  return m;
}

double ScaledFont::advance(std::string_view latin1) const {
  if (!scaled_ || latin1.empty()) return 0;
  const std::string utf8 = latin1ToUtf8(latin1);
  cairo_text_extents_t t;
  cairo_scaled_font_text_extents(scaled_, utf8.c_str(), &t);
  return std::hypot(t.x_advance, t.y_advance);
}

void ScaledFont::draw(cairo_t* cr, double x, double baseline, std::string_view latin1,
                      winsys::Color color) const {
  if (!scaled_ || latin1.empty()) return;
  const std::string utf8 = latin1ToUtf8(latin1);
  cairo_save(cr);
  // Face, matrix and options rather than the scaled font itself, so that
  // cairo sizes the glyphs for whatever transformation `cr` has.
  cairo_matrix_t fm;
  cairo_scaled_font_get_font_matrix(scaled_, &fm);
  cairo_font_options_t* o = optionsFor(target_);
  cairo_set_font_face(cr, face_);
  cairo_set_font_matrix(cr, &fm);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
  cairo_set_source_rgb(cr, ((color >> 16) & 255) / 255.0, ((color >> 8) & 255) / 255.0,
                       (color & 255) / 255.0);
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, utf8.c_str());
  cairo_restore(cr);
}

std::string latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size() + 8);
  for (unsigned char c : latin1) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string utf8ToLatin1(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    int length = 1;
    unsigned code = c;
    if (c >= 0xF0) { length = 4; code = c & 0x07; }
    else if (c >= 0xE0) { length = 3; code = c & 0x0F; }
    else if (c >= 0xC0) { length = 2; code = c & 0x1F; }
    else if (c >= 0x80) { out += '?'; ++i; continue; }  // a stray continuation byte
    bool good = i + length <= utf8.size();
    for (int k = 1; good && k < length; ++k) {
      const unsigned char d = static_cast<unsigned char>(utf8[i + k]);
      good = (d & 0xC0) == 0x80;
      code = (code << 6) | (d & 0x3F);
    }
    if (!good) { out += '?'; ++i; continue; }
    out += code <= 0xFF ? static_cast<char>(code) : '?';
    i += static_cast<std::size_t>(length);
  }
  return out;
}

void resetFontCacheForTests() { cache().clear(); }

}  // namespace trevan::fonts

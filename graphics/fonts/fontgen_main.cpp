// Font-table generator, run by the build: turns the font sources into the
// tables of the stroke fonts, written as one C++ source file.
//
// Font 0 comes from our own grid source (font0.txt): per glyph its code and
// its move/draw points on the 4 x 6 grid, with subroutines for shared
// strokes; it becomes the byte stream, the index by code and the national
// table. Fonts 1-7 come from the Hershey vector fonts (the distribution's
// .jhf files): one face per font number, fitted into the 16-bit stroke words
// (signed 6-bit x and y, the cell's left edge at x = 10, the base line at
// y = 11), with the Latin-1 upper half composed from the face's own letters,
// a few borrowed symbols, accents and small hand-drawn skeletons. The
// national positions of fonts 0-4 take their characters from national.txt.
//
// Usage: fontgen HERSHEY_DIR FONT0_SOURCE NATIONAL_TABLE OUTPUT_CPP
// Prints which glyphs it had to move in; any fault in the sources stops it
// with a message and exit code 1, so that the build fails.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Common pieces

// Stops the generator with a message; the build shows it and fails.
[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "fontgen: %s\n", message.c_str());
  std::exit(1);
}

// The twelve codes of the national positions, in table order.
constexpr std::array<int, 12> kNationalCodes = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
// Number of languages of the national tables.
constexpr int kLanguages = 11;

// Position 0-11 of a national code, or -1.
int nationalPosition(int code) {
  for (int i = 0; i < 12; ++i)
    if (kNationalCodes[i] == code) return i;
  return -1;
}

// The lines of a text file; stops when it cannot be read.
std::vector<std::string> readLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail("cannot read " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The whitespace-separated words of a line.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The Latin-1 code of a text holding exactly one UTF-8 character of
// U+0000-U+00FF, or -1.
int latin1Code(std::string_view text) {
  if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80)
    return static_cast<unsigned char>(text[0]);
  if (text.size() == 2) {
    const auto a = static_cast<unsigned char>(text[0]);
    const auto b = static_cast<unsigned char>(text[1]);
    if ((a == 0xC2 || a == 0xC3) && (b & 0xC0) == 0x80) return ((a & 0x1F) << 6) | (b & 0x3F);
  }
  return -1;
}

// Whether a line is blank or a comment.
bool skippable(const std::string& line) {
  const auto first = line.find_first_not_of(" \t");
  return first == std::string::npos || line[first] == '#';
}

// ---------------------------------------------------------------------------
// Glyph geometry of fonts 1-7, in design units: x from the cell's left edge,
// y above the base line. Caps reach y = 20, the x-height is 14 (script 9),
// descenders reach y = -5; ink lies within x = 0..21.

// Highest design y a point may take (table y 31).
constexpr int kTop = 20;
// Lowest design y of descenders (a quarter of the body height, rounded).
constexpr int kDescent = -5;
// Widest ink a glyph may have from the left edge (table x 31).
constexpr int kInkRight = 21;
// Height of a capital that carries an accent above it.
constexpr int kAccentedCapTop = 15;

// One point in design units.
struct Pt {
  int x = 0;  // right of the cell's left edge
  int y = 0;  // above the base line
  bool operator==(const Pt&) const = default;
};
// A polyline: move to the first point, draw through the rest.
using Stroke = std::vector<Pt>;

// A glyph of fonts 1-7.
struct Glyph {
  std::vector<std::string> calls;  // shared pieces drawn first (subroutine calls)
  std::vector<Stroke> strokes;     // own strokes, after the calls
  int width = 0;                   // step width in design units
  bool operator==(const Glyph&) const = default;
};

// Ink bounds of a set of strokes.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // lowest and highest x and y
  bool empty = true;                   // no point at all
  double cx() const { return (x0 + x1) / 2.0; }
};

Box inkBox(const std::vector<Stroke>& strokes) {
  Box b;
  for (const Stroke& s : strokes)
    for (const Pt& p : s) {
      if (b.empty) {
        b = {p.x, p.y, p.x, p.y, false};
        continue;
      }
      b.x0 = std::min(b.x0, p.x);
      b.x1 = std::max(b.x1, p.x);
      b.y0 = std::min(b.y0, p.y);
      b.y1 = std::max(b.y1, p.y);
    }
  return b;
}

// Rounds half away from zero.
int roundInt(double v) { return static_cast<int>(std::lround(v)); }

// `strokes` with every point mapped by `f` and rounded; repeated points in a
// row are dropped, a stroke that shrinks to one point stays as a dot.
std::vector<Stroke> mapStrokes(const std::vector<Stroke>& strokes,
                               const std::function<std::pair<double, double>(double, double)>& f) {
  std::vector<Stroke> out;
  for (const Stroke& s : strokes) {
    Stroke t;
    for (const Pt& p : s) {
      const auto [x, y] = f(p.x, p.y);
      const Pt q{roundInt(x), roundInt(y)};
      if (t.empty() || !(t.back() == q)) t.push_back(q);
    }
    if (t.size() == 1) t.push_back(t[0]);
    if (!t.empty()) out.push_back(std::move(t));
  }
  return out;
}

std::vector<Stroke> translate(const std::vector<Stroke>& s, double dx, double dy) {
  return mapStrokes(s, [&](double x, double y) { return std::pair{x + dx, y + dy}; });
}

// Appends the strokes of `b` to `a`.
void append(std::vector<Stroke>& a, const std::vector<Stroke>& b) { a.insert(a.end(), b.begin(), b.end()); }

// `strokes` drawn `passes` times, each pass one unit further right: the
// weight of a bold face for skeletons drawn with single lines.
std::vector<Stroke> embolden(const std::vector<Stroke>& strokes, int passes) {
  std::vector<Stroke> out = strokes;
  for (int i = 1; i < passes; ++i) append(out, translate(strokes, i, 0));
  return out;
}

// Strokes from a small path text: "Mx,y" starts a stroke, "Lx,y" draws on,
// "Ox,y,r" adds a circle of radius r (sixteen sides).
std::vector<Stroke> path(std::string_view text) {
  std::vector<Stroke> out;
  std::istringstream in{std::string(text)};
  for (std::string tok; in >> tok;) {
    const char op = tok[0];
    std::vector<double> v;
    std::istringstream nums(tok.substr(1));
    for (std::string n; std::getline(nums, n, ',');) v.push_back(std::stod(n));
    if ((op == 'M' || op == 'L') && v.size() == 2) {
      if (op == 'M' || out.empty()) out.emplace_back();
      out.back().push_back({roundInt(v[0]), roundInt(v[1])});
    } else if (op == 'O' && v.size() == 3) {
      Stroke c;
      for (int i = 0; i <= 16; ++i) {
        const double a = i * std::numbers::pi / 8;
        c.push_back({roundInt(v[0] + v[2] * std::cos(a)), roundInt(v[1] + v[2] * std::sin(a))});
      }
      out.push_back(std::move(c));
    } else {
      fail("bad path token " + tok);
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Hershey .jhf files

// One glyph as the file gives it: Hershey coordinates, y downwards, the
// base line at y = 9, caps from y = -12.
struct HersheyGlyph {
  int number = 0;                         // Hershey glyph number (12345 when the file gives none)
  int left = 0, right = 0;                // left and right bounds
  std::vector<std::vector<Pt>> strokes;   // polylines in Hershey coordinates
};

// The 96 glyphs (codes 32-127) of a .jhf file. A glyph's data may run over
// several lines; its vertex count says how long it is.
std::vector<HersheyGlyph> loadJhf(const std::string& path) {
  const std::vector<std::string> lines = readLines(path);
  std::vector<HersheyGlyph> out;
  for (std::size_t i = 0; i < lines.size();) {
    std::string rec = lines[i++];
    if (rec.find_first_not_of(' ') == std::string::npos) continue;
    if (rec.size() < 10) fail(path + ": short line");
    const int count = std::atoi(rec.substr(5, 3).c_str());
    while (static_cast<int>(rec.size()) < 8 + 2 * count && i < lines.size()) rec += lines[i++];
    if (count < 1 || static_cast<int>(rec.size()) < 8 + 2 * count) fail(path + ": glyph data cut short");
    HersheyGlyph g;
    g.number = std::atoi(rec.substr(0, 5).c_str());
    g.left = rec[8] - 'R';
    g.right = rec[9] - 'R';
    std::vector<Pt> cur;
    for (int k = 1; k < count; ++k) {
      const char a = rec[8 + 2 * k], b = rec[9 + 2 * k];
      if (a == ' ' && b == 'R') {
        if (!cur.empty()) g.strokes.push_back(std::move(cur));
        cur.clear();
        continue;
      }
      cur.push_back({a - 'R', b - 'R'});
    }
    if (!cur.empty()) g.strokes.push_back(std::move(cur));
    out.push_back(std::move(g));
  }
  if (out.size() != 96) fail(path + ": expected 96 glyphs, found " + std::to_string(out.size()));
  return out;
}

// What fitting did to a glyph beyond the common height maps, for the report.
enum class Moved { None, Tall, Shifted, Narrowed };

// A Hershey glyph in design units, fitted into the coding: heights above the
// x-height `xh` are brought from 21 (or the glyph's top) down to 20, depths
// below the base line from 7 (or the glyph's bottom) up to 5, and a glyph
// reaching both far above and below (brackets, bars) is scaled as a whole
// into -5..20. Ink right of x = 21 is shifted left, and narrowed when it is
// wider than 21.
Glyph fitHershey(const HersheyGlyph& h, int xh, Moved* moved) {
  std::vector<Stroke> raw;
  for (const auto& s : h.strokes) {
    Stroke t;
    for (const Pt& p : s) t.push_back({p.x - h.left, 9 - p.y});
    raw.push_back(std::move(t));
  }
  Glyph g;
  g.width = h.right - h.left;
  *moved = Moved::None;
  const Box b = inkBox(raw);
  if (b.empty) return g;
  const double depth = std::max(7, -b.y0);
  auto below = [&](double y) { return y * -kDescent / depth; };
  const bool tall = b.y0 < 0 && b.y1 > 22;
  if (tall) *moved = Moved::Tall;
  const double top = std::max(21, b.y1);
  auto fitY = [&](double y) -> double {
    if (tall) {
      const double lo = below(b.y0);
      return lo + (y - b.y0) * (kTop - lo) / (b.y1 - b.y0);
    }
    if (y > xh) return xh + (y - xh) * (kTop - xh) / (top - xh);
    return y < 0 ? below(y) : y;
  };
  g.strokes = mapStrokes(raw, [&](double x, double y) { return std::pair{x, fitY(y)}; });

  const Box f = inkBox(g.strokes);
  if (f.x1 > kInkRight) {
    const int ink = f.x1 - f.x0;
    if (ink <= kInkRight) {
      const int shift = f.x1 - kInkRight;
      g.strokes = translate(g.strokes, -shift, 0);
      g.width -= shift;
      *moved = Moved::Shifted;
    } else {
      const double k = static_cast<double>(kInkRight) / ink;
      g.strokes = mapStrokes(g.strokes, [&](double x, double y) { return std::pair{(x - f.x0) * k, y}; });
      g.width = kInkRight + (g.width - f.x1);
      *moved = Moved::Narrowed;
    }
  }
  return g;
}

// ---------------------------------------------------------------------------
// Faces of fonts 1-7

// Which codes a font carries.
enum class Cover {
  Latin1,      // 32-127 and 160-255
  Ascii,       // 32-127
  Greek,       // 32-175 and 224-241 (Greek letters in the upper half)
  AsciiSpare,  // 32-127 and two spare entries
};

// One font of 1-7 and where its glyphs come from.
struct FaceSpec {
  int font;               // font number
  const char* name;       // face name, for the report
  const char* latin;      // .jhf file of codes 32-127
  const char* greek;      // .jhf file of the matching Greek letters, or null
  char mu;                // where the Greek file has its mu (files order the letters differently)
  int passes;             // lines drawn per skeleton stroke (weight of the face)
  Cover cover;            // codes carried
};

constexpr std::array<FaceSpec, 7> kFaces = {{
    {1, "simplex", "rowmans", "greek", 'm', 1, Cover::Latin1},
    {2, "duplex", "rowmand", "greek", 'm', 2, Cover::Latin1},
    {3, "complex", "timesr", "greekc", 'l', 2, Cover::Latin1},
    {4, "triplex", "rowmant", "greekc", 'l', 2, Cover::Latin1},
    {5, "script", "scriptc", nullptr, 0, 1, Cover::Ascii},
    {6, "greek", "timesr", "greekc", 'l', 2, Cover::Greek},
    {7, "italic", "timesi", nullptr, 0, 1, Cover::AsciiSpare},
}};

// Entries per font (the blocks of the width and start tables).
int entryCount(Cover c) {
  switch (c) {
    case Cover::Latin1: return 192;
    case Cover::Ascii: return 96;
    case Cover::Greek: return 162;
    case Cover::AsciiSpare: return 98;
  }
  return 0;
}

// The code of entry `i` of a font, or -1 for a spare entry.
int entryCode(Cover c, int i) {
  if (i < 96) return 32 + i;
  switch (c) {
    case Cover::Latin1: return 160 + (i - 96);
    case Cover::Greek: return i < 144 ? 32 + i : 224 + (i - 144);
    default: return -1;
  }
}

// Accents of composed letters.
enum class Accent { Grave, Acute, Circumflex, Tilde, Diaeresis, Ring, Cedilla, Macron };

// A loaded and fitted face with the pieces its composed glyphs share.
class Face {
 public:
  Face(const FaceSpec& spec, const std::string& dir) : spec_(spec), dir_(dir) {
    latin_ = loadJhf(dir + "/" + spec.latin + ".jhf");
    xHeight_ = rawTop(latin_['x' - 32]);
    for (int i = 0; i < 96; ++i) {
      Moved m = Moved::None;
      ascii_[i] = fitHershey(latin_[i], xHeight_, &m);
      note(m, 32 + i);
    }
    // Some faces carry an up arrow at "^" (the old ASCII shape): draw a caret.
    if (latin_['^' - 32].number == 2262) {
      ascii_['^' - 32].strokes = embolden(path("M4,15 L9,20 L14,15"), spec.passes);
      ascii_['^' - 32].width = 18;
    }
    // The Greek companion shares the face's metrics (its letter x need not
    // be a small letter without ascender).
    if (spec.greek) {
      const auto greek = loadJhf(dir + "/" + spec.greek + ".jhf");
      for (int i = 0; i < 96; ++i) {
        Moved m = Moved::None;
        greek_[i] = fitHershey(greek[i], xHeight_, &m);
      }
    }
  }

  const FaceSpec& spec() const { return spec_; }
  int xHeight() const { return xHeight_; }
  // The fitted glyph of ASCII code 32-127.
  const Glyph& ascii(int code) const { return ascii_.at(code - 32); }
  // The fitted glyph of the Greek companion at ASCII code 32-127.
  const Glyph& greek(int code) const { return greek_.at(code - 32); }

  // A glyph borrowed from another .jhf file of the distribution (a symbol
  // set whose letter x says nothing of its x-height), fitted as the face's
  // own and given its weight.
  Glyph borrow(const std::string& file, int code) const {
    const auto glyphs = loadJhf(dir_ + "/" + file + ".jhf");
    Moved m = Moved::None;
    Glyph g = fitHershey(glyphs.at(code - 32), xHeight_, &m);
    g.strokes = embolden(g.strokes, spec_.passes);
    return g;
  }

  // The shared piece `key`, made on first use: "a" the face's letter a,
  // "A^" capital A lowered to make room for an accent, "i-" dotless i,
  // "g:a" the Greek companion's glyph at a.
  const Glyph& piece(const std::string& key) {
    auto it = shared_.find(key);
    if (it != shared_.end()) return it->second;
    Glyph g;
    if (key == "i-") {
      g = ascii('i');
      std::erase_if(g.strokes, [&](const Stroke& s) { return inkBox({s}).y0 > xHeight_ + 1; });
    } else if (key.size() == 2 && key[1] == '^') {
      g = ascii(key[0]);
      g.strokes = mapStrokes(g.strokes, [](double x, double y) {
        return std::pair{x, y > 0 ? y * kAccentedCapTop / kTop : y};
      });
    } else if (key.size() == 3 && key.starts_with("g:")) {
      g = greek(key[2]);
    } else if (key.size() == 1) {
      g = ascii(key[0]);
    } else {
      fail("unknown shared piece " + key);
    }
    order_.push_back(key);
    return shared_[key] = g;
  }
  // Keys of the shared pieces in order of first use.
  const std::vector<std::string>& pieceOrder() const { return order_; }
  const Glyph& sharedPiece(const std::string& key) const { return shared_.at(key); }

  // Own strokes and the strokes of the calls, as drawn.
  std::vector<Stroke> flat(const Glyph& g) const {
    std::vector<Stroke> out;
    for (const auto& k : g.calls) append(out, flat(shared_.at(k)));
    append(out, g.strokes);
    return out;
  }

  // Glyphs moved in beyond the common height maps, by kind, for the report.
  const std::map<Moved, std::string>& moved() const { return moved_; }
  void note(Moved m, int code) {
    if (m != Moved::None) moved_[m] += static_cast<char>(code);
  }

 private:
  // Height above the base line of a glyph's highest point (the x-height when
  // given the letter x).
  static int rawTop(const HersheyGlyph& g) {
    int top = 0;
    for (const auto& s : g.strokes)
      for (const Pt& p : s) top = std::max(top, 9 - p.y);
    return top;
  }

  FaceSpec spec_;
  std::string dir_;
  std::vector<HersheyGlyph> latin_;
  std::array<Glyph, 96> ascii_{};
  std::array<Glyph, 96> greek_{};
  int xHeight_ = 14;
  std::map<std::string, Glyph> shared_;
  std::vector<std::string> order_;
  std::map<Moved, std::string> moved_;
};

// ---------------------------------------------------------------------------
// Composition of the upper halves

// A dot as the Hershey faces draw it: a small diamond.
Stroke dot(double x, double y) {
  return {{roundInt(x), roundInt(y + 1)}, {roundInt(x - 1), roundInt(y)}, {roundInt(x), roundInt(y - 1)},
          {roundInt(x + 1), roundInt(y)}, {roundInt(x), roundInt(y + 1)}};
}

// The strokes of an accent centred at x = `cx`, above a letter whose top is
// `top` (the accent takes the band from top + 2 to 20), or below the base
// line for the cedilla; the dots of the diaeresis stay within `half` of cx.
std::vector<Stroke> accentStrokes(Accent a, double cx, int top, int passes, double half = 100) {
  const double b = top + 2, t = kTop, h = t - b, m = b + h / 2;
  std::vector<Stroke> s;
  auto line = [&](std::initializer_list<std::pair<double, double>> pts) {
    Stroke st;
    for (auto [x, y] : pts) st.push_back({roundInt(cx + x), roundInt(y)});
    s.push_back(st);
  };
  switch (a) {
    case Accent::Grave: line({{1.5, b}, {-1.5, t}}); break;
    case Accent::Acute: line({{-1.5, b}, {1.5, t}}); break;
    case Accent::Circumflex: line({{-4, b}, {0, t}, {4, b}}); break;
    case Accent::Tilde: line({{-5, b + 0.3 * h}, {-3.5, t}, {-1.5, t}, {1.5, b}, {3.5, b}, {5, b + 0.7 * h}}); break;
    case Accent::Diaeresis: {
      const double d = std::max(1.5, std::min(3.5, half - 1));
      s.push_back(dot(cx - d, m));
      s.push_back(dot(cx + d, m));
      break;
    }
    case Accent::Ring: {
      Stroke c;
      const double r = 2;
      for (int i = 0; i <= 8; ++i) {
        const double angle = i * std::numbers::pi / 4;
        c.push_back({roundInt(cx + r * std::cos(angle)), roundInt(t - r + r * std::sin(angle))});
      }
      s.push_back(c);
      break;
    }
    case Accent::Cedilla: line({{0, 0}, {1, -2}, {3, -3}, {2, -5}, {-1, -5}}); break;
    case Accent::Macron: line({{-5, t - 1}, {5, t - 1}}); break;
  }
  if (a == Accent::Diaeresis || a == Accent::Ring) return s;
  return embolden(s, passes);
}

// Letter `base` ("a", "A", or a shared-piece key such as "g:a") with accent
// `a`, the letter drawn as a shared piece: a capital is lowered to make room
// above it, i loses its dot.
Glyph accented(Face& f, const std::string& base, Accent a) {
  std::string key = base;
  const bool capital = base.size() == 1 && std::isupper(static_cast<unsigned char>(base[0]));
  if (a != Accent::Cedilla) {
    if (capital) key = base + "^";
    if (base == "i") key = "i-";
  }
  const Glyph& p = f.piece(key);
  const Box b = inkBox(f.flat(p));
  Glyph g;
  g.calls = {key};
  g.width = p.width;
  const int top = capital ? kAccentedCapTop : f.xHeight();
  // Over a narrow letter (I, i) the accent is narrowed to keep to the cell.
  const double cx = b.cx();
  g.strokes = accentStrokes(a, cx, top, f.spec().passes, std::min(cx, g.width - cx));
  const Box ab = inkBox(g.strokes);
  double k = 1;
  if (ab.x0 < 0) k = std::min(k, cx / (cx - ab.x0));
  if (ab.x1 > g.width) k = std::min(k, (g.width - cx) / (ab.x1 - cx));
  if (k < 1) g.strokes = mapStrokes(g.strokes, [&](double x, double y) { return std::pair{cx + (x - cx) * k, y}; });
  return g;
}

// A glyph that is just its strokes, with a step width.
Glyph strokesGlyph(std::vector<Stroke> s, int width) {
  Glyph g;
  g.strokes = std::move(s);
  g.width = width;
  return g;
}

// A hand-drawn skeleton in design units, with the face's weight.
Glyph hand(const Face& f, std::string_view p, int width) {
  return strokesGlyph(embolden(path(p), f.spec().passes), width);
}

// `g` turned upside down into the band from `bottom` to `top` (for the
// inverted ! and ?).
Glyph turned(const Glyph& g, int bottom, int top) {
  const Box b = inkBox(g.strokes);
  Glyph t = g;
  t.strokes = mapStrokes(g.strokes, [&](double x, double y) {
    return std::pair{g.width - x, top - (y - b.y0) * (top - bottom) / double(b.y1 - b.y0)};
  });
  return t;
}

// `g` scaled by `k` and moved so that its ink starts at x = `left` and ends
// at height `top` (superscripts and the parts of fractions).
std::vector<Stroke> small(const Glyph& g, double k, double left, double top) {
  const Box b = inkBox(g.strokes);
  return mapStrokes(g.strokes, [&](double x, double y) {
    return std::pair{left + (x - b.x0) * k, top - (b.y1 - y) * k};
  });
}

// Ink narrowed into x = 0..21 when a composition made it wider.
Glyph fitWidth(Glyph g) {
  const Box b = inkBox(g.strokes);
  if (b.empty || b.x1 <= kInkRight) return g;
  const int x0 = std::max(0, b.x0);
  const double k = static_cast<double>(kInkRight - x0) / (b.x1 - x0);
  g.strokes = mapStrokes(g.strokes, [&](double x, double y) { return std::pair{x0 + (x - x0) * k, y}; });
  g.width = roundInt(x0 + (g.width - x0) * k);
  return g;
}

// The x of the leftmost upright stroke of a letter (the stem of D or p).
int stemX(const Glyph& g) {
  int best = 1000, len = 0;
  for (const Stroke& s : g.strokes)
    for (std::size_t i = 1; i < s.size(); ++i)
      if (s[i].x == s[i - 1].x) {
        const int l = std::abs(s[i].y - s[i - 1].y);
        if (l > len + 2 || (l + 2 >= len && s[i].x < best)) {
          best = s[i].x;
          len = std::max(len, l);
        }
      }
  return best == 1000 ? inkBox(g.strokes).x0 : best;
}

// A letter with an accent: code, base letter, accent.
struct AccentedLetter {
  int code;
  char base;
  Accent accent;
};

constexpr AccentedLetter kAccented[] = {
    {192, 'A', Accent::Grave},     {193, 'A', Accent::Acute},     {194, 'A', Accent::Circumflex},
    {195, 'A', Accent::Tilde},     {196, 'A', Accent::Diaeresis}, {197, 'A', Accent::Ring},
    {199, 'C', Accent::Cedilla},   {200, 'E', Accent::Grave},     {201, 'E', Accent::Acute},
    {202, 'E', Accent::Circumflex}, {203, 'E', Accent::Diaeresis}, {204, 'I', Accent::Grave},
    {205, 'I', Accent::Acute},     {206, 'I', Accent::Circumflex}, {207, 'I', Accent::Diaeresis},
    {209, 'N', Accent::Tilde},     {210, 'O', Accent::Grave},     {211, 'O', Accent::Acute},
    {212, 'O', Accent::Circumflex}, {213, 'O', Accent::Tilde},     {214, 'O', Accent::Diaeresis},
    {217, 'U', Accent::Grave},     {218, 'U', Accent::Acute},     {219, 'U', Accent::Circumflex},
    {220, 'U', Accent::Diaeresis}, {221, 'Y', Accent::Acute},     {224, 'a', Accent::Grave},
    {225, 'a', Accent::Acute},     {226, 'a', Accent::Circumflex}, {227, 'a', Accent::Tilde},
    {228, 'a', Accent::Diaeresis}, {229, 'a', Accent::Ring},      {231, 'c', Accent::Cedilla},
    {232, 'e', Accent::Grave},     {233, 'e', Accent::Acute},     {234, 'e', Accent::Circumflex},
    {235, 'e', Accent::Diaeresis}, {236, 'i', Accent::Grave},     {237, 'i', Accent::Acute},
    {238, 'i', Accent::Circumflex}, {239, 'i', Accent::Diaeresis}, {241, 'n', Accent::Tilde},
    {242, 'o', Accent::Grave},     {243, 'o', Accent::Acute},     {244, 'o', Accent::Circumflex},
    {245, 'o', Accent::Tilde},     {246, 'o', Accent::Diaeresis}, {249, 'u', Accent::Grave},
    {250, 'u', Accent::Acute},     {251, 'u', Accent::Circumflex}, {252, 'u', Accent::Diaeresis},
    {253, 'y', Accent::Acute},     {255, 'y', Accent::Diaeresis},
};

// A standalone accent (the spacing ¨ ´ ¸ ¯) on an empty cell of width 12.
Glyph spacingAccent(const Face& f, Accent a) {
  return strokesGlyph(accentStrokes(a, 6, f.xHeight(), f.spec().passes), 12);
}

// A superscript digit or letter: `code` of the face at 0.55, its top at 20.
Glyph superscript(const Face& f, int code) {
  const Glyph& g = f.ascii(code);
  Glyph s = strokesGlyph(small(g, 0.55, 3, kTop), 0);
  s.width = inkBox(s.strokes).x1 + 3;
  return s;
}

// A fraction: numerator top left, slash, denominator bottom right.
Glyph fraction(const Face& f, int num, int den) {
  std::vector<Stroke> s = small(f.ascii(num), 0.45, 2, kTop);
  append(s, small(f.ascii(den), 0.45, 13, 9));
  append(s, embolden(path("M17,19 L5,1"), f.spec().passes));
  return strokesGlyph(std::move(s), 23);
}

// A letter raised and underlined (the ordinal indicators ª and º).
Glyph ordinal(const Face& f, int code) {
  std::vector<Stroke> s = small(f.ascii(code), 0.6, 3, kTop);
  const Box b = inkBox(s);
  append(s, embolden(path("M" + std::to_string(b.x0) + "," + std::to_string(b.y0 - 3) + " L" +
                          std::to_string(b.x1) + "," + std::to_string(b.y0 - 3)),
                     f.spec().passes));
  return strokesGlyph(std::move(s), b.x1 + 4);
}

// `base` with `extra` strokes (given with the face's weight) drawn over it.
Glyph overlay(const Face& f, const Glyph& base, std::string_view extra) {
  Glyph g = base;
  append(g.strokes, embolden(path(extra), f.spec().passes));
  return g;
}

// "Mx,y Lx,y" of two points, for overlays computed from a letter's box.
std::string segment(double x0, double y0, double x1, double y1) {
  return "M" + std::to_string(roundInt(x0)) + "," + std::to_string(roundInt(y0)) + " L" +
         std::to_string(roundInt(x1)) + "," + std::to_string(roundInt(y1));
}

// The glyph of Latin-1 code 160-255 in face `f`.
Glyph latin1Glyph(Face& f, int code) {
  for (const auto& a : kAccented)
    if (a.code == code) return accented(f, std::string(1, a.base), a.accent);
  const int xh = f.xHeight();
  const Glyph& O = f.ascii('O');
  const Glyph& o = f.ascii('o');
  const Box bO = inkBox(O.strokes), bo = inkBox(o.strokes);
  switch (code) {
    case 160: return f.ascii(' ');
    case 161: return turned(f.ascii('!'), kDescent, xh);
    case 162: {
      const Box b = inkBox(f.ascii('c').strokes);
      return overlay(f, f.ascii('c'), segment(b.cx(), b.y0 - 3, b.cx(), b.y1 + 3));
    }
    case 163:
      return hand(f, "M15,16 L14,18 L12,20 L9,20 L7,18 L6,15 L6,3 L5,1 L3,0 L15,0 M2,10 L12,10", 18);
    case 164: return hand(f, "O10,9,5 M5,4 L7,6 M15,4 L13,6 M5,14 L7,12 M15,14 L13,12", 20);
    case 165: {
      const Glyph& Y = f.ascii('Y');
      const Box b = inkBox(Y.strokes);
      return overlay(f, Y, segment(b.x0 + 3, 9, b.x1 - 3, 9) + " " + segment(b.x0 + 3, 5, b.x1 - 3, 5));
    }
    case 166: return hand(f, "M4,20 L4,10 M4,5 L4,-5", 8);
    case 167: return f.borrow("symbolic", 'i');
    case 168: return spacingAccent(f, Accent::Diaeresis);
    case 169:
    case 174: {
      std::vector<Stroke> s = embolden(path("O11,8,10"), f.spec().passes);
      append(s, small(f.ascii(code == 169 ? 'C' : 'R'), 0.45, 7, 13));
      return strokesGlyph(std::move(s), 22);
    }
    case 170: return ordinal(f, 'a');
    case 171: return hand(f, "M9,13 L4,8 L9,3 M15,13 L10,8 L15,3", 18);
    case 172: return hand(f, "M3,10 L17,10 L17,5", 20);
    case 173: return f.ascii('-');
    case 175: return spacingAccent(f, Accent::Macron);
    case 176: return f.borrow("rowmans", 127);
    case 177: return f.borrow("mathupp", '!');
    case 178: return superscript(f, '2');
    case 179: return superscript(f, '3');
    case 180: return spacingAccent(f, Accent::Acute);
    case 181: return f.greek(f.spec().mu);
    case 182:
      return hand(f, "M16,20 L8,20 L5,19 L4,18 L3,16 L3,14 L4,12 L5,11 L8,10 L10,10 M10,20 L10,-5 M14,20 L14,-5", 19);
    case 183: {
      Glyph g = f.ascii('.');
      const Box b = inkBox(g.strokes);
      g.strokes = translate(g.strokes, 0, xh / 2.0 - (b.y0 + b.y1) / 2.0);
      return g;
    }
    case 184: return spacingAccent(f, Accent::Cedilla);
    case 185: return superscript(f, '1');
    case 186: return ordinal(f, 'o');
    case 187: return hand(f, "M3,13 L8,8 L3,3 M9,13 L14,8 L9,3", 18);
    case 188: return fraction(f, '1', '4');
    case 189: return fraction(f, '1', '2');
    case 190: return fraction(f, '3', '4');
    case 191: return turned(f.ascii('?'), kDescent, xh);
    case 198: return hand(f, "M1,0 L11,20 L21,20 M11,20 L11,0 L21,0 M11,10 L19,10 M5,8 L11,8", 23);
    case 208: {
      const Glyph& D = f.ascii('D');
      const int x = stemX(D);
      return overlay(f, D, segment(x - 3, 10, x + 4, 10));
    }
    case 215: return f.borrow("mathupp", '#');
    case 216: return overlay(f, O, segment(bO.x0 - 1, -2, bO.x1 + 1, kTop));
    case 222: return hand(f, "M4,20 L4,0 M4,15 L13,15 L16,14 L17,13 L18,11 L18,9 L17,7 L16,6 L13,5 L4,5", 21);
    case 223:
      return hand(f,
                  "M4,0 L4,14 L5,17 L7,19 L9,20 L11,20 L13,19 L14,17 L14,15 L13,13 L10,12 L9,12 M10,12 "
                  "L14,11 L16,9 L16,4 L15,2 L13,0 L10,0",
                  20);
    case 230: {
      const Glyph& a = f.ascii('a');
      const Glyph& e = f.ascii('e');
      const Box ba = inkBox(a.strokes), be = inkBox(e.strokes);
      const int dx = ba.x1 - be.x0 - 1;
      Glyph g = a;
      append(g.strokes, translate(e.strokes, dx, 0));
      g.width = dx + e.width;
      return fitWidth(g);
    }
    case 240: {
      // The bowl of o, its right side running on up and over to the left,
      // crossed by a short stroke.
      const double r = bo.x1, l = bo.x0, c = bo.cx();
      return overlay(f, o, "M" + std::to_string(roundInt(r)) + ",7 L" + std::to_string(roundInt(r)) + ",11 L" +
                               std::to_string(roundInt(r - 2)) + ",16 L" + std::to_string(roundInt(c)) + ",19 L" +
                               std::to_string(roundInt(l + 2)) + ",20 " + segment(c - 3, 15, c + 4, 19));
    }
    case 247: return f.borrow("mathupp", 'x');
    case 248: return overlay(f, o, segment(bo.x0 - 1, -2, bo.x1 + 1, bo.y1 + 2));
    case 254: {
      const Glyph& p = f.ascii('p');
      const int x = stemX(p);
      return overlay(f, p, segment(x, xh, x, kTop));
    }
    default: break;
  }
  fail("no composition for Latin-1 code " + std::to_string(code));
}

// The Greek upper half (codes 128-175 and 224-241, the letters in the
// order of the Greek alphabet as the Hershey Greek faces have them at A-X
// and a-x).
Glyph greekGlyph(Face& f, int code) {
  if (code >= 128 && code <= 151) return f.greek('A' + code - 128);
  auto lower = [&](int i) { return f.greek('a' + i); };
  if (code >= 152 && code <= 168) return lower(code - 152);  // alpha to sigma
  if (code == 170) {                                        // final sigma
    return hand(f, "M14,12 L12,14 L8,14 L5,12 L3,9 L3,6 L5,3 L9,1 L11,0 L12,-2 L11,-4 L8,-5", 16);
  }
  if (code >= 169 && code <= 175) return lower(code - 169 + 17 - (code > 170 ? 1 : 0));
  if (code == 224) return lower(23);  // omega
  if (code == 241) return f.borrow("mathupp", '!');
  // Letters with tonos or dialytika.
  struct Mark {
    int code;
    int letter;     // 0-23 in alphabet order
    bool capital;   // capital: the tonos stands before the letter
    Accent accent;  // Acute for tonos, Diaeresis for dialytika
  };
  constexpr Mark kMarks[] = {
      {225, 0, false, Accent::Acute},  {226, 4, false, Accent::Acute},   {227, 6, false, Accent::Acute},
      {228, 8, false, Accent::Diaeresis}, {229, 8, false, Accent::Acute}, {230, 14, false, Accent::Acute},
      {231, 19, false, Accent::Acute}, {232, 19, false, Accent::Diaeresis}, {233, 23, false, Accent::Acute},
      {234, 0, true, Accent::Acute},   {235, 4, true, Accent::Acute},    {236, 6, true, Accent::Acute},
      {237, 8, true, Accent::Acute},   {238, 14, true, Accent::Acute},   {239, 19, true, Accent::Acute},
      {240, 23, true, Accent::Acute},
  };
  for (const Mark& m : kMarks) {
    if (m.code != code) continue;
    if (!m.capital) return accented(f, std::string("g:") + static_cast<char>('a' + m.letter), m.accent);
    const Glyph& cap = f.greek('A' + m.letter);
    Glyph g;
    g.strokes = translate(cap.strokes, 5, 0);
    append(g.strokes, embolden(path("M2,16 L4,20"), f.spec().passes));
    g.width = cap.width + 5;
    return fitWidth(g);
  }
  return f.ascii(' ');
}

// ---------------------------------------------------------------------------
// Stroke words of fonts 1-7

// Word kinds (top four bits).
constexpr std::uint16_t kEndWord = 0x0000, kCallWord = 0x1000, kDrawWord = 0x2000, kMoveWord = 0x3000;
// Table position of the design origin.
constexpr int kLeftEdge = 10, kBaseLine = 11;

// The tables of one font.
struct FontTables {
  std::vector<std::uint16_t> words;            // stroke words, addresses relative to the first
  std::vector<std::int16_t> widths, starts;    // per entry; national positions -1..-12
  std::array<std::int16_t, 12> nationalWidths{};  // the ASCII glyphs of the national positions
  std::array<std::int16_t, 12> nationalStarts{};
};

// Packs a point into a move or draw word; stops on a point outside the
// signed 6-bit range (fitting keeps every point inside).
std::uint16_t pointWord(std::uint16_t kind, const Pt& p, const std::string& what) {
  const int x = p.x + kLeftEdge, y = p.y + kBaseLine;
  if (x < -32 || x > 31 || y < -32 || y > 31)
    fail(what + ": point (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") outside the 6-bit range");
  return static_cast<std::uint16_t>(kind | ((x & 63) << 6) | (y & 63));
}

// Encodes glyph `g` at the end of `words`; returns its address.
int encodeGlyph(const Glyph& g, const std::map<std::string, int>& pieces, std::vector<std::uint16_t>& words,
                const std::string& what) {
  const int start = static_cast<int>(words.size());
  for (const auto& k : g.calls) {
    const int addr = pieces.at(k);
    if (addr > 2047) fail(what + ": shared piece beyond the reach of a call");
    words.push_back(static_cast<std::uint16_t>(kCallWord | (addr & 0x0FFF)));
  }
  for (const Stroke& s : g.strokes) {
    words.push_back(pointWord(kMoveWord, s[0], what));
    for (std::size_t i = 1; i < s.size(); ++i) words.push_back(pointWord(kDrawWord, s[i], what));
  }
  words.push_back(kEndWord);
  return start;
}

// Glyph name for messages: "font 3 code 65".
std::string glyphName(int font, int code) {
  return "font " + std::to_string(font) + " code " + std::to_string(code);
}

// Builds the tables of one font of 1-7.
FontTables buildFont(const FaceSpec& spec, const std::string& dir) {
  Face f(spec, dir);
  const int n = entryCount(spec.cover);
  std::vector<Glyph> entries(n);
  for (int i = 0; i < n; ++i) {
    const int code = entryCode(spec.cover, i);
    if (code < 0) continue;  // spare: empty, width 0
    if (code == 127) entries[i] = f.ascii(' ');  // DEL: the faces' block or circle would mislead
    else if (code < 128) entries[i] = f.ascii(code);
    else if (spec.cover == Cover::Greek) entries[i] = greekGlyph(f, code);
    else entries[i] = latin1Glyph(f, code);
  }
  // Composition may widen the ink; a glyph that is also a shared piece is
  // drawn from there by its own entry.
  for (int i = 0; i < n; ++i) {
    entries[i] = fitWidth(entries[i]);
    for (const auto& key : f.pieceOrder())
      if (entries[i].calls.empty() && entries[i] == f.sharedPiece(key)) entries[i] = Glyph{{key}, {}, entries[i].width};
  }

  FontTables t;
  std::map<std::string, int> pieces;
  for (const auto& key : f.pieceOrder())
    pieces[key] = encodeGlyph(f.sharedPiece(key), {}, t.words, "font " + std::to_string(spec.font) + " piece " + key);
  const bool national = spec.font <= 4;
  for (int i = 0; i < n; ++i) {
    const int code = entryCode(spec.cover, i);
    const Glyph& g = entries[i];
    int start;
    if (g.strokes.empty() && g.calls.size() == 1) start = pieces.at(g.calls[0]);
    else start = encodeGlyph(g, pieces, t.words, glyphName(spec.font, code));
    const int pos = national ? nationalPosition(code) : -1;
    if (pos >= 0) {
      t.nationalWidths[pos] = static_cast<std::int16_t>(g.width);
      t.nationalStarts[pos] = static_cast<std::int16_t>(start);
      t.widths.push_back(static_cast<std::int16_t>(-1 - pos));
      t.starts.push_back(static_cast<std::int16_t>(-1 - pos));
    } else {
      t.widths.push_back(static_cast<std::int16_t>(g.width));
      t.starts.push_back(static_cast<std::int16_t>(start));
    }
  }
  if (t.words.size() > 32767) fail("font " + std::to_string(spec.font) + ": too many stroke words");

  std::string report = "fontgen: font " + std::to_string(spec.font) + " (" + spec.name + ", " + spec.latin +
                       "): heights fitted into -5..20 (x-height " + std::to_string(f.xHeight()) + ")";
  const std::map<Moved, const char*> kinds = {
      {Moved::Tall, "scaled into -5..20"}, {Moved::Shifted, "shifted left"}, {Moved::Narrowed, "narrowed"}};
  for (const auto& [m, codes] : f.moved()) report += "; " + std::string(kinds.at(m)) + ": " + codes;
  std::printf("%s; %zu stroke words\n", report.c_str(), t.words.size());
  return t;
}

// ---------------------------------------------------------------------------
// National table

// Per language 1-11 the character code of each of the twelve positions.
using NationalTable = std::array<std::array<int, 12>, kLanguages>;

NationalTable readNational(const std::string& file) {
  NationalTable table{};
  std::set<int> seen;
  const auto lines = readLines(file);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (skippable(lines[i])) continue;
    const auto w = words(lines[i]);
    const std::string where = file + ":" + std::to_string(i + 1);
    if (w.size() != 14) fail(where + ": expected language, name and 12 characters");
    const int lang = std::atoi(w[0].c_str());
    if (lang < 1 || lang > kLanguages || !seen.insert(lang).second) fail(where + ": bad or repeated language");
    for (int k = 0; k < 12; ++k) {
      const int code = latin1Code(w[2 + k]);
      const bool ok = code == kNationalCodes[k] || (code >= 160 && code <= 255);
      if (!ok) fail(where + ": '" + w[2 + k] + "' is neither the position's ASCII nor a Latin-1 character");
      table[lang - 1][k] = code;
    }
  }
  if (seen.size() != kLanguages) fail(file + ": every language 1-11 needs a line");
  return table;
}

// The (width, start) of character `code` in font tables `t` (Latin-1 cover).
std::pair<int, int> resolveLatin(const FontTables& t, int code) {
  const int pos = nationalPosition(code);
  if (pos >= 0) return {t.nationalWidths[pos], t.nationalStarts[pos]};
  const int i = code < 128 ? code - 32 : 96 + code - 160;
  return {t.widths.at(i), t.starts.at(i)};
}

// ---------------------------------------------------------------------------
// Font 0: the grid font

// One step of a font-0 program.
struct Step {
  enum Kind { Move, Draw, Call } kind = Move;  // pen step or subroutine call
  int x = 0, y = 0;                            // grid point of a pen step
  std::string target;                          // called program
};

// A font-0 program: a glyph or a subroutine.
struct Program {
  std::string name;        // subroutine name, or the glyph's label
  int code = -1;           // glyph code, -1 for a subroutine
  std::vector<Step> steps;
  std::string where;       // source line, for messages
};

// The label a glyph line must carry for `code`: the character itself, or a
// name for the invisible ones.
bool labelMatches(const std::string& label, int code) {
  if (code == 32) return label == "space";
  if (code == 160) return label == "nbsp";
  if (code == 173) return label == "shy";
  return latin1Code(label) == code;
}

// Lowest and highest grid value a step can code (m = 0-10 and -1 to -5).
constexpr int kGridLow = -5, kGridHigh = 10;

std::vector<Program> readFont0(const std::string& file) {
  std::vector<Program> out;
  std::set<std::string> names;
  std::set<int> codes;
  const auto lines = readLines(file);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (skippable(lines[i])) continue;
    const auto w = words(lines[i]);
    Program p;
    p.where = file + ":" + std::to_string(i + 1);
    std::size_t first;
    if (w[0] == "sub" && w.size() >= 2) {
      p.name = w[1];
      first = 2;
    } else if (w[0] == "char" && w.size() >= 3) {
      p.code = std::atoi(w[1].c_str());
      p.name = w[2];
      if (p.code < 32 || p.code > 255 || !labelMatches(p.name, p.code))
        fail(p.where + ": code and label do not match");
      if (!codes.insert(p.code).second) fail(p.where + ": code defined twice");
      first = 3;
    } else {
      fail(p.where + ": expected 'sub NAME ...' or 'char CODE LABEL ...'");
    }
    if (!names.insert(p.name).second) fail(p.where + ": name " + p.name + " defined twice");
    for (std::size_t k = first; k < w.size(); ++k) {
      const std::string& t = w[k];
      Step s;
      if (t[0] == '@') {
        s.kind = Step::Call;
        s.target = t.substr(1);
      } else if ((t[0] == 'M' || t[0] == 'D') && std::sscanf(t.c_str() + 1, "%d,%d", &s.x, &s.y) == 2) {
        s.kind = t[0] == 'M' ? Step::Move : Step::Draw;
        if (s.x < kGridLow || s.x > kGridHigh || s.y < kGridLow || s.y > kGridHigh)
          fail(p.where + ": point " + t + " outside the grid's -5..10");
      } else {
        fail(p.where + ": bad step " + t);
      }
      p.steps.push_back(s);
    }
    out.push_back(std::move(p));
  }
  return out;
}

// The tables of font 0.
struct Font0Tables {
  std::vector<std::uint8_t> bytes;                 // the byte stream
  std::array<std::int16_t, 256> index{};           // start by code; national positions -1..-12
  std::array<std::array<std::uint16_t, 12>, kLanguages> national{};  // start per language and position
};

// Value m of a grid coordinate: 0-10 as is, -1..-5 as 11-15.
int gridCode(int v) { return v >= 0 ? v : 10 - v; }

Font0Tables buildFont0(const std::string& file, const NationalTable& nat) {
  std::vector<Program> progs = readFont0(file);
  std::map<std::string, std::size_t> byName;
  for (std::size_t i = 0; i < progs.size(); ++i) byName[progs[i].name] = i;
  for (const Program& p : progs)
    for (const Step& s : p.steps)
      if (s.kind == Step::Call && !byName.count(s.target)) fail(p.where + ": unknown call @" + s.target);

  // The pen position each program ends at (a caller goes on from there); a
  // call cycle is refused.
  std::vector<std::optional<Pt>> endAt(progs.size());
  std::vector<int> state(progs.size(), 0);  // 0 new, 1 in progress, 2 done
  std::function<Pt(std::size_t, Pt)> endOf = [&](std::size_t i, Pt from) -> Pt {
    if (state[i] == 1) fail(progs[i].where + ": calls itself");
    state[i] = 1;
    Pt at = from;
    for (const Step& s : progs[i].steps) {
      if (s.kind == Step::Call) at = endOf(byName[s.target], at);
      else at = {s.x, s.y};
    }
    state[i] = 2;
    return at;
  };
  // A program's end state depends on where it starts only when it makes no
  // pen step of its own and calls nothing; such programs are refused.
  for (std::size_t i = 0; i < progs.size(); ++i) {
    if (progs[i].steps.empty() && progs[i].code != 32 && progs[i].code != 160)
      fail(progs[i].where + ": draws nothing");
    std::fill(state.begin(), state.end(), 0);
    endAt[i] = endOf(i, {0, 0});
  }

  // Called programs first, so that every call lands below byte 4096.
  std::set<std::string> called;
  for (const Program& p : progs)
    for (const Step& s : p.steps)
      if (s.kind == Step::Call) called.insert(s.target);
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < progs.size(); ++i)
    if (called.count(progs[i].name)) order.push_back(i);
  for (std::size_t i = 0; i < progs.size(); ++i)
    if (!called.count(progs[i].name)) order.push_back(i);

  // Two passes: addresses first (sizes do not depend on addresses).
  Font0Tables t;
  std::vector<int> addr(progs.size(), -1);
  for (int pass = 0; pass < 2; ++pass) {
    t.bytes.clear();
    for (std::size_t i : order) {
      const Program& p = progs[i];
      addr[i] = static_cast<int>(t.bytes.size());
      // A called program is entered wherever its caller's pen is: its first
      // step gives both coordinates, and only a caller whose pen is still at
      // the cell origin may call one that starts by drawing.
      Pt at{0, 0};
      bool first = true;
      for (const Step& s : p.steps) {
        if (s.kind == Step::Call) {
          const std::size_t callee = byName[s.target];
          const auto& cs = progs[callee].steps;
          if (!(at == Pt{0, 0}) && (cs.empty() || cs[0].kind != Step::Move))
            fail(p.where + ": @" + s.target + " starts by drawing but is not called from the cell origin");
          const int a = std::max(0, addr[callee]);
          if (pass == 1 && a > 4095) fail(p.where + ": call target beyond byte 4095");
          t.bytes.push_back(static_cast<std::uint8_t>(128 + (a >> 8)));
          t.bytes.push_back(static_cast<std::uint8_t>(a & 255));
          at = *endAt[callee];
          first = false;
          continue;
        }
        const int pen = s.kind == Step::Draw ? 16 : 0;
        const bool full = first && called.count(p.name);
        first = false;
        if (full) {
          t.bytes.push_back(static_cast<std::uint8_t>(96 + pen + gridCode(s.y)));
          t.bytes.push_back(static_cast<std::uint8_t>(gridCode(s.x)));
        } else if (s.y == at.y) {
          t.bytes.push_back(static_cast<std::uint8_t>(32 + pen + gridCode(s.x)));
        } else if (s.x == at.x) {
          t.bytes.push_back(static_cast<std::uint8_t>(64 + pen + gridCode(s.y)));
        } else {
          t.bytes.push_back(static_cast<std::uint8_t>(96 + pen + gridCode(s.y)));
          t.bytes.push_back(static_cast<std::uint8_t>(gridCode(s.x)));
        }
        at = {s.x, s.y};
      }
      t.bytes.push_back(0);
    }
  }
  if (t.bytes.size() % 2) t.bytes.push_back(0);
  if (t.bytes.size() > 32767) fail("font 0: byte stream too long");

  std::map<int, int> startOf;
  for (std::size_t i = 0; i < progs.size(); ++i)
    if (progs[i].code >= 0) startOf[progs[i].code] = addr[i];
  if (!startOf.count(32)) fail(file + ": no glyph for the space (32)");
  for (int c = 0; c < 256; ++c) {
    const int pos = nationalPosition(c);
    if (pos >= 0) t.index[c] = static_cast<std::int16_t>(-1 - pos);
    else t.index[c] = static_cast<std::int16_t>(startOf.count(c) ? startOf[c] : startOf[32]);
  }
  for (int c = 32; c < 127; ++c)
    if (!startOf.count(c)) fail(file + ": no glyph for code " + std::to_string(c));
  for (int c = 160; c < 256; ++c)
    if (!startOf.count(c)) fail(file + ": no glyph for code " + std::to_string(c));
  for (int l = 0; l < kLanguages; ++l)
    for (int k = 0; k < 12; ++k) t.national[l][k] = static_cast<std::uint16_t>(startOf.at(nat[l][k]));
  std::printf("fontgen: font 0 (grid source): %zu glyphs and subroutines, %zu bytes\n", progs.size(),
              t.bytes.size());
  return t;
}

// ---------------------------------------------------------------------------
// Output

// Writes `values` as the body of a C++ array initialiser, 16 a line.
template <typename T>
void writeArray(std::ostream& out, const char* type, const char* name, const std::vector<T>& values) {
  out << "constexpr " << type << " " << name << "[" << values.size() << "] = {";
  for (std::size_t i = 0; i < values.size(); ++i) {
    out << (i % 16 == 0 ? "\n    " : " ") << static_cast<long>(values[i]) << ",";
  }
  out << "\n};\n\n";
}

void writeTables(const std::string& file, const Font0Tables& f0, const std::vector<FontTables>& fonts,
                 const NationalTable& nat) {
  std::vector<std::uint16_t> f0words;
  for (std::size_t i = 0; i < f0.bytes.size(); i += 2)
    f0words.push_back(static_cast<std::uint16_t>(f0.bytes[i] << 8 | f0.bytes[i + 1]));
  std::vector<std::int16_t> f0index(f0.index.begin(), f0.index.end());
  std::vector<std::uint16_t> f0nat;
  for (const auto& l : f0.national) f0nat.insert(f0nat.end(), l.begin(), l.end());

  std::vector<std::uint16_t> words;
  std::vector<std::int32_t> bases;
  std::vector<std::int16_t> widths, starts, natWidths, natStarts;
  for (const FontTables& t : fonts) {
    bases.push_back(static_cast<std::int32_t>(words.size()));
    words.insert(words.end(), t.words.begin(), t.words.end());
    widths.insert(widths.end(), t.widths.begin(), t.widths.end());
    starts.insert(starts.end(), t.starts.begin(), t.starts.end());
  }
  bases.push_back(static_cast<std::int32_t>(words.size()));
  for (int font = 0; font < 4; ++font)
    for (int l = 0; l < kLanguages; ++l)
      for (int k = 0; k < 12; ++k) {
        const auto [w, s] = resolveLatin(fonts[font], nat[l][k]);
        natWidths.push_back(static_cast<std::int16_t>(w));
        natStarts.push_back(static_cast<std::int16_t>(s));
      }
  if (widths.size() != 1124 || starts.size() != 1124) fail("width and start tables are not 1124 entries");

  std::ostringstream out;
  out << "// Generated at build time by fontgen from font0.txt, national.txt and the\n"
         "// Hershey font files. Do not edit; not kept in the repository.\n"
         "#include \"graphics/fonts/font_tables.h\"\n\n"
         "namespace trevan {\nnamespace {\n\n";
  writeArray(out, "std::uint16_t", "kFont0Words", f0words);
  writeArray(out, "std::int16_t", "kFont0Index", f0index);
  writeArray(out, "std::uint16_t", "kFont0National", f0nat);
  writeArray(out, "std::uint16_t", "kStrokeWords", words);
  writeArray(out, "std::int32_t", "kStrokeBases", bases);
  writeArray(out, "std::int16_t", "kWidths", widths);
  writeArray(out, "std::int16_t", "kStarts", starts);
  writeArray(out, "std::int16_t", "kNationalWidths", natWidths);
  writeArray(out, "std::int16_t", "kNationalStarts", natStarts);
  out << "}  // namespace\n\n"
         "std::span<const std::uint16_t> font0Words() { return kFont0Words; }\n"
         "std::span<const std::int16_t> font0Index() { return kFont0Index; }\n"
         "std::span<const std::uint16_t> font0National() { return kFont0National; }\n"
         "std::span<const std::uint16_t> strokeWords() { return kStrokeWords; }\n"
         "std::span<const std::int32_t> strokeBases() { return kStrokeBases; }\n"
         "std::span<const std::int16_t> fontWidths() { return kWidths; }\n"
         "std::span<const std::int16_t> fontStarts() { return kStarts; }\n"
         "std::span<const std::int16_t> nationalWidths() { return kNationalWidths; }\n"
         "std::span<const std::int16_t> nationalStarts() { return kNationalStarts; }\n\n"
         "}  // namespace trevan\n";

  std::ofstream o(file);
  o << out.str();
  if (!o) fail("cannot write " + file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: fontgen HERSHEY_DIR FONT0_SOURCE NATIONAL_TABLE OUTPUT_CPP\n");
    return 2;
  }
  const NationalTable nat = readNational(argv[3]);
  const Font0Tables f0 = buildFont0(argv[2], nat);
  std::vector<FontTables> fonts;
  for (const FaceSpec& spec : kFaces) fonts.push_back(buildFont(spec, argv[1]));
  writeTables(argv[4], f0, fonts, nat);
  return 0;
}

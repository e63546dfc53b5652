// Paper format: its owner and the table of known formats.
#include "picture/colours/paper.h"

#include <array>
#include <utility>

#include "frame/text/padded_text.h"

namespace trevan {
namespace {

// A known paper format with its portrait sizes in millimetres.
struct Format {
  std::string_view name;
  int width;
  int height;
};

// The sizes are the system's own: A0 and A1 are a millimetre short of the
// ISO sizes on each side and US-LETTER is 199 mm wide, not 216.
constexpr std::array<Format, 7> kFormats{{
    {"A0", 840, 1188},
    {"A1", 594, 840},
    {"A2", 420, 594},
    {"A3", 297, 420},
    {"A4", 210, 297},
    {"A5", 148, 210},
    {"US-LETTER", 199, 279},
}};

}  // namespace

PaperFormat& paperFormat() {
  static PaperFormat p;
  return p;
}

void resetPaperFormatForTests() { paperFormat() = PaperFormat{}; }

void PAPFMT(std::string_view orientation, std::string_view format) {
  PaperFormat& p = paperFormat();
  const std::string_view name = trimBlanks(format);
  for (const Format& f : kFormats) {
    if (f.name != name) continue;
    p.width = f.width;
    p.height = f.height;
    p.portrait = 1;
  }
  const char letter = orientation.empty() ? ' ' : orientation.front();
  if (letter == 'P') {
    if (p.portrait == 0) std::swap(p.width, p.height);
    p.portrait = 1;
  } else if (letter == 'L') {
    if (p.portrait == 1) std::swap(p.width, p.height);
    p.portrait = 0;
  }
}

}  // namespace trevan

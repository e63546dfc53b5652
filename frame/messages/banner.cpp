// The program banner and the big letters it draws the program name with.
#include "frame/messages/banner.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "frame/config/configfiles.h"
#include "frame/messages/msglog.h"
#include "frame/config/sysid.h"
#include "frame/start/utilor.h"
#include "platform/recio.h"

namespace trevan {

namespace {

// ---- Big letters -------------------------------------------------------------

// The characters that have a big letter, read as 7 rows of 6: the letter at
// row h, position m is found by searching position by position and, within
// a position, row by row.
constexpr std::string_view kGlyphIndex = "AHOV29BIPW3.CJQX4 DKRY5 ELSZ6 FMT07 GNU18 ";

// One big letter: its character, its width and its seven rows ('#' is ink).
struct Glyph {
  char ch;                               // the character drawn
  int width;                             // columns of the letter
  std::array<std::string_view, 7> rows;  // rows 1 to 7, `width` characters each
};

constexpr std::array<Glyph, 38> kGlyphs{{
    {'A', 7, {" ##### ", "#     #", "#     #", "#######", "#     #", "#     #", "#     #"}},
    {'B', 7, {"###### ", "#     #", "#     #", "###### ", "#     #", "#     #", "###### "}},
    {'C', 7, {" ##### ", "#     #", "#      ", "#      ", "#      ", "#     #", " ##### "}},
    {'D', 7, {"###### ", "#     #", "#     #", "#     #", "#     #", "#     #", "###### "}},
    {'E', 7, {"#######", "#      ", "#      ", "#####  ", "#      ", "#      ", "#######"}},
    {'F', 7, {"#######", "#      ", "#      ", "#####  ", "#      ", "#      ", "#      "}},
    {'G', 7, {" ##### ", "#     #", "#      ", "#  ####", "#     #", "#     #", " ##### "}},
    {'H', 7, {"#     #", "#     #", "#     #", "#######", "#     #", "#     #", "#     #"}},
    {'I', 7, {"#######", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "#######"}},
    {'J', 7, {"      #", "      #", "      #", "      #", "#     #", "#     #", " ##### "}},
    {'K', 6, {"#    #", "#   # ", "#  #  ", "###   ", "#  #  ", "#   # ", "#    #"}},
    {'L', 7, {"#      ", "#      ", "#      ", "#      ", "#      ", "#      ", "#######"}},
    {'M', 7, {"#     #", "##   ##", "# # # #", "#  #  #", "#     #", "#     #", "#     #"}},
    {'N', 7, {"#     #", "##    #", "# #   #", "#  #  #", "#   # #", "#    ##", "#     #"}},
    {'O', 7, {" ##### ", "#     #", "#     #", "#     #", "#     #", "#     #", " ##### "}},
    {'P', 7, {"###### ", "#     #", "#     #", "###### ", "#      ", "#      ", "#      "}},
    {'Q', 7, {" ##### ", "#     #", "#     #", "#     #", "#   # #", "#    # ", " #### #"}},
    {'R', 7, {"###### ", "#     #", "#     #", "###### ", "#   #  ", "#    # ", "#     #"}},
    {'S', 7, {" ##### ", "#     #", "#      ", " ##### ", "      #", "#     #", " ##### "}},
    {'T', 7, {"#######", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "   #   "}},
    {'U', 7, {"#     #", "#     #", "#     #", "#     #", "#     #", "#     #", " ##### "}},
    {'V', 7, {"#     #", "#     #", "#     #", "#     #", " #   # ", "  # #  ", "   #   "}},
    {'W', 7, {"#     #", "#     #", "#     #", "#  #  #", "# # # #", "##   ##", "#     #"}},
    {'X', 7, {"#     #", " #   # ", "  # #  ", "   #   ", "  # #  ", " #   # ", "#     #"}},
    {'Y', 7, {"#     #", " #   # ", "  # #  ", "   #   ", "   #   ", "   #   ", "   #   "}},
    {'Z', 7, {"#######", "     # ", "    #  ", "   #   ", "  #    ", " #     ", "#######"}},
    {'0', 7, {" ##### ", "#    ##", "#   # #", "#  #  #", "# #   #", "##    #", " ##### "}},
    {'1', 5, {"  #  ", " ##  ", "# #  ", "  #  ", "  #  ", "  #  ", "#####"}},
    {'2', 7, {" ##### ", "#     #", "      #", " ##### ", "#      ", "#      ", "#######"}},
    {'3', 7, {" ##### ", "#     #", "      #", "  #### ", "      #", "#     #", " ##### "}},
    {'4', 7, {"#    # ", "#    # ", "#    # ", "#######", "     # ", "     # ", "     # "}},
    {'5', 7, {"#######", "#      ", "#      ", "###### ", "      #", "#     #", " ##### "}},
    {'6', 7, {" ##### ", "#      ", "#      ", "###### ", "#     #", "#     #", " ##### "}},
    {'7', 7, {"#######", "     # ", "    #  ", "   #   ", "  #    ", "  #    ", "  #    "}},
    {'8', 7, {" ##### ", "#     #", "#     #", " ##### ", "#     #", "#     #", " ##### "}},
    {'9', 7, {" ##### ", "#     #", "#     #", " ######", "      #", "      #", " ##### "}},
    {'.', 5, {"     ", "     ", "     ", "     ", " ### ", " ### ", " ### "}},
    {' ', 7, {"       ", "       ", "       ", "       ", "       ", "       ", "       "}},
}};

// The big letter of `c` (already upper-cased), or null when it has none.
const Glyph* findGlyph(char c) {
  for (int m = 0; m < 6; ++m) {
    for (int h = 0; h < 7; ++h) {
      if (kGlyphIndex[h * 6 + m] != c) continue;
      for (const Glyph& g : kGlyphs)
        if (g.ch == c) return &g;
      return nullptr;
    }
  }
  return nullptr;
}

// ---- The banner page -----------------------------------------------------------

// The ten rows of the drawing of the suite word, 100 characters each.
constexpr std::array<std::string_view, 10> kSuiteWord{{
    "************      ****      ***      ***  ***********    **********                                 ",
    "************     ******     ***      ***  ************  ************                                ",
    "    ****        ***  ***    ***      ***  ***      ***  ***      ***                                ",
    "    ****       ***    ***   ***      ***  ***      ***  ***      ***                                ",
    "    ****      ***      ***   ***    ***   ************  ***      ***                                ",
    "    ****      ************   ***    ***   ***********   ***      ***                                ",
    "    ****      ************    ***  ***    ***    ***    ***      ***                                ",
    "    ****      ***      ***    ***  ***    ***     ***   ***      ***                                ",
    "    ****      ***      ***     ******     ***      ***  ************                                ",
    "    ****      ***      ***      ****      ***      ***   **********                                 ",
}};

// The suite word letter-spaced, for the small short layout.
constexpr std::string_view kSpacedSuiteWord = "T  A  V  R  O";

// The banner page: 70 lines of 131 characters, blank at the start.
class BannerPage {
 public:
  BannerPage() : lines_(kBannerLines, std::string(kBannerWidth, ' ')) {}

  // Writes `text` on line `line` from column `col` (both 1-based). A column
  // before the first is taken as the first; lines outside the page and
  // characters past its right edge are not written.
  void put(int line, int col, std::string_view text) {
    if (line < 1 || line > kBannerLines) return;
    col = std::max(col, 1);
    std::string& row = lines_[line - 1];
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::size_t c = static_cast<std::size_t>(col - 1) + i;
      if (c >= row.size()) break;
      row[c] = text[i];
    }
  }

  // Fills columns `from` to `to` of line `line` with `c`.
  void fill(int line, int from, int to, char c) {
    if (to >= from) put(line, from, std::string(static_cast<std::size_t>(to - from + 1), c));
  }

  // The line `line` (1-based).
  const std::string& line(int line) const { return lines_[line - 1]; }

 private:
  std::vector<std::string> lines_;
};

// The banner's flags, from the style.
struct BannerStyle {
  bool none = false;   // no banner at all
  bool eject = false;  // line 1 carries the page-eject mark
  bool shortLayout = false;  // short layout, else long layout
  bool small = false;  // short layout with the spaced suite word
};

// The flags of a style (trailing blanks aside); any other style depends on
// whether the run is a batch run.
BannerStyle styleOf(std::string_view style) {
  const std::string_view s = trimBlanks(style);
  BannerStyle b;
  if (s == "NONE") {
    b.none = true;
  } else if (s == "SHORT") {
    b.shortLayout = true;
  } else if (s == "SHORT/SMALL") {
    b.shortLayout = b.small = true;
  } else if (s == "NARROW") {
    b.eject = b.shortLayout = true;
  } else if (s == "NARROW/SMALL") {
    b.eject = b.shortLayout = b.small = true;
  } else if (s == "LONG" || s == "WIDE") {
    b.eject = true;
  } else {
    PaddedText user(20);
    PaddedText account(20);
    int batch = 0;
    USRIDN(user, account, batch);
    b.eject = batch != 0;
    b.shortLayout = batch == 0;
  }
  return b;
}

// Draws the frame's asterisks: lines `top` to `bottom` filled from `left` to
// `right` on the lines in `full`, the columns in `sides` on every line.
void drawFrame(BannerPage& page, int top, int bottom, int left, int right,
               std::initializer_list<int> full, std::initializer_list<int> sides) {
  if (left <= 0) return;
  for (int line : full) page.fill(line, left, right, '*');
  for (int line = top; line <= bottom; ++line)
    for (int col : sides) page.put(line, col, "*");
}

// Lays out the short layout; returns the next line D.
int shortLayout(BannerPage& page, const BannerStyle& st, std::string_view name,
                std::string_view title) {
  struct Rows {
    int top, word, name, title, bottom, next;
  };
  const Rows r = st.small ? (st.eject ? Rows{3, 6, 9, 12, 15, 19} : Rows{3, 5, 7, 9, 11, 13})
                          : (st.eject ? Rows{20, 0, 22, 24, 26, 30} : Rows{16, 0, 18, 20, 22, 24});
  if (st.small) {
    page.put(r.word, 33, kSpacedSuiteWord);
  } else {
    for (int i = 0; i < 10; ++i) page.put(4 + i, 7, kSuiteWord[i]);
  }
  const std::string_view prog = trimBlanks(name);
  const int n = static_cast<int>(prog.size());
  std::string spaced;
  for (char c : prog) {
    spaced += c;
    spaced += ' ';
  }
  page.put(r.name, 40 - n, spaced);
  const std::string_view head = trimBlanks(title.substr(0, std::min<std::size_t>(80, title.size())));
  const int k = static_cast<int>(head.size());
  const int titleCol = 40 - k / 2;
  page.put(r.title, titleCol, head);

  int left = st.small ? 28 : 40;
  int right = st.small ? 51 : 40;
  if (n + 44 > right) {
    left = 35 - n;
    right = n + 44;
  }
  if (titleCol + k + 5 > right) {
    left = titleCol - 5;
    right = titleCol + k + 5;
  }
  drawFrame(page, r.top, r.bottom, left, right, {r.top, r.bottom}, {left, right});
  return r.next;
}

// Lays out the long layout; returns the next line D.
int longLayout(BannerPage& page, std::string_view name, std::string_view title) {
  for (int i = 0; i < 10; ++i) page.put(7 + i, 32, kSuiteWord[i]);

  std::vector<PaddedText> big(7, PaddedText(kBannerWidth));
  int w = 0;
  BIGLET(name, '*', big, w);
  const int s = 65 - w / 2;
  for (int i = 0; i < 7; ++i) page.put(24 + i, s > 1 ? s : 1, big[i].view().substr(0, w));

  int left = s - 7;
  int right = s + w + 7;
  const std::string_view head = trimBlanks(title.substr(0, std::min<std::size_t>(80, title.size())));
  const int k = static_cast<int>(head.size());
  const int t = 65 - k / 2;
  page.put(33, t, head);
  if (t + k + 6 > right) {
    left = t - 7;
    right = t + k + 7;
  }
  drawFrame(page, 20, 37, left, right, {20, 21, 36, 37}, {left, left + 1, right - 1, right});
  return 40;
}

// The part of `text` from character `first` (1-based) on, at most `count`
// characters; empty when the text is shorter.
std::string_view part(std::string_view text, std::size_t first, std::size_t count) {
  if (text.size() < first) return {};
  return text.substr(first - 1, count);
}

// A CPU id as ten digits with leading zeros (a minus sign and nine digits
// when negative), or asterisks when it does not fit.
std::string cpuIdText(int id) {
  const long long v = id;
  std::string digits = std::to_string(v < 0 ? -v : v);
  const std::size_t width = v < 0 ? 9 : 10;
  if (digits.size() > width) return std::string(10, '*');
  digits.insert(0, width - digits.size(), '0');
  return v < 0 ? "-" + digits : digits;
}

}  // namespace

void BIGLET(std::string_view text, char fill, std::span<PaddedText> lines, int& width) {
  for (PaddedText& l : lines) l.blank();
  const std::size_t length = lines.empty() ? 0 : lines[0].size();
  int used = -2;
  const std::string_view letters = trimBlanks(text);
  for (char raw : letters) {
    const Glyph* g = findGlyph(UPCHAR(raw));
    if (g == nullptr) continue;
    // First column of the letter: column 1 for the first, else two blank
    // columns after the previous one.
    const int p = used + 3;
    if (p - 1 + g->width > static_cast<int>(length)) break;
    for (std::size_t row = 0; row < 7 && row < lines.size(); ++row) {
      for (int col = 0; col < g->width; ++col)
        if (g->rows[row][col] != ' ') lines[row][static_cast<std::size_t>(p - 1 + col)] = fill;
    }
    used = p - 1 + g->width;
  }
  width = std::max(used, 0);
}

void BANNER(int unit, std::string_view name, std::string_view title, std::string_view version,
            std::string_view update, std::string_view notes, std::string_view date,
            std::string_view style) {
  const BannerStyle st = styleOf(style);
  if (st.none) return;

  BannerPage page;
  if (st.eject) page.put(1, 1, "1");
  int d = st.shortLayout ? shortLayout(page, st, name, title) : longLayout(page, name, title);

  const int centre = st.shortLayout ? 40 : 65;
  const int half = centre / 2;
  const std::string_view title2 = trimBlanks(part(title, 81, 80));
  if (!title2.empty()) {
    page.put(d, centre - static_cast<int>(title2.size()) / 2, title2);
    d += (st.shortLayout && st.eject) ? 3 : 2;
  }
  const int a = d + (st.eject ? 4 : 2);
  const int l1 = centre - half - 17;
  const int l2 = centre + half - 17;

  PaddedText installation(25);
  PaddedText processor(25);
  PaddedText os(25);
  int cpuId = 0;
  int letterCase = 0;
  SYSIDN(installation, processor, os, cpuId, letterCase);
  PaddedText user(20);
  PaddedText account(20);
  int batch = 0;
  USRIDN(user, account, batch);
  PaddedText today(11);
  DATNOW(today);
  PaddedText now(8);
  TIMNOW(now);

  page.put(a, l1, "Program id   : " + std::string(trimBlanks(version)));
  page.put(a, l2, "Computer         : " + processor.str());
  page.put(a + 1, l1, "Release date : " + std::string(trimBlanks(date)));
  page.put(a + 1, l2, "Impl. update     : " + std::string(trimBlanks(update)));
  page.put(a + 2, l1, "Access time  : " + today.str() + " " + now.str());
  page.put(a + 2, l2, "Operating system : " + os.str());
  if (user.used() != 0) page.put(a + 3, l1, "User id      : " + user.str());
  page.put(a + 3, l2, "CPU id           : ");
  page.put(a + 3, l2 + 19, cpuIdText(cpuId));
  if (account.used() != 0) page.put(a + 4, l1, "Account      : " + account.str());
  page.put(a + 4, l2, "Installation     : " + installation.str());

  int p = a + (st.eject ? 7 : 6);
  const std::string_view noteText = trimBlanks(notes);
  if (!noteText.empty()) {
    const int s = p;
    page.put(s, l1, "Special notes for this program version :");
    int line = s;
    for (std::size_t i = 0; i < noteText.size(); i += 50)
      page.put(++line, l1 + 3, noteText.substr(i, 50));
    p = line + 1 + (st.eject ? 3 : 2);
  }
  const std::string_view title3 = trimBlanks(part(title, 161, 95));
  if (!title3.empty()) page.put(p, l1, title3);

  std::vector<PaddedText> addresses(5, PaddedText(50));
  int count = 0;
  CFGKEY("GET", "LOCAL-ADDRESSES", addresses, 5, count);
  for (int i = 0; i < count; ++i) page.put(p + 1 + i, l1 + 3, addresses[i].trimmed());

  const int last = std::min((count > 0 ? p + count : p) + 2, kBannerLines);
  const std::size_t limit = st.shortLayout ? 79 : 131;
  const bool upper = LETCAS() == 1;
  int input = 0;
  int output = 0;
  STDUNT(2, input, output);
  for (int i = 1; i <= last; ++i) {
    const std::string& row = page.line(i);
    const std::size_t length = std::max<std::size_t>(1, std::min(limit, usedLength(row)));
    PaddedText text(std::string_view(row).substr(0, length), length);
    if (upper) UPCASE(text);
    if (unit == output) {
      BANLIN(0, text.view());
    } else {
      (void)recio::write(unit, text.view());
    }
  }
}

}  // namespace trevan

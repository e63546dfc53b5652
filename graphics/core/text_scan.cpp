// The string scanner and the extent of a string: STRSCN takes a string
// apart into pieces of at most 80 character codes, following the escape
// sequences; TXTEXT (DATCXC) measures the lines those pieces make, by the
// character widths or, for device text on a device that can, by asking the
// device (control 74).
#include <algorithm>
#include <cmath>

#include "graphics/core/characters.h"
#include "graphics/core/entry.h"
#include "graphics/core/errors.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"
#include "graphics/core/transform.h"
#include "graphics/fonts/font_tables.h"
#include "graphics/fonts/strokes.h"

namespace trevan {

namespace {

// The Greek font, which has characters at 128-159 and none at 176-223.
constexpr int kGreekFont = 6;

// Whether fonts 1-7 are drawn with their own character widths.
bool proportional(const CharacterState& ch) {
  return ch.software == 1 && ch.fontInUse >= 1 && ch.fontInUse <= 7;
}

// The code a normal character `c` is stored as: lower case when asked, and
// a blank for control codes and for codes the font has no characters for.
int storedCode(int c, const StringWork& work) {
  const CharacterState& ch = characterState();
  if (work.lowerCase && c >= 'A' && c <= ']') c += 32;
  if (c < 32) return ' ';
  if (ch.software == 1 && ch.fontInUse == kGreekFont) return c >= 176 && c <= 223 ? ' ' : c;
  return c >= 128 && c <= 159 ? ' ' : c;
}

// Reports the illegal control at 1-based `position` of the string.
int illegalControl(StringWork& work, std::size_t position) {
  ERRHND(kErrIllegalControl, static_cast<int>(position));
  return work.status = kScanError;
}

}  // namespace

int STRSCN(StringWork& work) {
  const int escape = characterState().escape;
  const std::string_view text = work.text;
  TextPiece& piece = work.piece;
  piece.count = 0;
  while (work.position < text.size()) {
    int c = static_cast<unsigned char>(text[work.position++]);
    if (work.upperHalf) {
      c += 128;
      work.upperHalf = false;
    } else if (c == escape) {
      work.nulRun = 0;
      if (work.position >= text.size()) break;
      const int e = static_cast<unsigned char>(text[work.position++]);
      if (e == '.') {
        work.position = text.size();
        break;
      }
      if (e == 'C') return work.status = kScanLineStart;
      if (e == 'N') return work.status = kScanNewLine;
      if (e == 'L' || e == 'U') {
        work.lowerCase = e == 'L';
        continue;
      }
      if (e == 'S') work.upperHalf = true;
      if (e == 'S' || e == 'P') continue;
      if (e != escape) return illegalControl(work, work.position);
    }
    if (c != 0) {
      work.nulRun = 0;
    } else if (++work.nulRun == 3) {
      return illegalControl(work, work.position);
    }
    piece.codes[static_cast<std::size_t>(piece.count++)] = static_cast<unsigned char>(storedCode(c, work));
    if (piece.count == kPieceCodes) return work.status = kScanFull;
  }
  return work.status = kScanEnd;
}

double pieceLength(std::span<const unsigned char> codes) {
  const CharacterState& ch = characterState();
  double cells = static_cast<double>(codes.size());
  if (proportional(ch))
    cells = static_cast<double>(FNTADV(codes, ch.fontInUse, ch.languageInUse)) / kDesignHeight;
  return cells * ch.width;
}

TextVector pieceStep(std::span<const unsigned char> codes) {
  const CharacterState& ch = characterState();
  const double along = pieceLength(codes);
  return {static_cast<float>(along * ch.directionX), static_cast<float>(along * ch.directionY)};
}

namespace {

// The flag of a set-up just sent: 0 when the orders reached the device, 2
// when they were only recorded.
int sentFlag() {
  const DeviceTable& dt = deviceTable();
  return dt.sendToDevice || dt.interpret ? 0 : 2;
}

}  // namespace

void sendFontSetup() {
  CharacterState& ch = characterState();
  if (ch.fontSetup != 1) return;
  ORDFUN(8, 12, static_cast<std::uint32_t>(ch.languageAsked));
  ORDFUN(8, 13, static_cast<std::uint32_t>(ch.fontAsked));
  ch.fontSetup = sentFlag();
}

void sendProportionSetup() {
  CharacterState& ch = characterState();
  if (ch.proportionSetup != 1) return;
  const std::array<std::uint32_t, 2> p{std::bit_cast<std::uint32_t>(ch.bodyWidth),
                                       std::bit_cast<std::uint32_t>(ch.bodyHeight)};
  ORDDAT(4, 7, p, 2);
  ch.proportionSetup = sentFlag();
}

void sendJustificationSetup() {
  CharacterState& ch = characterState();
  if (ch.justificationSetup != 1) return;
  const std::array<std::uint32_t, 2> j{std::bit_cast<std::uint32_t>(ch.justifyX),
                                       std::bit_cast<std::uint32_t>(ch.justifyY)};
  ORDDAT(4, 4, j, 2);
  ch.justificationSetup = sentFlag();
}

namespace {

// The user point `p` in normalised device coordinates.
Point3 userToNdc(const Point3& p) {
  Point3 w{};
  USRWIN(p[0], p[1], p[2], w[0], w[1], w[2]);
  Point3 n{};
  WINNDC(w[0], w[1], w[2], n[0], n[1], n[2]);
  return n;
}

// The point `p` in normalised device coordinates as a user point.
Point3 ndcToUser(const Point3& p) {
  Point3 w{};
  NDCWIN(p[0], p[1], p[2], w[0], w[1], w[2]);
  Point3 u{};
  WINUSR(1, w[0], w[1], w[2], u[0], u[1], u[2]);
  return u;
}

// The length of `codes` as the device measures it: the step and up vectors
// go to the device in normalised device coordinates, and the step it
// answers comes back into user coordinates. The conversions are public
// routines; the call number is put back after them.
double measuredLength(std::span<const unsigned char> codes) {
  ErrorBlock& eb = errorBlock();
  const int callNumber = eb.callNumber;
  sendFontSetup();
  sendProportionSetup();
  sendJustificationSetup();
  const TextVector a = pieceStep(codes);
  const TextVector u = upVector();
  const Point3 origin = userToNdc({0, 0, 0});
  const Point3 step = userToNdc({a.x, a.y, 0});
  const Point3 up = userToNdc({u.x, u.y, 0});

  OrderBlock& ob = orderBlock();
  for (std::size_t i = 0; i < codes.size(); ++i) ob.setInteger(static_cast<int>(i) + 1, codes[i]);
  ControlBlock& cb = controlBlock();
  cb.word(1) = -static_cast<int>(codes.size());
  cb.setReal(2, step[0] - origin[0]);
  cb.setReal(3, step[1] - origin[1]);
  cb.setReal(4, up[0] - origin[0]);
  cb.setReal(5, up[1] - origin[1]);
  DRVCTL(5, 74);
  const Point3 answered{origin[0] + cb.real(2), origin[1] + cb.real(3), origin[2]};
  const Point3 start = ndcToUser(origin);
  const Point3 end = ndcToUser(answered);
  eb.callNumber = callNumber;
  return std::hypot(end[0] - start[0], end[1] - start[1]);
}

// Whether the current device measures device text itself.
bool deviceMeasures() {
  return characterState().software == 0 && segmentState().openSegment > 0 && hasCurrentDevice() &&
         (deviceTable().current().capability & kCapabilityTextExtent) != 0;
}

}  // namespace

// A line's length is the sum of its pieces less the gap after its last
// character; a line without characters is 0 long.
void TXTEXT(std::string_view text, float& length, int& lines) {
  const CharacterState& ch = characterState();
  const double gap = (1 - (proportional(ch) ? ch.bodyWidth / 0.7 : ch.bodyWidth)) * ch.width;
  const bool measure = deviceMeasures();
  StringWork work;
  work.text = text;
  double longest = 0, line = 0;
  bool lineHasCharacters = false;
  lines = 1;
  for (;;) {
    const int status = STRSCN(work);
    if (work.piece.count > 0) {
      line += measure ? measuredLength(work.piece.view()) : pieceLength(work.piece.view());
      lineHasCharacters = true;
    }
    if (status == kScanFull) continue;
    if (lineHasCharacters) longest = std::max(longest, line - gap);
    line = 0;
    lineHasCharacters = false;
    if (status == kScanNewLine) ++lines;
    if (status == kScanEnd || status == kScanError) break;
  }
  length = static_cast<float>(longest);
}

void DATCXC(std::string_view text, float& length, int& lines) {
  constexpr PublicRoutine kThis = publicRoutine("DATCXC");
  ENTCHK(kThis.number, kThis.requirement);
  TXTEXT(text, length, lines);
}

}  // namespace trevan

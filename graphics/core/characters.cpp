// The character state, the routines that set the character attributes and
// the text box of DATCBX.
#include "graphics/core/characters.h"

#include "graphics/core/entry.h"

namespace trevan {

namespace {

// Highest language and font number the attribute routines take.
constexpr int kHighestAttribute = 127;
// Highest language and font that are drawn as asked.
constexpr int kHighestLanguage = 11;
constexpr int kHighestFont = 7;

}  // namespace

CharacterState& characterState() {
  static CharacterState s;
  return s;
}

void resetCharacterStateForTests() { characterState() = CharacterState{}; }

void SOFCHA(int flag) {
  constexpr PublicRoutine kThis = publicRoutine("SOFCHA");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  characterState().software = checkArgument(1, flag, 0, 1) == 1 ? 1 : 0;
}

void CESCAP(int code) {
  constexpr PublicRoutine kThis = publicRoutine("CESCAP");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  const int c = checkArgument(1, code & 255, 32, 127);
  if (c >= 32 && c <= 127) characterState().escape = c;
}

void CLANG(int language) {
  constexpr PublicRoutine kThis = publicRoutine("CLANG");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  int v = checkArgument(1, language, 0, kHighestAttribute);
  if (v == 0) v = 2;
  CharacterState& ch = characterState();
  ch.languageAsked = v;
  ch.languageInUse = v >= 1 && v <= kHighestLanguage ? v : 2;
  ch.fontSetup = 1;
}

void CFONT(int font) {
  constexpr PublicRoutine kThis = publicRoutine("CFONT");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  const int v = checkArgument(1, font, 0, kHighestAttribute);
  CharacterState& ch = characterState();
  ch.fontAsked = v;
  ch.fontInUse = v >= 0 && v <= kHighestFont ? v : 0;
  ch.fontSetup = 1;
}

void CSIZES(float width, float height) {
  constexpr PublicRoutine kThis = publicRoutine("CSIZES");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  CharacterState& ch = characterState();
  ch.width = width;
  ch.height = height;
  ch.sizeSet = true;
}

void CSIZEL(float p1, float p2) {
  constexpr PublicRoutine kThis = publicRoutine("CSIZEL");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  CharacterState& ch = characterState();
  ch.bodyWidth = p1;
  ch.bodyHeight = p2;
  ch.proportionSetup = 1;
}

void CSHEA(float shear) {
  constexpr PublicRoutine kThis = publicRoutine("CSHEA");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  characterState().shear = shear;
}

// The box reaches from the descent D below the first line's base line up to
// the body height B above it, and down by one character height H for each
// further line; writing would continue on the last line's base line after
// the gap between two characters.
void DATCBX(float x, float y, float length, int lines, float& xOut, float& yOut,
            std::span<float, 4> cornerX, std::span<float, 4> cornerY) {
  constexpr PublicRoutine kThis = publicRoutine("DATCBX");
  ENTCHK(kThis.number, kThis.requirement);
  const CharacterState& ch = characterState();
  const float dx = ch.directionX, dy = ch.directionY;
  const float body = ch.bodyHeight * ch.height;
  const float descent = body / 4;
  const float tall = ch.height * (static_cast<float>(lines) - 1 + ch.bodyHeight) + descent;
  cornerX[0] = x + (tall - body) * dy;
  cornerY[0] = y - (tall - body) * dx;
  cornerX[1] = cornerX[0] + length * dx;
  cornerY[1] = cornerY[0] + length * dy;
  cornerX[2] = cornerX[1] - tall * dy;
  cornerY[2] = cornerY[1] + tall * dx;
  cornerX[3] = cornerX[0] - tall * dy;
  cornerY[3] = cornerY[0] + tall * dx;
  const float along = length + (1 - ch.bodyWidth) * ch.width;
  xOut = cornerX[0] + along * dx - descent * dy;
  yOut = cornerY[0] + along * dy + descent * dx;
}

}  // namespace trevan

// The character state.
#include "graphics/core/characters.h"

namespace trevan {

CharacterState& characterState() {
  static CharacterState s;
  return s;
}

void resetCharacterStateForTests() { characterState() = CharacterState{}; }

}  // namespace trevan

// Character state of the graphics core: size, proportions, shear,
// direction, escape character, software or device characters, character set
// and font, and the flags of the device-text set-up.
#pragma once

namespace trevan {

// The character state.
struct CharacterState {
  float width = 0.0125F;          // width W in window units (follows the window until CSIZES)
  float height = 0.025F;          // height H in window units
  float bodyWidth = 0.7F;         // proportion P1: part of W the character body takes
  float bodyHeight = 0.5F;        // proportion P2: part of H the character body takes
  float shear = 0.0F;             // shear S: x offset per unit of height
  float directionX = 1.0F;        // direction cosine DX
  float directionY = 0.0F;        // direction sine DY
  char escape = '*';              // escape character of strings
  int software = 1;               // 1 software (stroke) characters, 0 device text
  int languageAsked = 2;          // character set asked by CLANG
  int languageInUse = 2;          // character set in use
  int fontAsked = 0;              // font asked by CFONT
  int fontInUse = 0;              // font in use
  bool sizeSet = false;           // CSIZES has set the size: the window no longer sets it
  int fontSetup = 0;              // set and font: 1 send before next device text, 0 sent, 2 held
  int proportionSetup = 0;        // proportions: as fontSetup
  int justificationSetup = 0;     // justification: as fontSetup
  float justifyX = 0.0F;          // horizontal justification fraction
  float justifyY = 0.0F;          // vertical justification fraction
};

// The character state of the run.
CharacterState& characterState();
// Puts it back to its defaults. For tests.
void resetCharacterStateForTests();

}  // namespace trevan

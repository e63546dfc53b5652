// Stand-ins for the picture devices, the PICK switch and the menu drawing
// (see view_standins.h): each does the least its callers need.
#include "picture/view_standins.h"

#include <array>

#include "graphics/core/characters.h"
#include "graphics/core/devices.h"

namespace trevan {
namespace {

// The PICK flag MNUINQ answers.
int pickFlag = 0;

}  // namespace

void DWIEXT(float& dw, float& dh, float& ds, float& px, float& py) {
  std::array<float, 7> reals{};
  DATDEV({}, 0, reals, 7);
  dw = reals[0];
  dh = reals[1];
  ds = reals[3];
  px = reals[4];
  py = reals[6];
}

void MNUCSZ(float width) {
  float dw = 0, dh = 0, ds = 0, px = 0, py = 0;
  DWIEXT(dw, dh, ds, px, py);
  if (!(ds > 0.0F)) return;
  const float w = width * 0.001F / ds;
  CSIZEL(0.7F, 0.7F);
  CSIZES(w, w / 0.7F);
}

void MNUINQ(int& flag) { flag = pickFlag; }

void setPickFlagForTests(int flag) { pickFlag = flag; }

int pointerSaveFlag() { return 1; }

int pictureWindowCount() { return 7; }

}  // namespace trevan

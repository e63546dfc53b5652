// Stand-in for the menus' character-size routine (see view_standins.h): it
// does the least the triad's labels need.
#include "picture/view_standins.h"

#include "graphics/core/characters.h"
#include "picture/devices/windows.h"

namespace trevan {

void MNUCSZ(float width) {
  float dw = 0, dh = 0, ds = 0, px = 0, py = 0;
  DWIEXT(dw, dh, ds, px, py);
  if (!(ds > 0.0F)) return;
  const float w = width * 0.001F / ds;
  CSIZEL(0.7F, 0.7F);
  CSIZES(w, w / 0.7F);
}

}  // namespace trevan

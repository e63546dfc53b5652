// Stand-ins for the hit detection on picture code, which is not built yet.
//
// They do the least that lets the pick routines run: a search finds no
// hit, there is never a next one, and a hit polygon is not kept. Whoever
// builds the hit detection deletes this file; the declarations already
// sit in piccode.h.
#include "graphics/core/piccode.h"

namespace trevan {

void sampleHit() {
  endHitSearch();
  OrderBlock& ob = orderBlock();
  for (int p = 1; p <= 10; ++p) ob.at(p) = 0;
}

void nextHit() { orderBlock().setInteger(1, -1); }

void takeHitPolygon() {}

}  // namespace trevan

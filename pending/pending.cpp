// Stand-ins for routines whose modules are not built yet: each does the
// least that lets its callers run. See pending.h.
#include "pending/pending.h"

namespace trevan {

void VOPX() {}

}  // namespace trevan

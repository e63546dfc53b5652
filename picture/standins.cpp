// Stand-ins for the picture menus' drawing, buttons and event loop, which
// are not built yet.
//
// The menu set-up and the picture devices call into them by their final
// names; until they exist, these do the least: the event loop answers every
// request "not handled", so the command input library reads its input
// units, and the buttons keep only the Select item count (none). Whoever
// builds the real routine deletes its stand-in here (and this file with the
// last one); the declarations already sit in their final headers.
#include "frame/text/padded_text.h"
#include "picture/buttons/buttons.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/menu_loop/menu_loop.h"

namespace trevan {

namespace {

// The Select items: none until the buttons exist.
int& selectItems() {
  static int count = 0;
  return count;
}

}  // namespace

int selectItemCount() { return selectItems(); }

void setSelectItemCount(int count) { selectItems() = count; }

void createMenuTables() {}

void renewPictureItems() {}

void resetButtons() {}

void restartMenuSegments() {}

void forgetWordList() {}

void MNULIN(int, PaddedText&, int& status) { status = 0; }

void resetMenuLoop() {}

void forgetPickedItems() {}

}  // namespace trevan

// Stand-ins for the picture menus' drawing, buttons and event loop, which
// are not built yet.
//
// The menu set-up and the picture devices call into them by their final
// names; until they exist, these do the least: the event loop answers every
// request "not handled", so the command input library reads its input
// units, and the drawing routines draw nothing. Whoever builds the real
// routine deletes its stand-in here (and this file with the last one); the
// declarations already sit in their final headers.
#include "frame/text/padded_text.h"
#include "picture/buttons/buttons.h"
#include "picture/menu_draw/menu_draw.h"

namespace trevan {

ButtonTable& buttonTable() {
  static ButtonTable table;
  return table;
}
SelectItems& selectItems() {
  static SelectItems items;
  return items;
}
MenuTables& menuTables() {
  static MenuTables tables;
  return tables;
}
ListBoxes& listBoxes() {
  static ListBoxes boxes;
  return boxes;
}
PickTexts& pickTexts() {
  static PickTexts texts;
  return texts;
}
MenuSegments& menuSegments() {
  static MenuSegments segments;
  return segments;
}
std::string_view pickText(int) { return {}; }

int selectItemCount() { return selectItems().count; }
void setSelectItemCount(int count) { selectItems().count = count; }
void createMenuTables() {}
void renewPictureItems() {}
void resetButtons() {}
bool MNUADD(std::string_view, std::span<const PaddedText>, int) { return false; }
void SEGHGH(int, int) {}
bool readItemRecord(int, ItemRecord&) { return false; }
bool writeItemRecord(int, const ItemRecord&) { return false; }
bool findItem(int, int, int&) { return false; }
void itemText(int, PaddedText& text) { text.blank(); }
void highlightItem(int) {}
void unhighlightItem(int) {}
bool listBoxPick(int, int, float, PaddedText&) { return false; }
void closeListBoxes() {}
void openListBoxes(int) {}
void drawListBox(int) {}
void resetButtonsForTests() {}

void restartMenuSegments() {}
void forgetWordList() {}
void MNUPAN() {}
void MNUBUT(int, std::string_view, int, float, float) {}
void MNUSEP(int, float, float) {}
void MNUBOX(float, float, float, float, int, int, int, int) {}
void MNUINP() {}
void MNUEDT(std::string_view, std::string_view, std::string_view, int, int) {}
void MNUPRO(std::string_view, int, int) {}
void MNUHOV(std::string_view, int) {}
void MNUPCK(std::string_view, int) {}
void MNUSEG(int, int& segment) { segment = 1; }
void MNUCSZ(float) {}
void MNUCSZPicture(float) {}
std::string literalText(std::string_view text) { return std::string(text); }
void resetMenuDrawForTests() {}


}  // namespace trevan

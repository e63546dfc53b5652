// Buttons, Select items and picture items of the picture menus.
//
// The menus keep a table of buttons (learned buttons among them), the
// Select items shown in the button panel, the items of the picture area
// with the tables that find an item from a picked segment and name, the
// segments drawn highlighted, and the list boxes. The menu set-up creates
// the tables, the reset of the picture library empties the buttons and
// closes the list boxes, and a new picture forgets the picture's items.
#pragma once

namespace trevan {

// The number of Select items.
int selectItemCount();
// Sets the number of Select items (the set-up keeps it while PICK is off).
void setSelectItemCount(int count);
// Creates the menus' keyed tables: the highlighted segments, the two
// segment-name tables and the item records.
void createMenuTables();
// Forgets the items of the picture: item count 0, the segment-name tables
// and the item records freed and created anew.
void renewPictureItems();
// Empties the button table and closes and forgets the list boxes.
void resetButtons();

}  // namespace trevan

// Test support: defines what this program never defines itself, so that
// tests reach the menus' drawing and picking of it: built-in buttons (of
// any type, codes 4074 to 4092, with a label and a partner), Select items,
// items of the picture area and list-box entries.
//
// Each routine appends to the tables of picture/buttons/buttons.h and
// returns the number the menus give the new thing (the button, Select item
// or list box number), or 0 when the table is full.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "picture/buttons/buttons.h"

namespace trevan::testing {

// Appends a button of `type` and `code` with `label` (8 characters) and
// `partner` (a button number, 0 none); its number, or 0 when 60 are there.
int defineButton(int type, int code, std::string_view label, int partner = 0);
// Appends a Select item with `label` (20 characters); `flag` 1 lets its
// items take part in picks; its number, or 0 when the table is full.
int defineSelectItem(std::string_view label, int flag = 1, int selected = 0, int colour = 21,
                     int word = 0);
// Stores picture item `key` of Select item `selectItem`, drawn in
// `segment` inside `name`, of `type` with `texts` (types 1 and 3) or
// `integers` (type 2) and `colour`; false when the tables refuse it. The
// menu tables must have been created (createMenuTables).
bool definePictureItem(int key, int selectItem, int segment, int name, int type,
                       std::span<const std::string> texts, int integer1 = 0, int integer2 = 0,
                       int colour = 21, int highlightColour = 24);
// Gives list box `list` (1-2) the `entries` (8 characters each) and
// `state` (2 closed, 4 waiting to be reopened); its number.
int defineListBox(int list, std::span<const std::string> entries, int state = 2);

}  // namespace trevan::testing

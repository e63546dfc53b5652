// Buttons, Select items and picture items of the picture menus.
//
// The menus keep a table of buttons (learned buttons among them), the
// Select items shown in the button panel, the items of the picture area
// with the tables that find an item from a picked segment and name, the
// segments drawn highlighted, and the list boxes. The menu set-up creates
// the tables, the reset of the picture library empties the buttons and
// closes the list boxes, and a new picture forgets the picture's items.
//
// This program defines no built-in buttons, Select items, picture items or
// list boxes: the tables start empty and only learned buttons are added
// (MNUADD). The test library fills them to reach the drawing and picking.
//
// Button codes (the first name of a picked button): 4093 a learned button,
// 4094 a picked word, 4091 a list box, 4081 a Select item, 4086 Learn; the
// other codes 4074 to 4092 are the built-in buttons' actions.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/text/padded_text.h"

namespace trevan {

// Limits of the button table.
inline constexpr int kMaxButtons = 60;
inline constexpr int kMaxLearnedLines = 200;
inline constexpr int kLearnedLineLength = 80;
// Characters of a button label.
inline constexpr int kButtonLabelLength = 8;

// Button codes.
inline constexpr int kCodeLearnedButton = 4093;
inline constexpr int kCodeRedraw = 4092;
inline constexpr int kCodeListBox = 4091;
inline constexpr int kCodeLearn = 4086;
inline constexpr int kCodeReplayHighlight = 4085;
inline constexpr int kCodePrintPick = 4084;
inline constexpr int kCodeSelectItem = 4081;

// Button types (where and how a button is drawn).
inline constexpr int kTypeButton = 1;            // window 6
inline constexpr int kTypeLearned = 2;           // window 6, after all others
inline constexpr int kTypeLearnedRight = 3;      // window 7, dimmed unless a command is asked
inline constexpr int kTypeSeparator = 4;         // window 7
inline constexpr int kTypeCommandButton = 5;     // window 7, dimmed unless a command is asked
inline constexpr int kTypeHighlightedRight = 6;  // window 7, sunken, dimmed likewise
inline constexpr int kTypeHeader = 7;            // window 7
inline constexpr int kTypeSeparatedHeader = 8;   // window 7, separator then header
inline constexpr int kTypeSelectButton = 10;     // window 6, under "Select:"
inline constexpr int kTypeCommandOnly = 11;      // window 6, dimmed unless a command is asked
// A negative type 1 (-1) is the highlighted state of a type-1 button.

// One button.
struct Button {
  int type = 0;                             // where and how it is drawn (above)
  int code = 0;                             // its button code
  PaddedText label{kButtonLabelLength};     // its label, 8 characters
  int firstLine = 0;                        // learned: first line in the store (1-based)
  int lineCount = 0;                        // learned: number of lines
  int partner = 0;                          // button whose type is negated with this one; 0 none
};

// ButtonTable: the buttons of the panels and the learned lines.
struct ButtonTable {
  int count = 0;          // buttons in use
  int learnedType = 0;    // 1: learned buttons get type 3 instead of 2
  int linesUsed = 0;      // learned lines in use
  std::array<Button, kMaxButtons> buttons{};  // button k at [k - 1]
  std::array<PaddedText, kMaxLearnedLines> lines{};  // learned line k at [k - 1], 80 characters

  // Button k (1-60).
  Button& at(int k) { return buttons[static_cast<std::size_t>(k - 1)]; }
  const Button& at(int k) const { return buttons[static_cast<std::size_t>(k - 1)]; }
  // Learned line k (1-200).
  PaddedText& line(int k) { return lines[static_cast<std::size_t>(k - 1)]; }
};

// The button table.
ButtonTable& buttonTable();

// Characters of a Select item's label.
inline constexpr int kSelectLabelLength = 20;
// Most Select items.
inline constexpr int kMaxSelectItems = 50;

// One Select item: a kind of item of the picture that can be picked.
struct SelectItem {
  int flag = 0;                                 // 1: its items take part in picks
  int selected = 0;                             // 1: shown selected (sunken)
  PaddedText label{kSelectLabelLength};         // its label
  int colour = 0;                               // colour code of its texts
  int word = 0;                                 // the application's word for it
};

// SelectItems: the Select items of the button panel.
struct SelectItems {
  int count = 0;  // items shown (0 while PICK is off)
  std::array<SelectItem, kMaxSelectItems> items{};  // item k at [k - 1]

  // Item k (1-50).
  SelectItem& at(int k) { return items[static_cast<std::size_t>(k - 1)]; }
  const SelectItem& at(int k) const { return items[static_cast<std::size_t>(k - 1)]; }
};

// The Select items.
SelectItems& selectItems();
// The number of Select items.
int selectItemCount();
// Sets the number of Select items (the set-up keeps it while PICK is off).
void setSelectItemCount(int count);

// Item types of the picture area: how an item's text is made.
inline constexpr int kItemTexts = 1;     // its texts, left-aligned and joined by blanks
inline constexpr int kItemIntegers = 2;  // its two integers
inline constexpr int kItemText = 3;      // its first text unchanged

// Words of an item record (the item records' data, 11 words).
inline constexpr int kItemRecordWords = 11;

// One item of the picture area, as its record holds it.
struct ItemRecord {
  int type = 0;            // kItemTexts, kItemIntegers, kItemText; other: no text
  int selectItem = 0;      // the Select item it belongs to (name 1 of its hits)
  int segment = 0;         // the picture segment drawing it
  int name = 0;            // the name it is drawn inside
  int colour = 0;          // colour code of its text
  int highlightColour = 0; // second colour of its highlighting
  int priority = 0;        // its segment's priority before highlighting
  std::array<int, 2> integers{};  // type 2: the two integers
  int firstText = 0;       // first of its texts in the item texts (1-based); 0 none
  int textCount = 0;       // number of its texts
};

// MenuTables: the menus' keyed tables and the item texts.
struct MenuTables {
  int highlighted = 0;   // keyed table: highlighted segments (key segment; data priority)
  int segmentNames = 0;  // keyed table: (segment, name) -> item key
  int segmentNames2 = 0; // keyed table: the second segment-name table
  int itemRecords = 0;   // keyed table: item key -> its record (11 words)
  std::vector<std::string> itemTexts;  // the texts of the items, text k at [k - 1]
};

// The menus' tables.
MenuTables& menuTables();
// Creates the menus' keyed tables: the highlighted segments, the two
// segment-name tables and the item records.
void createMenuTables();
// Forgets the items of the picture: item count 0, the segment-name tables
// and the item records freed and created anew.
void renewPictureItems();
// Empties the button table and closes and forgets the list boxes.
void resetButtons();

// Adds a learned button `name` (8 characters) of the first `count` lines
// (80 characters each) of `lines`; refused (nothing added, false) when the
// table would pass 60 buttons or the store 200 lines.
bool MNUADD(std::string_view name, std::span<const PaddedText> lines, int count);
// A `segment` above 0 takes `priority` and is remembered as highlighted;
// -1: every remembered segment takes `priority` and is forgotten; other
// values do nothing.
void SEGHGH(int segment, int priority);
// Whether segment `segment` of the current picture device is stored.
bool segmentStored(int segment);

// Item `key` of the picture area: its record; false when there is none.
bool readItemRecord(int key, ItemRecord& record);
// Stores `record` as item `key`, with the segment-name tables finding it
// from its segment and name; false when the tables refuse it.
bool writeItemRecord(int key, const ItemRecord& record);
// The item drawn in `segment` inside `name`: its key; false when none.
bool findItem(int segment, int name, int& key);
// The text of item `key` as a pick returns it, in `text` (cut or padded);
// blanks for a type other than 1 to 3 or no item.
void itemText(int key, PaddedText& text);
// Shows item `key` highlighted: its segment visible, in its two colours.
void highlightItem(int key);
// Shows item `key` as before its highlighting.
void unhighlightItem(int key);

// List boxes.
inline constexpr int kListBoxes = 2;
inline constexpr int kListBoxShown = 10;       // entries shown at once
inline constexpr int kListBoxEntryLength = 8;  // characters of an entry
inline constexpr int kListBoxSlider = 100;     // name of the scroll bar's slider
inline constexpr int kListBoxUp = 101;         // name of the arrow scrolling up
inline constexpr int kListBoxDown = 102;       // name of the arrow scrolling down
// List box states.
inline constexpr int kListBoxClosed = 2;
inline constexpr int kListBoxOpen = 3;
inline constexpr int kListBoxWaiting = 4;

// One list box.
struct ListBox {
  int state = 0;          // 0 unused; kListBoxClosed, kListBoxOpen or kListBoxWaiting
  int window = 0;         // its device window (7 + its number); 0 before first use
  int first = 1;          // first entry shown (1-based)
  std::vector<std::string> entries;  // its entries, 8 characters each
};

// ListBoxes: the menus' list boxes.
struct ListBoxes {
  std::array<ListBox, kListBoxes> boxes{};  // list box k at [k - 1]

  // List box k (1-2).
  ListBox& at(int k) { return boxes[static_cast<std::size_t>(k - 1)]; }
};

// The list boxes.
ListBoxes& listBoxes();
// A pick in list box `list` on `name` with the pointer at height `y` (in
// the list box's window, normalised units): a closed or waiting box opens;
// in an open one 101 and 102 scroll by one, 100 moves the first shown entry
// with the pointer, 1 to 99 (an entry's number) takes that entry into `entry` (8
// characters) and returns true.
bool listBoxPick(int list, int name, float y, PaddedText& entry);
// Closes every open list box: invisible and deaf to input (state 2).
void closeListBoxes();
// Opens list box `list` (-1: all) when it waits in state 2 or 4.
void openListBoxes(int list);
// Draws list box `list` in its window when it is open.
void drawListBox(int list);

// Puts the buttons, Select items, item tables, highlighted segments and
// list boxes back to their start. For tests.
void resetButtonsForTests();

}  // namespace trevan

// Test support: built-in buttons, Select items, picture items and list-box
// entries defined straight into the menus' tables.
#include "picture/testing/menu_definitions.h"

#include <algorithm>

namespace trevan::testing {

// Numbers start at 1: the count is raised first and the button stored there, so its number is the
// new count; a full table stays unchanged and gives 0.
int defineButton(int type, int code, std::string_view label, int partner) {
  ButtonTable& t = buttonTable();
  if (t.count >= kMaxButtons) return 0;
  Button& b = t.at(++t.count);
  // Clears the slot so that fields not set below keep no value from an earlier use of it.
  b = Button{};
  b.type = type;
  b.code = code;
  b.label.assign(label);
  b.partner = partner;
  return t.count;
}

int defineSelectItem(std::string_view label, int flag, int selected, int colour, int word) {
  SelectItems& s = selectItems();
  if (s.count >= kMaxSelectItems) return 0;
  SelectItem& item = s.at(++s.count);
  item = SelectItem{};
  item.flag = flag;
  item.selected = selected;
  item.label.assign(label);
  item.colour = colour;
  item.word = word;
  return s.count;
}

bool definePictureItem(int key, int selectItem, int segment, int name, int type,
                       std::span<const std::string> texts, int integer1, int integer2,
                       int colour, int highlightColour) {
  MenuTables& tables = menuTables();
  ItemRecord r;
  r.type = type;
  r.selectItem = selectItem;
  r.segment = segment;
  r.name = name;
  r.colour = colour;
  r.highlightColour = highlightColour;
  r.integers = {integer1, integer2};
  if (!texts.empty()) {
    // Texts go to the end of the shared pool and the record keeps where they start, counted from
    // 1: with 3 texts already pooled, two more give firstText 4 and textCount 2.
    r.firstText = static_cast<int>(tables.itemTexts.size()) + 1;
    r.textCount = static_cast<int>(texts.size());
    tables.itemTexts.insert(tables.itemTexts.end(), texts.begin(), texts.end());
  }
  return writeItemRecord(key, r);
}

int defineListBox(int list, std::span<const std::string> entries, int state) {
  ListBox& box = listBoxes().at(list);
  box.state = state;
  box.first = 1;
  // Entries replace the old ones, each cut or padded with spaces to exactly kListBoxEntryLength
  // characters.
  box.entries.clear();
  for (const std::string& e : entries) {
    std::string entry = e.substr(0, std::min<std::size_t>(e.size(), kListBoxEntryLength));
    entry.resize(kListBoxEntryLength, ' ');
    box.entries.push_back(entry);
  }
  return list;
}

}  // namespace trevan::testing

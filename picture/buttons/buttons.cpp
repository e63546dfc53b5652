// The button table with its learned lines, the Select items, the menus'
// keyed tables and the highlighted segments.
//
// Learned buttons are the only buttons this program adds: MNUADD appends
// one with its lines of commands, refusing a button that would pass the
// table's 60 buttons or the store's 200 lines. SEGHGH gives a picture
// segment a priority and remembers it, so that every remembered segment
// can be given back its ordinary priority at once.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"
#include "graphics/core/segroutines.h"
#include "picture/buttons/buttons.h"
#include "picture/keyed_table/keyed_table.h"

namespace trevan {

namespace {

// Key and data widths of the menus' keyed tables.
constexpr int kOneWord = 1;
constexpr int kTwoWords = 2;
constexpr int kUniqueKeys = 1;

// A fresh button table: every learned line 80 blanks.
ButtonTable freshButtonTable() {
  ButtonTable t;
  t.lines.fill(PaddedText(kLearnedLineLength));
  return t;
}

}  // namespace

ButtonTable& buttonTable() {
  static ButtonTable table = freshButtonTable();
  return table;
}

SelectItems& selectItems() {
  static SelectItems items;
  return items;
}

int selectItemCount() { return selectItems().count; }

void setSelectItemCount(int count) { selectItems().count = std::clamp(count, 0, kMaxSelectItems); }

MenuTables& menuTables() {
  static MenuTables tables;
  return tables;
}

void createMenuTables() {
  MenuTables& t = menuTables();
  KEYNEW(t.highlighted, kOneWord, kOneWord, kUniqueKeys, 0);
  KEYNEW(t.segmentNames, kTwoWords, kOneWord, kUniqueKeys, 0);
  KEYNEW(t.segmentNames2, kTwoWords, kOneWord, kUniqueKeys, 0);
  KEYNEW(t.itemRecords, kOneWord, kItemRecordWords, kUniqueKeys, 0);
}

void renewPictureItems() {
  MenuTables& t = menuTables();
  KEYFRE(t.segmentNames);
  KEYFRE(t.segmentNames2);
  KEYFRE(t.itemRecords);
  t.itemTexts.clear();
  KEYNEW(t.segmentNames, kTwoWords, kOneWord, kUniqueKeys, 0);
  KEYNEW(t.segmentNames2, kTwoWords, kOneWord, kUniqueKeys, 0);
  KEYNEW(t.itemRecords, kOneWord, kItemRecordWords, kUniqueKeys, 0);
}

void resetButtons() {
  buttonTable() = freshButtonTable();
  closeListBoxes();
  listBoxes() = ListBoxes{};
}

void resetButtonsForTests() {
  buttonTable() = freshButtonTable();
  selectItems() = SelectItems{};
  menuTables() = MenuTables{};
  listBoxes() = ListBoxes{};
}

bool MNUADD(std::string_view name, std::span<const PaddedText> lines, int count) {
  ButtonTable& t = buttonTable();
  count = std::max(count, 0);
  if (t.count >= kMaxButtons || count > kMaxLearnedLines - t.linesUsed ||
      count > static_cast<int>(lines.size()))
    return false;
  Button& b = t.at(++t.count);
  b = Button{};
  b.type = t.learnedType == 1 ? kTypeLearnedRight : kTypeLearned;
  b.code = kCodeLearnedButton;
  b.label.assign(name.substr(0, std::min<std::size_t>(name.size(), kButtonLabelLength)));
  b.firstLine = t.linesUsed + 1;
  b.lineCount = count;
  for (int i = 0; i < count; ++i)
    t.line(t.linesUsed + 1 + i).assign(lines[static_cast<std::size_t>(i)]);
  t.linesUsed += count;
  return true;
}

bool segmentStored(int segment) {
  const DeviceTable& t = deviceTable();
  if (t.currentSlot < 1 || segment < 1) return false;
  return locateKey(segmentKey(t.currentSlot, segment)).position != 0;
}

void SEGHGH(int segment, int priority) {
  MenuTables& t = menuTables();
  if (segment > 0) {
    if (!segmentStored(segment)) return;
    PRIPIC(segment, priority);
    const std::array<std::int32_t, 1> key = {segment};
    const std::array<std::int32_t, 1> data = {priority};
    int status = 0;
    KEYINS(t.highlighted, key, data, status);
    return;
  }
  if (segment != -1) return;
  std::array<std::int32_t, 1> key{};
  std::array<std::int32_t, 1> data{};
  int seq = 0;
  int found = 0;
  KEYFST(t.highlighted, key, seq, data, found);
  while (found == 1) {
    if (segmentStored(key[0])) PRIPIC(key[0], priority);
    KEYDEL(t.highlighted, key, seq);
    seq = 0;
    KEYFST(t.highlighted, key, seq, data, found);
  }
}

}  // namespace trevan

// Items of the picture area: their records, how a picked segment and name
// find them, their texts and their highlighting.
//
// An item's record (11 words) is kept in the item records under its key;
// the first segment-name table finds the key from the segment and name the
// item is drawn in, the second holds the items shown highlighted. An
// item's texts are kept in the menus' item texts, the record holding where
// they start and how many there are.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/text/fields.h"
#include "frame/text/padded_text.h"
#include "graphics/core/segroutines.h"
#include "picture/buttons/buttons.h"
#include "picture/keyed_table/keyed_table.h"

namespace trevan {

namespace {

using Words = std::array<std::int32_t, kItemRecordWords>;

// The record's words in their order.
Words toWords(const ItemRecord& r) {
  return {r.type,     r.selectItem, r.segment,     r.name,        r.colour,   r.highlightColour,
          r.priority, r.integers[0], r.integers[1], r.firstText, r.textCount};
}

ItemRecord fromWords(const Words& w) {
  ItemRecord r;
  r.type = w[0];
  r.selectItem = w[1];
  r.segment = w[2];
  r.name = w[3];
  r.colour = w[4];
  r.highlightColour = w[5];
  r.priority = w[6];
  r.integers = {w[7], w[8]};
  r.firstText = w[9];
  r.textCount = w[10];
  return r;
}

// Item text k (1-based); empty when there is none.
std::string_view storedText(int k) {
  const std::vector<std::string>& texts = menuTables().itemTexts;
  if (k < 1 || k > static_cast<int>(texts.size())) return {};
  return texts[static_cast<std::size_t>(k - 1)];
}

// Value of the highlighting: the item's two colours.
int highlightValue(const ItemRecord& r) {
  return std::clamp(r.colour, 0, 127) * 256 + std::clamp(r.highlightColour, 0, 127);
}

}  // namespace

bool readItemRecord(int key, ItemRecord& record) {
  const std::array<std::int32_t, 1> k = {key};
  Words w{};
  int seq = 0;
  int found = 0;
  KEYFND(menuTables().itemRecords, k, seq, w, found);
  if (found != 1) return false;
  record = fromWords(w);
  return true;
}

bool writeItemRecord(int key, const ItemRecord& record) {
  MenuTables& t = menuTables();
  const std::array<std::int32_t, 1> k = {key};
  const std::array<std::int32_t, 2> place = {record.segment, record.name};
  ItemRecord old;
  if (readItemRecord(key, old)) {
    KEYDEL(t.itemRecords, k, 0);
    const std::array<std::int32_t, 2> oldPlace = {old.segment, old.name};
    KEYDEL(t.segmentNames, oldPlace, 0);
  }
  int status = 0;
  KEYINS(t.itemRecords, k, toWords(record), status);
  if (status != 1) return false;
  KEYINS(t.segmentNames, place, k, status);
  return status == 1;
}

bool findItem(int segment, int name, int& key) {
  const std::array<std::int32_t, 2> place = {segment, name};
  std::array<std::int32_t, 1> data{};
  int seq = 0;
  int found = 0;
  KEYFND(menuTables().segmentNames, place, seq, data, found);
  if (found != 1) return false;
  key = data[0];
  return true;
}

void itemText(int key, PaddedText& text) {
  text.blank();
  ItemRecord r;
  if (!readItemRecord(key, r)) return;
  switch (r.type) {
    case kItemTexts: {
      std::string joined;
      for (int i = 0; i < r.textCount; ++i) {
        PaddedText field = PaddedText::of(storedText(r.firstText + i));
        TXTCNV(field, "Left");
        if (!joined.empty()) joined += ' ';
        joined += field.trimmed();
      }
      text.assign(joined);
      break;
    }
    case kItemIntegers:
      text.assign(std::to_string(r.integers[0]) + " " + std::to_string(r.integers[1]));
      break;
    case kItemText:
      text.assign(storedText(r.firstText));
      break;
    default:
      break;
  }
}

void highlightItem(int key) {
  ItemRecord r;
  if (!readItemRecord(key, r) || !segmentStored(r.segment)) return;
  VISPIC(r.segment, 1);
  HGHPIC(r.segment, highlightValue(r));
  const std::array<std::int32_t, 2> place = {r.segment, r.name};
  const std::array<std::int32_t, 1> k = {key};
  int status = 0;
  KEYINS(menuTables().segmentNames2, place, k, status);
}

void unhighlightItem(int key) {
  ItemRecord r;
  if (!readItemRecord(key, r)) return;
  const std::array<std::int32_t, 2> place = {r.segment, r.name};
  KEYDEL(menuTables().segmentNames2, place, 0);
  if (!segmentStored(r.segment)) return;
  HGHPIC(r.segment, 0);
}

}  // namespace trevan

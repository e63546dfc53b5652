// Tests of the text library's linked list of texts.
#include "frame/text/textlist.h"

#include <gtest/gtest.h>

#include <string>

namespace trevan {
namespace {

// The texts of the list from its first entry, joined by "|" ("-" for no text), checking
// the backward links on the way.
std::string describe(const TextList& list) {
  std::string out;
  const TextNode* before = nullptr;
  // Walks forward by the owning `next` links and checks each entry's `prev` against the entry
  // visited before it. A broken backward link therefore fails at that entry, and the head's `prev`
  // must be null.
  for (const TextNode* e = list.get(); e; e = e->next.get()) {
    EXPECT_EQ(e->prev, before);
    if (!out.empty()) out += '|';
    // An entry without text reads "-", so a list holding one empty entry describes as "-".
    out += e->text.value_or("-");
    before = e;
  }
  return out;
}

TextList make(std::initializer_list<const char*> texts) {
  TextList list;
  // Inserting after no entry appends at the tail, as the "e" of InsertAndFree shows, so the texts
  // keep the order given.
  for (const char* t : texts) ListInsertAfter(list, nullptr, t);
  return list;
}

TEST(StraktTextList, InsertAndFree) {
  TextList list = NodeNewText("b");
  TextNode* b = list.get();
  TextNode* d = ListInsertAfter(list, b, "d");
  ListInsertAfter(list, b, "c");
  TextNode* a = ListInsertBefore(list, b, "a");
  EXPECT_EQ(list.get(), a);
  // With no entry given, inserting before goes to the head and inserting after goes to the tail.
  // Traced from "b": b|d, then b|c|d, then a|b|c|d with `a` as the new head, then 0|a|b|c|d|e.
  ListInsertBefore(list, nullptr, "0");
  ListInsertAfter(list, nullptr, "e");
  EXPECT_EQ(describe(list), "0|a|b|c|d|e");
  EXPECT_EQ(ListHead(d), list.get());
  EXPECT_EQ(ListTail(a)->text, "e");
  // ListCount counts from the given entry to the tail: 6 from the head, and 2 from `d` (d and e).
  EXPECT_EQ(ListCount(list.get()), 6);
  EXPECT_EQ(ListCount(d), 2);

  NodeFree(list, b);
  EXPECT_EQ(describe(list), "0|a|c|d|e");
  // Freeing the head moves the list's owning pointer on to the next entry.
  NodeFree(list, list.get());
  EXPECT_EQ(describe(list), "a|c|d|e");
  NodeFree(list, ListTail(list.get()));
  EXPECT_EQ(describe(list), "a|c|d");

  // An entry of another list is left alone.
  TextList other = NodeNew();
  // `other`'s entry is not in `list`, so both calls find nothing: the insert answers null and
  // neither list changes.
  NodeFree(list, other.get());
  EXPECT_EQ(ListInsertBefore(list, other.get(), "x"), nullptr);
  EXPECT_EQ(describe(list), "a|c|d");
  EXPECT_EQ(describe(other), "-");

  // ListFreeAll frees the given entry and every entry after it, so from `c` only "a" is left; from
  // the head it empties the list.
  ListFreeAll(list, list->next.get());
  EXPECT_EQ(describe(list), "a");
  ListFreeAll(list, list.get());
  EXPECT_FALSE(list);
  EXPECT_EQ(ListHead(nullptr), nullptr);
  EXPECT_EQ(ListTail(nullptr), nullptr);
}

TEST(StraktTextList, FindSearchAndTextAt) {
  TextList list = make({"Alpha", "beta", "GAMMA"});
  ListInsertAfter(list, list.get(), nullptr);  // an entry without text
  // With 0 case is ignored and with 1 it counts, so "BETA" finds "beta" only the first way.
  EXPECT_EQ(ListFindText(list.get(), "BETA", 0)->text, "beta");
  EXPECT_EQ(ListFindText(list.get(), "BETA", 1), nullptr);
  // The search starts at the given entry ("beta"), so the earlier "Alpha" is not seen.
  EXPECT_EQ(ListFindText(list->next->next.get(), "alpha", 0), nullptr);  // from the entry on

  int position = 99;
  // ListSearch looks for a part of a text; `position` is where that part starts inside the text
  // (G, A, M gives 2).
  EXPECT_EQ(ListSearch(list.get(), "mm", 0, position)->text, "GAMMA");
  EXPECT_EQ(position, 2);
  EXPECT_EQ(ListSearch(list.get(), "mm", 1, position), nullptr);
  // With case counting, "mm" is in no text, and `position` is set to -1 rather than left
  // unchanged.
  EXPECT_EQ(position, -1);

  TextNode* beta = ListFindText(list.get(), "beta", 1);
  // ListTextAt counts entries from the given one, forward for positive offsets and backward for
  // negative ones. Past either end it answers no text, the same as the empty entry at -1.
  EXPECT_EQ(ListTextAt(beta, 0), "beta");
  EXPECT_EQ(ListTextAt(beta, 1), "GAMMA");
  EXPECT_EQ(ListTextAt(beta, -1), std::nullopt);  // the entry without text
  EXPECT_EQ(ListTextAt(beta, -2), "Alpha");
  EXPECT_EQ(ListTextAt(beta, 2), std::nullopt);
  EXPECT_EQ(ListTextAt(beta, -3), std::nullopt);
}

TEST(StraktTextList, AddUniqueAndRemove) {
  TextList list;
  int added = -1;
  // On an empty list the text is added as the head, `added` is 1, and the new entry is answered.
  EXPECT_NE(ListAddUnique(list, "one", 0, added), nullptr);
  EXPECT_EQ(added, 1);
  ListAddUnique(list, "two", 0, added);
  // "TWO" matches "two" when case is ignored, so nothing is added and `added` is 0.
  ListAddUnique(list, "TWO", 0, added);
  EXPECT_EQ(added, 0);
  ListAddUnique(list, "TWO", 1, added);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(describe(list), "one|two|TWO");

  int removed = -1;
  TextNode* second = list->next.get();
  // Removing the head answers the entry that then leads the list. When nothing is removed
  // (`removed` 0), the same head is answered.
  EXPECT_EQ(ListRemoveText(list, "ONE", 0, removed), second);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(ListRemoveText(list, "three", 0, removed), second);
  EXPECT_EQ(removed, 0);
  // Compared with case counting, only the last entry "TWO" goes.
  ListRemoveText(list, "TWO", 1, removed);
  EXPECT_EQ(describe(list), "two");
}

TEST(StraktTextList, CopiesArraysLookupAndWildcards) {
  TextList list = make({"COPY", "COMMAND-FILE", "EXIT"});
  ListInsertAfter(list, list.get(), nullptr);
  // The copy runs from the given entry to the tail and keeps the empty entry; its texts are
  // separate from the original's.
  TextList copy = ListCopyChain(list.get());
  EXPECT_EQ(describe(copy), "COPY|-|COMMAND-FILE|EXIT");
  copy->text = "changed";
  EXPECT_EQ(list->text, "COPY");

  int count = -1;
  // One element per entry in order, no text for the empty entry; `count` is the number of entries,
  // and 0 for a null list.
  const std::vector<CString> array = ListToArray(list.get(), count);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(array[1], std::nullopt);
  EXPECT_EQ(array[2], "COMMAND-FILE");
  EXPECT_TRUE(ListToArray(nullptr, count).empty());
  EXPECT_EQ(count, 0);

  // The answer is the entry's 0-based place, so COMMAND-FILE is 2 because the empty entry at 1 is
  // counted. "CO" begins two texts and answers -1.
  EXPECT_EQ(ListLookup(list.get(), "c-f"), 2);  // the empty entry is counted
  EXPECT_EQ(ListLookup(list.get(), "CO"), -1);
  EXPECT_EQ(ListLookup(list.get(), "EX"), -2);

  std::vector<int> flags;
  // One flag per entry: COPY and COMMAND-FILE match "C*"; the empty entry and EXIT do not. The
  // answer 2 is the number of matches.
  EXPECT_EQ(ListWildFlags("C*", list.get(), flags, 0), 2);
  EXPECT_EQ(flags, (std::vector<int>{1, 0, 1, 0}));
}

TEST(StraktTextList, LongListFreesWithoutDeepRecursion) {
  TextList list;
  TextNode* last = nullptr;
  for (int i = 0; i < 200000; ++i) last = ListInsertAfter(list, last, "x");
  EXPECT_EQ(ListCount(list.get()), 200000);
  // Resetting the head frees all 200000 entries. This must finish without one nested release per
  // entry, which could run out of stack.
  list.reset();
}

}  // namespace
}  // namespace trevan

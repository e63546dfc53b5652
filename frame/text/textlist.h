// Text library: a doubly linked list of texts.
//
// A list is owned through its first entry (TextList); every entry owns the
// entry after it and knows the one before it, so any entry leads to the whole
// list. Routines that work "from an entry" take that entry and those after
// it. Routines that may change which entry is first (insertion before an
// entry, removal, freeing) take the owning TextList as well. Texts are
// CStrings: an entry may hold no text. Used for listings of file names.
#pragma once

#include <memory>
#include <vector>

#include "frame/text/cstring.h"

namespace trevan {

// One entry of a text list.
struct TextNode {
  std::unique_ptr<TextNode> next;  // the following entry, owned by this one; null at the end
  TextNode* prev = nullptr;        // the preceding entry; null for the first
  CString text;                    // the entry's own copy of its text; null when empty

  TextNode() = default;
  TextNode(const TextNode&) = delete;
  TextNode& operator=(const TextNode&) = delete;
  // Frees the entries after this one one by one (no deep recursion on long lists).
  ~TextNode();
};

// A list, owned through its first entry; null for the empty list.
using TextList = std::unique_ptr<TextNode>;

// A lone entry without text.
TextList NodeNew();
// A lone entry holding a copy of text.
TextList NodeNewText(CStringRef text);
// Unlinks entry from the list (linking its neighbours to each other) and frees it;
// nothing when entry is not in the list.
void NodeFree(TextList& list, TextNode* entry);
// The first entry of entry's list; null for null.
TextNode* ListHead(TextNode* entry);
// The last entry of entry's list; null for null.
TextNode* ListTail(TextNode* entry);
// A new entry holding a copy of text, linked after entry (at the end of the list when
// entry is null, so a lone entry for an empty list); returns it.
TextNode* ListInsertAfter(TextList& list, TextNode* entry, CStringRef text);
// A new entry holding a copy of text, linked before entry (at the front of the list when
// entry is null); returns it, or null when entry is not in the list.
TextNode* ListInsertBefore(TextList& list, TextNode* entry, CStringRef text);
// From entry on, the first entry whose text equals text (exact when exact is 1, else
// ignoring letter case); null when none.
TextNode* ListFindText(TextNode* entry, CStringRef text, int exact);
// From entry on, the first entry whose text contains pattern (ignoring letter case unless
// exact is 1); position gets where it occurs, -1 when no entry holds it.
TextNode* ListSearch(TextNode* entry, CStringRef pattern, int exact, int& position);
// Adds text at the end unless ListFindText finds it; added is 1 when added, else 0.
// Returns the first entry.
TextNode* ListAddUnique(TextList& list, CStringRef text, int exact, int& added);
// Removes the first entry holding text; removed is 1 when one was removed, else 0.
// Returns the first entry afterwards.
TextNode* ListRemoveText(TextList& list, CStringRef text, int exact, int& removed);
// A copy of the text of the entry offset steps away (forward for positive offsets,
// backward for negative); null when the list ends first or that entry has no text.
CString ListTextAt(const TextNode* entry, int offset);
// Number of entries from entry on.
int ListCount(const TextNode* entry);
// A new list of copies of the texts from entry on.
TextList ListCopyChain(const TextNode* entry);
// Frees the entries from entry on (the whole list when entry is its first entry).
void ListFreeAll(TextList& list, TextNode* entry);
// Copies of the texts from entry on, with their number in count.
std::vector<CString> ListToArray(const TextNode* entry, int& count);
// StrTableLookup of word over the texts from entry on (entries without text never match
// but are counted): index, -1 ambiguous, -2 none.
int ListLookup(const TextNode* entry, CStringRef word);
// flags[i] becomes StrWildMatch of pattern against the i-th text from entry on; returns
// the number of matches.
int ListWildFlags(CStringRef pattern, const TextNode* entry, std::vector<int>& flags,
                  int exactCase);

}  // namespace trevan

// Text library: the doubly linked list of texts.
#include "frame/text/textlist.h"

namespace trevan {
namespace {

// The owner of entry: its predecessor's link, or the list itself for the first entry.
// Null when entry is not a member of the list.
TextList* ownerOf(TextList& list, TextNode* entry) {
  // The link that owns entry is its predecessor's next, or the list itself when entry has no
  // predecessor; comparing that link's pointer with entry confirms the entry sits there.
  TextList& owner = entry->prev ? entry->prev->next : list;
  return owner.get() == entry ? &owner : nullptr;
}

TextList newEntry(CStringRef text) {
  TextList node = std::make_unique<TextNode>();
  node->text = StrDup(text);
  return node;
}

// Links node after entry; returns it.
TextNode* linkAfter(TextNode* entry, TextList node) {
  // The order matters: entry's old successor moves into node before entry->next is overwritten,
  // which would otherwise free it, and its back link is pointed at node.
  node->prev = entry;
  node->next = std::move(entry->next);
  if (node->next) node->next->prev = node.get();
  entry->next = std::move(node);
  return entry->next.get();
}

bool textEquals(const TextNode* entry, CStringRef text, int exact) {
  return exact == 1 ? StrEqual(entry->text, text) == 1 : StrIEqual(entry->text, text) == 1;
}

}  // namespace

TextNode::~TextNode() {
  // Each step moves the next entry out before the old holder is destroyed, so every destructor
  // finds next null and frees one entry instead of a nested chain.
  TextList rest = std::move(next);
  while (rest) rest = std::move(rest->next);
}

TextList NodeNew() { return std::make_unique<TextNode>(); }

TextList NodeNewText(CStringRef text) { return newEntry(text); }

void NodeFree(TextList& list, TextNode* entry) {
  if (!entry) return;
  TextList* owner = ownerOf(list, entry);
  if (!owner) return;
  // node takes the entry off its owner, the owner takes node's successor and that successor's back
  // link skips to node's predecessor; node is freed on return with next already empty, so only it
  // goes.
  TextList node = std::move(*owner);
  *owner = std::move(node->next);
  if (*owner) (*owner)->prev = node->prev;
}

TextNode* ListHead(TextNode* entry) {
  while (entry && entry->prev) entry = entry->prev;
  return entry;
}

TextNode* ListTail(TextNode* entry) {
  while (entry && entry->next) entry = entry->next.get();
  return entry;
}

TextNode* ListInsertAfter(TextList& list, TextNode* entry, CStringRef text) {
  // A null entry means the tail; when the list is empty as well, the new entry becomes the list.
  if (!entry) entry = ListTail(list.get());
  if (!entry) {
    list = newEntry(text);
    return list.get();
  }
  return linkAfter(entry, newEntry(text));
}

TextNode* ListInsertBefore(TextList& list, TextNode* entry, CStringRef text) {
  if (!entry) entry = list.get();
  if (!entry) {
    list = newEntry(text);
    return list.get();
  }
  // Inserting needs the link that owns entry; when none is found, null is returned before anything
  // is allocated.
  TextList* owner = ownerOf(list, entry);
  if (!owner) return nullptr;
  TextList node = newEntry(text);
  node->prev = entry->prev;
  entry->prev = node.get();
  // The new entry takes over the owning link: it owns entry and the owner owns it, so owner->get()
  // below is the new entry.
  node->next = std::move(*owner);
  *owner = std::move(node);
  return owner->get();
}

TextNode* ListFindText(TextNode* entry, CStringRef text, int exact) {
  for (; entry; entry = entry->next.get()) {
    if (textEquals(entry, text, exact)) return entry;
  }
  return nullptr;
}

TextNode* ListSearch(TextNode* entry, CStringRef pattern, int exact, int& position) {
  for (; entry; entry = entry->next.get()) {
    const int at = exact == 1 ? StrFind(pattern, entry->text) : StrIFind(pattern, entry->text);
    if (at >= 0) {
      position = at;
      return entry;
    }
  }
  position = -1;
  return nullptr;
}

TextNode* ListAddUnique(TextList& list, CStringRef text, int exact, int& added) {
  added = 0;
  // The search covers the whole list, a new text goes at the end, and the head is returned whether
  // or not anything was added.
  if (ListFindText(list.get(), text, exact)) return list.get();
  ListInsertAfter(list, nullptr, text);
  added = 1;
  return list.get();
}

TextNode* ListRemoveText(TextList& list, CStringRef text, int exact, int& removed) {
  removed = 0;
  if (TextNode* found = ListFindText(list.get(), text, exact)) {
    // Only the first matching entry is freed; later duplicates stay.
    NodeFree(list, found);
    removed = 1;
  }
  return list.get();
}

CString ListTextAt(const TextNode* entry, int offset) {
  // Walks forward or backward offset steps; offset 0 gives entry's own text, and offset 2 from the
  // first of two entries runs off the end and gives null.
  for (; entry && offset > 0; --offset) entry = entry->next.get();
  for (; entry && offset < 0; ++offset) entry = entry->prev;
  if (!entry) return std::nullopt;
  return entry->text;
}

int ListCount(const TextNode* entry) {
  int count = 0;
  for (; entry; entry = entry->next.get()) ++count;
  return count;
}

TextList ListCopyChain(const TextNode* entry) {
  TextList copy;
  TextNode* last = nullptr;
  for (; entry; entry = entry->next.get()) {
    TextList node = newEntry(entry->text);
    // The first copy becomes the new list's head and each later one is linked after the previous
    // copy, so the order is kept.
    last = last ? linkAfter(last, std::move(node)) : (copy = std::move(node)).get();
  }
  return copy;
}

void ListFreeAll(TextList& list, TextNode* entry) {
  if (!entry) return;
  // Resetting the owning link frees entry, whose destructor frees the rest; entry's predecessor
  // becomes the tail, or the list becomes empty.
  if (TextList* owner = ownerOf(list, entry)) owner->reset();
}

std::vector<CString> ListToArray(const TextNode* entry, int& count) {
  std::vector<CString> texts;
  for (; entry; entry = entry->next.get()) texts.push_back(entry->text);
  count = static_cast<int>(texts.size());
  return texts;
}

int ListLookup(const TextNode* entry, CStringRef word) {
  int count = 0;
  // count is filled by ListToArray but not used here.
  return StrTableLookup(ListToArray(entry, count), word);
}

int ListWildFlags(CStringRef pattern, const TextNode* entry, std::vector<int>& flags,
                  int exactCase) {
  flags.clear();
  int matches = 0;
  for (; entry; entry = entry->next.get()) {
    // One flag per entry in list order; the return value adds up the flags.
    flags.push_back(StrWildMatch(pattern, entry->text, exactCase));
    matches += flags.back();
  }
  return matches;
}

}  // namespace trevan

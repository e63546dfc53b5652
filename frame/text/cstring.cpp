// Text library, CString half: copies, edits, comparison, word matching,
// quoting and tokens, and arrays of texts.
#include "frame/text/cstring.h"

#include <algorithm>

#include "frame/text/numbers.h"

namespace trevan {
namespace {

// Only the ASCII letters change; bytes above 127 pass through, so the case-blind routines here
// never fold accented letters.
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Blank, TAB, line end, carriage return, vertical tab or form feed.
bool isWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}


// Position of pattern in text, letter case ignored or not; -1 when none or null.
int find(CStringRef pattern, CStringRef text, bool ignoreCase) {
  // The case-blind search upper-cases copies of both texts, so a position found there, counted
  // from 0, is also a position in the original text; an empty pattern is found at 0.
  if (pattern.isNull() || text.isNull()) return -1;
  if (!ignoreCase) {
    const std::size_t pos = text.view().find(pattern.view());
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
  }
  const std::string p = asciiUpper(pattern.view());
  const std::string t = asciiUpper(text.view());
  const std::size_t pos = t.find(p);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

// Compares the first n characters of a and b, the end of a text counting as a character
// below every other; true when equal.
bool equalPrefix(std::string_view a, std::string_view b, int n, bool ignoreCase) {
  // Both texts ending at the same place counts as equal, one ending earlier does not. "AB" against
  // "AB" with n 5 is true, while "AB" against "ABC" with n 3 fails at the third step. An n of 0 or
  // less compares nothing and is true.
  for (int i = 0; i < n; ++i) {
    const bool endA = static_cast<std::size_t>(i) >= a.size();
    const bool endB = static_cast<std::size_t>(i) >= b.size();
    if (endA || endB) return endA && endB;
    char ca = a[static_cast<std::size_t>(i)];
    char cb = b[static_cast<std::size_t>(i)];
    if (ignoreCase) {
      ca = upperAscii(ca);
      cb = upperAscii(cb);
    }
    if (ca != cb) return false;
  }
  return true;
}

// Index of the match of the typed word among n words given by an accessor.
template <typename Entry>
int tableLookup(std::span<const Entry> words, CStringRef typedWord) {
  // Returns the index of the single exact match, else of the only abbreviation. Two exact matches
  // or several abbreviations give -1, and no match, a null word or an empty table give -2. An
  // exact match beats abbreviations, so "LIST" picks LIST from {LIST, LISTEN}, while "LI" is
  // ambiguous.
  if (typedWord.isNull() || words.empty()) return -2;
  int exact = -2;
  int abbreviation = -2;
  int abbreviations = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const int r = StrAbbrevMatch(CStringRef(words[i]), typedWord);
    if (r == -1) {
      if (exact >= 0) return -1;  // two exact matches
      exact = static_cast<int>(i);
    } else if (r > 0) {
      if (abbreviations == 0) abbreviation = static_cast<int>(i);
      ++abbreviations;
    }
  }
  if (exact >= 0) return exact;
  if (abbreviations == 1) return abbreviation;
  return abbreviations > 1 ? -1 : -2;
}

// Quote-enclosed copy with inner quote characters doubled.
std::string enclose(std::string_view text, char quote) {
  // With quote ' the text it's becomes 'it''s'.
  std::string out(1, quote);
  for (char c : text) {
    out += c;
    if (c == quote) out += quote;
  }
  out += quote;
  return out;
}

// A natural-order sort key: when the lengths differ and both end in a digit, the final
// run of digits is moved right, with blanks before it, to the given length.
std::string alignFinalDigits(std::string_view text, std::size_t length) {
  // length must be at least text.size(). "A2" aligned to length 3 gives "A 2", which sorts before
  // "A10" because a blank is below 1.
  std::size_t digitsStart = text.size();
  while (digitsStart > 0 && text[digitsStart - 1] >= '0' && text[digitsStart - 1] <= '9') {
    --digitsStart;
  }
  std::string out(text.substr(0, digitsStart));
  out.append(length - text.size(), ' ');
  out.append(text.substr(digitsStart));
  return out;
}

bool endsInDigit(std::string_view text) {
  return !text.empty() && text.back() >= '0' && text.back() <= '9';
}

}  // namespace

std::string asciiUpper(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = upperAscii(c);
  return s;
}

std::string asciiLower(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = lowerAscii(c);
  return s;
}

int StrLen(CStringRef text) { return static_cast<int>(text.size()); }

CString StrDup(CStringRef text) {
  if (text.isNull()) return std::nullopt;
  return std::string(text.view());
}

// A count of 0 or less gives an empty text, not null; a count past the end is clamped by substr.
CString StrNDup(CStringRef text, int n) {
  if (text.isNull()) return std::nullopt;
  const std::size_t count = n <= 0 ? 0 : static_cast<std::size_t>(n);
  return std::string(text.view().substr(0, count));
}

CString StrCat(CStringRef a, CStringRef b) {
  // The result is null only when both inputs are null.
  if (a.isNull() && b.isNull()) return std::nullopt;
  std::string out(a.view());
  out.append(b.view());
  return out;
}

void StrAppend(CString& text, CStringRef b) {
  // A null addition leaves text as it is, even when text is null; a null text with a non-null
  // addition becomes a copy of the addition.
  if (b.isNull()) return;
  text = StrCat(text, b);
}

void StrFree(CString& text) { text.reset(); }

void StrReplace(CString& text, CString newText) { text = std::move(newText); }

int StrIsEmpty(CStringRef text) { return text.size() == 0 ? 1 : 0; }

int StrIsBlank(CStringRef text) {
  // Null is not blank (0), but an empty text is (1), since no character fails the test.
  if (text.isNull()) return 0;
  for (char c : text.view()) {
    if (!isWhite(c)) return 0;
  }
  return 1;
}

CString StrTrim(CStringRef text) {
  if (text.isNull()) return std::nullopt;
  std::string_view v = text.view();
  while (!v.empty() && isWhite(v.front())) v.remove_prefix(1);
  while (!v.empty() && isWhite(v.back())) v.remove_suffix(1);
  // An empty or all-white text trims to null, not to an empty string.
  if (v.empty()) return std::nullopt;
  return std::string(v);
}

CString StrUpper(CStringRef text) {
  if (text.isNull()) return std::nullopt;
  return asciiUpper(text.view());
}

CString StrLower(CStringRef text) {
  if (text.isNull()) return std::nullopt;
  std::string s(text.view());
  for (char& c : s) c = lowerAscii(c);
  return s;
}

int StrCaseInPlace(CString& text, char letter) {
  // Returns the length when a case was applied; null, an empty text or a letter other than L, l, U
  // or u returns 0 and changes nothing.
  if (!text || text->empty()) return 0;
  if (letter == 'L' || letter == 'l') {
    for (char& c : *text) c = lowerAscii(c);
  } else if (letter == 'U' || letter == 'u') {
    for (char& c : *text) c = upperAscii(c);
  } else {
    return 0;
  }
  return static_cast<int>(text->size());
}

int StrEqual(CStringRef a, CStringRef b) {
  // A null on either side, even two nulls, compares unequal.
  if (a.isNull() || b.isNull()) return 0;
  return a.view() == b.view() ? 1 : 0;
}

int StrNEqual(CStringRef a, CStringRef b, int n) {
  if (a.isNull() || b.isNull()) return 0;
  return equalPrefix(a.view(), b.view(), n, false) ? 1 : 0;
}

int StrIEqual(CStringRef a, CStringRef b) {
  if (a.isNull() || b.isNull()) return 0;
  // Lengths are checked first, so equalPrefix only has to compare case-blind over the whole
  // length.
  if (a.size() != b.size()) return 0;
  return equalPrefix(a.view(), b.view(), static_cast<int>(a.size()), true) ? 1 : 0;
}

int StrNIEqual(CStringRef a, CStringRef b, int n) {
  if (a.isNull() || b.isNull()) return 0;
  return equalPrefix(a.view(), b.view(), n, true) ? 1 : 0;
}

int StrFind(CStringRef pattern, CStringRef text) { return find(pattern, text, false); }

int StrIFind(CStringRef pattern, CStringRef text) { return find(pattern, text, true); }

int StrNaturalCompare(CStringRef a, CStringRef b) {
  // Nulls sort first and two nulls are equal. For "file9" against "file10" the lengths differ and
  // both end in a digit, so the keys become "file 9" and "file10", and the blank below 1 gives -1.
  // Characters are compared upper-cased as signed char, so bytes above 127 sort before ASCII.
  if (a.isNull()) return b.isNull() ? 0 : -1;
  if (b.isNull()) return 1;
  std::string ka(a.view());
  std::string kb(b.view());
  if (ka.size() != kb.size() && endsInDigit(ka) && endsInDigit(kb)) {
    const std::size_t length = std::max(ka.size(), kb.size());
    ka = alignFinalDigits(ka, length);
    kb = alignFinalDigits(kb, length);
  }
  const std::size_t common = std::min(ka.size(), kb.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto ca = static_cast<signed char>(upperAscii(ka[i]));
    const auto cb = static_cast<signed char>(upperAscii(kb[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // When the common part is equal, the shorter key comes first.
  if (ka.size() == kb.size()) return 0;
  return ka.size() < kb.size() ? -1 : 1;
}

int StrAbbrevMatch(CStringRef fullWord, CStringRef typedWord) {
  // Returns 0 for no match, -1 when the typed word spells the whole word, and otherwise the full
  // word's length. A typed hyphen that is not first, in a word without blanks, skips to just past
  // the next hyphen. "C-F" against COMMAND-FILE matches C, jumps from O to F and returns 12. An
  // empty typed word is no match.
  if (fullWord.isNull() || typedWord.isNull() || typedWord.size() == 0) return 0;
  const std::string full = asciiUpper(fullWord.view());
  const std::string_view typed = typedWord.view();
  const bool fullHasBlank = full.find(' ') != std::string::npos;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < full.size() && j < typed.size()) {
    const char t = upperAscii(typed[j]);
    if (full[i] == t) {
      ++i;
      ++j;
    } else if (t == '-' && j > 0 && !fullHasBlank) {
      const std::size_t hyphen = full.find('-', i);
      if (hyphen == std::string::npos) return 0;
      i = hyphen + 1;
      ++j;
    } else {
      return 0;
    }
  }
  if (j < typed.size()) return 0;
  if (full.size() == typed.size()) return -1;
  // EXIT matches only when typed in full; any shorter typed form of it is no match.
  if (full == "EXIT") return 0;
  return static_cast<int>(full.size());
}

int StrTableLookup(std::span<const CString> fullWords, CStringRef typedWord) {
  return tableLookup(fullWords, typedWord);
}

int StrTableLookup(std::span<const std::string> fullWords, CStringRef typedWord) {
  return tableLookup(fullWords, typedWord);
}

int StrHasWildcard(CStringRef text) {
  // Both * and & count as wildcards, as in StrWildMatch.
  return text.view().find_first_of("*&") == std::string_view::npos ? 0 : 1;
}

int StrWildMatch(CStringRef pattern, CStringRef text, int exactCase) {
  // * takes any run of characters, the empty run included, and & exactly one character. Tracing
  // "A*C" on "ABBC": A matches, * is noted at text 1, C fails on each B while the star's share
  // grows, then C matches the last C, and the used-up pattern gives 1.
  if (pattern.isNull() || text.isNull()) return 0;
  const std::string_view p = pattern.view();
  const std::string_view t = text.view();
  const auto same = [exactCase](char a, char b) {
    return exactCase != 0 ? a == b : upperAscii(a) == upperAscii(b);
  };
  // Walks left to right; on a mismatch after a "*", the text that star takes grows by one
  // and matching resumes after it. This tries the same positions as matching the rest of
  // the pattern from every later position, without repeating work exponentially.
  std::size_t pi = 0;
  std::size_t ti = 0;
  std::size_t starP = std::string_view::npos;
  std::size_t starT = 0;
  while (ti < t.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starT = ti;
    } else if (pi < p.size() && (p[pi] == '&' || same(p[pi], t[ti]))) {
      ++pi;
      ++ti;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      ti = ++starT;
    } else {
      return 0;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // Trailing stars take nothing, so "AB*" matches "AB"; any other leftover pattern is no match.
  return pi == p.size() ? 1 : 0;
}

int StrMatch(CStringRef fullWord, CStringRef typedWord) {
  // The typed word becomes the pattern and the full word the text, with case ignored. Without a
  // wildcard, any abbreviation or exact match gives 1.
  if (StrHasWildcard(typedWord)) return StrWildMatch(typedWord, fullWord, 0);
  return StrAbbrevMatch(fullWord, typedWord) != 0 ? 1 : 0;
}

CString StrQuote(CStringRef text, char quote) {
  // A null text or a NUL quote gives null. An empty text becomes quote, blank, quote. A text that
  // already starts and ends with the quote is returned unchanged.
  if (text.isNull() || quote == '\0') return std::nullopt;
  const std::string_view v = text.view();
  if (v.empty()) return std::string{quote, ' ', quote};
  if (v.front() == quote && v.back() == quote) return std::string(v);
  return enclose(v, quote);
}

CString StrQuoteIfBlank(CStringRef text, char quote) {
  if (text.isNull()) return std::nullopt;
  const std::string_view v = text.view();
  // Only the blank character triggers quoting, not TAB or other white space.
  if (v.empty() || v.find(' ') != std::string_view::npos) return StrQuote(text, quote);
  return std::string(v);
}

CString StrQuotedToken(CStringRef text, char quote, int& position) {
  // position must point at the opening quote. Doubled quotes inside stand for one, and on success
  // position moves past the closing quote, so "'a''b' x" from 0 yields a'b with position 6. A
  // quoted empty text yields one blank, the form StrQuote makes. With no closing quote the result
  // is null and position stays.
  if (text.isNull() || quote == '\0' || position < 0) return std::nullopt;
  const std::string_view v = text.view();
  std::size_t i = static_cast<std::size_t>(position);
  if (i >= v.size() || v[i] != quote) return std::nullopt;
  std::string token;
  ++i;
  while (i < v.size()) {
    if (v[i] == quote) {
      if (i + 1 < v.size() && v[i + 1] == quote) {
        token += quote;
        i += 2;
        continue;
      }
      position = static_cast<int>(i + 1);
      if (token.empty()) token.push_back(' ');
      return token;
    }
    token += v[i++];
  }
  return std::nullopt;
}

CString StrNextToken(CStringRef text, char quote, int& position) {
  // White space is skipped first; at the end, position is set to the text's length and null is
  // returned. A NUL quote turns quoting off. An unquoted token runs to the next white space, so a
  // quote inside it is kept. When a quoted token fails, position is left as it was on entry.
  if (text.isNull() || position < 0) return std::nullopt;
  const std::string_view v = text.view();
  std::size_t i = static_cast<std::size_t>(position);
  while (i < v.size() && isWhite(v[i])) ++i;
  if (i >= v.size()) {
    position = static_cast<int>(v.size());
    return std::nullopt;
  }
  if (quote != '\0' && v[i] == quote) {
    int start = static_cast<int>(i);
    CString token = StrQuotedToken(text, quote, start);
    if (token) position = start;
    return token;
  }
  const std::size_t start = i;
  while (i < v.size() && !isWhite(v[i])) ++i;
  position = static_cast<int>(i);
  return std::string(v.substr(start, i - start));
}

std::vector<CString> WordsAlloc(int n) {
  // Gives n null entries; an n of 0 or less gives an empty vector.
  if (n <= 0) return {};
  return std::vector<CString>(static_cast<std::size_t>(n));
}

void ListFree(std::vector<CString>& list) {
  list.clear();
  // Asks the vector to give its storage back as well as emptying it.
  list.shrink_to_fit();
}

std::vector<CString> ListCopy(std::span<const CString> list) {
  return std::vector<CString>(list.begin(), list.end());
}

int ListMaxLen(std::span<const CString> list) {
  int longest = 0;
  for (const CString& entry : list) longest = std::max(longest, StrLen(entry));
  return longest;
}

int ListFind(CStringRef text, std::span<const CString> list) {
  // Returns the first index that matches, or -1 when none does; a null text never matches, since
  // StrEqual rejects nulls.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (StrEqual(text, list[i])) return static_cast<int>(i);
  }
  return -1;
}

int ListFindNoCase(CStringRef text, std::span<const CString> list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (StrIEqual(text, list[i])) return static_cast<int>(i);
  }
  return -1;
}

std::vector<CString> StrSplitFixed(CStringRef text, std::span<const int> widths, int gap) {
  // The text is cut or blank-padded to the sum of the widths plus one gap per width, so every
  // piece has exactly its width. For "ABCDEFG" with widths {2, 3} and gap 1, the total is 7 and
  // the pieces are "AB" and "DEF". Widths and gaps below 1 count as 0.
  if (text.isNull()) return {};
  const std::size_t g = gap > 0 ? static_cast<std::size_t>(gap) : 0;
  std::size_t total = 0;
  for (int w : widths) total += (w > 0 ? static_cast<std::size_t>(w) : 0) + g;
  std::string padded(text.view().substr(0, total));
  padded.resize(total, ' ');
  std::vector<CString> pieces;
  std::size_t start = 0;
  for (int w : widths) {
    const std::size_t width = w > 0 ? static_cast<std::size_t>(w) : 0;
    pieces.emplace_back(padded.substr(start, width));
    start += width + g;
  }
  return pieces;
}

CString StrJoinFixed(std::span<const CString> list, std::span<const int> widths, int gap) {
  // Only as many entries as both spans hold are joined, and none gives null. Each entry is cut or
  // blank-padded to its width, and null entries give blanks, so {"AB", "XYZW"} with widths {3, 2}
  // and gap 1 give "AB  XY".
  const std::size_t n = std::min(list.size(), widths.size());
  if (n == 0) return std::nullopt;
  const std::size_t g = gap > 0 ? static_cast<std::size_t>(gap) : 0;
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) out.append(g, ' ');
    const std::size_t width = widths[i] > 0 ? static_cast<std::size_t>(widths[i]) : 0;
    const std::string_view entry = list[i] ? std::string_view(*list[i]) : std::string_view();
    const std::string_view placed = entry.substr(0, width);
    out.append(placed);
    out.append(width - placed.size(), ' ');
  }
  return out;
}

int ListWildMatch(CStringRef pattern, std::span<const CString> list, std::span<int> flags,
                  int exactCase) {
  // Flags past the shorter of the two spans are left untouched; the result counts the matches.
  const std::size_t n = std::min(list.size(), flags.size());
  int matches = 0;
  for (std::size_t i = 0; i < n; ++i) {
    flags[i] = StrWildMatch(pattern, list[i], exactCase);
    matches += flags[i];
  }
  return matches;
}

int ListRealMatch(CStringRef text, std::span<const CString> list, std::span<int> flags) {
  const std::size_t n = std::min(list.size(), flags.size());
  // Values are compared after conversion, not as texts; when text itself fails to convert, every
  // flag is 0.
  float wanted = 0.0f;
  const bool converts = TextToReal(text, wanted) == 1;
  int matches = 0;
  for (std::size_t i = 0; i < n; ++i) {
    float value = 0.0f;
    flags[i] = converts && TextToReal(list[i], value) == 1 && value == wanted ? 1 : 0;
    matches += flags[i];
  }
  return matches;
}

int ListDoubleMatch(CStringRef text, std::span<const CString> list, std::span<int> flags) {
  const std::size_t n = std::min(list.size(), flags.size());
  double wanted = 0.0;
  const bool converts = TextToDouble(text, wanted) == 1;
  int matches = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double value = 0.0;
    flags[i] = converts && TextToDouble(list[i], value) == 1 && value == wanted ? 1 : 0;
    matches += flags[i];
  }
  return matches;
}

void ListNaturalSort(std::span<CString> list) {
  // This is a shell sort by StrNaturalCompare with gaps 2^m - 1 halved down to 1. For n 10, k ends
  // at 3 and the gaps are 15, 7, 3 and 1. A gap of n or more does nothing, and the final gap of 1
  // is an insertion sort that leaves the list fully ordered.
  const std::size_t n = list.size();
  if (n < 2) return;
  int k = 0;  // whole part of the base-2 logarithm of n
  while ((std::size_t{2} << k) <= n) ++k;
  std::size_t gap = (std::size_t{2} << k) - 1;  // 2 ** (k + 1) - 1
  for (; gap >= 1; gap /= 2) {
    for (std::size_t i = gap; i < n; ++i) {
      // j >= gap is tested before the comparison, so j - gap never drops below 0.
      for (std::size_t j = i; j >= gap && StrNaturalCompare(list[j - gap], list[j]) > 0;
           j -= gap) {
        std::swap(list[j - gap], list[j]);
      }
    }
  }
}

}  // namespace trevan

// Text library, CString half: copies, edits, comparison and word matching.
//
// The window, option and list layer keeps its texts as CStrings: texts that
// may also be absent ("null"). A routine that makes a text returns a fresh
// CString (std::optional<std::string>, nullopt being the null text); a routine
// that reads texts takes CStringRef, which accepts a std::string, a
// std::string_view, a string literal, a CString or nullptr. A null input gives
// a null result (or 0, or no match) unless a routine says otherwise.
//
// Typed words match full words by unique abbreviation: letter case does not
// count, each hyphen-separated part may be shortened ("C-F" for
// COMMAND-FILE), an exact match always wins, and EXIT is never abbreviated.
// Wildcard patterns use "*" for any run of characters and "&" for exactly
// one. Natural order compares texts that end in numbers by their numbers
// (file9 before file10). Letter case changes only for the letters a-z, A-Z;
// white space is blank, TAB, line end, carriage return, vertical tab and
// form feed.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trevan {

// A text that may be absent: nullopt is the null text.
using CString = std::optional<std::string>;

// A read-only view of a text that may be absent.
class CStringRef {
 public:
  // The null text.
  CStringRef() = default;
  // The null text.
  CStringRef(std::nullptr_t) {}
  // A zero-terminated text; the null pointer is the null text.
  CStringRef(const char* text) : null_(text == nullptr), view_(text ? text : "") {}
  // A text that is present.
  CStringRef(std::string_view text) : null_(false), view_(text) {}
  // A text that is present.
  CStringRef(const std::string& text) : null_(false), view_(text) {}
  // A CString: null when it holds no text.
  CStringRef(const CString& text) : null_(!text), view_(text ? std::string_view(*text) : "") {}

  // True for the null text.
  bool isNull() const { return null_; }
  // The characters (empty for the null text).
  std::string_view view() const { return view_; }
  // Length; 0 for the null text.
  std::size_t size() const { return view_.size(); }

 private:
  bool null_ = true;       // the text is absent
  std::string_view view_;  // the characters when present
};

// ---- Copies and simple edits ----------------------------------------------

// Length of the text; 0 for null.
int StrLen(CStringRef text);
// A copy of the text.
CString StrDup(CStringRef text);
// A copy of the first n characters (fewer when the text is shorter; none for n below 0).
CString StrNDup(CStringRef text, int n);
// a followed by b; a copy of the other when one is null; null when both are.
CString StrCat(CStringRef a, CStringRef b);
// Replaces the held text by it followed by b; nothing when b is null.
void StrAppend(CString& text, CStringRef b);
// Frees the held text, leaving null.
void StrFree(CString& text);
// Replaces the held text by newText.
void StrReplace(CString& text, CString newText);
// 1 for a null or empty text, else 0.
int StrIsEmpty(CStringRef text);
// 1 when every character is white space (also for the empty text); 0 otherwise and for null.
int StrIsBlank(CStringRef text);
// A copy without leading and trailing white space; null when nothing is left.
CString StrTrim(CStringRef text);
// `text` with a to z upper-cased; other characters unchanged.
std::string asciiUpper(std::string_view text);
// `text` with A to Z lower-cased; other characters unchanged.
std::string asciiLower(std::string_view text);
// An upper-case copy.
CString StrUpper(CStringRef text);
// A lower-case copy.
CString StrLower(CStringRef text);
// Changes the held text in place: letter "L"/"l" to lower case, "U"/"u" to upper case;
// returns its length, 0 for another letter or an empty or null text.
int StrCaseInPlace(CString& text, char letter);

// ---- Comparison and search ------------------------------------------------

// 1 when a and b are equal (exact); 0 when they differ or either is null.
int StrEqual(CStringRef a, CStringRef b);
// 1 when the first n characters of a and b are equal (exact), texts ending together
// before n counting as equal; 0 when they differ or either is null.
int StrNEqual(CStringRef a, CStringRef b, int n);
// 1 when a and b are equal ignoring letter case; 0 when not or either is null.
int StrIEqual(CStringRef a, CStringRef b);
// 1 when the first n characters are equal ignoring letter case, or both texts end at the
// same place before n; 0 when not or either is null.
int StrNIEqual(CStringRef a, CStringRef b, int n);
// Position (from 0) of the first occurrence of pattern in text; -1 when none or null.
int StrFind(CStringRef pattern, CStringRef text);
// StrFind ignoring letter case.
int StrIFind(CStringRef pattern, CStringRef text);
// Natural order of a and b: -1, 0 or 1 (a final run of digits compares by its number).
int StrNaturalCompare(CStringRef a, CStringRef b);
// Matches a typed word against a full word: -1 exact match (letter case ignored), the
// full word's length for an abbreviation, 0 no match.
int StrAbbrevMatch(CStringRef fullWord, CStringRef typedWord);
// Looks a typed word up among full words: index (from 0) of the exact match or of the one
// abbreviation matched, -1 ambiguous, -2 none (also for an empty list or a null word).
int StrTableLookup(std::span<const CString> fullWords, CStringRef typedWord);
// StrTableLookup over a list of texts that are all present.
int StrTableLookup(std::span<const std::string> fullWords, CStringRef typedWord);
// 1 when the text holds a wildcard character "*" or "&".
int StrHasWildcard(CStringRef text);
// 1 when pattern matches the whole text ("*" any run, "&" one character); letter case is
// ignored unless exactCase is not 0.
int StrWildMatch(CStringRef pattern, CStringRef text, int exactCase);
// Matches a typed word against a full word: by wildcard (ignoring case) when the typed
// word holds one, otherwise by abbreviation; 1 on a match.
int StrMatch(CStringRef fullWord, CStringRef typedWord);

// ---- Quoting and tokens ---------------------------------------------------

// The text enclosed in quote characters with inner quotes doubled; the empty text gives
// quote, blank, quote; a text already enclosed in quotes is copied. Null text or quote 0
// gives null.
CString StrQuote(CStringRef text, char quote);
// StrQuote when the text holds a blank or is empty; otherwise a copy.
CString StrQuoteIfBlank(CStringRef text, char quote);
// The quoted token starting at position (which must hold the quote character); a doubled
// quote inside stands for one, and two quotes in a row give a one-blank text. position is
// set after the closing quote. Null without a closing quote.
CString StrQuotedToken(CStringRef text, char quote, int& position);
// The next token from position after white space: a quoted token when it starts with the
// quote character (quote not 0), else the run up to white space; position is set after
// it. Null at the end of the text.
CString StrNextToken(CStringRef text, char quote, int& position);

// ---- Lists of texts -------------------------------------------------------

// A list of n null entries; empty for n of 0 or less.
std::vector<CString> WordsAlloc(int n);
// Frees every entry and the list.
void ListFree(std::vector<CString>& list);
// A list of copies of the entries.
std::vector<CString> ListCopy(std::span<const CString> list);
// The greatest entry length (null entries count 0).
int ListMaxLen(std::span<const CString> list);
// Index of the first entry equal to text (exact); -1 when none.
int ListFind(CStringRef text, std::span<const CString> list);
// Index of the first entry equal to text ignoring letter case; -1 when none.
int ListFindNoCase(CStringRef text, std::span<const CString> list);
// Cuts the text (cut or blank-padded to the total width) into widths.size() pieces:
// piece i has width widths[i] and each piece is followed by gap characters.
std::vector<CString> StrSplitFixed(CStringRef text, std::span<const int> widths, int gap);
// A blank text as long as the first width plus gap and width for each later entry, with
// every entry placed at its start and cut to its width.
CString StrJoinFixed(std::span<const CString> list, std::span<const int> widths, int gap);
// Sets flags[i] to 1 where pattern matches entry i (StrWildMatch), else 0; returns the
// number of matches. flags must hold at least as many values as the list.
int ListWildMatch(CStringRef pattern, std::span<const CString> list, std::span<int> flags,
                  int exactCase);
// Sets flags[i] to 1 where entry i converts (TextToReal) to the number the text converts
// to; returns the number of matches, 0 when the text does not convert.
int ListRealMatch(CStringRef text, std::span<const CString> list, std::span<int> flags);
// ListRealMatch with TextToDouble.
int ListDoubleMatch(CStringRef text, std::span<const CString> list, std::span<int> flags);
// Sorts the list in place into ascending natural order.
void ListNaturalSort(std::span<CString> list);

}  // namespace trevan

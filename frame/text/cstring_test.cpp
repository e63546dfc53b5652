// Tests of the text library's CString routines: copies, comparison, word
// matching, wildcards, natural order, quoting, tokens and text arrays.
#include "frame/text/cstring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trevan {
namespace {

// The null cases pin down the header's rule that null input gives null or 0. StrIsBlank is the one
// that tells null (0) from empty (1).
TEST(StraktCString, NullTextsGiveNullOrZero) {
  EXPECT_EQ(StrLen(nullptr), 0);
  EXPECT_FALSE(StrDup(nullptr));
  EXPECT_FALSE(StrUpper(nullptr));
  EXPECT_FALSE(StrCat(nullptr, nullptr));
  // When one side is null, StrCat copies the other side instead of giving null.
  EXPECT_EQ(StrCat(nullptr, "b"), "b");
  EXPECT_EQ(StrCat("a", nullptr), "a");
  EXPECT_EQ(StrCat("a", "b"), "ab");
  EXPECT_EQ(StrIEqual(nullptr, nullptr), 0);
  EXPECT_EQ(StrEqual(nullptr, ""), 0);
  EXPECT_EQ(StrIsEmpty(nullptr), 1);
  EXPECT_EQ(StrIsEmpty(""), 1);
  EXPECT_EQ(StrIsBlank(nullptr), 0);
  EXPECT_EQ(StrIsBlank(""), 1);
  EXPECT_EQ(StrIsBlank(" \t\r\n\v\f"), 1);
  EXPECT_EQ(StrIsBlank(" x "), 0);
  EXPECT_EQ(StrFind(nullptr, "abc"), -1);
  EXPECT_EQ(StrAbbrevMatch(nullptr, "A"), 0);
  // CStringRef converts from std::string and from CString, so StrDup takes both without overloads.
  const std::string s = "held";
  EXPECT_EQ(StrDup(s), "held");
  const CString c = "copy";
  EXPECT_EQ(StrDup(c), "copy");
}

TEST(StraktCString, CopiesAndEdits) {
  // StrNDup clamps n: 5 against "ab" copies the whole text, and -1 gives a present but empty text
  // rather than null.
  EXPECT_EQ(StrNDup("abcdef", 3), "abc");
  EXPECT_EQ(StrNDup("ab", 5), "ab");
  EXPECT_EQ(StrNDup("ab", -1), "");
  // StrTrim returns null when nothing but white space remains, so both "   " and "" give nullopt
  // rather than "".
  EXPECT_FALSE(StrTrim("   "));
  EXPECT_FALSE(StrTrim(""));
  EXPECT_EQ(StrTrim(" \t a b \n"), "a b");
  // Only a-z and A-Z change case, so the bytes \xe6 and \xc6 pass through unchanged.
  EXPECT_EQ(StrUpper("aZ-\xe6q"), "AZ-\xe6Q");
  EXPECT_EQ(StrLower("AzQ\xc6"), "azq\xc6");

  // text starts null. Appending "ab" onto it gives "ab", and appending null leaves it as it was.
  CString text;
  StrAppend(text, "ab");
  EXPECT_EQ(text, "ab");
  StrAppend(text, nullptr);
  EXPECT_EQ(text, "ab");
  StrAppend(text, "cd");
  EXPECT_EQ(text, "abcd");
  EXPECT_EQ(StrCaseInPlace(text, 'u'), 4);
  EXPECT_EQ(text, "ABCD");
  EXPECT_EQ(StrCaseInPlace(text, 'L'), 4);
  EXPECT_EQ(text, "abcd");
  // An unknown letter returns 0 and leaves the text as it is. After StrFree the null text also
  // gives 0.
  EXPECT_EQ(StrCaseInPlace(text, 'x'), 0);
  EXPECT_EQ(text, "abcd");
  StrReplace(text, "new");
  EXPECT_EQ(text, "new");
  StrFree(text);
  EXPECT_FALSE(text);
  EXPECT_EQ(StrCaseInPlace(text, 'U'), 0);
}

TEST(StraktCString, Comparisons) {
  EXPECT_EQ(StrEqual("abc", "abc"), 1);
  EXPECT_EQ(StrEqual("abc", "ABC"), 0);
  EXPECT_EQ(StrIEqual("abc", "ABC"), 1);
  EXPECT_EQ(StrIEqual("abc", "ABCD"), 0);
  // At most n characters are compared: "abcX" and "abcY" agree for n 3 but differ at index 3 when
  // n is 4.
  EXPECT_EQ(StrNEqual("abcX", "abcY", 3), 1);
  EXPECT_EQ(StrNEqual("abcX", "abcY", 4), 0);
  // Texts that end together before n count as equal. "ab" against "abc" differs at index 2, where
  // only one has ended.
  EXPECT_EQ(StrNEqual("ab", "ab", 5), 1);
  EXPECT_EQ(StrNEqual("ab", "abc", 5), 0);
  EXPECT_EQ(StrNIEqual("abcX", "ABCy", 3), 1);
  EXPECT_EQ(StrNIEqual("ab", "AB", 10), 1);
  EXPECT_EQ(StrNIEqual("ab", "ABC", 10), 0);
  // StrFind returns the first occurrence, index 3, not the later one at 6. The empty pattern
  // matches at 0.
  EXPECT_EQ(StrFind("lo", "hello lo"), 3);
  EXPECT_EQ(StrFind("LO", "hello"), -1);
  EXPECT_EQ(StrIFind("LO", "hello"), 3);
  EXPECT_EQ(StrFind("", "abc"), 0);
}

TEST(StraktCString, AbbreviationMatching) {
  struct Case {
    const char* full;
    const char* typed;
    int expected;
  };
  // Expected values are -1 for an exact match, the full word's length for an abbreviation (12 for
  // COMMAND-FILE, 18 for COMMAND-INPUT-FILE) and 0 otherwise. "C--F" shows an empty middle part
  // still matching, while "C-F" against three parts fails.
  const Case cases[] = {
      {"EXIT", "EX", 0},
      {"EXIT", "exit", -1},
      {"exit", "EXI", 0},
      {"COMMAND-FILE", "c-f", 12},
      {"COMMAND-FILE", "COM-F", 12},
      {"COMMAND-FILE", "CF", 0},
      {"COMMAND-FILE", "command-file", -1},
      {"COMMAND-FILE", "-F", 0},
      {"COMMAND-INPUT-FILE", "C-I-F", 18},
      {"COMMAND-INPUT-FILE", "C--F", 18},
      {"COMMAND-INPUT-FILE", "C-F", 0},
      {"COMMAND-INPUT-FILE", "C-I-F-X", 0},
      {"A B-C", "A B-C", -1},
      {"A B-C", "A-C", 0},
      {"MERGE", "M", 5},
      {"MERGE", "MERGES", 0},
      {"MERGE", "", 0},
      {"MERGE", "MX", 0},
      {"", "M", 0},
  };
  for (const Case& c : cases) {
    // Streaming both words into the message shows which table row failed.
    EXPECT_EQ(StrAbbrevMatch(c.full, c.typed), c.expected) << c.full << " / " << c.typed;
  }
}

TEST(StraktCString, TableLookup) {
  const std::vector<std::string> lines = {"LINE", "LINEAR"};
  EXPECT_EQ(StrTableLookup(lines, "LINE"), 0);
  EXPECT_EQ(StrTableLookup(lines, "line"), 0);
  // "LIN" abbreviates both LINE and LINEAR, giving -1. "LINEA" fits only LINEAR, giving 1. "LINE"
  // is exact for entry 0 and wins over abbreviating LINEAR.
  EXPECT_EQ(StrTableLookup(lines, "LIN"), -1);
  EXPECT_EQ(StrTableLookup(lines, "LINEA"), 1);
  EXPECT_EQ(StrTableLookup(lines, "X"), -2);
  EXPECT_EQ(StrTableLookup(lines, nullptr), -2);
  EXPECT_EQ(StrTableLookup(std::span<const std::string>(), "LINE"), -2);

  // The exact match wins even after an abbreviation; a second exact match is ambiguous.
  const std::vector<std::string> commands = {"MERGE", "COPY", "EXIT", "HELP", "COP"};
  // "COP" abbreviates COPY at index 1 but is exact for entry 4, which wins. "EX" gives -2 because
  // EXIT is never abbreviated.
  EXPECT_EQ(StrTableLookup(commands, "COP"), 4);
  EXPECT_EQ(StrTableLookup(commands, "EX"), -2);
  EXPECT_EQ(StrTableLookup(commands, "exit"), 2);
  // Exact matching ignores letter case, so both entries are exact and the lookup is ambiguous.
  const std::vector<std::string> twice = {"COPY", "copy"};
  EXPECT_EQ(StrTableLookup(twice, "COPY"), -1);

  // Null entries never match.
  const std::vector<CString> sparse = {std::nullopt, "INPUT-FILE", std::nullopt, "OUTPUT"};
  // Indices still count the null entries: "I-F" finds 1 and "O" finds 3.
  EXPECT_EQ(StrTableLookup(sparse, "I-F"), 1);
  EXPECT_EQ(StrTableLookup(sparse, "O"), 3);
}

TEST(StraktCString, WildcardMatching) {
  struct Case {
    const char* pattern;
    const char* text;
    int exactCase;
    int expected;
  };
  // "&" takes exactly one character, so "A&C" fails on "AC". A pattern must cover the whole text,
  // so "abc" fails on "abcd" and "*.FEM" fails on a ".bak" tail.
  const Case cases[] = {
      {"A*C", "abbbc", 0, 1},
      {"A*C", "abbbc", 1, 0},
      {"A&C", "AC", 0, 0},
      {"A&C", "ABC", 0, 1},
      {"*", "", 0, 1},
      {"", "", 0, 1},
      {"", "a", 0, 0},
      {"&", "", 0, 0},
      {"*.FEM", "trevL1.fem", 0, 1},
      {"*.FEM", "trevL1.fem.bak", 0, 0},
      {"a*b*c", "aXbYbZc", 1, 1},
      {"a*b*c", "aXbYbZ", 1, 0},
      {"**a", "bba", 0, 1},
      {"*&", "", 0, 0},
      {"*&", "x", 0, 1},
      {"abc", "abcd", 0, 0},
      // Many stars against a long text without a match: must not take exponential time.
      {"*a*a*a*a*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrWildMatch(c.pattern, c.text, c.exactCase), c.expected)
        << c.pattern << " / " << c.text;
  }
  // Either wildcard character counts, and a null text gives 0.
  EXPECT_EQ(StrHasWildcard("a*"), 1);
  EXPECT_EQ(StrHasWildcard("a&"), 1);
  EXPECT_EQ(StrHasWildcard("a"), 0);
  EXPECT_EQ(StrHasWildcard(nullptr), 0);
  // "c*file" goes through wildcard matching, ignoring case. The others go through abbreviation,
  // where "cf" without a hyphen fails.
  EXPECT_EQ(StrMatch("COMMAND-FILE", "c*file"), 1);
  EXPECT_EQ(StrMatch("COMMAND-FILE", "c-f"), 1);
  EXPECT_EQ(StrMatch("COMMAND-FILE", "command-file"), 1);
  EXPECT_EQ(StrMatch("COMMAND-FILE", "cf"), 0);
}

// The wildcard rule written out recursively: "*" tries the rest of the pattern at every
// later position, "&" takes one character.
bool referenceWildMatch(std::string_view p, std::string_view t) {
  // Every call shortens p, so this base case ends the recursion: the empty pattern matches only
  // the empty text.
  if (p.empty()) return t.empty();
  if (p[0] == '*') {
    // i runs up to t.size() inclusive, so "*" may take the whole rest of the text or none of it.
    for (std::size_t i = 0; i <= t.size(); ++i) {
      if (referenceWildMatch(p.substr(1), t.substr(i))) return true;
    }
    return false;
  }
  // Both a literal and "&" need one character, so an exhausted text fails here.
  if (t.empty()) return false;
  if (p[0] != '&' && p[0] != t[0]) return false;
  return referenceWildMatch(p.substr(1), t.substr(1));
}

TEST(StraktCString, WildcardMatchingAgreesWithTheRecursiveRule) {
  // A fixed seed and a linear congruential step give the same 20000 cases on every run, so any
  // failure reproduces.
  unsigned seed = 12345;
  const auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    // The upper bits, taken modulo n, pick lengths 0 to 6 and characters.
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 20000; ++round) {
    std::string pattern;
    std::string text;
    const unsigned pl = next(7);
    const unsigned tl = next(7);
    // Patterns draw from a, b, * and &, and texts only from a and b, so literals both hit and
    // miss. exactCase 1 matches the reference's exact character test.
    for (unsigned i = 0; i < pl; ++i) pattern += "ab*&"[next(4)];
    for (unsigned i = 0; i < tl; ++i) text += "ab"[next(2)];
    EXPECT_EQ(StrWildMatch(pattern, text, 1), referenceWildMatch(pattern, text) ? 1 : 0)
        << pattern << " / " << text;
  }
}

TEST(StraktCString, NaturalCompare) {
  struct Case {
    CString a;
    CString b;
    int expected;
  };
  // Letter case is ignored ("ABC" equals "abc"), and null sorts before any present text. A final
  // digit run compares by value, so "A9" comes before "A10" because 9 < 10. "\xe9" as a signed
  // char is -23, below 'a' at 97.
  const Case cases[] = {
      {"file9", "file10", -1},
      {"file10", "file9", 1},
      {"abc", "abcd", -1},
      {"ABC", "abc", 0},
      {"A9", "A10", -1},
      {"a2", "b1", -1},
      {"x", "x", 0},
      {"\xe9", "a", -1},  // signed character order
      {std::nullopt, "a", -1},
      {std::nullopt, std::nullopt, 0},
      {"a", std::nullopt, 1},
      {"10", "9", 1},
      {"ab9", "b10", -1},
  };
  for (const Case& c : cases) {
    // value_or lets the failure message print a null text.
    EXPECT_EQ(StrNaturalCompare(c.a, c.b), c.expected)
        << c.a.value_or("(null)") << " / " << c.b.value_or("(null)");
  }
}

TEST(StraktCString, NaturalSortOrdersAnyCount) {
  // The null entry comes first, and case does not count: "a" comes before "B", and "file1" before
  // "File2".
  std::vector<CString> list = {"file10", "File2", "file1", std::nullopt, "a", "file9", "B"};
  ListNaturalSort(list);
  const std::vector<CString> expected = {std::nullopt, "a", "B", "file1", "File2", "file9",
                                         "file10"};
  EXPECT_EQ(list, expected);

  std::vector<CString> many;
  // Names built by appending (GCC 12 warns falsely on "n" + std::string).
  const auto name = [](int i) { return std::string(1, 'n').append(std::to_string(i)); };
  // Forty names go in as n40 down to n1 and must come out n1 to n40. Plain character order would
  // put n10 before n2.
  for (int i = 40; i >= 1; --i) many.emplace_back(name(i));
  ListNaturalSort(many);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(many[static_cast<std::size_t>(i)], name(i + 1));

  std::vector<CString> one = {"x"};
  ListNaturalSort(one);
  EXPECT_EQ(one[0], "x");
}

TEST(StraktCString, Quoting) {
  // The inner quote is doubled. The empty text gives quote, blank, quote, and a text already in
  // quotes is copied unchanged.
  EXPECT_EQ(StrQuote("it's", '\''), "'it''s'");
  EXPECT_EQ(StrQuote("", '\''), "' '");
  EXPECT_EQ(StrQuote("'done'", '\''), "'done'");
  EXPECT_EQ(StrQuote("a b", '"'), "\"a b\"");
  EXPECT_FALSE(StrQuote(nullptr, '\''));
  EXPECT_FALSE(StrQuote("a", '\0'));
  EXPECT_EQ(StrQuoteIfBlank("a b", '\''), "'a b'");
  // "it's" holds no blank, so it is copied even though it holds a quote.
  EXPECT_EQ(StrQuoteIfBlank("it's", '\''), "it's");
  EXPECT_EQ(StrQuoteIfBlank("", '\''), "' '");
}

TEST(StraktCString, Tokens) {
  int pos = 0;
  // The doubled quote becomes one, and pos 6 is just past the closing quote at index 5.
  EXPECT_EQ(StrQuotedToken("'a''b' c", '\'', pos), "a'b");
  EXPECT_EQ(pos, 6);
  pos = 0;
  EXPECT_EQ(StrQuotedToken("'' x", '\'', pos), " ");
  EXPECT_EQ(pos, 2);
  pos = 0;
  // Without a closing quote the result is null and pos stays at 0.
  EXPECT_FALSE(StrQuotedToken("'open", '\'', pos));
  EXPECT_EQ(pos, 0);
  // Index 1 holds 'a', not the quote, so the result is null. The same happens at position 10, past
  // the end.
  pos = 1;
  EXPECT_FALSE(StrQuotedToken("'a'", '\'', pos));
  pos = 10;
  EXPECT_FALSE(StrQuotedToken("'a'", '\'', pos));

  const char* line = "  copy 'my file' \t last''s ";
  std::vector<std::string> tokens;
  pos = 0;
  while (CString token = StrNextToken(line, '\'', pos)) tokens.push_back(*token);
  const std::vector<std::string> expected = {"copy", "my file", "last''s"};
  EXPECT_EQ(tokens, expected);
  pos = 0;
  // With quote 0 the quote character is ordinary, so the token runs up to the blank and pos
  // becomes 2.
  EXPECT_EQ(StrNextToken("'a b' c", '\0', pos), "'a");
  EXPECT_EQ(pos, 2);
  pos = 0;
  // From position 1 the blank is skipped and an unclosed quoted token follows, so the result is
  // null.
  EXPECT_FALSE(StrNextToken("x 'unclosed", '\'', pos = 1));
}

TEST(StraktCString, ArraysOfTexts) {
  std::vector<CString> list = WordsAlloc(3);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_FALSE(list[1]);
  EXPECT_TRUE(WordsAlloc(0).empty());
  EXPECT_TRUE(WordsAlloc(-2).empty());
  list[0] = "Alpha";
  list[2] = "be";
  // The null entry counts 0, so the longest is "Alpha" at 5.
  EXPECT_EQ(ListMaxLen(list), 5);
  EXPECT_EQ(ListFind("be", list), 2);
  EXPECT_EQ(ListFind("ALPHA", list), -1);
  EXPECT_EQ(ListFindNoCase("ALPHA", list), 0);
  EXPECT_EQ(ListFindNoCase(nullptr, list), -1);
  std::vector<CString> copy = ListCopy(list);
  EXPECT_EQ(copy, list);
  ListFree(copy);
  EXPECT_TRUE(copy.empty());

  // flags start at 7, so the check shows every entry, the null one included, is set to 0 or 1.
  // "*A", ignoring case, matches only "Alpha".
  std::vector<int> flags(3, 7);
  EXPECT_EQ(ListWildMatch("*A", list, flags, 0), 1);
  EXPECT_EQ(flags, (std::vector<int>{1, 0, 0}));
}

TEST(StraktCString, NumberMatching) {
  const std::vector<CString> list = {"1.5", "1.50e0", "x", std::nullopt, "15d-1", "0.1"};
  std::vector<int> flags(list.size(), 9);
  // "1.5", "1.50e0" and the D-exponent "15d-1" all convert to 1.5. "x" and the null entry do not
  // match.
  EXPECT_EQ(ListDoubleMatch("1.5", list, flags), 3);
  EXPECT_EQ(flags, (std::vector<int>{1, 1, 0, 0, 1, 0}));
  // 0.1000000001 and 0.1 round to the same single-precision value but stay apart in double
  // precision.
  EXPECT_EQ(ListRealMatch("0.1000000001", list, flags), 1);  // equal in single precision
  EXPECT_EQ(flags[5], 1);
  EXPECT_EQ(ListDoubleMatch("0.1000000001", list, flags), 0);
  EXPECT_EQ(ListDoubleMatch("abc", list, flags), 0);
}

TEST(StraktCString, FixedWidthSplitAndJoin) {
  const std::vector<int> widths = {3, 2, 4};
  // With gap 1, each piece is followed by one '|' that is skipped. The widths 3, 2 and 4 plus gaps
  // cover 12 characters.
  const std::vector<CString> pieces = StrSplitFixed("abc|de|fghi|", widths, 1);
  EXPECT_EQ(pieces, (std::vector<CString>{"abc", "de", "fghi"}));
  // The short text is blank-padded, so later pieces are all blanks at their widths.
  const std::vector<CString> shortText = StrSplitFixed("ab", widths, 1);
  EXPECT_EQ(shortText, (std::vector<CString>{"ab ", "  ", "    "}));
  EXPECT_TRUE(StrSplitFixed(nullptr, widths, 1).empty());

  const std::vector<CString> entries = {"ab", "toolong", std::nullopt};
  // The width is 3 + (1+2) + (1+4) = 11. "toolong" is cut to "to" at index 4, and the null entry
  // leaves blanks. With gap 0 the width is 9.
  EXPECT_EQ(StrJoinFixed(entries, widths, 1), "ab  to     ");
  EXPECT_EQ(StrJoinFixed(entries, widths, 0), "ab to    ");
  EXPECT_FALSE(StrJoinFixed(std::span<const CString>(), widths, 1));
}

}  // namespace
}  // namespace trevan

// Drawing of the picture menus: the button panels, the word list and the
// text-input strip.
//
// The menu shows, around the application's picture, two button panels
// (device windows 6 and 7), the text-input strip (window 2: the default
// line, the prompt and the text being typed) and the word list (window 5:
// the kind of value asked for, the default and the alternatives). Every
// pickable thing is drawn inside two nested segment names, so that a pick
// reports what was hit: a button's code and number, or the code 4094 and
// the number of a picked word (a PickText).
//
// The menus draw into segments of their own: the word list into segment 4,
// the strip into the segment its caller gives (2), hover texts into segment
// 1, further segments numbered by purpose (MNUSEG), from 100 upwards for
// purposes without a fixed number. A new picture starts the numbering again
// and forgets the word list.
//
// Texts that come from the user or the application (typed text, the
// default line, the prompt, alternatives, value texts, labels, item and
// hover texts) are drawn literally: every at sign, the escape character of
// the software characters, is doubled before it reaches the graphics core.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "frame/text/padded_text.h"

namespace trevan {

// The name code of a picked word, and the most words one list holds: 100
// alternatives, the request text and the default box.
inline constexpr int kPickTextCode = 4094;
inline constexpr int kPickTexts = 102;
// Characters of one picked word.
inline constexpr int kPickTextLength = 30;

// Menu segments with fixed numbers.
inline constexpr int kHoverSegment = 1;     // hover and pointer texts
inline constexpr int kStripSegment = 2;     // the text-input strip
inline constexpr int kWordListSegment = 4;  // the word list
// Purposes of the button panels (MNUSEG).
inline constexpr int kLeftPanelPurpose = 8;   // window 6
inline constexpr int kRightPanelPurpose = 9;  // window 7

// Device windows of the menu.
inline constexpr int kStripWindow = 2;        // the text-input strip
inline constexpr int kPictureAreaWindow = 3;  // the application's picture
inline constexpr int kWordListWindow = 5;     // the word list
inline constexpr int kLeftPanelWindow = 6;    // built-in buttons
inline constexpr int kRightPanelWindow = 7;   // learned buttons and headers

// Styles of MNUBUT: the box (0 none, 1 default button, 2 raised, 3
// sunken), plus kStyleKeepHyphens to keep hyphens in the label, plus
// kStyleDimmed for dimmed text.
inline constexpr int kStyleDefault = 1;
inline constexpr int kStyleRaised = 2;
inline constexpr int kStyleSunken = 3;
inline constexpr int kStyleKeepHyphens = 10;
inline constexpr int kStyleDimmed = 32;
// A header: no box, text in the dimmed colour.
inline constexpr int kStyleHeader = 36;

// PickTexts: the words of the word list on the screen, numbered from 1.
struct PickTexts {
  int count = 0;  // words stored; the next word is count + 1
  std::array<std::string, kPickTexts> words{};  // word k at [k - 1], 30 characters each
};

// The words of the word list on the screen.
PickTexts& pickTexts();
// Word `k` (1-102) of the word list, 30 characters; blanks outside.
std::string_view pickText(int k);

// MenuSegments: the menus' segment numbers beside the fixed ones.
struct MenuSegments {
  int nextFree = 100;       // next number for a purpose without a fixed one
  bool wordListShown = false;  // the word list's segment exists
};

// The menus' segment numbers.
MenuSegments& menuSegments();

// The next free menu segment number := 100.
void restartMenuSegments();
// The word list's segment is marked as gone and the words' numbering restarts at 1.
void forgetWordList();

// The routines of the menus.
// Draws panel windows 6 and 7 from the button table and the Select items.
void MNUPAN();
// Draws one panel or list row `row` (negative: from row -row to the
// bottom, without label) of height `rowHeight` moved up by `offset`, with
// `label` in `style` (box plus kStyleKeepHyphens plus kStyleDimmed).
void MNUBUT(int row, std::string_view label, int style, float rowHeight, float offset);
// Draws a separator under row `row` across the current window.
void MNUSEP(int row, float rowHeight, float offset);
// Draws a box from (x1, y1) to (x2, y2) with `look` (1 raised, 2 sunken,
// 3 raised filled, 4 sunken filled, 5 filled without edges) in the colour
// codes `face`, `light` and `shade`.
void MNUBOX(float x1, float x2, float y1, float y2, int look, int face, int light, int shade);
// Draws the word list in window 5 from the request being answered.
void MNUINP();
// Draws the text-input strip in segment `segment`: `title` on the first
// line, `prompt` and the first `editLength` characters of `line` on the
// second, with the input field around the prompt.
void MNUEDT(std::string_view title, std::string_view prompt, std::string_view line,
            int editLength, int segment);
// Draws the text-input strip from the request's default and prompt with
// the first `editLength` characters of `line`, then closes the open list
// boxes and opens the waiting ones; device window 3 is selected again.
void MNUPRO(std::string_view line, int editLength, int segment);
// Shows the first `length` characters of `text` (at most 100) in the
// strip's right quarter as a hover text.
void MNUHOV(std::string_view text, int length);
// Stores the first `length` characters of `text` (at most 30) as the next
// picked word and opens the names 4094 and its number; the caller closes
// both after drawing the word.
void MNUPCK(std::string_view text, int length);
// `segment` := the segment number for `purpose` (1 while PICK is off).
void MNUSEG(int purpose, int& segment);
// Software characters `width` millimetres wide on the current device.
void MNUCSZ(float width);
// Software characters for the picture's own texts: `width` millimetres
// divided by the graphics ratio high, and two thirds of that wide.
void MNUCSZPicture(float width);

// The label MNUBUT shows for `label`: up to its last non-blank character,
// shortened to 18 characters, in initial capitals, and with its hyphens
// shown as blanks unless `keepHyphens`.
std::string buttonLabel(std::string_view label, bool keepHyphens);
// `text` with every at sign doubled, so that the software characters show
// it as it stands.
std::string literalText(std::string_view text);

// Puts the picked words and the menu segment numbers back to their start. For tests.
void resetMenuDrawForTests();

}  // namespace trevan

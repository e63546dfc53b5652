// The program banner written at the top of the message log.
//
// The banner is a page of 70 lines of 131 characters built in memory and
// written line by line: a drawing of the suite word, the program name
// (letter-spaced, or in big letters in the long layout) and the title in a
// frame of asterisks, an identity block (version, release date, access time,
// user, computer, operating system, CPU id, installation), the program's
// special notes and the installation's local addresses. The style picks the
// layout: "NONE" writes nothing, "SHORT" and "NARROW" the short layout
// (79 columns, centred on column 40; "/SMALL" with the spaced suite word in
// place of the drawing), "LONG" and "WIDE" the long one (131 columns,
// centred on column 65); "NARROW", "LONG" and "WIDE" start with a page eject.
#pragma once

#include <span>
#include <string_view>

#include "frame/text/padded_text.h"

namespace trevan {

// Lines of the banner page.
inline constexpr int kBannerLines = 70;
// Characters of one banner page line.
inline constexpr int kBannerWidth = 131;

// Writes the banner of the program `name` on `unit` in the given style.
void BANNER(int unit, std::string_view name, std::string_view title, std::string_view version,
            std::string_view update, std::string_view notes, std::string_view date,
            std::string_view style);

// Draws `text` in big letters seven lines high with the character `fill`
// into `lines` (blanked first; seven lines of equal length), two blank
// columns between letters; `width` gets the number of columns used. Letters
// that do not fit and characters without a big letter are left out.
void BIGLET(std::string_view text, char fill, std::span<PaddedText> lines, int& width);

}  // namespace trevan

// Paper format of the picture library's hard-copy devices.
//
// The paper is one of the standard formats, in portrait or landscape
// orientation; hard-copy devices are opened with its width and height in
// millimetres. The start state is A4 portrait, 210 x 297.
#pragma once

#include <string_view>

namespace trevan {

// The current paper format.
struct PaperFormat {
  int portrait = 1;  // 1 portrait, 0 landscape
  int width = 210;   // width in millimetres, as the paper lies
  int height = 297;  // height in millimetres, as the paper lies
};

// The current paper format.
PaperFormat& paperFormat();
// Puts the paper format back to A4 portrait. For tests.
void resetPaperFormatForTests();

// Sets the paper format and orientation: a known format name ("A0" to "A5",
// "US-LETTER", upper case, trailing blanks ignored) sets its portrait sizes;
// orientation "P" or "L" then turns the paper upright or on its side. An
// unknown name or letter changes only what the other argument sets.
void PAPFMT(std::string_view orientation, std::string_view format);

}  // namespace trevan

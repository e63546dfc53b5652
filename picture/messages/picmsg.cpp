// Numbered messages of the picture library: the texts of each series and
// their hand-over to the message buffer.
#include "picture/messages/picmsg.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "frame/messages/notixa.h"

namespace trevan {
namespace {

// The lines of one message.
using Lines = std::vector<std::string_view>;

// Messages -1001 to -1013: devices, viewports and zoom.
const std::array<Lines, 13>& deviceMessages() {
  // Entry k holds message -1000-k, so -1008 is the empty entry: it is a legal number, but PICMSG
  // then puts no lines.
  static const std::array<Lines, 13> m{{
      {"DIVISION BY ZERO"},
      {"NUMBER OF VIEWPORTS MUST BE", "INTEGER BETWEEN 1 AND $$"},
      {"WRONG NUMBER. PROGRAMMING ERROR."},
      {"ONLY 1 OR 2 VIEWPORTS ALLOWED IN DEVELOP MODE"},
      {"BOTH HAIR-CROSS INDICATED POINTS MUST", "BE INSIDE SAME VIEWPORT.", " "},
      {"THE TWO CROSS-HAIR INDICATED POINTS", "DEGENERATE TO ONE POINT", " "},
      {"THE SHRINK-FACTOR MUST BE GREATER THEN 0.0", "AND NOT GREATER THAN 1.0"},
      {},
      {"THIS COMMAND IS NOT OPERATIVE YET"},
      {"CROSS-HAIR INDICATED POINT OUTSIDE CURRENT VIEWPORT", " "},
      {"PLEASE DISPLAY FIRST.", " "},
      {"MAXIMUM NUMBER OF ACTIVE DEVICES IS 4.", "RESTART PROGRAM RUN IF NEW DEVICE IS NECESSARY"},
      {"NO CURRENT DEVICE"},
  }};
  return m;
}

// Messages -2001 to -2013: views, pictures and drawing attributes.
const std::array<Lines, 13>& viewMessages() {
  // Entry k holds message -2000-k; the "$$$" field of -2010 is left for the caller to fill.
  static const std::array<Lines, 13> m{{
      {"LENGTH OF VECTOR FOR EYEPOINT", "DIRECTION IS ZERO"},
      {"NO PICTURE DEFINED"},
      {"NUMBER OF VIEWPORTS MUST BE 1, 2 OR 4"},
      {"POINT VERY CLOSE TO LINE"},
      {"NO INTERSECTION POINTS"},
      {"NO PICTURE DISPLAYED"},
      {"THE VIEWING TRANSFORMATIONS OR THE NUMBER OF",
       "VIEWPORTS HAS BEEN CHANGED SINCE LAST DISPLAY.",
       "ZOOM ARE ONLY ALLOWED WITH THE SAME ROTATIONS", "AND SCALE AS THE DISPLAYED MODEL."},
      {"IT IS NOT ALLOWED TO ROTATE A ZOOMED DISPLAY."},
      {"SCALE MUST BE GREATER THAN ZERO"},
      {"WRONG COLOUR INDICATOR:  $$$"},
      {"WRONG LINETYPE INDICATOR"},
      {"SIZE MUST BE GREATER THAN ZERO"},
      {"WRONG IAX ARRAY VALUE"},
  }};
  return m;
}

// Messages -3001 to -3009: the symbol routines.
const std::array<Lines, 9>& symbolMessages() {
  // Entries 7 to 9 are empty, so -3007 to -3009 are accepted but put no lines.
  static const std::array<Lines, 9> m{{
      {"SYMSTR HAS NOT BEEN CALLED"},
      {"SYMDRW MUST ONLY BE CALLED AFTER:", "SYMSTR AND EITHER SYMDIR, SYMEND OR SYMSIZ"},
      {"NOT CALLED SYMNIT"},
      {"SYMEND MUST NOT BE CALLED AFTER:", "SYMDIR, SYMDRW, SYMEND OR SYMSIZ"},
      {"SYMDIR MUST NOT BE CALLED AFTER:", "SYMDIR, SYMDRW OR SYMEND"},
      {"NOT CALLED SYMSTR OR SYMSIZ"},
      {},
      {},
      {},
  }};
  return m;
}

// The lines of message `number`; false when the number is illegal.
bool messageLines(int number, Lines& lines) {
  // Only -1 to -3999 go on; zero, positive numbers and -4000 or lower are illegal.
  if (number >= 0 || number <= -4000) return false;
  // For example, -2010 gives series 2 and within 10, which is entry 9 of viewMessages(). For -1 to
  // -999 the series is 0, no table is chosen, the span stays empty, and the size check below
  // rejects the number.
  const int series = -number / 1000;  // 1, 2 or 3
  const int within = -number % 1000;  // 1 and up
  std::span<const Lines> table;
  if (series == 1) table = deviceMessages();
  if (series == 2) table = viewMessages();
  if (series == 3) table = symbolMessages();
  // This also rejects within 0 (as in -2000) and numbers past a table's end (as in -1014).
  if (within < 1 || within > static_cast<int>(table.size())) return false;
  lines = table[static_cast<std::size_t>(within - 1)];
  return true;
}

}  // namespace

// Legal numbers put their lines in table order, and the caller then fills and issues them.
void PICMSG(int number) {
  Lines lines;
  if (messageLines(number, lines)) {
    for (std::string_view line : lines) MSGPUT(line);
    return;
  }
  MSGPUT("ILLEGAL MESSAGE NUMBER");
  // This line must come before MSGINT, because MSGINT writes the number into its "$$$$$$" field.
  MSGPUT("MSGNUM = $$$$$$");
  MSGINT(number);
  // The routine name "PICMSG" is handed over as the source of the system error.
  SYSERR("PICMSG");
}

}  // namespace trevan

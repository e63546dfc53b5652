// Command input library: its state, its start-up and the reading of lines.
//
// Everything the user gives the program passes through here: a line is read
// from the current input unit (or built by the picture menus), upper-cased
// and cleaned of TABs, and split into tokens one request at a time. The
// special keys are the abort-line key "$" (a "$" before the first apostrophe
// of a line aborts the command), the abort key ".." (a token beginning with
// it aborts the request), the defaults key ";" (the rest of the line takes
// defaults), "," (one default), the apostrophe (text delimiter; doubled it is
// a literal apostrophe), "?" (short help) and "!" (operating-system command
// line). Lines beginning with "%" are comments. The accepted input is logged
// on the log line, which is echoed when the next command is asked
// (log.h); the requests themselves are in requests.h.
//
// The library's state is one block (CmdInputState) owned by state.cpp;
// the library's other files reach it through cmdInput().
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/text/padded_text.h"

namespace trevan {

// Characters in an input line, the log line and the token line.
inline constexpr int kInputLineLength = 512;
// Most pending journal comment lines.
inline constexpr int kJournalBufferLines = 5;
// Characters in one pending journal line.
inline constexpr int kJournalLineWidth = 80;

// The shared state of the command input library.
struct CmdInputState {
  char abortLineKey = '$';               // "$" before the first apostrophe aborts the whole line
  std::string abortKey = "..";           // a token beginning with these two characters aborts
  char defaultsKey = ';';                // ends the token and defaults the rest of the line
  PaddedText inputLine{kInputLineLength};  // the line being scanned
  int scanPos = 0;                       // last position handed out (0 before the first, >512: new line)
  char lastSeparator = ' ';              // separator that ended the previous token ("," or blank)
  int lineState = 2;                     // 2: next token from a new line; 0: current line
  PaddedText logLine{kInputLineLength};  // the accepted input as it will be echoed
  int logPos = 0;                        // last used position of the log line
  int tokenStart = 0;                    // the current token lies after this log position...
  int tokenEnd = -1;                     // ...up to this one
  PaddedText tokenLine{kInputLineLength};  // the current token without its apostrophes; prompt scratch
  int tokenLength = 0;                   // characters in the token line
  int outputUnit = 6;                    // unit prompts are written to (the message log)
  int terminalUnit = 5;                  // the terminal input unit
  int currentUnit = 5;                   // the unit lines are read from
  int commandCount = -1;                 // -1 at the terminal; else commands still to take from the file
  int journalUnit = -1;                  // journal unit, -1 while closed
  int journalFlag1 = 0;                  // first journal flag (0 while closed)
  int journalFlag2 = 0;                  // second journal flag (0 while closed)
  std::vector<std::string> journalLines; // pending journal comment lines (at most 5 of 80)
  int maxTries = 10;                     // illegal answers allowed per request
  double integerLimit = 99999999.0;      // largest magnitude of an integer answer
  int okFlag = 1;                        // 0 after an abort; read by CHKABT
  int requestFlag = 1;                   // 1 when a request may read a token
  int tokenTaken = 0;                    // a token was taken since the last NEWTRY
  int gaveUp = 0;                        // 1 once the input gave up
  int caseOption = 1;                    // 1 upper-case the next line, 2 keep it as typed
  int caseDefault = 1;                   // the case option after every line
  int promptWriting = 1;                 // prompts are written while 1
  int showDefault = 1;                   // requests show and accept their default while 1
  bool forcedExitRead = false;           // the FORCED-EXIT option has been read
  bool forcedExit = false;               // forced exit is on
  bool commandRequest = false;           // the token being read answers a command request
  int pollCounter = 50;                  // abort-poll counter of CHKABT
  int pollInterval = 50;                 // abort-poll interval of CHKABT (at most 10000)
};

// The library's state, for the library's own files.
CmdInputState& cmdInput();
// Puts the state back to its values before KORINI. For tests.
void resetCommandInputForTests();

// Starts the library: illegal answers allowed per request, largest integer
// answer, terminal input unit, output unit (prompts and log).
void KORINI(int maxTries, int integerLimit, int terminalInputUnit, int outputUnit);

// Reads one line of 512 characters from `unit` (or from the picture menus)
// into `line`: upper-cased unless the case option says otherwise, TABs made
// blanks; a line beginning with "!" is left as read. `eof` is 1 at the end of
// the input; `iostat` is the read's status.
void RDLINE(int unit, PaddedText& line, int& eof, int& iostat);

// Hands out the next token for a request whose prompt is `prompt`, reading a
// new line when needed. `help` is 1 when the token asked for help ("?").
void GETPAR(std::string_view prompt, int& help);

// The next logical character of the input line; `apostrophes` gets how many
// apostrophes were consumed before it; `inText` (in/out) is 1 inside a text.
void GETCAI(char& c, int& apostrophes, int& inText);

// Appends `apostrophes` apostrophes and `c` to the log line, and `c` to the
// token line.
void PUTCAR(char c, int apostrophes);

// Discards the last `tokens` answers after an illegal value: at the terminal
// the user types again; otherwise the command will be aborted.
void NEWTRY(int tokens);

// Builds the prompt line from `prompt` and `defaultText` into `built`, its
// length into `length`.
void BLDPRM(PaddedText& built, int& length, std::string_view prompt,
            std::string_view defaultText);

// Writes the prompt `text` to `unit` after one blank, leaving the line open.
void WRTPRM(int unit, std::string_view text);

// Sets the letter-case option: "UPPER" or "INPUT".
void TXTCAS(std::string_view option);

// Applies "ON " or "OFF" (anything else leaves it) and returns whether forced
// exit is on; the option FORCED-EXIT gives the first state.
bool FRCEXT(std::string_view onOff);

// Whether no command input file is being read.
bool ISTERM();
// Makes the terminal the input again.
void SETTRM();
// Makes `unit` the input with `count` commands to take from it.
void SETINP(int unit, int count);

// Switches the PICK interface on (flag not 0) or off.
void PCKSET(int flag);
// Sets `flag` to 1 when the PICK interface is on, else 0.
void ISPICK(int& flag);

// Journal state, for the command file and journal routines.
// The journal unit (-1 while closed).
int journalUnit();
// Sets the journal unit and its two flags.
void setJournal(int unit, int flag1, int flag2);
// Pending journal comment lines.
const std::vector<std::string>& journalLines();
// Adds a pending journal line (cut to 80 characters); ignored when 5 are pending.
void addJournalLine(std::string_view line);
// Drops the pending journal lines.
void clearJournalLines();

}  // namespace trevan

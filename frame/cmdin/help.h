// Command input library: the HELP menu and its help texts.
//
// Every command request offers the command HELP while the menu has entries.
// HELP asks which entry to show (the entry chosen last is the default) and
// calls the routine registered for it under "HELP MENU " and the entry name.
// The library installs four entries at start-up: SUPPORT (what to enclose
// with a support request: program, versions of the libraries, system and
// time), GENERAL-SYNTAX (how alternatives are abbreviated and texts quoted),
// SPECIAL-KEYS (the keys every request understands) and STATUS-LIST (starts
// the suite's status program). STATUS-LIST is offered only while a program
// version routine is registered. The library's version record is here too.
#pragma once

#include <string_view>

#include "frame/callout/invokr.h"
#include "frame/text/padded_text.h"

namespace trevan {

// Most entries of the HELP menu.
inline constexpr int kHelpMenuMaxEntries = 20;
// Characters of one entry name.
inline constexpr int kHelpEntryWidth = 60;

// Installs the HELP menu entry `name` (upper-cased) run by `routine`;
// `status` 0 installed, 1 already present, 2 menu full, other: the registry
// refused the routine. Failures are reported with severity 1.
void HLPINS(std::string_view name, TextRoutine routine, int& status);

// Runs the HELP menu once: asks for an entry and shows it.
void HLPCMD();

// The entry SUPPORT: writes the support information when `entry` is SUPPORT.
void HLPSUP(PaddedText& entry);
// The entry GENERAL-SYNTAX: writes the syntax text when `entry` is GENERAL-SYNTAX.
void HLPSYN(PaddedText& entry);
// The entry SPECIAL-KEYS: writes the table of keys when `entry` is SPECIAL-KEYS.
void HLPKEY(PaddedText& entry);
// The entry STATUS-LIST: starts the suite's status program.
void HLPSTS(PaddedText& entry);

// The command input library's version record.
void KORVRS(PaddedText& name, PaddedText& title, PaddedText& version, PaddedText& update,
            PaddedText& notes, PaddedText& date);

// Number of entries installed in the HELP menu.
int helpMenuEntryCount();
// Removes every entry and makes the first entry the default again (start-up).
void clearHelpMenu();
// Puts the HELP menu back to its state before start-up. For tests.
void resetHelpMenuForTests();

}  // namespace trevan

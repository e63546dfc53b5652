// System identification, dates and times.
//
// Tells the program frame who and where it runs: the installation name and
// the computer, the processor type, a numeric CPU id taken from a network
// adapter's hardware address, the operating-system version, the user,
// whether the run is a batch run (option RUN-MODE=BATCH) and whether banner
// texts are to be upper-cased (configuration key LETTER-CASE UPPER). Each of
// these is read at its first request and kept for the rest of the run.
//
// It also gives today's date and the time of day as texts, at every call,
// and converts dates between their forms: LONG "dd-MON-yyyy" (11
// characters, "18-JAN-2011"), "yyyymmdd", short named "dd-MON-yy" and short
// numeric "yymmdd".
#pragma once

#include <string_view>

#include "frame/text/padded_text.h"

namespace trevan {

// The system identity: installation text (the configured installation name,
// a blank and the computer name), processor text, operating-system text,
// CPU id and letter-case flag, each into the caller's field.
void SYSIDN(PaddedText& installation, PaddedText& processor, PaddedText& os, int& cpuId,
            int& letterCase);
// The user identity: user id (20 characters, blank when unknown), account
// (always blank) and batch flag.
void USRIDN(PaddedText& user, PaddedText& account, int& batch);
// 1 when the option RUN-MODE, upper-cased, is BATCH; else 0.
int BATCHM();
// 1 when the configuration key LETTER-CASE is "UPPER"; read at each call.
int LETCAS();
// The computer name (a single blank when it cannot be read).
void CMPNAM(PaddedText& name);
// The processor type number as decimal digits.
void CPUTYP(PaddedText& text);
// The CPU id from the network adapters' hardware addresses; the year and
// month of today (yyyymm) when no adapter gives one.
void CPUIDN(int& id);
// The operating-system text, such as "Linux 6.8 [12]".
void OSVERS(PaddedText& text);

// Today's date in the LONG form dd-MON-yyyy.
void DATNOW(PaddedText& date);
// The time of day hh:mm:ss.
void TIMNOW(PaddedText& time);
// Today's date as yyyymmdd.
void DATTIM(PaddedText& date);
// Converts `in` between the date forms, decided by its length: yymmdd to
// dd-MON-yy, yyyymmdd to dd-MON-yyyy and back. Any other input, a month
// that is not 01 to 12 or not a month name, or an output field too short
// for the result leaves `out` unchanged.
void DATFMT(std::string_view in, PaddedText& out);
// Date arithmetic on a LONG or yyyymmdd date, by operation: "FORMAT" status
// 2 for LONG, 1 for yyyymmdd; "LONG" / "SHORT" `date2` receives the date as
// dd-MON-yyyy / yyyymmdd (status 0); "JULIAN" status is the date's Julian
// day number; "DIF" status is the Julian day of `date` minus that of
// `date2`. An invalid date or operation gives status -1.
void DATCNV(std::string_view operation, std::string_view date, PaddedText& date2, int& status);

// The Julian day number of a date (valid from 1901 to 2099).
int julianDay(int year, int month, int day);

// Forgets every identity value read so far. For tests.
void resetSystemIdentityForTests();

}  // namespace trevan

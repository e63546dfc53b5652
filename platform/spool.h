// Handing a finished print file to the system's print spooler.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace trevan::spool {

// What became of a document handed on: taken, or not and why.
struct Delivery {
  bool ok = false;     // the spooler (or the file) took the document
  std::string reason;  // when not taken: the spooler's own words or the system's error
};

// Sends the file at `path` to printer `printer` (empty: the spooler's
// default destination) with the job title `title` through lp, without a
// shell between; waits for lp. Taken when lp ends with exit code 0; else
// the reason is what lp wrote on its standard error, or how it ended when
// it wrote nothing.
Delivery printFile(std::string_view printer, std::string_view title, std::string_view path);

// Sends a PostScript document held in memory as printFile does, through a
// temporary file that is removed afterwards.
Delivery printPostScript(std::string_view printer, std::string_view title,
                         std::string_view postscript);

// The spooler's default destination, as `lpstat -d` names it (asked in
// the C locale); empty when there is none or lpstat cannot be run.
std::string defaultDestination();

// Replaces the spooler program (tests use a script of their own); empty
// restores "lp".
void setSpoolerForTests(std::string_view program);
// Replaces the program asked for the default destination; empty restores
// "lpstat".
void setSpoolerStatusForTests(std::string_view program);

// A print job as the spooler would get it.
struct SpoolJob {
  std::string printer;     // destination, empty for the default one
  std::string title;       // job title
  std::string postscript;  // the document
};
// Hands every job of printPostScript to `capture` instead of the spooler
// (its answer is the result); an empty function restores the spooler.
void captureJobsForTests(std::function<Delivery(const SpoolJob&)> capture);

}  // namespace trevan::spool

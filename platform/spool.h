// Handing a finished print file to the system's print spooler.
#pragma once

#include <string_view>

namespace trevan::spool {

// Sends the file at `path` to printer `printer` with the job title `title`
// through lp, without a shell between; waits for lp. True when lp took it.
bool printFile(std::string_view printer, std::string_view title, std::string_view path);

// Replaces the spooler program (tests use a script of their own); empty
// restores "lp".
void setSpoolerForTests(std::string_view program);

}  // namespace trevan::spool

// Test support for printed output: PostScript read back through
// ghostscript, as text (per page) or as a PNG picture.
#pragma once

#include <optional>
#include <string>

namespace trevan::testing {

// Whether ghostscript cannot be run; then the test is ended through
// skipForMissing (skipped, or failed when CI is set) and the caller returns.
bool ghostscriptMissing();

// The text ghostscript finds on page `page` (from 1) of the PostScript file
// `path`, or on every page with 0; none when ghostscript fails.
std::optional<std::string> postscriptText(const std::string& path, int page = 0);

// Renders page 1 of the PostScript file `path` at `dpi` into the PNG file
// `png` (RGB, white paper); false when ghostscript fails.
bool renderPostScript(const std::string& path, const std::string& png, int dpi);

}  // namespace trevan::testing

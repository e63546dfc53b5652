// Private profile files: small INI files that name where the suite is
// installed.
//
// A profile file holds sections ("[General]") of "key=value" lines. Section
// and key names match without regard to letter case, blanks around names
// and values do not count, a value in matching quotation marks or
// apostrophes loses them, and lines beginning with ";" or "#" are comments.
// A profile name without a directory is looked for first in the user's
// configuration directory ($XDG_CONFIG_HOME, else $HOME/.config) and then in
// the system directory (/etc); the first of those files that exists is the
// one read. A name with a "/" is read as given.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trevan::profile {

// The value of `key` in `section` of the profile file `file`, or nothing
// when the file, the section or the key is missing.
std::optional<std::string> readProfileString(std::string_view section, std::string_view key,
                                             std::string_view file);

// The value of `key` in `section` of the INI text `text` (the parser alone).
std::optional<std::string> findProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key);

// The directories searched for a profile name without a directory, in
// order: the user's configuration directory, then the system directory.
std::vector<std::string> profileSearchDirectories();

// Replaces the system directory searched after the user's one (for tests,
// so that they never see the machine's own /etc).
void setSystemProfileDirectoryForTests(std::string directory);

// Restores the system directory /etc.
void resetProfileForTests();

}  // namespace trevan::profile

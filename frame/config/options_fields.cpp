// Command-line options: the padded-field getters and the rebuild of the
// user's command line from the program's argument vector.
//
// The padded-field getters (ARGTXT, ARGINT, ...) are thin forms of the
// CString getters for the routines that keep their texts in blank-padded
// fields: the asked name loses its trailing blanks, text values are cut or
// blank-filled into the caller's field.
//
// The option syntax was made for one command line, in which a value may be
// quoted. Here the program gets its arguments as separate items with the
// shell's quotes already removed, so buildCommandTail puts back the quotes
// that make each item read as the one word it was.
#include <string>

#include "frame/config/options.h"

namespace trevan {

void ARGTXT(std::string_view name, PaddedText& value, int& status) {
  value.blank();
  ArgStatus found = ArgStatus::NotGiven;
  const std::optional<std::string> text = GetTextArg(toCString(name), found);
  if (text) {
    value.put(0, *text);
    if (text->size() > value.size()) found = ArgStatus::Truncated;
  }
  status = static_cast<int>(found);
}

void ARGINT(std::string_view name, int& value, int& status) {
  ArgStatus found = ArgStatus::NotGiven;
  value = GetIntArg(toCString(name), found);
  status = static_cast<int>(found);
}

void ARGREA(std::string_view name, float& value, int& status) {
  ArgStatus found = ArgStatus::NotGiven;
  value = GetRealArg(toCString(name), found);
  status = static_cast<int>(found);
}

void ARGDBL(std::string_view name, double& value, int& status) {
  ArgStatus found = ArgStatus::NotGiven;
  value = GetDoubleArg(toCString(name), found);
  status = static_cast<int>(found);
}

int ARGLST() { return ListArgs(); }

void ARGCML(PaddedText& line) { fromCString(GetCmdLine(), line); }

namespace {

bool holdsWhite(std::string_view text) {
  return text.find_first_of(" \t\n\r\v\f") != std::string_view::npos;
}

// `text` in quotation marks, or in apostrophes when it holds a quotation mark;
// unchanged when it holds both (no quote could enclose it).
std::string quoted(std::string_view text) {
  const bool hasDouble = text.find('"') != std::string_view::npos;
  const bool hasSingle = text.find('\'') != std::string_view::npos;
  if (hasDouble && hasSingle) return std::string(text);
  const char quote = hasDouble ? '\'' : '"';
  return quote + std::string(text) + quote;
}

// One argument item as it would have been typed on a single command line.
std::string typedItem(std::string_view item) {
  if (item.empty()) return "\"\"";
  if (item.front() == '/') {
    const std::size_t eq = item.find('=');
    if (eq != std::string_view::npos) {
      const std::string_view value = item.substr(eq + 1);
      // A value already in quotes, or an empty one, stays as given; a value
      // with blanks or slashes would otherwise be cut at them.
      if (value.empty() || value.front() == '"' || value.front() == '\'') return std::string(item);
      if (holdsWhite(value) || value.find('/') != std::string_view::npos) {
        return std::string(item.substr(0, eq + 1)) + quoted(value);
      }
      return std::string(item);
    }
  }
  if (holdsWhite(item)) return quoted(item);
  return std::string(item);
}

}  // namespace

std::string buildCommandTail(std::span<const std::string> items) {
  std::string tail;
  for (const auto& item : items) {
    if (!tail.empty()) tail += ' ';
    tail += typedItem(item);
  }
  return tail;
}

}  // namespace trevan

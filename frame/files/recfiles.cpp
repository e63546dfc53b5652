// Record files: opening by status and form word, backups of replaced
// files, the journal header, closing, renaming and the texts of I/O statuses.
//
// OPNFIL composes the name, reads the form word and its record length and
// opens the unit through the record I/O run time. Before a "NEW" or "PRINT"
// open an existing file of that name is moved to the name with ".bak"
// appended; when that move fails the file is left alone and nothing is
// opened, so a failed backup never costs the user the previous file.
#include "frame/files/recfiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "frame/callout/osutil.h"
#include "frame/config/sysid.h"
#include "frame/text/cstring.h"
#include "frame/start/utilor.h"
#include "platform/recio.h"

namespace trevan {
namespace {

// Characters of the status word that count.
constexpr std::size_t kStatusWordLength = 10;
// Characters of the form word that count.
constexpr std::size_t kFormWordLength = 20;
// Characters after "=" read as the record length.
constexpr std::size_t kRecordLengthDigits = 4;

// `text` cut to `length` characters.
std::string_view firstChars(std::string_view text, std::size_t length) {
  return text.substr(0, std::min(text.size(), length));
}

// Reads `digits` as an integer the way a four-column integer field is read:
// blanks are ignored, an all-blank field is 0, a sign may lead. False when
// the field holds anything else.
bool readRecordLength(std::string_view digits, int& value) {
  std::string packed;
  for (char c : digits) {
    if (c != ' ' && c != '\0') packed.push_back(c);
  }
  value = 0;
  if (packed.empty()) return true;
  std::size_t i = 0;
  bool negative = false;
  if (packed[0] == '+' || packed[0] == '-') {
    negative = packed[0] == '-';
    i = 1;
  }
  if (i == packed.size()) return false;
  for (; i < packed.size(); ++i) {
    if (packed[i] < '0' || packed[i] > '9') return false;
    value = value * 10 + (packed[i] - '0');
  }
  if (negative) value = -value;
  return true;
}

// `value` as a 6-character right-justified integer; asterisks when it does
// not fit.
std::string sixColumns(int value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%6d", value);
  std::string text(buf);
  return text.size() > 6 ? std::string(6, '*') : text;
}

// The I/O status texts: the status and its message.
struct StatusText {
  int status;            // I/O status number
  std::string_view text; // message after the number and colon
};

// Every I/O status that has a text of its own.
constexpr std::array<StatusText, 56> kStatusTexts = {{
    {21, "DUPLICATE FILE SPECIFICATIONS"},
    {22, "INPUT RECORD TOO LONG"},
    {23, "BACKSPACE ERROR"},
    {24, "END-OF-FILE DURING READ"},
    {25, "RECORD NUMBER OUTSIDE RANGE"},
    {26, "OPEN OR DEFINE FILE REQUIRED"},
    {27, "TOO MANY RECORDS IN I/O STATEMEMT"},
    {28, "CLOSE ERROR"},
    {29, "FILE NOT FOUND"},
    {30, "OPEN FAILURE"},
    {31, "MIXED FILE ACCESS MODE"},
    {32, "INVALID LOGICAL UNIT NUMBER"},
    {33, "ENDFILE ERROR"},
    {34, "UNIT ALREADY OPEN"},
    {35, "SEGMENTED RECORD FORMAT ERROR"},
    {36, "ATTEMPT TO ACCESS NON-EXISTENT RECORD"},
    {37, "INCONSISTENT RECORD LENGTH"},
    {38, "ERROR DURING WRITE"},
    {39, "ERROR DURING READ"},
    {40, "RECURSIVE I/O OPERATION"},
    {41, "INSUFFICIENT VIRTUAL MEMORY"},
    {42, "NO SUCH DEVICE"},
    {43, "FILE NAME SPECIFICATION ERROR"},
    {44, "INCONSISTENT RECORD TYPE"},
    {45, "KEYWORD VALUE ERROR IN OPEN STATEMENT"},
    {46, "INCONSISTENT OPEN/CLOSE PARAMETERS"},
    {47, "WRITE TO READONLY FILE"},
    {48, "INVALID ARGUMENT TO RECORD I/O RUN-TIME LIBRARY"},
    {49, "INVALID KEY SPECIFICATION"},
    {50, "INCONSISTENT KEY CHANGE OR DUPLICATE KEY"},
    {51, "INCONSISTENT FILE ORGANIZATION"},
    {52, "SPECIFIED RECORD LOCKED"},
    {53, "NO CURRENT RECORD"},
    {54, "REWRITE ERROR"},
    {55, "DELETE ERROR"},
    {56, "UNLOCK ERROR"},
    {57, "FIND ERROR"},
    {59, "LIST-DIRECTED I/O SYNTAX ERROR"},
    {60, "INFINITE FORMAT LOOP"},
    {61, "FORMAT/VARIABLE-TYPE MISMATCH"},
    {62, "SYNTAX ERROR IN FORMAT"},
    {63, "OUTPUT CONVERSION ERROR"},
    {64, "INPUT CONVERSION ERROR"},
    {66, "OUTPUT STATEMENT OVERFLOWS RECORD"},
    {67, "INPUT STATEMENT REQUIRES TOO MUCH DATA"},
    {68, "VARIABLE FORMAT EXPRESSION VALUE ERROR"},
    {600, "ACCESS NOT ALLOWED"},
    {601, "FILE ALREADY EXISTS"},
    {602, "FILE NOT FOUND"},
    {603, "TOO MANY OPEN FILES"},
    {605, "ILLEGAL STRUCTURE FOR UNFORMATTED FILE"},
    {607, "FILE READ-ONLY OR LOCKED AGAINST WRITING"},
    {608, "NO SPACE LEFT ON DEVICE"},
    {612, "FILE NOT OPEN FOR READING OR FILE LOCKED"},
    {613, "END OF FILE ENCOUNTERED"},
    {616, "INVALID NUMBER IN INPUT"},
}};

// Length of one status text entry.
constexpr std::size_t kStatusEntryLength = 72;

// Whether something (also a dangling symbolic link) exists under `path`.
bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Removes the old backup `backup` (found as RENFIL finds it) before a file
// is renamed to it, unless it is a directory, which the rename then refuses.
// A rename over an existing file makes some file systems (ext4) write the
// renamed file's data out at once, a cost as large as the file.
void removeOldBackup(std::string_view backup) {
  const std::string found = recio::resolveName(backup, false);
  struct stat st;
  if (::lstat(found.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) std::remove(found.c_str());
}

}  // namespace

void FILNAM(std::string_view directory, std::string_view name, std::string_view extension,
            PaddedText& fileName) {
  fileName.blank();
  std::size_t pos = 0;
  for (std::string_view part : {directory, name, extension}) {
    std::string_view used = part.substr(0, static_cast<std::size_t>(TRMLEN(part)));
    if (pos >= fileName.size()) break;
    fileName.put(pos, used);
    pos += std::min(used.size(), fileName.size() - pos);
  }
}

void OPNFIL(int unit, std::string_view directory, std::string_view name,
            std::string_view extension, std::string_view status, std::string_view form,
            int& iostat) {
  // The status word first: one outside the table opens nothing and leaves
  // the I/O status as it was, whatever the other arguments hold.
  std::string_view word = trimBlanks(firstChars(status, kStatusWordLength));
  recio::Disposition disposition;
  if (word == "OLD") {
    disposition = recio::Disposition::Old;
  } else if (word == "READ") {
    disposition = recio::Disposition::ReadOnly;
  } else if (word == "APPEND") {
    disposition = recio::Disposition::Append;
  } else if (word == "NEW" || word == "PRINT") {
    disposition = recio::Disposition::New;
  } else if (word == "SCRATCH") {
    disposition = recio::Disposition::Scratch;
  } else if (word == "UNKNOWN") {
    disposition = recio::Disposition::Unknown;
  } else {
    return;
  }

  // The name; one that does not fit the field would open another file (a
  // scratch file has no name).
  std::size_t full = static_cast<std::size_t>(TRMLEN(directory) + TRMLEN(name) + TRMLEN(extension));
  if (disposition != recio::Disposition::Scratch &&
      full > static_cast<std::size_t>(kMaxFileNameLength)) {
    iostat = recio::kBadFileName;
    return;
  }
  PaddedText fileName(kMaxFileNameLength);
  FILNAM(directory, name, extension, fileName);
  std::string path(fileName.trimmed());

  // The form word and the record length after "=".
  PaddedText formField(firstChars(form, kFormWordLength), kFormWordLength);
  std::string_view formWord = formField.view();
  int recordLength = 0;
  if (std::size_t eq = formWord.find('='); eq != std::string_view::npos) {
    std::string_view digits = formWord.substr(eq + 1, kRecordLengthDigits);
    if (!readRecordLength(digits, recordLength)) {
      iostat = recio::kConversionError;
      return;
    }
    formWord = formWord.substr(0, eq);
  }
  std::string formName = asciiUpper(trimBlanks(formWord));
  recio::Form recordForm;
  if (formName == "IEEE-UNFORMATTED" || formName == "UNFORMATTED") {
    recordForm = recio::Form::Unformatted;
  } else if (formName == "FORMATTED" || formName.empty()) {
    recordForm = recio::Form::Formatted;
  } else {
    iostat = recio::kBadKeyword;
    return;
  }

  if (disposition == recio::Disposition::New && !path.empty()) {
    std::string existing = recio::resolveName(path, false);
    if (exists(existing)) removeOldBackup(existing + ".bak");
    int renameStatus = 0;
    RENFIL(existing, existing + ".bak", renameStatus);
    if (renameStatus == -1 || (renameStatus == -2 && exists(existing))) {
      iostat = renameStatus == -2 ? recio::kBadFileName : recio::kOpenFailure;
      return;
    }
  }

  // Open, and start at the beginning unless appending.
  iostat = recio::open(unit, path, disposition, recordForm, recordLength > 0 ? recordLength : 0);
  if (iostat == recio::kOk && disposition != recio::Disposition::Append) {
    iostat = recio::rewind(unit);
  }
}

void OPNOLD(int unit, std::string_view directory, std::string_view name,
            std::string_view extension, std::string_view status, std::string_view form,
            int& iostat) {
  OPNFIL(unit, directory, name, extension, firstChars(status, kStatusWordLength), form, iostat);
}

void OPNPRT(int unit, std::string_view directory, std::string_view name,
            std::string_view extension, std::string_view status, int& iostat) {
  std::string_view word = firstChars(status, kStatusWordLength);
  if (trimBlanks(word) == "NEW") word = "PRINT";
  OPNFIL(unit, directory, name, extension, word, "FORMATTED", iostat);
}

void OPNHDR(int unit, std::string_view directory, std::string_view name,
            std::string_view extension, std::string_view status, int& iostat) {
  OPNFIL(unit, directory, name, extension, status, "FORMATTED", iostat);
  std::string_view word = trimBlanks(firstChars(status, kStatusWordLength));
  if (iostat != recio::kOk || (word != "NEW" && word != "APPEND")) return;
  PaddedText date(11);
  PaddedText time(8);
  DATNOW(date);
  TIMNOW(time);
  const std::string records[] = {"%%", "%% OPENED DATE: " + date.str() + "  " + time.str(), "%%"};
  for (const std::string& record : records) {
    iostat = recio::write(unit, record);
    if (iostat != recio::kOk) return;
  }
}

void CLSUNT(int unit, int& iostat) { iostat = recio::close(unit); }

void RENFIL(std::string_view oldName, std::string_view newName, int& status) {
  std::string_view from = trimBlanks(oldName);
  std::string_view to = trimBlanks(newName);
  if (from.size() > static_cast<std::size_t>(kMaxFileNameLength) ||
      to.size() > static_cast<std::size_t>(kMaxFileNameLength)) {
    status = -2;
    return;
  }
  std::string source = recio::resolveName(from, false);
  std::string target = recio::resolveName(to, false);
  if (!exists(target)) target = recio::resolveName(to, true);
  RenameReplace(source, target, status);
}

void IOSMSG(int iostat, PaddedText& text) {
  text.blank();
  std::string number = sixColumns(iostat);
  for (const StatusText& entry : kStatusTexts) {
    if (sixColumns(entry.status) == number) {
      std::string line = number + ":" + std::string(entry.text);
      text.assign(line.substr(0, kStatusEntryLength));
      return;
    }
  }
  text.assign("OPERATING SYSTEM MESSAGE NO.:");
  if (text.size() >= 36) text.put(30, number);
}

void FILIDT(std::string_view, std::string_view, std::string_view, std::string_view) {}

}  // namespace trevan

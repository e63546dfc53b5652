// Operating-system utilities: shell commands with echo, taking paths apart
// and putting them together, file and directory operations, and starting
// other programs of the suite (among them the status program).
//
// Paths are taken apart at "\" and at "/" alike; no routine normalises them.
// Joining uses "\" only for a directory written with "\" and no "/", else "/".
// Routines returning a path give a fresh string, or nullopt where the answer
// is "none"; a null input (nullptr) gives nullopt or -1.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trevan {

// What RunProgram is given.
struct ProgramRun {
  std::string program;        // path of the program
  std::string arguments;      // argument text
  std::string inputFile;      // standard input of the program ("" for none)
  std::string outputFile;     // standard output of the program ("" for none)
  std::string directory;      // working directory ("" for the current one)
  std::string commandBefore;  // program to run first ("" for none)
  std::string commandAfter;   // program to run after ("" for none)
  char mode = 'F';            // 'F' foreground, 'B' background
};

// Writes the command to standard output when the echo flag is set, then runs it and waits.
void SystemEcho(const char* command);
// For the name "SYSTEM": "G" reads the echo flag into value, "P" or "S" sets it.
void SysFlag(char operation, std::string_view name, int& value);

// 1 for a directory separator ("\" or "/"), else 0.
int IsBackslash(char c);
// Position (from 0) of the last separator; -1 when none or for a null path.
int LastBackslash(const char* path);
// Position of the first "." after the last separator; -1 when none.
int ExtensionPos(const char* path);
// The path up to and including the last separator; nullopt when none.
std::optional<std::string> DirPart(const char* path);
// The text after the last separator (the whole path when none).
std::optional<std::string> FileNamePart(const char* path);
// The file name without its extension; nullopt when it begins with ".".
std::optional<std::string> BaseName(const char* path);
// The file name's extension from its first "." on; nullopt when none.
std::optional<std::string> ExtensionPart(const char* path);
// Directory, a separator when needed, and name; nullopt when both are null.
std::optional<std::string> JoinPath(const char* directory, const char* name);
// Directory, a separator when needed, the sub-directory and a final separator.
std::optional<std::string> DirPath(const char* directory, const char* sub);

// 1 when the path may be accessed for the mode letters (R/X read, W write, none: exists).
int FileAccess(const char* path, std::string_view mode);
// Creates DirPath(directory, sub); 1 on success.
int MakeDir(const char* directory, const char* sub);
// The working directory; nullopt when it cannot be had.
std::optional<std::string> GetCwd();
// Changes the working directory; 1 on success.
int ChangeDir(const char* path);
// Names of the files (not directories) matching the pattern (default "*.*"); always 1.
int ListFiles(const char* pattern, std::vector<std::string>& names, int& count);
// Deletes every file (not directory) matching the pattern.
void DeleteFiles(const char* pattern);
// Copies a file (or the files a wildcard names) with cp; 1 when the target exists afterwards.
int CopyFile(const char* from, const char* to);
// Renames a file; 1 when the target exists afterwards.
int MoveFile(const char* from, const char* to);
// Renames a file within its directory; 1 when the target exists afterwards.
int RenameInDir(const char* from, const char* newName);
// Appends `from` to `to`; the target is replaced only when the copy succeeded.
// 1 when `to` is writable afterwards.
int AppendFile(const char* from, const char* to);
// Deletes a directory tree without following symbolic links or leaving it.
void DeleteTree(const char* directory);
// Renames `from` to `to`, replacing `to` atomically. Status: 0 done, 1 from
// missing, -1 the rename failed (both files stay), -2 a name of 256 or more characters.
void RenameReplace(std::string_view from, std::string_view to, int& status);

// The suite's bin directory ("<home>/bin/"); nullopt without a home.
std::optional<std::string> SuiteBinDir();
// The program `name` of the suite, if readable: first TAVRO_<name> from the
// environment (when `useEnvironment`), then <bin>/<name lower-cased>.exe.
std::optional<std::string> FindSuiteProgram(bool useEnvironment, std::string_view name);
// Starts a program with the argument text; waits and returns its exit code
// unless `noWait`, then returns 0 (-1 when it cannot be started).
int SpawnProgram(std::string_view path, const char* arguments, bool noWait);
// Starts a program without waiting; the title is not used.
int StartProgram(std::string_view title, std::string_view path, const char* arguments);
// Runs a program in the foreground or through a batch script in the background.
void RunProgram(const ProgramRun& run);
// Sets the directory of the background batch script.
void SetRunBatchDir(std::string_view directory);
// Sets the name of the next background batch script; blank clears it.
void SetRunBatchName(std::string_view name);
// The argument text of the status program: "/program=NAME/version=V".
std::string StatusListArguments();
// Starts the suite's status program for this program; flag 1 when there is none, else 0.
void STSLST(int& flag);

// Clears the echo flag and the batch settings.
void resetOsUtilitiesForTests();

}  // namespace trevan

// Call-out library: routines registered under a name and called by name.
//
// The frame's libraries call routines they do not know when they are built:
// the version routines of the program and of each library, the HELP-menu
// commands and the picture library's named call-outs. A routine is
// registered with its calling kind: kind 1 takes its texts as blank-padded
// fields (the six-letter routines), kind 2 as zero-terminated copies (the
// mixed-case layer). Calls by name never fail loudly: an unknown name leaves
// CallStatus 1 and blank text results.
//
// Routines are held as typed function values; a call whose form does not fit
// the registered routine is refused like a call of a routine of another
// kind (CallStatus 1) instead of calling it with the wrong arguments.
// A routine's "address" is a RoutineHandle: its position in the registry
// (1 for the first entry), 0 for none.
//
// Beside the registry: running an operating-system command, blocks of words
// in an arena addressed by integer offsets (MEMALO/MEMFRE), and the text
// bridges between blank-padded fields and CStrings.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frame/text/padded_text.h"

namespace trevan {

// A version routine: fills name, title, version, implementation update,
// special notes and release date, each cut or blank-filled to its field.
using VersionRoutine = void (*)(PaddedText& name, PaddedText& title, PaddedText& version,
                                PaddedText& update, PaddedText& notes, PaddedText& date);
// A routine without arguments.
using PlainRoutine = void (*)();
// A routine taking one text as a blank-padded field (kind 1).
using TextRoutine = void (*)(PaddedText& text);
// A routine taking one text as a zero-terminated copy it may change (kind 2).
using CTextRoutine = void (*)(std::string& text);
// A routine taking a field and one integer (kind 1).
using TextIntRoutine = void (*)(PaddedText& text, int& a);
// A routine taking a copied text and one integer (kind 2).
using CTextIntRoutine = void (*)(std::string& text, int& a);
// A routine taking a field and two integers (kind 1).
using TextInt2Routine = void (*)(PaddedText& text, int& a, int& b);
// A routine taking a copied text and two integers (kind 2).
using CTextInt2Routine = void (*)(std::string& text, int& a, int& b);

// Position of a routine in the registry, counted from 1; 0 means none.
using RoutineHandle = int;

// Registers a version routine as "VERSION_" and the count of those registered before it.
void REGVRS(VersionRoutine routine);
// Registers a routine of kind 1 under `name`; status 0 done, 1 empty name, -99 no memory.
void REGRUT(VersionRoutine routine, std::string_view name, int& status);
void REGRUT(PlainRoutine routine, std::string_view name, int& status);
void REGRUT(TextRoutine routine, std::string_view name, int& status);
void REGRUT(TextIntRoutine routine, std::string_view name, int& status);
void REGRUT(TextInt2Routine routine, std::string_view name, int& status);

// Registration core: adds or replaces the routine under `name` with `kind`;
// 0 done, 1 empty name. Kind 2 routines register through here.
int RegistryAdd(VersionRoutine routine, std::string_view name, int kind);
int RegistryAdd(PlainRoutine routine, std::string_view name, int kind);
int RegistryAdd(TextRoutine routine, std::string_view name, int kind);
int RegistryAdd(CTextRoutine routine, std::string_view name, int kind);
int RegistryAdd(TextIntRoutine routine, std::string_view name, int kind);
int RegistryAdd(CTextIntRoutine routine, std::string_view name, int kind);
int RegistryAdd(TextInt2Routine routine, std::string_view name, int kind);
int RegistryAdd(CTextInt2Routine routine, std::string_view name, int kind);

// The first entry named exactly `name` (kind 1 entries also match upper-cased
// and cut to 95 characters); 0 when none.
RoutineHandle RegistryFind(std::string_view name);
// The handle of the routine registered under `name`; 0 when none.
RoutineHandle RoutineAddress(std::string_view name);
// The kind of the routine registered under `name`; 0 when none.
int RoutineKind(std::string_view name);
// The name of the routine with this handle; nullopt when none.
std::optional<std::string> RoutineName(RoutineHandle handle);
// The kind of the routine with this handle; 0 when none.
int AddressKind(RoutineHandle handle);
// Field form of RoutineAddress: status 0 found, 1 not found (handle 0).
void RUTADR(std::string_view name, RoutineHandle& handle, int& status);
// Field form of RoutineName: status 0, -4 name cut to the field, 1 not found.
void RUTNAM(RoutineHandle handle, PaddedText& name, int& status);
// Field form of RoutineKind.
void RUTTYP(std::string_view name, int& kind);
// Field form of AddressKind.
void ADRTYP(RoutineHandle handle, int& kind);

// Calls a version routine by name; unknown name: six blank fields, CallStatus 1.
void CALLV6(std::string_view name, PaddedText& f1, PaddedText& f2, PaddedText& f3,
            PaddedText& f4, PaddedText& f5, PaddedText& f6);
// Calls a text routine by name (kind 1 gets the field, kind 2 a copy written back).
void CALLC1(std::string_view name, PaddedText& text);
// Calls a routine without arguments by name.
void CALLN0(std::string_view name);
// Calls a routine with a text and one integer by name.
void CALLC2(std::string_view name, PaddedText& text, int& a);
// Calls a routine with a text and two integers by name.
void CALLC3(std::string_view name, PaddedText& text, int& a, int& b);
// Operation 1 reads CallStatus into `value`, 2 sets it from `value`.
void CALSTS(int operation, int& value);
// CString form of CALLC1; 0 called, 1 not registered or of another kind.
int CallTextByName(std::string_view name, std::string& text);
// CString form of CALLC2; 0 called, 1 not registered or of another kind.
int CallTextArgByName(std::string_view name, std::string& text, int& a);

// One field of a version record by key letter P, S, V, I, R or D.
void GETVRS(std::string_view routine, std::string_view key, PaddedText& value);
// CString form of GETVRS; nullopt when the routine is not registered.
std::optional<std::string> VersionText(std::string_view routine, std::string_view key);
// This library's own version record.
void INVVRS(PaddedText& name, PaddedText& title, PaddedText& version, PaddedText& update,
            PaddedText& notes, PaddedText& date);

// Runs an operating-system command and waits for it to end; it reads the
// program's standard input when that is a terminal, else nothing.
void OSCMND(std::string_view command);
// Runs a command through /bin/sh -c with standard input from /dev/null;
// waits for it unless `noWait` is set. A start that fails is not reported.
void RunOsCommand(std::string_view command, bool noWait);

// Allocates a block of n words in the word arena; returns its offset (> 0),
// also in `index`; 0 on failure.
int MEMALO(int n, int& index);
// Frees the block at `index` and sets `index` to 0.
void MEMFRE(int& index);
// The words of the block that starts at `index` (n words long).
std::span<std::int32_t> MemoryWords(int index, int n);
// Words held by the blocks allocated and not yet freed.
int MemoryWordsInUse();
// Test seam: when set, MEMALO asks `gate` before each allocation of n words
// and fails (as when memory runs out) when it answers false; an empty gate
// lets every allocation through.
void setMemoryGateForTests(std::function<bool(int n)> gate);

// A CString of the field without trailing blanks (an all-blank field gives " ").
std::string FtoCStr(std::string_view field);
// Copies a CString into a field, blank-filled; 1 when the text was cut, else 0.
int CtoFStr(std::string_view text, PaddedText& field);

// Empties the registry, the call status, the version counter and the word
// arena, and removes the allocation gate.
void resetCallOutForTests();

}  // namespace trevan

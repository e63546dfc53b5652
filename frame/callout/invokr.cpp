// Call-out library: the routine registry, calls by name, version records,
// operating-system commands, the word arena and the field/CString bridges.
#include "frame/callout/invokr.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <map>
#include <new>
#include <variant>
#include <vector>

#include "frame/text/cstring.h"
#include "platform/process.h"
#include "platform/recio.h"

namespace trevan {
namespace {

using AnyRoutine = std::variant<VersionRoutine, PlainRoutine, TextRoutine, CTextRoutine,
                                TextIntRoutine, CTextIntRoutine, TextInt2Routine,
                                CTextInt2Routine>;

// One registered routine.
struct RegistryEntry {
  std::string name;    // name as registered, never empty
  int kind = 0;        // 1 texts as fields, 2 texts as copies, other: no text calls
  AnyRoutine routine;  // the routine itself
};

// The call-out library's process-wide state.
struct CallOutState {
  std::vector<RegistryEntry> registry;  // registered routines, in registration order
  int callStatus = 0;                   // status of the last call by name: 0, 1 or -99
  int versionCount = 0;                 // version routines registered so far
  std::vector<std::int32_t> words{0};   // the word arena; word 0 is never handed out
  std::map<int, int> used;              // allocated blocks: offset -> size in words
  std::map<int, int> freeBlocks;        // released blocks: offset -> size in words
  int wordsInUse = 0;                   // words of the allocated blocks
  std::function<bool(int)> gate;        // test seam: answers false to fail an allocation
};

CallOutState& state() {
  static CallOutState s;
  return s;
}

std::string upperCut95(std::string_view s) { return asciiUpper(s.substr(0, 95)); }

RegistryEntry* entry(RoutineHandle h) {
  auto& reg = state().registry;
  if (h < 1 || h > static_cast<int>(reg.size())) return nullptr;
  return &reg[static_cast<std::size_t>(h - 1)];
}

int add(AnyRoutine routine, std::string_view rawName, int kind) {
  const std::string_view name = trimBlanks(rawName);
  if (name.empty()) return 1;
  if (RegistryEntry* e = entry(RegistryFind(name))) {
    e->routine = routine;
    e->kind = kind;
    return 0;
  }
  state().registry.push_back(RegistryEntry{std::string(name), kind, routine});
  return 0;
}

// Records that the routine was called. Set after the call: the routine may
// have called others by name, and the status is that of this call.
void called() { state().callStatus = 0; }

// The entry registered under `name`, or null with CallStatus 1.
RegistryEntry* callable(std::string_view name) {
  RegistryEntry* e = entry(RegistryFind(trimBlanks(name)));
  state().callStatus = e ? 0 : 1;
  return e;
}

template <class Fn>
Fn* routineAs(RegistryEntry* e) {
  return e ? std::get_if<Fn>(&e->routine) : nullptr;
}

// Calls a routine that takes a text and `args`: a kind 1 routine gets the
// field, a kind 2 routine a copy that is written back. Another kind, or a
// routine of another form, is refused with CallStatus 1.
template <class FieldFn, class CopyFn, class... Args>
void callText(std::string_view name, PaddedText& text, Args&... args) {
  RegistryEntry* e = callable(name);
  if (!e) return;
  if (auto* f = routineAs<FieldFn>(e); f && e->kind == 1) {
    (*f)(text, args...);
  } else if (auto* c = routineAs<CopyFn>(e); c && e->kind == 2) {
    std::string copy = toCString(text);
    (*c)(copy, args...);
    text.assign(copy);
  } else {
    state().callStatus = 1;
    return;
  }
  called();
}

}  // namespace

void REGVRS(VersionRoutine routine) {
  const std::string name = "VERSION_" + std::to_string(state().versionCount);
  if (add(routine, name, 1) == 0) ++state().versionCount;
}

void REGRUT(VersionRoutine routine, std::string_view name, int& status) { status = add(routine, name, 1); }
void REGRUT(PlainRoutine routine, std::string_view name, int& status) { status = add(routine, name, 1); }
void REGRUT(TextRoutine routine, std::string_view name, int& status) { status = add(routine, name, 1); }
void REGRUT(TextIntRoutine routine, std::string_view name, int& status) { status = add(routine, name, 1); }
void REGRUT(TextInt2Routine routine, std::string_view name, int& status) { status = add(routine, name, 1); }

int RegistryAdd(VersionRoutine r, std::string_view name, int kind) { return add(r, name, kind); }
int RegistryAdd(PlainRoutine r, std::string_view name, int kind) { return add(r, name, kind); }
int RegistryAdd(TextRoutine r, std::string_view name, int kind) { return add(r, name, kind); }
int RegistryAdd(CTextRoutine r, std::string_view name, int kind) { return add(r, name, kind); }
int RegistryAdd(TextIntRoutine r, std::string_view name, int kind) { return add(r, name, kind); }
int RegistryAdd(CTextIntRoutine r, std::string_view name, int kind) { return add(r, name, kind); }
int RegistryAdd(TextInt2Routine r, std::string_view name, int kind) { return add(r, name, kind); }
int RegistryAdd(CTextInt2Routine r, std::string_view name, int kind) { return add(r, name, kind); }

RoutineHandle RegistryFind(std::string_view name) {
  if (name.empty()) return 0;
  const auto& reg = state().registry;
  const std::string asked = upperCut95(name);
  for (std::size_t i = 0; i < reg.size(); ++i) {
    if (reg[i].name == name || (reg[i].kind == 1 && upperCut95(reg[i].name) == asked))
      return static_cast<RoutineHandle>(i + 1);
  }
  return 0;
}

RoutineHandle RoutineAddress(std::string_view name) { return RegistryFind(name); }

int RoutineKind(std::string_view name) {
  const RegistryEntry* e = entry(RegistryFind(name));
  return e ? e->kind : 0;
}

std::optional<std::string> RoutineName(RoutineHandle handle) {
  const RegistryEntry* e = entry(handle);
  if (!e) return std::nullopt;
  return e->name;
}

int AddressKind(RoutineHandle handle) {
  const RegistryEntry* e = entry(handle);
  return e ? e->kind : 0;
}

void RUTADR(std::string_view name, RoutineHandle& handle, int& status) {
  handle = RoutineAddress(trimBlanks(name));
  status = handle ? 0 : 1;
}

void RUTNAM(RoutineHandle handle, PaddedText& name, int& status) {
  name.blank();
  const auto found = RoutineName(handle);
  if (!found) {
    status = 1;
    return;
  }
  name.assign(*found);
  status = found->size() > name.size() ? -4 : 0;
}

void RUTTYP(std::string_view name, int& kind) { kind = RoutineKind(trimBlanks(name)); }

void ADRTYP(RoutineHandle handle, int& kind) { kind = AddressKind(handle); }

void CALLV6(std::string_view name, PaddedText& f1, PaddedText& f2, PaddedText& f3,
            PaddedText& f4, PaddedText& f5, PaddedText& f6) {
  RegistryEntry* e = callable(name);
  if (auto* f = routineAs<VersionRoutine>(e)) {
    (*f)(f1, f2, f3, f4, f5, f6);
    called();
    return;
  }
  state().callStatus = 1;
  for (PaddedText* p : {&f1, &f2, &f3, &f4, &f5, &f6}) p->blank();
}

void CALLC1(std::string_view name, PaddedText& text) {
  callText<TextRoutine, CTextRoutine>(name, text);
}

void CALLN0(std::string_view name) {
  RegistryEntry* e = callable(name);
  if (auto* f = routineAs<PlainRoutine>(e)) {
    (*f)();
    called();
  } else {
    state().callStatus = 1;
  }
}

void CALLC2(std::string_view name, PaddedText& text, int& a) {
  callText<TextIntRoutine, CTextIntRoutine>(name, text, a);
}

void CALLC3(std::string_view name, PaddedText& text, int& a, int& b) {
  callText<TextInt2Routine, CTextInt2Routine>(name, text, a, b);
}

void CALSTS(int operation, int& value) {
  if (operation == 1) value = state().callStatus;
  if (operation == 2) state().callStatus = value;
}

int CallTextByName(std::string_view name, std::string& text) {
  RegistryEntry* e = callable(name);
  if (auto* f = routineAs<TextRoutine>(e); f && e->kind == 1) {
    PaddedText field = PaddedText::of(text);
    (*f)(field);
    called();
  } else if (auto* c = routineAs<CTextRoutine>(e); c && e->kind == 2) {
    (*c)(text);
    called();
  } else {
    state().callStatus = 1;
  }
  return state().callStatus;
}

int CallTextArgByName(std::string_view name, std::string& text, int& a) {
  RegistryEntry* e = callable(name);
  if (auto* f = routineAs<TextIntRoutine>(e); f && e->kind == 1) {
    PaddedText field = PaddedText::of(text);
    (*f)(field, a);
    called();
  } else if (auto* c = routineAs<CTextIntRoutine>(e); c && e->kind == 2) {
    (*c)(text, a);
    called();
  } else {
    state().callStatus = 1;
  }
  return state().callStatus;
}

void GETVRS(std::string_view routine, std::string_view key, PaddedText& value) {
  PaddedText fields[6] = {PaddedText(20), PaddedText(255), PaddedText(20),
                          PaddedText(20), PaddedText(100), PaddedText(20)};
  CALLV6(routine, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
  constexpr std::string_view keys = "PSVIRD";
  const std::size_t k = key.empty() ? std::string_view::npos : keys.find(key[0]);
  if (k == std::string_view::npos)
    value.assign("Error in GETVRS");
  else
    value.assign(fields[k].view());
}

std::optional<std::string> VersionText(std::string_view routine, std::string_view key) {
  if (RegistryFind(routine) == 0) return std::nullopt;
  PaddedText value(255);
  GETVRS(routine, key, value);
  return toCString(value);
}

void INVVRS(PaddedText& name, PaddedText& title, PaddedText& version, PaddedText& update,
            PaddedText& notes, PaddedText& date) {
  name.assign("INVOKR");
  title.blank();
  version.assign("1.3-03");
  update.blank();
  notes.blank();
  date.assign("10-FEB-2004");
}

void OSCMND(std::string_view command) {
  // At a terminal the command may read the keyboard (a pager, an editor);
  // when the program's input is a file or a pipe it reads nothing, so that
  // it never takes the program's commands.
  recio::flush(6);
  process::runShell(trimBlanks(command), false, isatty(0) != 0);
}

void RunOsCommand(std::string_view command, bool noWait) {
  // The command's output must follow what the program has written so far.
  recio::flush(6);
  process::runShell(command, noWait);
}

int MEMALO(int n, int& index) {
  index = 0;
  if (n <= 0) return 0;
  CallOutState& s = state();
  if (s.gate && !s.gate(n)) return 0;
  for (auto it = s.freeBlocks.begin(); it != s.freeBlocks.end(); ++it) {
    if (it->second < n) continue;
    const int offset = it->first;
    const int rest = it->second - n;
    s.freeBlocks.erase(it);
    if (rest > 0) s.freeBlocks[offset + n] = rest;
    s.used[offset] = n;
    s.wordsInUse += n;
    index = offset;
    return index;
  }
  if (s.words.size() > static_cast<std::size_t>(INT_MAX - n)) return 0;
  const int offset = static_cast<int>(s.words.size());
  try {
    s.words.resize(s.words.size() + static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    return 0;  // out of memory is a failed allocation, not a stop
  }
  s.used[offset] = n;
  s.wordsInUse += n;
  index = offset;
  return index;
}

void MEMFRE(int& index) {
  CallOutState& s = state();
  auto it = s.used.find(index);
  index = 0;
  if (it == s.used.end()) return;
  int offset = it->first;
  int size = it->second;
  s.used.erase(it);
  s.wordsInUse -= size;
  // Join with free neighbours so the arena does not fragment.
  if (auto next = s.freeBlocks.find(offset + size); next != s.freeBlocks.end()) {
    size += next->second;
    s.freeBlocks.erase(next);
  }
  if (auto prev = s.freeBlocks.lower_bound(offset); prev != s.freeBlocks.begin()) {
    --prev;
    if (prev->first + prev->second == offset) {
      offset = prev->first;
      size += prev->second;
      s.freeBlocks.erase(prev);
    }
  }
  if (static_cast<std::size_t>(offset + size) == s.words.size())
    s.words.resize(static_cast<std::size_t>(offset));  // a free block at the end gives its words back
  else
    s.freeBlocks[offset] = size;
}

std::span<std::int32_t> MemoryWords(int index, int n) {
  CallOutState& s = state();
  auto it = s.used.find(index);
  if (it == s.used.end() || n < 0 || n > it->second) return {};
  return std::span<std::int32_t>(s.words).subspan(static_cast<std::size_t>(index),
                                                   static_cast<std::size_t>(n));
}

int MemoryWordsInUse() { return state().wordsInUse; }

void setMemoryGateForTests(std::function<bool(int n)> gate) { state().gate = std::move(gate); }

std::string FtoCStr(std::string_view field) {
  const std::string_view t = trimBlanks(field);
  if (t.empty() && !field.empty()) return " ";
  return std::string(t);
}

int CtoFStr(std::string_view text, PaddedText& field) {
  field.assign(text);
  return text.size() > field.size() ? 1 : 0;
}

void resetCallOutForTests() { state() = CallOutState{}; }

}  // namespace trevan

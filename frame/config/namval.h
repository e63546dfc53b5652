// Name/value store and named message buffers: two small process-wide stores
// used across the program frame.
//
// The name/value store (NAMVAL) keeps up to 100 named texts of 90
// characters in order of first storing; a name not yet stored is added while
// there is room and is otherwise dropped without a message. The message
// buffers (NAMBUF) are one pool of at most 120 entries, each an 8-character
// buffer name and a 132-character text; a buffer is the set of entries with
// its name. The configuration reader, for instance, collects its messages in
// the buffer "CFGFIL".
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/text/padded_text.h"

namespace trevan {

// Most entries of the name/value store.
inline constexpr int kMaxNamedValues = 100;
// Characters kept of a name and of a value in the name/value store.
inline constexpr int kNamedValueWidth = 90;
// Most entries of the message-buffer pool.
inline constexpr int kMaxBufferEntries = 120;
// Characters kept of a buffer name.
inline constexpr int kBufferNameWidth = 8;
// Characters kept of a buffer entry's text.
inline constexpr int kBufferTextWidth = 132;

// "PUT" stores `value` under `name` (replacing the value of a stored name);
// "GET" copies the stored value into `value` (blank when the name is not
// stored); any other operation does nothing. Names match exactly, trailing
// blanks aside.
void NAMVAL(std::string_view operation, std::string_view name, PaddedText& value);

// Named message buffers, by operation (upper-cased, first 10 characters):
// "CLEAR" empties the buffer `name` (every buffer when the name is blank);
// "APPEND" appends the first `n` texts to the buffer (status -1 when some
// did not fit); "GET" copies up to `n` entries of the buffer (of every
// buffer when the name is blank) into `texts`, their number into `count`
// (status -1 when more were there); "PRINT" writes the entries on the
// standard output unit. `status` is 0 unless stated.
void NAMBUF(std::string_view operation, std::string_view name, std::span<PaddedText> texts,
            int n, int& count, int& status);

// The stored names and values, in order (trailing blanks cut). For tests.
std::vector<std::pair<std::string, std::string>> namedValuesForTests();
// Empties the name/value store. For tests.
void resetNameValueStoreForTests();
// Empties the message-buffer pool. For tests.
void resetNamedMsgBuffersForTests();

}  // namespace trevan

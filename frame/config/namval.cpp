// Name/value store and named message buffers.
#include "frame/config/namval.h"

#include <algorithm>

#include "frame/start/utilor.h"
#include "platform/recio.h"

namespace trevan {

namespace {

// One entry of the name/value store.
struct NamedValue {
  std::string name;   // name up to its length in use, at most 90 characters
  std::string value;  // value, at most 90 characters (trailing blanks cut)
};

// The name/value store: named texts in order of first storing.
struct NameValueStore {
  std::vector<NamedValue> entries;  // at most kMaxNamedValues entries
};

// One entry of the message-buffer pool.
struct BufferEntry {
  std::string name;  // buffer name up to its length in use, at most 8 characters
  std::string text;  // text, at most 132 characters (trailing blanks cut)
};

// The pool of named message buffers, in order of appending.
struct NamedMsgBuffers {
  std::vector<BufferEntry> entries;  // at most kMaxBufferEntries entries
};

// The one name/value store of the run.
NameValueStore& store() {
  static NameValueStore s;
  return s;
}

// The one message-buffer pool of the run.
NamedMsgBuffers& pool() {
  static NamedMsgBuffers p;
  return p;
}

// `text` cut to `width` characters, then up to its length in use.
std::string fieldOf(std::string_view text, std::size_t width) {
  return std::string(trimBlanks(text.substr(0, std::min(width, text.size()))));
}

// Whether `entry` belongs to the buffer `name` (blank: to any buffer).
bool inBuffer(const BufferEntry& entry, const std::string& name) {
  return name.empty() || entry.name == name;
}

}  // namespace

void NAMVAL(std::string_view operation, std::string_view name, PaddedText& value) {
  const std::string_view op = trimBlanks(operation);
  const std::string key = fieldOf(name, kNamedValueWidth);
  auto& entries = store().entries;
  auto found = std::find_if(entries.begin(), entries.end(),
                            [&](const NamedValue& e) { return e.name == key; });
  if (op == "PUT") {
    std::string text = fieldOf(value.view(), kNamedValueWidth);
    if (found != entries.end()) {
      found->value = std::move(text);
    } else if (static_cast<int>(entries.size()) < kMaxNamedValues) {
      entries.push_back(NamedValue{key, std::move(text)});
    }
  } else if (op == "GET") {
    if (found != entries.end()) {
      value.assign(found->value);
    } else {
      value.blank();
    }
  }
}

void NAMBUF(std::string_view operation, std::string_view name, std::span<PaddedText> texts,
            int n, int& count, int& status) {
  PaddedText op(operation.substr(0, std::min<std::size_t>(10, operation.size())), 10);
  UPCASE(op);
  const std::string_view verb = op.trimmed();
  const std::string buffer = fieldOf(name, kBufferNameWidth);
  auto& entries = pool().entries;
  const int given = std::clamp(n, 0, static_cast<int>(texts.size()));
  status = 0;

  if (verb == "CLEAR") {
    std::erase_if(entries, [&](const BufferEntry& e) { return inBuffer(e, buffer); });
  } else if (verb == "APPEND") {
    for (int i = 0; i < given; ++i) {
      if (static_cast<int>(entries.size()) >= kMaxBufferEntries) {
        status = -1;
        break;
      }
      entries.push_back(BufferEntry{buffer, fieldOf(texts[i].view(), kBufferTextWidth)});
    }
    if (n > given) status = -1;
  } else if (verb == "GET") {
    count = 0;
    for (const BufferEntry& e : entries) {
      if (!inBuffer(e, buffer)) continue;
      if (count >= given) {
        status = -1;
        break;
      }
      texts[count].assign(e.text);
      ++count;
    }
  } else if (verb == "PRINT") {
    int input = 0;
    int output = 0;
    STDUNT(2, input, output);
    for (const BufferEntry& e : entries) {
      if (inBuffer(e, buffer)) (void)recio::write(output, " " + e.text);
    }
  }
}

std::vector<std::pair<std::string, std::string>> namedValuesForTests() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const NamedValue& e : store().entries) out.emplace_back(e.name, e.value);
  return out;
}

void resetNameValueStoreForTests() { store() = NameValueStore{}; }

void resetNamedMsgBuffersForTests() { pool() = NamedMsgBuffers{}; }

}  // namespace trevan

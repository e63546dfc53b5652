// PaddedText: a text held as a blank-padded field of a declared length.
//
// Most routines of the program take their texts this way: an input text is a
// field whose trailing blanks do not count, an output text is a field of a
// length chosen by the caller that the routine fills, cutting what does not
// fit and padding the rest with blanks. The length in use of a field is the
// position of its last character that is neither blank nor NUL.
//
// Input texts are passed as std::string_view (a PaddedText converts to one);
// output and in-out texts as PaddedText&. CString texts of the window, option
// and list layer are std::string; toCString()/fromCString() convert at the
// boundary (trailing blanks cut on the way in; cut and blank-filled on the way
// out).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trevan {

class PaddedText {
 public:
  // A field of length zero.
  PaddedText() = default;
  // A field of `length` blanks.
  explicit PaddedText(std::size_t length) : buf_(length, ' ') {}
  // A field of `length` holding `text`, cut or blank-padded.
  PaddedText(std::string_view text, std::size_t length) : buf_(length, ' ') { assign(text); }
  // A field exactly as long as `text`.
  static PaddedText of(std::string_view text) { return PaddedText(text, text.size()); }

  // Declared length of the field.
  std::size_t size() const { return buf_.size(); }
  // The whole field, padding included.
  std::string_view view() const { return buf_; }
  operator std::string_view() const { return buf_; }
  // Position (1-based) of the last character that is neither blank nor NUL; 0 if none.
  std::size_t used() const;
  // The field up to its length in use.
  std::string_view trimmed() const { return std::string_view(buf_).substr(0, used()); }
  // A copy of the whole field.
  const std::string& str() const { return buf_; }

  // Characters by 0-based index.
  char& operator[](std::size_t i) { return buf_[i]; }
  char operator[](std::size_t i) const { return buf_[i]; }
  char* data() { return buf_.data(); }

  // Replaces the contents with `text`, cut or blank-padded to the field's length.
  void assign(std::string_view text);
  // Writes `text` from 0-based position `pos`, cut at the end of the field.
  void put(std::size_t pos, std::string_view text);
  // Fills the field with blanks.
  void blank() { buf_.assign(buf_.size(), ' '); }
  // Changes the declared length, cutting or blank-padding the contents.
  void resize(std::size_t length) { buf_.resize(length, ' '); }

  friend bool operator==(const PaddedText& a, const PaddedText& b) = default;

 private:
  std::string buf_;
};

// Position (1-based) of the last character of `text` that is neither blank nor NUL; 0 if none.
std::size_t usedLength(std::string_view text);
// `text` up to its length in use.
std::string_view trimBlanks(std::string_view text);
// The CString form of a field: its characters up to the length in use.
std::string toCString(std::string_view field);
// Copies a CString into a field, cut or blank-filled.
void fromCString(std::string_view cstring, PaddedText& field);

}  // namespace trevan

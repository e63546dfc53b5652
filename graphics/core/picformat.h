// Picture code: the packed form in which segments stored for devices of
// class 4 (screen windows, printer) are kept, so that the core can redraw
// them and test them for hits.
//
// Picture code is a stream of 16-bit values, two to a word of the record:
// the first value of a pair in bits 0-15, the second in bits 16-31. An item
// is an order word (the low 16 bits of the order's word: class, function
// and the low 8 bits of N) followed by its values:
//
//   class 3 (name)               none; the name is in the order word
//   class 4, functions 4 and 7   two reals, each x 8192 truncated
//   class 4, function 6          one real x 8192 truncated
//   class 5, functions 0-9       X, Y in picture units (short form), or,
//                                with 1024 added to the order word, the
//                                long form hiX, loX, hiY, loY
//   class 7, function 1          the (N + 1) / 2 text words
//   class 8 (attributes)         none; N is in the order word
//   class 11, all but function 1 the N data words
//   class 12, functions 0-3      none
//
// Everything else is not stored. Values are written as their low 16 bits
// and read back unsigned, except where a sign matters: the long form of a
// point (high half signed) and the positions of pixel runs (class 11
// functions 4-8) come back signed.
//
// Picture units: a normalised device unit is 8192 of them. A point (x, y)
// of window coordinates is stored as X = floor(sx * x + ox), Y likewise,
// with the scale of the window and viewport current at recording (ox holds
// the half that rounds X to the nearest unit). Picture
// coordinates from 0 to 32767 take the short form; others, left of or
// below the viewport, or beyond it, the long form, whose high half is
// floor(X / 16384) and low half X & 16383, so that negative coordinates
// come back exactly. Coordinates beyond +-2^29 are kept at that bound.
//
// PictureCodeWriter packs values into the words of a record area;
// PictureCodeReader reads them back, item by item, with one order word of
// look-ahead as the replay reads them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/core/arena.h"
#include "graphics/core/protocol.h"

namespace trevan {

// Picture units per normalised device unit.
inline constexpr int kPictureUnits = 8192;
// Highest picture coordinate of the short form.
inline constexpr int kShortFormMax = 32767;
// Added to the order word of a point in the long form.
inline constexpr std::uint32_t kLongFormMark = 1024;
// Picture coordinates are kept within -2^29 .. 2^29 - 1.
inline constexpr int kPictureLimit = 1 << 29;
// Most data values of one item.
inline constexpr int kMaxItemData = kOrderBlockWords - 1;
// Most values of one item: its order word and its data.
inline constexpr int kMaxItemValues = kOrderBlockWords;

// The scale from window coordinates to picture units:
// X = floor(sx * x + ox), Y = floor(sy * y + oy).
struct PictureScale {
  double sx = kPictureUnits;  // picture units per window unit along x
  double ox = 0.5;            // picture x of window x 0, plus one half
  double sy = kPictureUnits;  // the same along y
  double oy = 0.5;
};

// The scale of a window and viewport given as their size/centre words
// (x size, x centre, y size, y centre, ...).
PictureScale pictureScaleOf(std::span<const float, 6> window, std::span<const float, 6> viewport);
// The picture coordinate floor(scale * v + offset), kept within +-2^29; NaN gives 0.
int toPictureUnits(double scale, double offset, double v);

// The values of one order as it is stored: answers how many were put into
// `out` (order word first), 0 when the order is not stored. Points use `scale`.
int encodeItem(const OrderBlock& order, const PictureScale& scale,
               std::span<std::uint16_t, kMaxItemValues> out);

// Writes values into a record area of a word block, two to a word.
class PictureCodeWriter {
 public:
  PictureCodeWriter() = default;
  // Writes into `block` after word `lastWritten`, up to word `lastUsable`.
  PictureCodeWriter(WordHandle block, int lastWritten, int lastUsable);

  // Writes values in order until the area is full; answers how many were written.
  int put(std::span<const std::uint16_t> values);
  // The next value starts a new word.
  void startWord() { half_ = false; }
  // Writes the word `value` after the last word written (a header word).
  // False when the area is full.
  bool putWord(std::uint32_t value);

  // The block written into.
  WordHandle block() const { return block_; }
  // Position of the last word written.
  int position() const { return position_; }
  // Position of the last word that may be written.
  int lastUsable() const { return last_; }

 private:
  WordHandle block_ = kNoBlock;  // the block
  int position_ = 0;             // last word written
  int last_ = 0;                 // last usable word
  bool half_ = false;            // the last word written holds one value in its low half
};

// What PictureCodeReader::next found.
enum class ItemRead : std::uint8_t {
  Item,       // an item was read
  End,        // the code ended after the last item
  Malformed,  // an order the code cannot hold, or the code ends inside an item
};

// One item of picture code, decoded.
struct PictureItem {
  std::uint32_t orderWord = 0;  // the stored order word; points without the long-form mark
  int count = 0;                // data values that follow
  std::array<std::int32_t, kMaxItemData> data{};  // points: X, Y; others as stored
  int index = 0;                                  // number of the item in its segment, from 1

  // Class, function and N of the order word.
  int orderClass() const { return trevan::orderClass(orderWord); }
  int orderFunction() const { return trevan::orderFunction(orderWord); }
  int n() const { return static_cast<int>(orderN(orderWord)); }
};

// Reads the values of picture code from word `first` to word `last` of a
// block, two to a word, low half first.
class PictureCodeReader {
 public:
  // How a read of several values ended.
  enum class Read : std::uint8_t {
    All,        // every value was read
    EndAtLast,  // the code ended just at the last value asked for
    EndInside,  // the code ended before that
  };

  PictureCodeReader() = default;
  // The code in words `first` to `last` (1-based, inclusive) of `block`.
  PictureCodeReader(WordHandle block, int first, int last);

  // Reads out.size() values, unsigned.
  Read read(std::span<std::uint16_t> out);
  // Reads the next item: its order word was read ahead with the data of
  // the item before it. Empty values (class 0, the padding after an odd
  // number of values) are passed over.
  ItemRead next(PictureItem& item);

 private:
  // Reads the data values of an item whose stored order word is `word`
  // and the next order word; answers Malformed for an order not held.
  ItemRead readItem(std::uint32_t word, PictureItem& item);

  std::span<const std::uint32_t> words_;  // the block's words
  int position_ = 0;                      // next word to read (1-based)
  int last_ = 0;                          // last word of the code
  bool half_ = false;                     // the high half of the word before `position_` is next
  bool started_ = false;                  // the first order word was read
  bool ended_ = false;                    // the look-ahead found the end
  std::uint16_t ahead_ = 0;               // the order word read ahead
  int items_ = 0;                         // items read
};

}  // namespace trevan

// Picture code: encoding of orders into items, the writer and the reader.
#include "graphics/core/picformat.h"

#include <algorithm>
#include <cmath>

#include "graphics/core/numeric.h"

namespace trevan {

namespace {

// Low 16 bits of a value, as the code keeps it.
constexpr std::uint16_t low16(std::int64_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
// A stored value read back as a signed 16-bit number.
constexpr std::int32_t signed16(std::uint32_t v) { return static_cast<std::int16_t>(v & 0xFFFF); }

// Half of the long form: picture coordinates split at 16384.
constexpr int kLongFormSplit = 16384;

// A real of a class-4 order in picture units, truncated.
std::uint16_t pictureReal(std::uint32_t word) {
  return low16(truncateToInt(static_cast<double>(std::bit_cast<float>(word)) * kPictureUnits));
}

// Values after the order word of a text order of stored N `n`.
int textValues(int n) { return std::min((n + 1) / 2, kMaxItemData); }
// Values after the order word of a colour order of stored N `n`.
int colourValues(int n) { return std::min(n, kMaxItemData); }
// Whether class-11 function `function` carries pixel positions in its first words.
bool isPixelRun(int function) { return function >= 4 && function <= 8; }

// Puts a point of picture coordinates (x, y) after the order word `base`.
int encodePoint(std::uint32_t base, int x, int y, std::span<std::uint16_t, kMaxItemValues> out) {
  if (x >= 0 && x <= kShortFormMax && y >= 0 && y <= kShortFormMax) {
    out[0] = low16(base);
    out[1] = low16(x);
    out[2] = low16(y);
    return 3;
  }
  const auto high = [](int v) {
    return low16(std::floor(static_cast<double>(v) / kLongFormSplit));
  };
  out[0] = low16(base + kLongFormMark);
  out[1] = high(x);
  out[2] = low16(x & (kLongFormSplit - 1));
  out[3] = high(y);
  out[4] = low16(y & (kLongFormSplit - 1));
  return 5;
}

}  // namespace

PictureScale pictureScaleOf(std::span<const float, 6> window, std::span<const float, 6> viewport) {
  PictureScale s;
  s.sx = static_cast<double>(viewport[0]) / window[0] * kPictureUnits;
  s.ox = static_cast<double>(viewport[1]) * kPictureUnits - window[1] * s.sx + 0.5;
  s.sy = static_cast<double>(viewport[2]) / window[2] * kPictureUnits;
  s.oy = static_cast<double>(viewport[3]) * kPictureUnits - window[3] * s.sy + 0.5;
  return s;
}

int toPictureUnits(double scale, double offset, double v) {
  // The offset holds the half that rounds; floor keeps coordinates left of
  // and below the viewport within half a unit as well.
  const double t = std::floor(scale * v + offset);
  if (!(t == t)) return 0;
  return static_cast<int>(std::clamp<double>(t, -kPictureLimit, kPictureLimit - 1));
}

int encodeItem(const OrderBlock& order, const PictureScale& scale,
               std::span<std::uint16_t, kMaxItemValues> out) {
  const std::uint32_t word = order.orderWord();
  const int cls = orderClass(word);
  const int function = orderFunction(word);
  const std::uint16_t stored = low16(word);
  const int n = stored >> 8;
  // The order word followed by `count` data words, each as its low 16 bits.
  const auto withData = [&](int count) {
    out[0] = stored;
    for (int k = 1; k <= count; ++k) out[static_cast<std::size_t>(k)] = low16(order.data(k));
    return count + 1;
  };
  switch (cls) {
    case 3:
      return withData(0);
    case 4:
      if (function != 4 && function != 6 && function != 7) return 0;
      out[0] = stored;
      out[1] = pictureReal(order.data(1));
      if (function == 6) return 2;
      out[2] = pictureReal(order.data(2));
      return 3;
    case 5: {
      if (function > 9) return 0;
      const auto x = static_cast<double>(order.real(2));
      const auto y = static_cast<double>(order.real(3));
      return encodePoint(makeOrderWord(5, function, 0), toPictureUnits(scale.sx, scale.ox, x),
                         toPictureUnits(scale.sy, scale.oy, y), out);
    }
    case 7:
      return function == 1 ? withData(textValues(n)) : 0;
    case 8:
      return function != 10 ? withData(0) : 0;
    case 11:
      return function != 1 ? withData(colourValues(n)) : 0;
    case 12:
      return function <= 3 ? withData(0) : 0;
    default:
      return 0;
  }
}

// ---- The writer ---------------------------------------------------------------------

PictureCodeWriter::PictureCodeWriter(WordHandle block, int lastWritten, int lastUsable)
    : block_(block), position_(lastWritten), last_(lastUsable) {}

int PictureCodeWriter::put(std::span<const std::uint16_t> values) {
  const auto words = blockWords(block_);
  const int limit = std::min(last_, static_cast<int>(words.size()));
  int written = 0;
  for (const std::uint16_t v : values) {
    if (half_) {
      words[static_cast<std::size_t>(position_ - 1)] |= static_cast<std::uint32_t>(v) << 16;
      half_ = false;
    } else {
      if (position_ < 0 || position_ + 1 > limit) return written;
      ++position_;
      words[static_cast<std::size_t>(position_ - 1)] = v;
      half_ = true;
    }
    ++written;
  }
  return written;
}

bool PictureCodeWriter::putWord(std::uint32_t value) {
  const auto words = blockWords(block_);
  const int limit = std::min(last_, static_cast<int>(words.size()));
  if (position_ < 0 || position_ + 1 > limit) return false;
  ++position_;
  words[static_cast<std::size_t>(position_ - 1)] = value;
  half_ = false;
  return true;
}

// ---- The reader ---------------------------------------------------------------------

PictureCodeReader::PictureCodeReader(WordHandle block, int first, int last)
    : words_(blockWords(block)),
      position_(std::max(first, 1)),
      last_(std::min(last, static_cast<int>(words_.size()))) {}

PictureCodeReader::Read PictureCodeReader::read(std::span<std::uint16_t> out) {
  const std::size_t n = out.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (half_) {
      out[i] = static_cast<std::uint16_t>(words_[static_cast<std::size_t>(position_ - 2)] >> 16);
      half_ = false;
      continue;
    }
    if (position_ > last_) return i + 1 == n ? Read::EndAtLast : Read::EndInside;
    out[i] = static_cast<std::uint16_t>(words_[static_cast<std::size_t>(position_ - 1)] & 0xFFFF);
    ++position_;
    half_ = true;
  }
  return Read::All;
}

ItemRead PictureCodeReader::next(PictureItem& item) {
  if (!started_) {
    started_ = true;
    std::uint16_t first = 0;
    if (read({&first, 1}) != Read::All) ended_ = true;
    ahead_ = first;
  }
  // Class 0 holds nothing: the empty half word after an odd number of values.
  for (;;) {
    if (ended_) return ItemRead::End;
    if (orderClass(ahead_) != 0) return readItem(ahead_, item);
    std::uint16_t word = 0;
    if (read({&word, 1}) != Read::All) ended_ = true;
    ahead_ = word;
  }
}

ItemRead PictureCodeReader::readItem(std::uint32_t word, PictureItem& item) {
  const int cls = orderClass(word);
  const int function = orderFunction(word);
  const int n = static_cast<int>(word >> 8);
  bool longPoint = false;
  int count = 0;
  switch (cls) {
    case 3:
    case 8:
    case 12:
      break;
    case 4:
      if (function != 4 && function != 6 && function != 7)
        count = -1;
      else
        count = function == 6 ? 1 : 2;
      break;
    case 5:
      longPoint = word > kLongFormMark;
      if (longPoint) word -= kLongFormMark;
      count = orderFunction(word) <= 9 && word < 256 ? (longPoint ? 4 : 2) : -1;
      break;
    case 7:
      count = function == 1 ? textValues(n) : -1;
      break;
    case 11:
      count = colourValues(n);
      break;
    default:
      count = -1;
      break;
  }
  if (count < 0) {
    ended_ = true;
    return ItemRead::Malformed;
  }
  std::array<std::uint16_t, kMaxItemValues> values{};
  const Read r = read(std::span(values).first(static_cast<std::size_t>(count) + 1));
  if (r == Read::EndInside) {
    ended_ = true;
    return ItemRead::Malformed;
  }
  if (r == Read::EndAtLast) ended_ = true;
  ahead_ = values[static_cast<std::size_t>(count)];

  item.orderWord = word;
  item.index = ++items_;
  if (cls == 5) {
    item.count = 2;
    if (longPoint) {
      item.data[0] = signed16(values[0]) * kLongFormSplit + values[1];
      item.data[1] = signed16(values[2]) * kLongFormSplit + values[3];
    } else {
      item.data[0] = values[0];
      item.data[1] = values[1];
    }
    return ItemRead::Item;
  }
  item.count = count;
  for (int k = 0; k < count; ++k)
    item.data[static_cast<std::size_t>(k)] = values[static_cast<std::size_t>(k)];
  if (cls == 11 && isPixelRun(function)) {
    // Pixel positions may lie left of or below the window.
    const int positions = std::min(count, function == 8 ? 3 : 2);
    for (int k = 0; k < positions; ++k)
      item.data[static_cast<std::size_t>(k)] = signed16(values[static_cast<std::size_t>(k)]);
  }
  return ItemRead::Item;
}

}  // namespace trevan

// Test support: reads back the records the buffer driver stored.
//
// A record holds the stored items one after the other from word p + 2: an
// order word and its data words, or a compressed point, whose order word
// marks in bits 8-10 the coordinates equal to the previous point's and is
// followed only by the others. The previous point starts at the origin in
// each record and again after an order of class 1. Data words count: N of
// the order word for classes 1, 2, 4, 7 and 11; none for classes 3, 8 and
// 12 (their N is a value).
#pragma once

#include <string>
#include <vector>

#include "graphics/core/arena.h"
#include "graphics/testing/recording_driver.h"

namespace trevan::testing {

// The orders stored in words p + 2 .. p + length - 1 of `block`, as the
// driver received them (compressed points with all three coordinates).
std::vector<RecordedCall> decodeBufferRecord(WordHandle block, int position, int length);
// The text forms of the orders of the finished record at `position` of
// `block` (its length in word p).
std::vector<std::string> bufferRecordTexts(WordHandle block, int position);

}  // namespace trevan::testing

// Test support: a fixture base for tests that talk to one driver's entry
// directly, without the core, so that a test sees exactly what one order
// or control does.
//
// DriverEntryTest<entry> is a GraphicsCoreTest whose order(), control(),
// begin(), end(), move() and draw() go straight to `entry`; word() and ow()
// build the data and order words they send. The fixtures of the printer
// and window-screen drivers derive from it.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "graphics/core/protocol.h"
#include "graphics/testing/core_fixture.h"

namespace trevan::testing {

// A real as an order's data word.
inline std::uint32_t word(float v) { return std::bit_cast<std::uint32_t>(v); }
// An integer as an order's data word.
inline std::uint32_t word(int v) { return static_cast<std::uint32_t>(v); }

template <DriverEntry entry>
class DriverEntryTest : public GraphicsCoreTest {
 protected:
  // A real as an order's data word.
  static std::uint32_t word(float v) { return testing::word(v); }
  // An integer as an order's data word.
  static std::uint32_t word(int v) { return testing::word(v); }
  // Order word of class, function and N (N may be negative).
  static std::uint32_t ow(int cls, int function, int n = 0) {
    return makeOrderWord(cls, function, static_cast<std::uint32_t>(n));
  }

  // Sends one order with data words straight to the driver.
  static void order(std::uint32_t orderWord, std::initializer_list<std::uint32_t> data = {}) {
    orderWith(orderWord, std::vector<std::uint32_t>(data));
  }
  static void orderWith(std::uint32_t orderWord, const std::vector<std::uint32_t>& data) {
    ASSERT_LT(data.size(), static_cast<std::size_t>(kOrderBlockWords));
    OrderBlock& ob = orderBlock();
    ob.status = 0;
    ob.orderWord() = orderWord;
    for (std::size_t k = 0; k < data.size(); ++k) ob.data(static_cast<int>(k) + 1) = data[k];
    ob.count = static_cast<int>(data.size()) + 1;
    entry(2, ob, controlBlock());
    EXPECT_EQ(ob.status, 0);
  }
  // Begins a segment and ends it.
  static void begin(int segment = 1) {
    order(makeValueWord(10, static_cast<std::uint32_t>(segment)));
  }
  static void end() { order(makeValueWord(10, 0)); }
  // A move and a draw.
  static void move(float x, float y) { order(ow(5, 1), {word(x), word(y), word(0.0F)}); }
  static void draw(float x, float y) { order(ow(5, 3), {word(x), word(y), word(0.0F)}); }

  // Sends a control with the given words; returns the control block after it.
  static ControlBlock control(int code, std::initializer_list<std::int32_t> words = {}) {
    ControlBlock& cb = controlBlock();
    cb = ControlBlock{};
    int k = 1;
    for (std::int32_t w : words) cb.word(k++) = w;
    cb.controlWord = static_cast<int>(words.size()) * 256 + code;
    entry(4, orderBlock(), cb);
    return cb;
  }
  // The pending error, which control 67 then clears.
  static int pendingError() { return control(67, {0}).word(1); }
};

}  // namespace trevan::testing

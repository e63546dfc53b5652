// Test support: a fixture for tests of segments retained as picture code,
// with the recording driver answering as a screen (device 72, class 4,
// capability 417, flags 35) and a segment buffer to keep them in.
//
// openScreen() opens the device with retention on and a buffer; segment()
// stores a segment of lines; replays() cuts the recorder's log into the
// replays the pseudo-driver sent (each starts with the class-13 start
// order) and names each by the segment whose first point it begins with.
#pragma once

#include <bit>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/piccode.h"
#include "graphics/core/segroutines.h"
#include "graphics/core/transform.h"
#include "graphics/testing/core_fixture.h"

namespace trevan::testing {

// The device code of the screen-like recorder.
inline constexpr int kPictureDevice = 72;
// Capability of the screen: erases by drawing in the window colour (bit 5)
// and highlights (bit 7).
inline constexpr int kScreenLikeCapability = 417;
// The same without bit 5 (erasing redraws the window) and without bit 7.
inline constexpr int kPlainCapability = 1;

// The fixture.
class PictureTest : public GraphicsCoreTest {
 protected:
  // Opens the recorder as a class-4 device with `capability`, switches
  // retention on and allocates a buffer of `size` words that may grow
  // `extensions` times by `growth` words. Forgets the calls so far.
  DeviceScript& openScreen(int capability = kScreenLikeCapability, int size = 20000, int growth = 0,
                           int extensions = 0) {
    DeviceScript& s = driver.installAs(kPictureDevice);
    s.deviceClass = 4;
    s.capability = capability;
    s.flags = 35;
    s.reals = {1.6F, 1.0F, 10000.0F, 0.0003F, 1.0F / 400, 0.1F};
    NITDEV(kPictureDevice);
    RETAIN(1);
    ALOBUF(size, growth, extensions, buffer);
    driver.clear();
    return s;
  }
  // Stores segment `s`: a move to the first point and lines to the others.
  static void segment(int s, std::initializer_list<std::pair<float, float>> points) {
    BGNPIC(s);
    int pen = 0;
    for (const auto& [x, y] : points) {
      LINE(x, y, pen);
      pen = 1;
    }
    ENDPIC();
  }
  // Stores segment `s` whose first point is (s / 1024, 0.5), so that a
  // replay tells which segment it is.
  static void marked(int s) { segment(s, {{static_cast<float>(s) / 1024, 0.5F}, {0.5F, 0.75F}}); }
  // The segments of the replays in the log, in order, by their first point
  // (segments stored with marked()).
  std::vector<int> replayed() const {
    std::vector<int> out;
    const auto& calls = driver.calls();
    for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
      if (calls[i].function != 2 || calls[i].orderWord != makeOrderWord(13, 1, 0)) continue;
      const RecordedCall& first = calls[i + 1];
      if (first.orderClass() != 5 || first.data.empty()) continue;
      out.push_back(static_cast<int>(std::bit_cast<float>(first.data[0]) * 1024 + 0.5F));
    }
    return out;
  }
  // The key word of stored segment `s` of the current device.
  static std::uint32_t keyWordOf(int s) {
    const StoredSegment r = locateKey(segmentKey(deviceTable().currentSlot, s));
    return r.position == 0 ? 0 : wordAt(r.block, r.position + kRecordKeyWord);
  }
  // The texts of a replay of segment `s` stored with marked() (start, two points).
  static std::vector<std::string> replayOf(int s) {
    return {"13.1", "5.1 (" + realText(static_cast<float>(s) / 1024) + ",0.5,0)",
            "5.3 (0.5,0.75,0)"};
  }
  // A real as the recorder writes it.
  static std::string realText(float v) {
    RecordedCall c;
    c.function = 2;
    c.orderWord = makeOrderWord(5, 1, 0);
    c.data = {std::bit_cast<std::uint32_t>(v)};
    const std::string t = c.text();
    return t.substr(5, t.size() - 6);
  }

  WordHandle buffer = kNoBlock;  // the segment buffer
};

}  // namespace trevan::testing

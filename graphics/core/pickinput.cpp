// Picks: sampling the pick tool, the next hit of the last pick, and the hit
// polygon.
//
// A device that cannot test the picture itself answers -1 in the first
// integer of the pick tool; the core then hands the pick to the
// picture-code pseudo-driver, which tests the stored segments of the pick
// window: the window goes in the order-word place and the pick point with
// the two aperture values in reals 1-4 (positions 81-84); the hit comes
// back from the order-word place as ten words, the segment number and the
// names open at the primitive hit, then zeros.
#include <algorithm>
#include <array>
#include <cstdint>

#include "graphics/core/entry.h"
#include "graphics/core/input.h"
#include "graphics/core/piccode.h"
#include "graphics/core/protocol.h"

namespace trevan {

namespace {

// Pseudo-driver functions of the picks.
constexpr int kSampleHit = 5;
constexpr int kNextHit = 7;
constexpr int kHitPolygon = 9;
// The pick tool, and what it is told before each chunk of a hit polygon.
constexpr int kPickTool = 3;
constexpr int kHitPolygonMode = -3;

// The pseudo-driver's stand-in of a test; null: PICDRV.
PickDriverEntry& pickDriver() {
  static PickDriverEntry entry = nullptr;
  return entry;
}

void callPickDriver(int function) {
  orderBlock().status = 0;
  if (PickDriverEntry entry = pickDriver(); entry != nullptr)
    entry(function);
  else
    PICDRV(function);
}

// Copies the names of a hit to `names`: at most `n`, up to the first 0.
// Answers how many were copied.
int copyNames(std::span<const int> hit, int n, std::span<int> names) {
  const auto most = std::min({static_cast<std::size_t>(n), hit.size(), names.size()});
  std::size_t copied = 0;
  while (copied < most && hit[copied] != 0) {
    names[copied] = hit[copied];
    ++copied;
  }
  return static_cast<int>(copied);
}

// The ten words of a hit in the order block, from the order-word place.
std::array<int, kMaxHitNames> hitInOrderBlock() {
  std::array<int, kMaxHitNames> hit{};
  for (int i = 0; i < kMaxHitNames; ++i) hit[i] = orderBlock().integer(1 + i);
  return hit;
}

}  // namespace

void setPickDriverForTests(PickDriverEntry entry) { pickDriver() = entry; }

void SMPHIT(int tool, int n, std::span<int> names, int& number) {
  constexpr PublicRoutine kThis = publicRoutine("SMPHIT");
  if (!TOLCHK(kThis.number, tool, kToolKindPick, 1)) return;
  n = checkArgument(2, n, 1, kMaxHitNames);
  std::array<int, 1> request = {-2};
  TOLXFR(73, 0, tool, request, 1, {}, 0);
  std::array<int, kMaxHitNames> hit{};
  std::array<float, 4> pick{};
  TOLXFR(72, 0, tool, hit, kMaxHitNames, pick, 4);
  if (hit[0] == -1) {
    // The device leaves the test to the core.
    OrderBlock& ob = orderBlock();
    ob.setInteger(1, inputState().lastWindow);
    for (int j = 0; j < 4; ++j) ob.setReal(kFirstRealPosition + j, pick[j]);
    callPickDriver(kSampleHit);
    hit = hitInOrderBlock();
  }
  number = copyNames(hit, n, names);
}

void NXTHIT(int n, std::span<int> names, int& number) {
  constexpr PublicRoutine kThis = publicRoutine("NXTHIT");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  n = checkArgument(1, n, 1, kMaxHitNames);
  OrderBlock& ob = orderBlock();
  ob.setInteger(1, -1);
  callPickDriver(kNextHit);
  if (ob.integer(1) == -1) {
    number = -1;
    return;
  }
  number = copyNames(hitInOrderBlock(), n, names);
}

void HITPOL(std::span<const float> x, std::span<const float> y, int n) {
  constexpr PublicRoutine kThis = publicRoutine("HITPOL");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  // The arrays must hold the points they are said to hold.
  const int given = static_cast<int>(std::min({x.size(), y.size(), std::size_t{kMaxHitPolygon}}));
  n = checkArgument(3, n, 3, given);
  OrderBlock& ob = orderBlock();
  for (int first = 1; first <= n && first <= given; first += kHitPolygonChunk) {
    const int points = std::min(kHitPolygonChunk, n - first + 1);
    const bool more = first + points <= n;
    // Data word 2 the first point's position, 3 the count (negative while
    // more chunks follow), then the pairs.
    ob.setInteger(3, first);
    ob.setInteger(4, more ? -points : points);
    for (int i = 0; i < points; ++i) {
      ob.setReal(5 + 2 * i, x[first - 1 + i]);
      ob.setReal(6 + 2 * i, y[first - 1 + i]);
    }
    ob.count = 4 + 2 * points;
    std::array<int, 1> mode = {kHitPolygonMode};
    TOLXFR(73, 0, kPickTool, mode, 1, {}, 0);
    callPickDriver(kHitPolygon);
  }
}

}  // namespace trevan

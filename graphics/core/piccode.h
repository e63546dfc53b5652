// The picture-code pseudo-driver: records the orders of segments stored for
// devices of class 4 (screen windows, printer) as picture code
// (picformat.h) and replays them to the device.
//
// It is called like a driver on the shared order and control blocks
// (protocol.h): 2 take the order, 4 the control (codes 66, 68, 69), 5 sample
// a hit, 6 background redraw, 7 next hit, 8 highlight, 9 hit polygon.
//
// Recording runs from control 66 of mode 2 (a segment opened in the store)
// through the begin and end orders (class 10) to control 66 without an
// area. A segment recorded for such a device is not drawn while it is
// built: it is replayed to the device when it is closed, or at the next
// immediate update when the slot's update mode defers drawing. A record of
// picture code holds, after its length and key word: the device window in
// which the segment was begun, its priority and its x and y offsets in
// picture units, then the code.
//
// Orders about a stored segment (translate 6, delete 9, attribute 14,
// priority 15) act on the record named last by control 68. Redraws replay
// the stored segments through a walk over the store that visits them in
// ascending priority (descending for hit tests), sorting at most 50 at a
// time so that no table grows with the number of segments.
//
// Hit tests replay the stored segments of the pick window without drawing
// them and test each named, detectable primitive against a rectangle
// around the pick point or against a hit polygon that moves with it.
//
// The files: piccode.cpp (the entry, recording, orders and controls),
// picreplay.cpp (replay, draw and erase, redraws, highlight), picwalk.cpp
// (the walk), pichit.cpp (the hit search and the hit polygon) and
// pichittest.cpp (the test of one segment's primitives).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/core/arena.h"
#include "graphics/core/hitgeometry.h"
#include "graphics/core/picformat.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"

namespace trevan {

// Word offsets of a picture-code record from its position p.
inline constexpr int kPicWindow = 2;    // device window in which the segment was begun
inline constexpr int kPicPriority = 3;  // priority (class 15)
inline constexpr int kPicOffsetX = 4;   // x offset in picture units (class 6)
inline constexpr int kPicOffsetY = 5;   // y offset in picture units
inline constexpr int kPicCode = 6;      // first word of the code
// Update mode of a slot before its first segment, and the mark of a deferred redraw.
inline constexpr int kUpdateUnset = -1;
inline constexpr int kUpdatePending = 3;
// Draw state of a segment being recorded that is drawn whole at its end.
inline constexpr int kDrawAtEnd = -2;
// Walk filter modes: visible segments; visible and detectable ones.
inline constexpr int kWalkVisible = 1;
inline constexpr int kWalkDetectable = 3;
// Segments a walk sorts at a time.
inline constexpr int kWalkBatch = 50;

// ---- Stored segments, for the redraw and the hit test ---------------------------------

// One stored segment as a walk finds it.
struct WalkSegment {
  WordHandle block = kNoBlock;  // block of the record
  int position = 0;             // record position
  std::uint32_t keyWord = 0;    // its key word
  int window = 0;               // device window in which it was begun
  int priority = 0;             // its priority

  // The segment number.
  int segment() const { return segmentOfKey(keyWord); }
};

// The walk over the stored segments of one device slot, as an iterator:
// next() answers the segments in turn. Taking part: the key word has every
// bit of filterMode * 2^30 (1 visible, 3 visible and detectable) and,
// unless `window` is -1, the device window `window`; the segment being
// recorded only in mode 1 after its visibility was set to 1 while it is
// open. Order: ascending priority (descending in mode 3), ties in block
// order and ascending segment number. A caller that stops may keep the
// walk and call next() again later to go on, as long as the store has not
// changed. A block whose directory is broken is reported as error 194.
class SegmentWalk {
 public:
  SegmentWalk(int slot, int filterMode, int window);
  // The next segment, or none when the walk is over.
  std::optional<WalkSegment> next();

 private:
  // A segment with its rank.
  struct Ranked {
    std::int64_t rank = 0;  // priority, negated in mode 3
    WalkSegment segment;    // the segment
  };
  // The next segment of the scan that takes part, or none at its end.
  std::optional<WalkSegment> scanNext();
  // Offers a segment above the threshold to the batch of the lowest ranks.
  void offer(std::int64_t rank, const WalkSegment& s);
  // Starts a scan over the store.
  void restartScan();
  // The rank of a segment: its priority, negated when the walk descends.
  std::int64_t rankOf(const WalkSegment& s) const;

  int slot_;            // device slot
  std::uint32_t bits_;  // key-word bits a segment must have
  int window_;          // device window, -1 all
  bool descending_;     // highest priority first
  // The scan.
  WordHandle block_ = kNoBlock;  // block scanned; kNoBlock at the end
  std::int32_t nextKey_ = 0;     // first key not yet looked at in it
  int blocksLeft_ = 0;           // blocks the scan may still enter
  bool scanning_ = true;         // in the scan, not yet in the batch
  // The pass.
  bool hasThreshold_ = false;   // a threshold is set (not in the first pass)
  std::int64_t threshold_ = 0;  // rank visited at once in this pass
  int skip_ = 0;                // segments of the threshold rank visited in the last pass
  int skipped_ = 0;             // of them passed over in this scan
  std::array<Ranked, kWalkBatch> batch_{};  // the lowest ranks above the threshold, sorted
  int batchCount_ = 0;                      // entries of the batch
  int batchNext_ = 0;                       // next entry to visit
  bool overflow_ = false;                   // a segment above the threshold did not fit
  std::int64_t lowestUnfit_ = 0;            // the lowest rank that did not fit
  bool done_ = false;                       // the walk is over
};

// ---- The hit state --------------------------------------------------------------------

// Most vertices of the hit polygon (its closing vertex comes on top).
inline constexpr int kMaxHitVertices = 10000;
// Words of a hit: the segment number and up to nine names.
inline constexpr int kHitPathWords = 10;

// How a hit search tests the primitives.
enum class HitMode : std::uint8_t {
  Aperture,   // against a rectangle around the pick point
  Touch,      // against the hit polygon: what touches it
  Inside,     // what lies inside it
  WholeName,  // names whose every tested primitive lies inside it
};

// The hit polygon, which moves with the pick point.
struct HitPolygon {
  std::vector<HitPoint> vertices;  // vertices as stored; once closed, the first again at the end
  int count = 0;                   // vertices of the closed polygon; 0 while none is complete
  HitBox extent;                   // least and greatest x and y of the stored vertices
  HitPoint pick;                   // the pick point at which it was last placed
};

// Hit state of the pseudo-driver: what a hit search keeps between calls.
struct PictureHitState {
  bool continuing = false;  // the last search ended with a hit that NXTHIT may go on from
  HitMode mode = HitMode::Aperture;  // the mode of the search
  HitBox rectangle;                  // the pick rectangle, or the polygon's extent
  HitPoint centre;                   // its centre
  int halfWidth = 0;                 // its half sizes
  int halfHeight = 0;
  HitPolygon polygon;                // the hit polygon
  int slot = 0;                      // device slot searched
  int window = 1;                    // device window picked in
  std::optional<SegmentWalk> walk;   // the walk, after the segment of the last hit
  WalkSegment segment;               // the segment of the last hit
  int lastIndex = 0;                 // the order index of the last hit within its segment
  std::array<int, kHitPathWords> path{};  // the hit: segment number, then the names outermost first
  int pathCount = 0;                      // words of the path in use
  int errors = 0;  // segments whose code held an order the test does not accept
};

// The pseudo-driver's state (one instance).
struct PictureDriverState {
  // ---- The record area (control 66) ----
  WordHandle areaBlock = kNoBlock;  // block of the record being written
  int recordPosition = 0;           // its position
  int areaMode = 0;                 // 0 not recording, 2 recording
  int usedLength = 0;               // words the record uses, answered by control 69
  PictureCodeWriter writer;         // write position and half-word flag

  // ---- The segment being recorded ----
  int recordingSegment = 0;  // its number; 0 none
  int drawState = 0;         // kDrawAtEnd after the begin, else the visibility applied while open

  // ---- A full area ----
  std::vector<std::uint16_t>
      pending;                 // values that did not fit, written when the area is given again
  bool skipNextOrder = false;  // the order sent again after a full area is already stored

  // ---- Picture units ----
  PictureScale scale;       // window coordinates to picture units
  bool scaleValid = false;  // false after a viewport order; recomputed at the next window order

  // ---- Per device slot ----
  std::array<int, kDeviceSlots> updateModes = {kUpdateUnset, kUpdateUnset, kUpdateUnset,
                                               kUpdateUnset};  // 0 immediate, above deferred

  // ---- Orders about stored segments ----
  StoredSegment position;  // the record named by control 68

  PictureHitState hit;  // the hit search
};

// The pseudo-driver's state of the run.
PictureDriverState& pictureDriverState();
// Puts it back to its state after load. For tests.
void resetPictureDriverForTests();

// Executes pseudo-driver function `function` on the order and control blocks.
void PICDRV(int function);

// Whether the record at `position` of `block` is the segment being recorded.
bool isRecordingSegment(WordHandle block, int position);
// The picture code of the record at `position` of `block`: up to the write
// position when it is being recorded, else up to its last word.
PictureCodeReader segmentCode(WordHandle block, int position);
// The size of one device unit (pixel) in normalised units along x and y:
// a distance of d picture units is trunc(d * 2^-13 / scale) device units.
struct DeviceUnitScales {
  double x = 1;  // along x (real 5 of the characteristics)
  double y = 1;  // along y (real 7, or real 5 when real 7 is near 1)
};
// Asks the current device for its characteristics (control 65, seven reals
// from position 81 of the order block, each preset to 1 for a device that
// does not answer). Uses the order block.
DeviceUnitScales askDeviceUnitScales();

// Sends the order word `word` with the data already in the order block
// (`count` words in all) straight to the current device, unrecorded.
void sendDeviceOrder(std::uint32_t word, int count);
// Sends a class-2 select order for device window `window` to the current device.
void selectDeviceWindow(int window);
// Replays the stored segment at `position` of `block` to the current device.
void replaySegment(WordHandle block, int position);
// Draws (mode 1) or erases (mode 0) the stored segment at `position` of
// `block`, or defers it when the slot's update mode says so.
void drawOrEraseSegment(WordHandle block, int position, int mode);
// Redraws every visible segment of the current slot in device window
// `window` (-1: all windows, each selected in turn).
void redrawVisibleSegments(int window);
// Ends a hit search that NXTHIT could go on from.
void endHitSearch();

// ---- Hit detection (pseudo-driver functions 5, 7 and 9) -------------------------------

// Starts a hit search (function 5): the order block holds the pick window
// in the order-word place and, as reals at positions 81-84, the pick point
// x, y (normalised units) and the apertures a and a2. a >= -10 picks with
// a rectangle of a by a2 around the point; below, the hit polygon placed at
// the point picks: -20 <= a < -10 what touches it, -30 <= a < -20 what lies
// inside, a < -30 whole names inside. Answers the first hit in the ten
// words from the order-word place: the segment number, the names open at
// the primitive hit (outermost first), then zeros; all zero without a hit.
void sampleHit();
// Answers the next hit of the last search in the order block as sampleHit
// does (function 7); -1 in the order word without one.
void nextHit();
// Takes a chunk of the hit polygon from the order block (function 9): data
// word 2 the position of its first vertex (1 starts a new polygon), data
// word 3 the number of vertices (negative while more chunks follow), data
// words 4 on the x, y pairs as reals in normalised units, relative to the
// pick point at which the polygon is placed.
void takeHitPolygon();

// ---- The test of one segment (pichittest.cpp) -----------------------------------------

// What the test of one segment found.
enum class SegmentHit : std::uint8_t {
  None,      // no hit in the segment
  Hit,       // a hit: the path and the order index are in the hit state
  Rejected,  // the code holds an order the test does not accept: the search stops
};
// Tests the primitives of stored segment `s` against the hit state's
// rectangle or polygon, passing over (replaying without testing) its items
// up to and including number `resumeAfter`. Asks the current device for
// text extents and device units.
SegmentHit testSegmentForHit(const WalkSegment& s, int resumeAfter);

}  // namespace trevan

// The walk over the stored segments of a device slot in the order of their
// priority.
//
// The walk never sorts more than 50 segments at a time. It goes in passes;
// each pass scans every segment of the slot in list order (the blocks of
// every buffer, each block's segments by ascending number), visits at once
// those whose rank equals the pass's threshold (passing over as many of
// them as the last pass already visited), and keeps the 50 lowest ranks
// above the threshold, which it visits after the scan in order of rank and
// scan. The next pass's threshold is the lowest rank that did not fit. The
// result is the order of a sort by (rank, block, number), with a table of
// fixed size however many segments there are. The scan keeps its place by
// block and key, so that it finds its way even when the directory's nodes
// have been split meanwhile.
#include "graphics/core/piccode.h"
#include "graphics/core/segdirectory.h"

namespace trevan {

SegmentWalk::SegmentWalk(int slot, int filterMode, int window)
    : slot_(slot),
      bits_(static_cast<std::uint32_t>(filterMode & 3) << 30),
      window_(window),
      descending_(filterMode == kWalkDetectable) {
  restartScan();
}

void SegmentWalk::restartScan() {
  block_ = firstStoreBlock();
  nextKey_ = static_cast<std::int32_t>(segmentKey(slot_, 0));
  blocksLeft_ = liveBlockCount();
  scanning_ = true;
  skipped_ = 0;
  batchCount_ = 0;
  batchNext_ = 0;
  overflow_ = false;
}

std::int64_t SegmentWalk::rankOf(const WalkSegment& s) const {
  return descending_ ? -static_cast<std::int64_t>(s.priority) : s.priority;
}

std::optional<WalkSegment> SegmentWalk::scanNext() {
  const std::int64_t high = static_cast<std::int64_t>(slot_) << 28;
  const PictureDriverState& pd = pictureDriverState();
  while (block_ != kNoBlock && blocksLeft_ > 0) {
    SegmentDirectory dir = blockDirectory(block_);
    const auto e = dir.intact() ? dir.firstAtLeast(nextKey_) : std::nullopt;
    if (!e || e->key >= high) {
      block_ = nextStoreBlock(block_);
      nextKey_ = static_cast<std::int32_t>(segmentKey(slot_, 0));
      --blocksLeft_;
      continue;
    }
    nextKey_ = e->key + 1;
    const int p = e->value;
    if (p < 1 || p + kPicCode - 1 > blockSize(block_)) continue;
    WalkSegment s;
    s.block = block_;
    s.position = p;
    s.keyWord = wordAt(block_, p + kRecordKeyWord);
    s.window = intAt(block_, p + kPicWindow);
    s.priority = intAt(block_, p + kPicPriority);
    if ((s.keyWord & bits_) != bits_) continue;
    if (window_ != -1 && s.window != window_) continue;
    // The segment being recorded is drawn with the rest only after it was
    // made visible while open; a hit test never looks at it.
    if (isRecordingSegment(block_, p) && (bits_ != (1U << 30) || pd.drawState != 1)) continue;
    return s;
  }
  return std::nullopt;
}

void SegmentWalk::offer(std::int64_t rank, const WalkSegment& s) {
  const Ranked entry{rank, s};
  // Ties keep the earlier scan place: a newcomer goes after its equals.
  int at = batchCount_;
  while (at > 0 && batch_[static_cast<std::size_t>(at - 1)].rank > rank) --at;
  if (batchCount_ == kWalkBatch) {
    if (at == kWalkBatch) {
      if (!overflow_ || rank < lowestUnfit_) lowestUnfit_ = rank;
      overflow_ = true;
      return;
    }
    const std::int64_t dropped = batch_[kWalkBatch - 1].rank;
    if (!overflow_ || dropped < lowestUnfit_) lowestUnfit_ = dropped;
    overflow_ = true;
    --batchCount_;
  }
  for (int k = batchCount_; k > at; --k)
    batch_[static_cast<std::size_t>(k)] = batch_[static_cast<std::size_t>(k - 1)];
  batch_[static_cast<std::size_t>(at)] = entry;
  ++batchCount_;
}

std::optional<WalkSegment> SegmentWalk::next() {
  while (!done_) {
    if (scanning_) {
      const auto s = scanNext();
      if (!s) {
        scanning_ = false;
        continue;
      }
      const std::int64_t rank = rankOf(*s);
      if (hasThreshold_ && rank == threshold_) {
        if (skipped_ < skip_) {
          ++skipped_;
          continue;
        }
        return s;
      }
      if (!hasThreshold_ || rank > threshold_) offer(rank, *s);
      continue;
    }
    if (batchNext_ < batchCount_) return batch_[static_cast<std::size_t>(batchNext_++)].segment;
    if (!overflow_) {
      done_ = true;
      break;
    }
    // The next pass starts at the lowest rank that did not fit; the
    // segments of that rank visited in this pass are passed over.
    hasThreshold_ = true;
    threshold_ = lowestUnfit_;
    skip_ = 0;
    for (int k = 0; k < batchCount_; ++k)
      if (batch_[static_cast<std::size_t>(k)].rank == threshold_) ++skip_;
    restartScan();
  }
  return std::nullopt;
}

}  // namespace trevan

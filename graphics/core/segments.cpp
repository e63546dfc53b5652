// The segment state.
#include "graphics/core/segments.h"

#include "graphics/core/protocol.h"

namespace trevan {

// A function-local static gives the run one state, made on first call.
SegmentState& segmentState() {
  static SegmentState s;
  return s;
}

void resetSegmentStateForTests() { segmentState() = SegmentState{}; }

bool segmentIsStored() {
  if (!hasCurrentDevice()) return false;
  const DeviceTable& dt = deviceTable();
  const int cls = deviceTable().current().deviceClass;
  const bool retained = segmentState().retention != 0;
  // Class 1 always stores; above class 2, retention alone is enough; class 2 also needs a
  // background device (code other than -1).
  return (retained && cls > 2) || cls == 1 || (retained && cls == 2 && dt.backgroundCode != -1);
}

}  // namespace trevan

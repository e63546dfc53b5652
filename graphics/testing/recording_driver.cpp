// The recording test driver.
#include "graphics/testing/recording_driver.h"

#include <charconv>

#include "platform/recio.h"

namespace trevan::testing {

namespace {

// The recorder installed now.
RecordingDriver* gActive = nullptr;

// A real in its shortest form ("0.5", "1", "1e-06").
std::string realText(float r) {
  char buf[32];
  // Without a precision, to_chars gives the shortest form that reads back to the same float.
  const auto end = std::to_chars(buf, buf + sizeof buf, r).ptr;
  return std::string(buf, end);
}

// Whether the data of orders of class `cls` are reals.
bool hasRealData(int cls) { return cls == 4 || cls == 5; }

}  // namespace

// Functions 1 and 3 get fixed words and a control gets 'C' with its code and words. Other
// functions than 2 get 'F' and the number. An order gets its class, then ':' with the value for
// value classes, or '.' with the function, then its data.
std::string RecordedCall::text() const {
  if (function == 1) return "init";
  if (function == 3) return "release";
  std::string t;
  // Appends the items of a list between `open` and `close`, separated by commas.
  auto list = [&t](char open, char close, std::size_t n, auto item) {
    t += ' ';
    t += open;
    for (std::size_t i = 0; i < n; ++i) {
      if (i) t += ',';
      t += item(i);
    }
    t += close;
  };
  if (function == 4) {
    t += 'C';
    t += std::to_string(controlCode);
    if (!words.empty())
      list('[', ']', words.size(), [this](std::size_t i) { return std::to_string(words[i]); });
    return t;
  }
  if (function != 2) {
    t += 'F';
    t += std::to_string(function);
    return t;
  }
  const int cls = orderClass();
  t += std::to_string(cls);
  if (isValueClass(cls)) {
    t += ':';
    t += std::to_string(value());
  } else {
    t += '.';
    t += std::to_string(orderFunction());
    // N shows only where it says something more. 8.4 with N 255 and no data gives "8.4/255", but
    // an order whose N equals its three data words gives no suffix.
    if (n() != 0 && n() != data.size()) {
      t += '/';
      t += std::to_string(n());
    }
  }
  if (data.empty()) return t;
  // Data of classes 4 and 5 are shown as floats from their bits. Other data are shown as signed
  // integers, so an all-ones word prints as -1.
  if (hasRealData(cls))
    list('(', ')', data.size(),
         [this](std::size_t i) { return realText(std::bit_cast<float>(data[i])); });
  else
    list('[', ']', data.size(),
         [this](std::size_t i) { return std::to_string(static_cast<std::int32_t>(data[i])); });
  return t;
}

// The newest recorder becomes the active one even before it installs itself anywhere.
RecordingDriver::RecordingDriver() { gActive = this; }

RecordingDriver::~RecordingDriver() {
  // Only the types this recorder installed are taken out. gActive is cleared only if it still
  // points here, so a newer recorder stays active.
  for (int type : installedTypes_) installDriverForTests(type, nullptr);
  if (gActive == this) gActive = nullptr;
}

DeviceScript& RecordingDriver::installAs(int deviceCode) {
  // The script is keyed by the device code asked for, not by the table's code for the type that
  // installAsType returns.
  installAsType(driverTypeOfCode(deviceCode));
  return scripts_[deviceCode];
}

DeviceScript& RecordingDriver::installAsType(int driverType) {
  gActive = this;
  installDriverForTests(driverType, &RecordingDriver::entry);
  installedTypes_.push_back(driverType);
  // A type outside 1..kDriverTypes gives the script kept under code -1.
  const int code =
      driverType >= 1 && driverType <= kDriverTypes ? kDeviceCodeTable[driverType] : -1;
  return scripts_[code];
}

DeviceScript& RecordingDriver::script(int deviceCode) { return scripts_[deviceCode]; }

std::vector<std::string> RecordingDriver::texts() const {
  std::vector<std::string> out;
  for (const RecordedCall& c : calls_) out.push_back(c.text());
  return out;
}

std::vector<std::string> RecordingDriver::texts(int deviceCode) const {
  std::vector<std::string> out;
  for (const RecordedCall& c : calls_)
    if (c.deviceCode == deviceCode) out.push_back(c.text());
  return out;
}

std::vector<std::string> RecordingDriver::textsWithDevice() const {
  std::vector<std::string> out;
  for (const RecordedCall& c : calls_)
    out.push_back(std::to_string(c.deviceCode) + ": " + c.text());
  return out;
}

void RecordingDriver::entry(int function, OrderBlock& order, ControlBlock& control) {
  // With no active recorder the call is dropped and nothing is logged or answered.
  if (gActive != nullptr) gActive->handle(function, order, control);
}

void RecordingDriver::handle(int function, OrderBlock& order, ControlBlock& control) {
  const DeviceTable& dt = deviceTable();
  RecordedCall call;
  // The device is read from the device table at the moment of the call, so calls are logged under
  // the device that is current.
  call.deviceCode = dt.currentCode;
  call.driverType = dt.currentDriverType;
  call.function = function;
  DeviceScript& s = scripts_[dt.currentCode];
  if (function == 2) {
    call.orderWord = order.orderWord();
    // Data words run from 1 to count - 1 and stop at the order block's size.
    for (int k = 1; k < order.count && k < kOrderBlockWords; ++k)
      call.data.push_back(order.data(k));
    // Each order uses one scripted status. Once the queue is empty, the status is left as the
    // caller set it.
    if (!s.orderStatuses.empty()) {
      order.status = s.orderStatuses.front();
      s.orderStatuses.pop_front();
    }
  } else if (function == 3) {
    // A zero release status leaves the caller's status untouched.
    if (s.releaseStatus != 0) order.status = s.releaseStatus;
  } else if (function == 4) {
    call.controlCode = control.code();
    call.controlValue = control.value();
    // The words are logged before any answer is written, so the log shows the request.
    for (int k = 1; k <= call.controlValue && k <= kControlWords; ++k)
      call.words.push_back(control.word(k));
    switch (call.controlCode) {
      case 64:
        control.word(4) = s.deviceClass;
        control.word(5) = s.capability;
        control.word(6) = s.flags;
        break;
      case 65: {
        // Word 1 asks for the number of integers and word 3 for the number of reals. Each is cut
        // to what the script holds, so a request for 10 reals with 6 scripted fills 6.
        const int ni = std::min<int>(control.word(1), static_cast<int>(s.integers.size()));
        for (int i = 0; i < ni; ++i) order.setInteger(1 + i, s.integers[i]);
        const int nr = std::min<int>(control.word(3), static_cast<int>(s.reals.size()));
        for (int j = 0; j < nr; ++j) order.setReal(kFirstRealPosition + j, s.reals[j]);
        break;
      }
      case 67:
        // Once the queue is used up, the answer is 0.
        control.word(1) = 0;
        if (!s.pendingErrors.empty()) {
          control.word(1) = s.pendingErrors.front();
          s.pendingErrors.pop_front();
        }
        break;
      case 69:
        // A device of class 4 leaves the answer to the picture-code pseudo-driver.
        if (s.deviceClass != 4) control.word(1) = s.usedLength;
        break;
      default:
        // Without a hook the control block goes back unchanged.
        if (s.onControl) s.onControl(order, control);
        break;
    }
  }
  if (echoUnit_ >= 0) {
    // The echo record is written before the call joins the log. The write's result is ignored.
    std::string record = "> ";
    record += call.text();
    (void)recio::write(echoUnit_, record);
  }
  calls_.push_back(std::move(call));
}

}  // namespace trevan::testing

// Test support for whole-program tests: the records of loads files written
// by hand, formatted as a plain Fortran program writes them (A8,4E16.8) and
// unformatted (each record framed by its byte count before and after).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace trevan::testing {

// The formatted records of one card named `name` with `values`, padded with
// zeros to whole records of four.
inline std::string formattedCard(const std::string& name, std::vector<float> values) {
  while (values.size() < 4 || values.size() % 4 != 0) values.push_back(0.0f);
  std::string out;
  char buf[96];
  for (std::size_t i = 0; i < values.size(); i += 4) {
    std::snprintf(buf, sizeof buf, "%-8.8s%16.8E%16.8E%16.8E%16.8E\n",
                  i == 0 ? name.c_str() : "", static_cast<double>(values[i]),
                  static_cast<double>(values[i + 1]), static_cast<double>(values[i + 2]),
                  static_cast<double>(values[i + 3]));
    out += buf;
  }
  return out;
}

// One unformatted record of `payload`, framed by its byte count.
inline std::string framedRecord(std::string_view payload) {
  const auto n = static_cast<std::uint32_t>(payload.size());
  std::string out(reinterpret_cast<const char*>(&n), 4);
  out += payload;
  out.append(reinterpret_cast<const char*>(&n), 4);
  return out;
}

// One unformatted card record: `name` in 8 characters and four values.
inline std::string unformattedCardRecord(const std::string& name, float v1, float v2, float v3,
                                         float v4) {
  std::string rec = name;
  rec.resize(8, ' ');
  const float v[4] = {v1, v2, v3, v4};
  rec.append(reinterpret_cast<const char*>(v), sizeof v);
  return framedRecord(rec);
}

}  // namespace trevan::testing

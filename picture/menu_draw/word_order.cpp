// The ranked order of a request's alternatives.
#include "picture/menu_draw/word_order.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "frame/text/padded_text.h"

namespace trevan {

int wordRank(std::string_view word) {
  static constexpr std::array<std::string_view, 4> kRanked = {"END", "#", "DELETE", "EXIT"};
  const std::string_view w = trimBlanks(word);
  // A leading blank makes a different word.
  for (std::size_t i = 0; i < kRanked.size(); ++i)
    if (w == kRanked[i]) return static_cast<int>(i) + 1;
  return 0;
}

std::vector<int> tableOrder(int n) {
  // A negative or zero `n` gives an empty list; `n` = 3 gives {1, 2, 3}.
  std::vector<int> order(static_cast<std::size_t>(std::max(n, 0)));
  std::iota(order.begin(), order.end(), 1);
  return order;
}

std::vector<int> rankedOrder(std::span<const std::string_view> words) {
  std::vector<int> order = tableOrder(static_cast<int>(words.size()));
  const auto word = [&](int k) { return words[static_cast<std::size_t>(k - 1)]; };
  // stable_sort keeps table order among equal words. For {"EXIT", "B", "A"} the ranks are 4, 0, 0,
  // so the order is 3, 2, 1: A, B, then EXIT.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const int ra = wordRank(word(a));
    const int rb = wordRank(word(b));
    if (ra != rb) return ra < rb;
    // Only unranked words are compared by characters; two copies of a ranked word compare equal
    // and keep their table order.
    return ra == 0 && word(a) < word(b);
  });
  return order;
}

}  // namespace trevan

// The order in which the word list shows the alternatives of a request.
//
// Ranked, the words other than END, #, DELETE and EXIT come first in
// character order, then those four in this order; words of equal rank
// other than the first keep their table order. Each word is compared as a
// whole, trailing blanks included.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace trevan {

// The rank of `word`: END 1, # 2, DELETE 3, EXIT 4, any other word 0.
int wordRank(std::string_view word);
// The table indices (from 1) of `words` in ranked order.
std::vector<int> rankedOrder(std::span<const std::string_view> words);
// The table indices 1 to `n` in table order.
std::vector<int> tableOrder(int n);

}  // namespace trevan

// Writes a large loads interface file of realistic cards for the copy
// benchmark: an IDENT card, a DATE and a TEXT card, then load cases of nodal
// loads (BNLOAD with a continuation record), element loads, displacements,
// gravity, wall loads with their long record (BNWALO), TD cards with text
// lines and added-mass cards, and the closing IEND card.
//
// Usage: loadsgen OUT F|U CARDS [TYPE] [SEED]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "combine/loadsfile.h"
#include "platform/recio.h"

namespace {

constexpr int kUnit = 13;

// A value of engineering size: a few significant digits, sign and magnitude
// varying the way loads vary.
float loadValue(std::mt19937& rng) {
  std::uniform_int_distribution<int> mantissa(-9999999, 9999999);
  std::uniform_int_distribution<int> exponent(-9, 3);
  return static_cast<float>(mantissa(rng)) * std::pow(10.0f, static_cast<float>(exponent(rng)));
}

// Sets `card` to `name` with `values`.
void setCard(trevan::LoadsCard& card, std::string_view name, std::initializer_list<float> values) {
  card.name.assign(name);
  card.values.assign(values);
  card.count = static_cast<int>(values.size());
  card.lines.clear();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: loadsgen OUT F|U CARDS [TYPE] [SEED]\n");
    return 2;
  }
  const std::string out = argv[1];
  const bool formatted = argv[2][0] == 'F' || argv[2][0] == 'f';
  const long cards = std::atol(argv[3]);
  const int type = argc > 4 ? std::atoi(argv[4]) : 1;
  std::mt19937 rng(argc > 5 ? static_cast<unsigned>(std::atoi(argv[5])) : 2011u);

  if (trevan::recio::open(kUnit, out, trevan::recio::Disposition::New,
                          formatted ? trevan::recio::Form::Formatted
                                    : trevan::recio::Form::Unformatted) != 0) {
    std::fprintf(stderr, "loadsgen: cannot create %s\n", out.c_str());
    return 1;
  }
  int records = 0;
  int iostat = 0;
  trevan::LoadsCard card;
  auto put = [&]() {
    trevan::IFWRIT(kUnit, formatted, card, records, iostat);
    if (iostat != 0) {
      std::fprintf(stderr, "loadsgen: write error %d\n", iostat);
      std::exit(1);
    }
  };

  setCard(card, "IDENT", {0.0f, static_cast<float>(type), 0.0f, 0.0f});
  put();
  setCard(card, "DATE", {1.0f, 0.0f, 4.0f, 72.0f});
  card.lines = {"        DATE:     01-JAN-2011         TIME:         08:00:00",
                "        PROGRAM:  TAVRO LOADGEN       VERSION:      1.0 01-JAN-2011",
                "        COMPUTER: 586 LINUX           INSTALLATION: , BENCH",
                "        USER:     BENCH               ACCOUNT:"};
  for (std::string& l : card.lines) l.resize(trevan::kCardLineLength, ' ');
  put();
  setCard(card, "TEXT", {0.0f, 0.0f, 2.0f, 40.0f});
  card.lines = {"LOADS OF A GENERATED SUPERELEMENT", "FOR THE COPY BENCHMARK"};
  for (std::string& l : card.lines) l.resize(trevan::kCardLineLength, ' ');
  put();

  std::uniform_int_distribution<int> node(1, 250000);
  std::uniform_int_distribution<int> kind(0, 99);
  long written = 3;
  int loadCase = 1;
  while (written < cards - 1) {
    const int k = kind(rng);
    const float lc = static_cast<float>(loadCase);
    if (k < 45) {
      setCard(card, "BNLOAD",
              {lc, static_cast<float>(node(rng)), loadValue(rng), loadValue(rng), loadValue(rng),
               loadValue(rng), loadValue(rng), loadValue(rng)});
    } else if (k < 70) {
      setCard(card, "BELOAD1",
              {lc, static_cast<float>(node(rng)), loadValue(rng), static_cast<float>(k % 6 + 1)});
    } else if (k < 85) {
      setCard(card, "BNDISPL",
              {lc, static_cast<float>(node(rng)), static_cast<float>(k % 6 + 1), loadValue(rng)});
    } else if (k < 90) {
      setCard(card, "BGRAV", {lc, 0.0f, 0.0f, -9.81f});
    } else if (k < 94) {
      // (A + 1) * B + 4 values with A = 2, B = 3.
      setCard(card, "BNWALO", {lc, static_cast<float>(node(rng)), 2.0f, 3.0f});
      for (int i = 0; i < 9; ++i) card.values.push_back(loadValue(rng));
      card.count = 13;
    } else if (k < 97) {
      setCard(card, "TDLOAD", {0.0f, lc, 140.0f, 0.0f});
      card.lines = {"TIME FUNCTION OF THE LOAD CASE"};
      card.lines[0].resize(trevan::kCardLineLength, ' ');
    } else if (k < 98) {
      setCard(card, "BEMASS1", {static_cast<float>(node(rng)), loadValue(rng), 0.0f, 0.0f});
    } else {
      ++loadCase;
      continue;
    }
    put();
    ++written;
  }
  setCard(card, "IEND", {0.0f, 0.0f, 0.0f, 0.0f});
  put();
  if (trevan::recio::close(kUnit) != 0) {
    std::fprintf(stderr, "loadsgen: close failed\n");
    return 1;
  }
  std::printf("%s: %ld cards, %d records, %d load cases\n", out.c_str(), written + 1, records,
              loadCase);
  return 0;
}

// Whole-program tests of the unformatted COPY and MERGE: plain cards are
// copied straight from buffer to buffer, and everything else the card
// reader and writer's way. Runs of the program with and without that short
// cut (the program built without it) over many generated files, sound and
// damaged, must give the same output files and the same messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/loads_records.h"
#include "tests/program_runner.h"

namespace {

using trevan::testing::slurp;
using trevan::testing::withoutDatesAndTimes;
using trevan::testing::spit;

// Writes unformatted records, framed by their byte count before and after.
class RecordWriter {
 public:
  // One record of `bytes`.
  void record(std::string_view bytes) { out_ += trevan::testing::framedRecord(bytes); }
  // A card record: `name` and four values.
  void card(const std::string& name, float v1, float v2, float v3, float v4) {
    out_ += trevan::testing::unformattedCardRecord(name, v1, v2, v3, v4);
  }
  // The bytes written.
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

// Generates loads files of every kind of card, at random.
class CardGenerator {
 public:
  explicit CardGenerator(unsigned seed) : rng_(seed) {}

  // A file of about `cards` cards for superelement type `type`.
  std::string file(int cards, int type) {
    // Load cases: of every kind, or all positive but for a NaN now and then
    // (which counts as 0), or all odd ones.
    mode_ = pick(3);
    // A third of the files have flaws that stop the reading with an error.
    flawed_ = chance(33);
    RecordWriter w;
    if (chance(5)) w.card("", 9, 9, 9, 9);  // a continuation before any card
    if (!chance(10)) w.card("IDENT", 0, static_cast<float>(chance(10) ? type + 1 : type), 0, 0);
    for (int c = 0; c < cards; ++c) oneCard(w);
    if (!chance(15)) w.card("IEND", 0, 0, 0, 0);
    if (chance(10)) oneCard(w);  // cards after IEND
    std::string bytes = w.bytes();
    damage(bytes);
    return bytes;
  }

 private:
  bool chance(int percent) { return pick(100) < percent; }
  bool flaw(int percent) { return flawed_ && chance(percent); }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  float value() { return std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(rng_); }
  // A load-case number, now and then an odd one: halves, NaN, infinities,
  // and numbers past the range of the report.
  float loadCase() {
    if (mode_ == 1) return chance(2) ? std::numeric_limits<float>::quiet_NaN()
                                     : static_cast<float>(pick(40) + 1);
    if (mode_ == 2 || chance(3)) {
      static const float odd[] = {std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(),
                                  3.0e38f, -3.0e38f, -0.5f, 0.5f, -0.0f, 1.5e9f, -2.5f};
      return odd[pick(10)];
    }
    return static_cast<float>(pick(40) - 3) + (chance(5) ? 0.5f : 0.0f);
  }

  // Continuation records of a card: mostly none or a few, sometimes
  // enough to pass a thousand values.
  void continuations(RecordWriter& w) {
    int n = pick(3);
    if (chance(3)) n = 246 + pick(8);
    if (chance(1)) n = 490 + pick(20);
    for (int k = 0; k < n; ++k) {
      if (chance(1)) {
        w.card("", value(), value(), value(), value());
        w.record(std::string(chance(50) ? 28 : 40, ' '));  // a longer blank record
        continue;
      }
      w.card("", value(), value(), value(), value());
    }
  }

  // A text line record of `length` characters.
  void line(RecordWriter& w, std::size_t length) {
    std::string text = "LINE " + std::to_string(pick(1000));
    text.resize(length, '.');
    w.record(text);
  }

  void oneCard(RecordWriter& w) {
    static const char* const plain[] = {"BNLOAD", "BELOAD1", "BNDISPL", "BGRAV",  "BRIGVE",
                                        "BELLO2", "OTHER",   "BNACCLO", "BEISTE", "XTD"};
    const int k = pick(100);
    if (k < 70) {
      w.card(plain[pick(10)], loadCase(), value(), value(), value());
      continuations(w);
    } else if (k < 75) {
      const int n = pick(7);
      w.card(chance(50) ? "TEXT" : "DATE", 0, 0, static_cast<float>(n),
             static_cast<float>(pick(73)));
      for (int i = 0; i < n; ++i) line(w, flaw(5) ? 40 : 72);
    } else if (k < 80) {
      const int q3 = pick(3), r3 = pick(73), q4 = pick(2), r4 = pick(73);
      w.card("TDLOAD", value(), loadCase(), static_cast<float>(q3 * 100 + r3),
             static_cast<float>(q4 * 100 + r4));
      // Now and then a line longer than the card says (the rest is dropped).
      for (int i = 0; i < q3; ++i) line(w, static_cast<std::size_t>(r3 + (chance(5) ? 3 : 0)));
      for (int i = 0; i < q4; ++i) line(w, static_cast<std::size_t>(r4 + (chance(5) ? 3 : 0)));
      continuations(w);
    } else if (k < 85) {
      const int a = pick(3), b = pick(4) + (chance(3) ? 400 : 0);
      std::string values;
      const bool bnwalo = chance(50);
      w.card(bnwalo ? "BNWALO" : "BEWALO1", loadCase(), value(), static_cast<float>(a),
             static_cast<float>(b));
      int total = bnwalo ? (a + 1) * b + 4 : (3 * a + 4) * b + 5;
      if (flaw(10)) total -= 1;
      else if (chance(5)) total += 1;  // a longer record is read all the same
      for (int i = 4; i < total; ++i) {
        const float v = value();
        values.append(reinterpret_cast<const char*>(&v), sizeof v);
      }
      if (total > 4) w.record(values);
      continuations(w);
    } else if (k < 90) {
      w.card("BEMASS1", value(), value(), value(), value());
      continuations(w);
    } else if (k < 93) {
      w.card("IDENT", 0, 1, 0, 0);
    } else if (k < 95 && flawed_) {
      w.card("BNLOAD", loadCase(), 1, 2, 3);
      w.record(std::string(static_cast<std::size_t>(chance(50) ? 20 : 30), 'x'));  // odd record
    } else {
      w.card("BNLOAD", loadCase(), 1, 2, 3);
      for (int i = 0; i < pick(3); ++i) w.card("", value(), value(), value(), value());
    }
  }

  // Damages a file now and then: cut short, or a count that disagrees.
  void damage(std::string& bytes) {
    if (bytes.empty() || !flawed_) return;
    if (chance(30)) {
      bytes.resize(static_cast<std::size_t>(pick(static_cast<int>(bytes.size()))));
    } else if (chance(30)) {
      bytes[static_cast<std::size_t>(pick(static_cast<int>(bytes.size())) / 4 * 4)] ^= 1;
    }
  }

  std::mt19937 rng_;
  int mode_ = 0;         // the kind of load cases of the file being made
  bool flawed_ = false;  // the file being made has flaws
};

class PassThrough : public trevan::testing::ProgramTest {
 protected:
  // Output file, message log and terminal output of one run of `input`,
  // with the short cut or without it.
  std::vector<std::string> outcome(const std::string& input, bool passThrough) {
    std::filesystem::remove(dir_ / "TREVAN.MLG");
    for (const char* name : {"OL1.FEM", "OL2.FEM", "OL1.FEM.bak", "OL2.FEM.bak"})
      std::filesystem::remove(dir_ / name);
    spit(dir_ / "stdin.txt", input);
    const trevan::testing::ProgramResult r = trevan::testing::runProgramReading(
        dir_, "-LINE", "stdin.txt", {},
        passThrough ? trevan::testing::trevanProgram() : trevan::testing::cardByCardProgram());
    std::vector<std::string> got = {std::to_string(r.code), withoutDatesAndTimes(r.out), r.err};
    for (const char* name : {"TREVAN.MLG", "OL1.FEM", "OL2.FEM"}) {
      const std::filesystem::path path = dir_ / name;
      got.push_back(std::filesystem::exists(path) ? withoutDatesAndTimes(slurp(path)) : "(none)");
    }
    return got;
  }

  // Runs `input` both ways and compares everything.
  void expectSame(const std::string& input, const std::string& what) {
    const std::vector<std::string> fast = outcome(input, true);
    const std::vector<std::string> reference = outcome(input, false);
    ASSERT_EQ(fast.size(), reference.size());
    const char* const parts[] = {"exit code", "terminal", "errors", "log", "OL1", "OL2"};
    for (std::size_t i = 0; i < fast.size(); ++i)
      EXPECT_TRUE(fast[i] == reference[i]) << what << ": " << parts[i] << " differs";
  }
};

TEST_F(PassThrough, CopyGivesWhatTheCardReaderAndWriterGive) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    CardGenerator gen(seed);
    spit(dir_ / "AL1.FEM", gen.file(1 + static_cast<int>(seed % 7) * 40, 1));
    spit(dir_ / "AL2.FEM", gen.file(30, 2));
    const std::string offset = std::to_string(static_cast<int>(seed % 5) * 1000 - 1000);
    expectSame("COPY\nA\nO\nUNFORMATTED\nUNFORMATTED\n1\n" + offset + "\nYES\n2\n7\nNO\nEXIT\n",
               "COPY seed " + std::to_string(seed));
    if (HasFailure()) return;
  }
}

TEST_F(PassThrough, MergeGivesWhatTheCardReaderAndWriterGive) {
  for (unsigned seed = 100; seed <= 130; ++seed) {
    CardGenerator gen(seed);
    spit(dir_ / "AL1.FEM", gen.file(80, 1));
    spit(dir_ / "BL1.FEM", gen.file(60, 1));
    expectSame("MERGE\nA\nB\nO\nUNFORMATTED\nUNFORMATTED\n1\n0\n100\nNO\nEXIT\n",
               "MERGE seed " + std::to_string(seed));
    if (HasFailure()) return;
  }
}

TEST_F(PassThrough, FilesBiggerThanTheBuffersGiveTheSame) {
  // Cards cross the ends of the read and write buffers many times.
  for (unsigned seed = 200; seed <= 203; ++seed) {
    CardGenerator gen(seed);
    spit(dir_ / "AL1.FEM", gen.file(30000, 1));
    spit(dir_ / "BL1.FEM", gen.file(20000, 1));
    expectSame("COPY\nA\nO\nUNFORMATTED\nUNFORMATTED\n1\n5\nNO\nEXIT\n",
               "big COPY seed " + std::to_string(seed));
    expectSame("MERGE\nA\nB\nO\nUNFORMATTED\nUNFORMATTED\n1\n0\n100000\nNO\nEXIT\n",
               "big MERGE seed " + std::to_string(seed));
    if (HasFailure()) return;
  }
}

}  // namespace

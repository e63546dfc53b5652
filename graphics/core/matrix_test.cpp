// Tests of the 4x4 matrix arithmetic: vector times matrix, composition and
// inversion against a reference computed from cofactors.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>

#include "graphics/core/transform.h"

namespace trevan {
namespace {

// Determinant of the 3x3 minor of `m` without row `r` and column `c`.
double minor3(const Matrix4& m, int r, int c) {
  std::array<double, 9> a{};
  int k = 0;
  for (int i = 0; i < 4; ++i) {
    if (i == r) continue;
    for (int j = 0; j < 4; ++j)
      if (j != c) a[k++] = m[4 * i + j];
  }
  return a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) +
         a[2] * (a[3] * a[7] - a[4] * a[6]);
}

// The inverse of `m` from its adjugate, in double precision.
std::array<double, 16> referenceInverse(const Matrix4& m) {
  double det = 0;
  for (int c = 0; c < 4; ++c) det += (c % 2 == 0 ? 1 : -1) * m[c] * minor3(m, 0, c);
  std::array<double, 16> inv{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      inv[4 * c + r] = ((r + c) % 2 == 0 ? 1 : -1) * minor3(m, r, c) / det;
  return inv;
}

TEST(Matrices, VectorTimesMatrixTakesTheTranslationFromTheFourthRow) {
  const Matrix4 m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  EXPECT_EQ(VECMAT({1, 2, 3, 1}, m), (Point4{6, 8, 10, 1}));
  EXPECT_EQ(VECMAT({1, 2, 3, 0}, m), (Point4{1, 2, 3, 0}));
}

TEST(Matrices, CompositionAppliesTheSecondMatrixFirst) {
  const Matrix4 translate = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
  const Matrix4 scale = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
  // Scaled first, then translated.
  EXPECT_EQ(VECMAT({1, 1, 1, 1}, TRNMUL(translate, scale)), (Point4{3, 2, 2, 1}));
  // Translated first, then scaled.
  EXPECT_EQ(VECMAT({1, 1, 1, 1}, TRNMUL(scale, translate)), (Point4{4, 2, 2, 1}));
  Matrix4 id{};
  IDNMAT(id);
  EXPECT_EQ(TRNMUL(id, scale), scale);
}

TEST(Matrices, InversionMatchesTheReferenceOnRandomMatrices) {
  std::mt19937 gen(20240611);
  std::uniform_real_distribution<float> element(-10, 10);
  std::uniform_real_distribution<float> magnitude(-4, 4);
  int inverted = 0;
  for (int trial = 0; trial < 500; ++trial) {
    Matrix4 m{};
    // Elements of widely different magnitudes exercise the scaling.
    for (float& v : m) v = element(gen) * std::pow(10.0F, magnitude(gen));
    const std::array<double, 16> ref = referenceInverse(m);
    double largest = 0;
    for (double v : ref) largest = std::max(largest, std::abs(v));
    // Leave out the badly conditioned ones, where float answers may differ.
    double normM = 0;
    for (float v : m) normM = std::max(normM, static_cast<double>(std::abs(v)));
    if (largest * normM > 1e4) continue;
    Matrix4 inv = m;
    int status = 1;
    TRNINV(inv, status);
    ASSERT_EQ(status, 0) << "trial " << trial;
    for (int k = 0; k < 16; ++k) ASSERT_NEAR(inv[k], ref[k], 1e-4 * largest) << "trial " << trial;
    ++inverted;
  }
  EXPECT_GT(inverted, 100);
}

TEST(Matrices, SingularMatricesAnswerMinusOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::array<Matrix4, 5> singular = {{
      {},                                                // all zero
      {1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 1, 0, 0, 1},  // a zero row
      {1, 0, 3, 4, 2, 0, 4, 5, 5, 0, 7, 8, 1, 0, 0, 1},  // a zero column
      {1, 2, 3, 4, 2, 3, 4, 5, 3, 5, 7, 9, 1, 0, 0, 1},  // rank 3
      {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, nan, 0, 0, 0, 0, 1},
  }};
  for (const Matrix4& s : singular) {
    Matrix4 m = s;
    int status = 0;
    TRNINV(m, status);
    EXPECT_EQ(status, -1);
  }
}

TEST(Matrices, PerspectiveMatrixInvertsExactlyEnough) {
  const Matrix4 m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -1, 0, 0, 0, 1};
  Matrix4 inv = m;
  int status = 1;
  TRNINV(inv, status);
  ASSERT_EQ(status, 0);
  const Point4 back = VECMAT(VECMAT({0.2F, 0.3F, 0.5F, 1}, m), inv);
  EXPECT_NEAR(back[0], 0.2F, 1e-6);
  EXPECT_NEAR(back[2], 0.5F, 1e-6);
  EXPECT_NEAR(back[3], 1, 1e-6);
}

}  // namespace
}  // namespace trevan

// Tests of the vector and matrix routines: inverses against the identity,
// the pivot order, line intersections and their degenerate cases, and the
// column-major layout.
#include "picture/vecmat/vecmat.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace trevan {
namespace {

// The n x n identity, column by column.
std::vector<float> identity(int n) {
  // MATIDN with l = m = n puts 1 where i == j, which in column-major order are elements 0, n + 1,
  // 2(n + 1) and so on: for n = 4 these are 0, 5, 10 and 15.
  std::vector<float> a(static_cast<std::size_t>(n * n));
  MATIDN(a, n, n);
  return a;
}

// Inverts the n x n matrix A; ERR in `err`.
std::vector<float> inverse(const std::vector<float>& a, int n, int& err) {
  // Prefilled with -7, so that an equality with the identity also shows that MATINV wrote every
  // element.
  std::vector<float> ainv(static_cast<std::size_t>(n * n), -7.0F);
  // For n = 4 that is 24 reals: 16 for the copy that LUDCMP decomposes, then 4 for a solution
  // column and 4 for a unit column.
  std::vector<float> work(static_cast<std::size_t>(n * (n + 2)));
  std::vector<int> indx(static_cast<std::size_t>(n));
  MATINV(a, n, ainv, work, indx, err);
  return ainv;
}

TEST(MatrixInverse, OfTheIdentityIsTheIdentity) {
  int err = 99;
  EXPECT_EQ(inverse(identity(4), 4, err), identity(4));
  EXPECT_EQ(err, 0);
}

TEST(MatrixInverse, OfAMatrixWithAZeroRowIsSingular) {
  // The initializer lists columns, so the second element of each column is row 2. Elimination
  // subtracts factor 0 times the pivot row from a zero row, so that row stays zero and some
  // column's pivot comes out 0, giving -2 from LUDCMP.
  std::vector<float> a = {1, 0, 5, 2,   //
                          3, 0, 1, 4,   //
                          2, 0, 7, 1,   //
                          6, 0, 2, 3};  // row 2 is zero
  int err = 0;
  inverse(a, 4, err);
  EXPECT_EQ(err, -2);
}

TEST(MatrixInverse, DimensionBelowOneAndShortSpansAreRefused) {
  int err = 0;
  inverse({}, 0, err);
  EXPECT_EQ(err, -1);
  // n * (n + 2) is 15 for n = 3, so a work span of 14 fails the size check and MATINV answers -1.
  std::vector<float> a = identity(3), ainv(9), work(14);  // work needs 15
  std::vector<int> indx(3);
  MATINV(a, 3, ainv, work, indx, err);
  EXPECT_EQ(err, -1);
}

TEST(MatrixInverse, TimesTheMatrixGivesTheIdentityForRandomWellConditionedMatrices) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> value(-1.0F, 1.0F);
  for (int round = 0; round < 50; ++round) {
    // Diagonally dominant, so well conditioned, and shuffled so that pivoting matters.
    std::vector<float> a(16);
    for (float& x : a) x = value(rng);
    // Adds 5 in column i at row (i + round) mod 4. In round 1, column 0 is largest in row 1, so
    // LUDCMP must pick pivots off the diagonal in every round not divisible by 4.
    for (int i = 0; i < 4; ++i) a[static_cast<std::size_t>(i * 4 + (i + round) % 4)] += 5.0F;
    int err = 99;
    const std::vector<float> ainv = inverse(a, 4, err);
    ASSERT_EQ(err, 0);
    std::vector<float> product(16);
    MATMUL(a, ainv, product, 4, 4, 4);
    for (int k = 0; k < 16; ++k)
      EXPECT_NEAR(product[static_cast<std::size_t>(k)], identity(4)[static_cast<std::size_t>(k)],
                  1e-4)
          << "round " << round << " element " << k;
  }
}

TEST(LuDecomposition, ExchangesThePivotOrderOfAPermutation) {
  // Column 1 is (0, 1), so LUDCMP takes row 2 as the first pivot and swaps INDX to {2, 1}. The
  // factor for row 1 is then 0 / 1 = 0.
  std::vector<float> a = {0, 1, 1, 0};  // [[0, 1], [1, 0]]
  std::vector<int> indx(2);
  int err = 99;
  LUDCMP(a, indx, 2, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(indx, (std::vector<int>{2, 1}));
  // x = (3, 5) solves x2 = 5 (row 1) and x1 = 3 (row 2); the solve leaves
  // x(k) at X(INDX(k)), indexed by the rows of A before pivoting.
  std::vector<float> x(2), b = {5, 3};
  // The forward pass sets X(2) = b(2) = 3 and then X(1) = 5 - 0 * 3. The back pass divides each by
  // its pivot, which is 1.
  LUSOLV(a, indx, 2, x, b, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(x, (std::vector<float>{5, 3}));
}

TEST(LuDecomposition, TiesKeepTheEarliestRow) {
  // Column 1 is (-2, 2, 1). Only a strictly larger magnitude moves the pivot, so row 1 stays
  // first.
  std::vector<float> a = {-2, 2, 1, 1, 3, 1, 1, 2, 4};  // column 1: |-2| = |2|
  std::vector<int> indx(3);
  int err = 99;
  LUDCMP(a, indx, 3, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(indx[0], 1);
}

TEST(LuSolve, RefusesPivotsOutsideTheMatrix) {
  std::vector<float> a = identity(2), x(2), b = {1, 2};
  // Row number 3 exceeds n = 2, so LUSOLV refuses it before reading A.
  std::vector<int> indx = {1, 3};
  int err = 0;
  LUSOLV(a, indx, 2, x, b, err);
  EXPECT_EQ(err, -1);
}

// For a nonzero status, s and t expect the -9 they start with, since LNSECT leaves them unchanged.
struct SectCase {
  const char* what;
  std::array<float, 2> p1, p2, p3, p4;
  float tol;
  int status;
  float s, t;
};

TEST(LineIntersection, CasesOfThePlane) {
  // Beyond the ends: u1 = (1, 0), u2 = (0, 1) and d = (3, 2) give c = 0, a = 3 and b = 2. So s = 3
  // / 1 = 3 and t = -2 / 2 = -1. Within TOL: length 0.05 <= 0.1 makes LNPARA answer -2, which
  // LNSECT lowers to -3. Antiparallel counts as parallel because LNPARA takes |c|.
  const SectCase cases[] = {
      {"crossing", {0, 0}, {2, 0}, {1, -1}, {1, 1}, 0.0F, 0, 0.5F, 0.5F},
      {"crossing beyond the ends", {0, 0}, {1, 0}, {3, 2}, {3, 4}, 0.0F, 0, 3.0F, -1.0F},
      {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, 0.0F, -1, -9, -9},
      {"antiparallel", {0, 0}, {2, 0}, {2, 1}, {0, 1}, 0.0F, -1, -9, -9},
      {"first a point", {1, 1}, {1, 1}, {1, -1}, {1, 1}, 0.0F, -2, -9, -9},
      {"second within TOL", {0, 0}, {2, 0}, {1, 1}, {1, 1.05F}, 0.1F, -3, -9, -9},
      {"both points", {0, 0}, {0, 0}, {1, 1}, {1, 1}, 0.0F, -4, -9, -9},
      {"a point even with TOL below 0", {1, 1}, {1, 1}, {1, -1}, {1, 1}, -1.0F, -2, -9, -9},
  };
  for (const SectCase& c : cases) {
    float s = -9, t = -9;
    int status = 99;
    LNSECT(c.p1, c.p2, c.p3, c.p4, 2, c.tol, 1e-6F, s, t, status);
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_FLOAT_EQ(s, c.s) << c.what;
    EXPECT_FLOAT_EQ(t, c.t) << c.what;
  }
}

TEST(LineIntersection, SkewLinesGiveTheirClosestPoints) {
  // The x axis and a line parallel to y through (1, 0, 1): closest at x = 1.
  const std::array<float, 3> p1{0, 0, 0}, p2{4, 0, 0}, p3{1, -1, 1}, p4{1, 1, 1};
  float s = 0, t = 0;
  int status = 99;
  // Here l1 = 4, l2 = 2 and d = (1, -1, 1), so c = 0, a = 1 and b = -1. That gives s = 1 / 4 and t
  // = 1 / (2 * 1).
  LNSEC0(p1, p2, p3, p4, 3, 1e-6F, s, t, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(s, 0.25F);
  EXPECT_FLOAT_EQ(t, 0.5F);
}

TEST(LineParallel, WithinTheAngleTolerance) {
  const std::array<float, 2> p1{0, 0}, p2{1, 0}, p3{0, 1}, p4{1, 1.01F};
  int status = 99;
  // The angle is acos(1 / sqrt(1.0001)), about 0.0099997 radians, which lies between the
  // tolerances 0.005 and 0.02.
  EXPECT_EQ(LNPARA(p1, p2, p3, p4, 2, 0.0F, 0.02F, status), 1);  // about 0.01 radians apart
  EXPECT_EQ(status, 0);
  EXPECT_EQ(LNPARA(p1, p2, p3, p4, 2, 0.0F, 0.005F, status), 0);
  // Both segments have length 0, so the status is -3 and the answer is 0 whatever ANGTOL is.
  EXPECT_EQ(LNPARA(p1, p1, p3, p3, 2, 0.0F, 0.02F, status), 0);
  EXPECT_EQ(status, -3);
}

TEST(Vectors, UnitDotDistanceAndCross) {
  std::array<float, 3> u{9, 9, 9};
  VECUNI(std::array<float, 3>{0, 0, 0}, 3, u);
  EXPECT_EQ(u, (std::array<float, 3>{0, 0, 0}));
  // The length is sqrt(25) = 5, and 3 / 5 rounds to the same float as 0.6F, so exact equality
  // holds.
  VECUNI(std::array<float, 3>{3, 0, 4}, 3, u);
  EXPECT_EQ(u, (std::array<float, 3>{0.6F, 0, 0.8F}));

  float s = 9;
  VECDOT(std::array<float, 3>{1, 2, 3}, std::array<float, 3>{4, -5, 6}, 3, s);
  EXPECT_EQ(s, 12.0F);
  // With n = 0, S is still reset, here from 12 to 0.
  VECDOT(std::array<float, 3>{1, 2, 3}, std::array<float, 3>{4, -5, 6}, 0, s);
  EXPECT_EQ(s, 0.0F);

  EXPECT_EQ(VECDST(2, std::array<float, 2>{1, 1}, std::array<float, 2>{4, 5}), 5.0F);
  EXPECT_EQ(VECDST(0, std::array<float, 2>{1, 1}, std::array<float, 2>{4, 5}), 0.0F);

  std::array<float, 3> a{1, 0, 0}, b{0, 1, 0};
  // VECCRS computes all three components before writing any, so R may alias A.
  VECCRS(a, b, a);  // the result may replace a factor
  EXPECT_EQ(a, (std::array<float, 3>{0, 0, 1}));
}

TEST(Matrices, IdentityCopyTransposeAndProductAreColumnByColumn) {
  std::array<float, 6> a{};
  a.fill(5);
  // MATIDN overwrites all six 5s. Only (1, 1) and (2, 2), at elements 0 and 3, become 1.
  MATIDN(a, 2, 3);
  // [[1, 0, 0], [0, 1, 0]] stored by columns.
  EXPECT_EQ(a, (std::array<float, 6>{1, 0, 0, 1, 0, 0}));

  std::array<float, 6> b{};
  MATCPY(a, b, 2, 3);
  EXPECT_EQ(b, a);

  std::array<float, 4> m{1, 2, 3, 4};  // [[1, 3], [2, 4]]
  // Only the pair (1, 2) and (2, 1), at elements 2 and 1, is swapped.
  MATTRN(m, 2);
  EXPECT_EQ(m, (std::array<float, 4>{1, 3, 2, 4}));

  // [[1, 2, 3]] (1 x 3) times [[1], [0], [2]] (3 x 1) = [[7]];
  // [[1], [2]] (2 x 1) times [[3, 4]] (1 x 2) = [[3, 4], [6, 8]].
  std::array<float, 1> r1{};
  MATMUL(std::array<float, 3>{1, 2, 3}, std::array<float, 3>{1, 0, 2}, r1, 1, 3, 1);
  EXPECT_EQ(r1[0], 7.0F);
  std::array<float, 4> r2{};
  // With m = 1, element (i, k) is a(i) * b(k): 1 * 3, 2 * 3, 1 * 4 and 2 * 4.
  MATMUL(std::array<float, 2>{1, 2}, std::array<float, 2>{3, 4}, r2, 2, 1, 2);
  EXPECT_EQ(r2, (std::array<float, 4>{3, 6, 4, 8}));
  // The product may replace a factor.
  std::array<float, 4> sq{1, 2, 3, 4};
  // [[1, 3], [2, 4]] squared is [[7, 15], [10, 22]], stored by columns.
  MATMUL(sq, sq, sq, 2, 2, 2);
  EXPECT_EQ(sq, (std::array<float, 4>{7, 10, 15, 22}));
}

}  // namespace
}  // namespace trevan

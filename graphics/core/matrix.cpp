// 4x4 matrix arithmetic of the transformation: vector times matrix,
// composition, inversion and the identity, on matrices stored by rows.
#include <algorithm>
#include <cmath>

#include "graphics/core/transform.h"

namespace trevan {

namespace {

// Smallest pivot magnitude of an invertible matrix.
constexpr double kMinPivot = 1e-6;

// A matrix in double precision, [row][column].
using Work = std::array<std::array<double, 4>, 4>;

// Gauss-Jordan elimination with full pivoting of `a` in place. Answers
// false when a pivot is too small or a column would be used twice.
bool gaussJordan(Work& a) {
  std::array<int, 4> used{};
  std::array<int, 4> pivotRow{};
  std::array<int, 4> pivotColumn{};
  for (int step = 0; step < 4; ++step) {
    double big = -1;
    int row = 0;
    int col = 0;
    for (int j = 0; j < 4; ++j) {
      if (used[j] == 1) continue;
      for (int k = 0; k < 4; ++k) {
        if (used[k] > 1) return false;
        if (used[k] == 0 && std::abs(a[j][k]) > big) {
          big = std::abs(a[j][k]);
          row = j;
          col = k;
        }
      }
    }
    if (++used[col] > 1) return false;
    if (row != col) std::swap(a[row], a[col]);
    pivotRow[step] = row;
    pivotColumn[step] = col;
    const double pivot = a[col][col];
    if (!(std::abs(pivot) > kMinPivot)) return false;
    a[col][col] = 1;
    for (double& v : a[col]) v /= pivot;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      const double f = a[r][col];
      a[r][col] = 0;
      for (int c = 0; c < 4; ++c) a[r][c] -= a[col][c] * f;
    }
  }
  // Undo the column swaps that the row swaps stand for, last first.
  for (int step = 3; step >= 0; --step) {
    if (pivotRow[step] == pivotColumn[step]) continue;
    for (auto& r : a) std::swap(r[pivotRow[step]], r[pivotColumn[step]]);
  }
  return true;
}

}  // namespace

Point4 VECMAT(const Point4& v, const Matrix4& m) {
  Point4 out{};
  for (int c = 0; c < 4; ++c)
    out[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c] + v[3] * m[12 + c];
  return out;
}

Matrix4 TRNMUL(const Matrix4& a, const Matrix4& b) {
  Matrix4 out{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += b[4 * r + k] * a[4 * k + c];
      out[4 * r + c] = sum;
    }
  return out;
}

void TRNINV(Matrix4& m, int& status) {
  status = -1;
  Work a{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = m[4 * r + c];
      if (!std::isfinite(a[r][c])) return;
    }
  // Scale each row to a largest magnitude of 1, then each column whose
  // largest magnitude is below 1 up to 1. A zero row or column makes the
  // matrix singular (and would otherwise be divided by its zero maximum).
  std::array<double, 4> rowFactor{};
  std::array<double, 4> colFactor{};
  for (int r = 0; r < 4; ++r) {
    double big = 0;
    for (int c = 0; c < 4; ++c) big = std::max(big, std::abs(a[r][c]));
    if (big == 0) return;
    rowFactor[r] = big;
    for (double& v : a[r]) v /= big;
  }
  for (int c = 0; c < 4; ++c) {
    double big = 0;
    for (int r = 0; r < 4; ++r) big = std::max(big, std::abs(a[r][c]));
    if (big == 0) return;
    colFactor[c] = big < 1.0 ? big : 1.0;
    for (int r = 0; r < 4; ++r) a[r][c] /= colFactor[c];
  }
  if (!gaussJordan(a)) return;
  // The inverse of the scaled matrix, scaled back: rows by the column
  // factors, columns by the row factors.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      m[4 * r + c] = static_cast<float>(a[r][c] / colFactor[r] / rowFactor[c]);
  status = 0;
}

void IDNMAT(Matrix4& m) { m = kIdentity; }

void TRNPNT() {
  CurrentPoint& p = transformState().point;
  const Point4 q = VECMAT({p.x, p.y, p.z, p.w}, transformState().matrix);
  p.x = q[0];
  p.y = q[1];
  p.z = q[2];
  p.w = q[3];
}

Point4 transformPoint(const Point4& p) {
  const TransformState& tr = transformState();
  return tr.on ? VECMAT(p, tr.matrix) : p;
}

}  // namespace trevan

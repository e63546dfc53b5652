// Vector and matrix routines of the picture library: dot and cross
// products, unit vectors, distances, identity, copy, transpose and product
// of column-major matrices, LU decomposition with row pivoting, solving and
// inversion, and the closest points of two lines.
//
// The LU decomposition never moves rows: the pivot order lives in INDX and
// every later step reads row INDX(k) where a row-swapping version would
// read row k. Line intersections are computed in double precision, the rest
// in single precision like the matrices themselves.
#include "picture/vecmat/vecmat.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace trevan {
namespace {

// Whether a span of `size` elements holds `rows` x `cols` of them.
bool holds(std::size_t size, int rows, int cols = 1) {
  return rows >= 0 && cols >= 0 &&
         static_cast<long long>(rows) * cols <= static_cast<long long>(size);
}

// Element (i, j), counted from 1, of a column-major matrix with `rows` rows.
std::size_t at(int i, int j, int rows) {
  return static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(rows) +
         static_cast<std::size_t>(i - 1);
}

// Element k, counted from 1.
std::size_t el(int k) { return static_cast<std::size_t>(k - 1); }

// Whether INDX holds n row numbers from 1 to n.
bool validPivots(std::span<const int> indx, int n) {
  if (!holds(indx.size(), n)) return false;
  for (int k = 1; k <= n; ++k)
    if (indx[el(k)] < 1 || indx[el(k)] > n) return false;
  return true;
}

// The length of the difference Q - P of two n-dimensional points, in double.
double distance(std::span<const float> p, std::span<const float> q, int n) {
  double sum = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double d = static_cast<double>(q[el(i)]) - p[el(i)];
    sum += d * d;
  }
  return std::sqrt(sum);
}

// Whether all four points have n coordinates.
bool fourPoints(std::span<const float> p1, std::span<const float> p2, std::span<const float> p3,
                std::span<const float> p4, int n) {
  return holds(p1.size(), n) && holds(p2.size(), n) && holds(p3.size(), n) && holds(p4.size(), n);
}

}  // namespace

void VECDOT(std::span<const float> a, std::span<const float> b, int n, float& s) {
  s = 0.0F;
  if (!holds(a.size(), n) || !holds(b.size(), n)) return;
  for (int i = 1; i <= n; ++i) s += a[el(i)] * b[el(i)];
}

void VECUNI(std::span<const float> v, int n, std::span<float> u) {
  if (n < 1 || !holds(v.size(), n) || !holds(u.size(), n)) return;
  float sum = 0.0F;
  for (int i = 1; i <= n; ++i) sum += v[el(i)] * v[el(i)];
  const float length = std::sqrt(sum);
  for (int i = 1; i <= n; ++i) u[el(i)] = length == 0.0F ? v[el(i)] : v[el(i)] / length;
}

float VECDST(int n, std::span<const float> p, std::span<const float> q) {
  if (n < 1 || !holds(p.size(), n) || !holds(q.size(), n)) return 0.0F;
  float sum = 0.0F;
  for (int i = 1; i <= n; ++i) {
    const float d = p[el(i)] - q[el(i)];
    sum += d * d;
  }
  return std::sqrt(sum);
}

void VECCRS(std::span<const float> a, std::span<const float> b, std::span<float> r) {
  if (a.size() < 3 || b.size() < 3 || r.size() < 3) return;
  const float x = a[1] * b[2] - a[2] * b[1];
  const float y = a[2] * b[0] - a[0] * b[2];
  const float z = a[0] * b[1] - a[1] * b[0];
  r[0] = x;
  r[1] = y;
  r[2] = z;
}

void MATIDN(std::span<float> a, int l, int m) {
  if (l < 1 || m < 1 || !holds(a.size(), l, m)) return;
  for (int j = 1; j <= m; ++j)
    for (int i = 1; i <= l; ++i) a[at(i, j, l)] = i == j ? 1.0F : 0.0F;
}

void MATCPY(std::span<const float> a, std::span<float> b, int l, int m) {
  if (l < 1 || m < 1 || !holds(a.size(), l, m) || !holds(b.size(), l, m)) return;
  std::copy_n(a.begin(), static_cast<std::size_t>(l) * static_cast<std::size_t>(m), b.begin());
}

void MATTRN(std::span<float> a, int n) {
  if (n < 1 || !holds(a.size(), n, n)) return;
  for (int j = 2; j <= n; ++j)
    for (int i = 1; i < j; ++i) std::swap(a[at(i, j, n)], a[at(j, i, n)]);
}

void MATMUL(std::span<const float> a, std::span<const float> b, std::span<float> r, int l, int m,
            int n) {
  if (l < 1 || m < 1 || n < 1) return;
  if (!holds(a.size(), l, m) || !holds(b.size(), m, n) || !holds(r.size(), l, n)) return;
  // The product goes through a copy so that R may be one of the factors.
  std::vector<float> product(static_cast<std::size_t>(l) * static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k)
    for (int i = 1; i <= l; ++i) {
      float sum = 0.0F;
      for (int j = 1; j <= m; ++j) sum += a[at(i, j, l)] * b[at(j, k, m)];
      product[at(i, k, l)] = sum;
    }
  std::copy(product.begin(), product.end(), r.begin());
}

void LUDCMP(std::span<float> a, std::span<int> indx, int n, int& err) {
  if (n < 1 || !holds(a.size(), n, n) || !holds(indx.size(), n)) {
    err = -1;
    return;
  }
  for (int k = 1; k <= n; ++k) indx[el(k)] = k;
  err = -2;
  for (int d = 1; d <= n; ++d) {
    // The largest element of column d among the rows not yet used; on a tie
    // the earliest position keeps it.
    int f = d;
    float largest = std::fabs(a[at(indx[el(d)], d, n)]);
    for (int g = d + 1; g <= n; ++g) {
      const float v = std::fabs(a[at(indx[el(g)], d, n)]);
      if (v > largest) {
        largest = v;
        f = g;
      }
    }
    std::swap(indx[el(d)], indx[el(f)]);
    const int pivotRow = indx[el(d)];
    const float pivot = a[at(pivotRow, d, n)];
    if (pivot == 0.0F) return;
    for (int i = d + 1; i <= n; ++i) {
      const int row = indx[el(i)];
      const float factor = a[at(row, d, n)] / pivot;
      a[at(row, d, n)] = factor;
      for (int c = d + 1; c <= n; ++c) a[at(row, c, n)] -= factor * a[at(pivotRow, c, n)];
    }
  }
  err = 0;
}

void LUSOLV(std::span<const float> a, std::span<const int> indx, int n, std::span<float> x,
            std::span<const float> b, int& err) {
  if (n < 1 || !holds(a.size(), n, n) || !holds(x.size(), n) || !holds(b.size(), n) ||
      !validPivots(indx, n)) {
    err = -1;
    return;
  }
  auto row = [&](int k) { return indx[el(k)]; };
  for (int i = 1; i <= n; ++i) {
    float sum = b[el(row(i))];
    for (int j = 1; j < i; ++j) sum -= a[at(row(i), j, n)] * x[el(row(j))];
    x[el(row(i))] = sum;
  }
  for (int k = n; k >= 1; --k) {
    float sum = x[el(row(k))];
    for (int j = k + 1; j <= n; ++j) sum -= a[at(row(k), j, n)] * x[el(row(j))];
    const float divisor = a[at(row(k), k, n)];
    if (divisor == 0.0F) {
      err = -2;
      return;
    }
    x[el(row(k))] = sum / divisor;
  }
  err = 0;
}

void MATINV(std::span<const float> a, int n, std::span<float> ainv, std::span<float> work,
            std::span<int> indx, int& err) {
  if (n < 1 || !holds(a.size(), n, n) || !holds(ainv.size(), n, n) ||
      !holds(work.size(), n, n + 2) || !holds(indx.size(), n)) {
    err = -1;
    return;
  }
  const auto nn = static_cast<std::size_t>(n);
  MATCPY(a, work, n, n);
  LUDCMP(work.first(nn * nn), indx, n, err);
  if (err != 0) return;
  const std::span<float> solution = work.subspan(nn * nn, nn);
  const std::span<float> unit = work.subspan(nn * (nn + 1), nn);
  for (int i = 1; i <= n; ++i) {
    std::fill(unit.begin(), unit.end(), 0.0F);
    unit[el(i)] = 1.0F;
    LUSOLV(work.first(nn * nn), indx, n, solution, unit, err);
    if (err != 0) return;
    for (int k = 1; k <= n; ++k) ainv[at(k, i, n)] = solution[el(indx[el(k)])];
  }
}

int LNPARA(std::span<const float> p1, std::span<const float> p2, std::span<const float> p3,
           std::span<const float> p4, int n, float tol, float angtol, int& status) {
  if (n < 0 || !fourPoints(p1, p2, p3, p4, n)) n = 0;  // no coordinates: both of length 0
  const double l1 = distance(p1, p2, n);
  const double l2 = distance(p3, p4, n);
  // A segment of length 0 has no direction whatever TOL says.
  const bool short1 = l1 <= tol || l1 == 0.0;
  const bool short2 = l2 <= tol || l2 == 0.0;
  if (short1 || short2) {
    status = short1 && short2 ? -3 : short1 ? -1 : -2;
    return 0;
  }
  status = 0;
  double c = 0.0;
  for (int i = 1; i <= n; ++i)
    c += (static_cast<double>(p2[el(i)]) - p1[el(i)]) / l1 *
         ((static_cast<double>(p4[el(i)]) - p3[el(i)]) / l2);
  return std::acos(std::min(std::fabs(c), 1.0)) <= angtol ? 1 : 0;
}

void LNSECT(std::span<const float> p1, std::span<const float> p2, std::span<const float> p3,
            std::span<const float> p4, int n, float tol, float angtol, float& s, float& t,
            int& status) {
  if (LNPARA(p1, p2, p3, p4, n, tol, angtol, status) == 1) {
    status = -1;
    return;
  }
  if (status < 0) {
    --status;
    return;
  }
  const double l1 = distance(p1, p2, n);
  const double l2 = distance(p3, p4, n);
  double c = 0.0;
  double a = 0.0;
  double b = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double u1 = (static_cast<double>(p2[el(i)]) - p1[el(i)]) / l1;
    const double u2 = (static_cast<double>(p4[el(i)]) - p3[el(i)]) / l2;
    const double d = static_cast<double>(p3[el(i)]) - p1[el(i)];
    c += u1 * u2;
    a += u1 * d;
    b += u2 * d;
  }
  const double sine2 = 1.0 - c * c;
  if (sine2 == 0.0) {
    status = -1;
    return;
  }
  s = static_cast<float>((a - c * b) / (l1 * sine2));
  t = static_cast<float>((c * a - b) / (l2 * sine2));
  status = 0;
}

void LNSEC0(std::span<const float> p1, std::span<const float> p2, std::span<const float> p3,
            std::span<const float> p4, int n, float angtol, float& s, float& t, int& status) {
  LNSECT(p1, p2, p3, p4, n, 0.0F, angtol, s, t, status);
}

}  // namespace trevan

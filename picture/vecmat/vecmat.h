// Vector and matrix routines of the picture library.
//
// Small numeric routines on single-precision vectors and matrices, used by
// the view routines for axonometric matrices, rotations, inverses and
// distances and by the segment clipping for line intersections. A matrix of
// L rows is stored column by column: element (i, j), counted from 1, is
// element (j - 1) * L + i - 1 of its span. Every dimension is an argument;
// a span shorter than its dimensions ask for makes the routine do nothing
// (routines with a status answer -1, "bad dimension"). Nothing here reports
// a message: failures come back in a status argument (0 success, -1 a
// dimension below 1, -2 singular).
#pragma once

#include <span>

namespace trevan {

// S = the dot product of the first n elements of A and B (0 when n < 1).
void VECDOT(std::span<const float> a, std::span<const float> b, int n, float& s);
// U = V scaled to length 1; U = V when V has length 0.
void VECUNI(std::span<const float> v, int n, std::span<float> u);
// The distance between the n-dimensional points P and Q (0 when n < 1).
float VECDST(int n, std::span<const float> p, std::span<const float> q);
// R = A x B for 3-vectors (R may be A or B).
void VECCRS(std::span<const float> a, std::span<const float> b, std::span<float> r);

// A (l rows, m columns) = 0 with 1 on the diagonal.
void MATIDN(std::span<float> a, int l, int m);
// B = A, both l rows by m columns.
void MATCPY(std::span<const float> a, std::span<float> b, int l, int m);
// Transposes the n x n matrix A in place.
void MATTRN(std::span<float> a, int n);
// R (l x n) = A (l x m) times B (m x n); R may be A or B.
void MATMUL(std::span<const float> a, std::span<const float> b, std::span<float> r, int l, int m,
            int n);

// LU decomposition of the n x n matrix A in place; rows stay where they are
// and the pivot order goes to INDX (row numbers from 1). ERR 0, -1, -2.
void LUDCMP(std::span<float> a, std::span<int> indx, int n, int& err);
// Solves with a decomposition of LUDCMP: X from the right-hand side B, both
// indexed by the rows of A before pivoting. ERR 0, -1, -2.
void LUSOLV(std::span<const float> a, std::span<const int> indx, int n, std::span<float> x,
            std::span<const float> b, int& err);
// AINV = the inverse of the n x n matrix A; WORK holds n * (n + 2) reals and
// INDX n integers. ERR 0, -1, -2 (AINV is then incomplete).
void MATINV(std::span<const float> a, int n, std::span<float> ainv, std::span<float> work,
            std::span<int> indx, int& err);

// 1 when the n-dimensional lines P1-P2 and P3-P4 are parallel within ANGTOL
// radians, else 0. STATUS 0, or for segments not longer than TOL (or of
// length 0): -1 the first, -2 the second, -3 both (the answer is then 0).
int LNPARA(std::span<const float> p1, std::span<const float> p2, std::span<const float> p3,
           std::span<const float> p4, int n, float tol, float angtol, int& status);
// The parameters S along P1-P2 and T along P3-P4 (0 at P1 or P3, 1 at P2 or
// P4) of the points where the two lines come closest. STATUS 0; -1
// parallel; -2, -3, -4 the first, the second or both segments not longer
// than TOL (S and T are then unchanged).
void LNSECT(std::span<const float> p1, std::span<const float> p2, std::span<const float> p3,
            std::span<const float> p4, int n, float tol, float angtol, float& s, float& t,
            int& status);
// LNSECT with TOL 0.
void LNSEC0(std::span<const float> p1, std::span<const float> p2, std::span<const float> p3,
            std::span<const float> p4, int n, float angtol, float& s, float& t, int& status);

}  // namespace trevan

// The printer's page: pixels and millimetres of the paper, the drawable
// part within the margins, the scale, the pen width unit and the matrix
// that puts the picture on the paper.
#include "graphics/drivers/printer/page.h"

#include <algorithm>
#include <cmath>

#include "graphics/core/numeric.h"

namespace trevan {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;
// Papers smaller than this (in millimetres or pixels a side) are taken at this size.
constexpr int kSmallestSide = 10;

}  // namespace

int pictureOrientation(int option9, int widthMm, int heightMm) {
  if (option9 == 1 && heightMm < widthMm) return 1;
  if (option9 == 2 && widthMm < heightMm) return -1;
  return 0;
}

PageGeometry layOutPage(const PrinterPaper& paper, int option9) {
  PageGeometry g;
  const int dpi = std::max(paper.dotsPerInch, 1);
  g.widthMm = std::max(truncateToInt(std::round(paper.widthMm)), kSmallestSide);
  g.heightMm = std::max(truncateToInt(std::round(paper.heightMm)), kSmallestSide);
  g.width = std::max(truncateToInt(paper.widthMm / kMmPerInch * dpi), kSmallestSide);
  g.height = std::max(truncateToInt(paper.heightMm / kMmPerInch * dpi), kSmallestSide);
  g.pixelsPerMmX = static_cast<double>(g.width) / g.widthMm;
  g.pixelsPerMmY = static_cast<double>(g.height) / g.heightMm;
  g.orientation = pictureOrientation(option9, g.widthMm, g.heightMm);
  // The page's sides less a millimetre at each end; turned, the picture's
  // x runs along the page's height.
  const int across = std::max(truncateToInt(g.width - 2 * g.pixelsPerMmX), 2);
  const int down = std::max(truncateToInt(g.height - 2 * g.pixelsPerMmY), 2);
  const bool turned = g.orientation != 0;
  g.drawableWidth = turned ? down : across;
  g.drawableHeight = turned ? across : down;
  g.drawableMm = (turned ? g.heightMm : g.widthMm) - 2;
  g.scale = std::min(g.drawableWidth, g.drawableHeight) - 1;
  g.unitMm = g.drawableMm * g.scale / (g.drawableWidth - 1);
  // From the pixels per millimetre across the page as it lies, turned or not.
  g.penUnit = std::max(truncateToInt(g.pixelsPerMmX / 10 * 1.5), 1);
  return g;
}

int pageTopRow(const PageGeometry& page) { return page.drawableHeight - 1; }

std::array<double, 6> pageMatrix(const PageGeometry& g, int dotsPerInch) {
  // A pixel (x, y) of the picture lies on the page's pixel
  //   orientation  0: (x + margin, page height - y - margin)
  //   orientation  1: (page width - y - margin, page height - x - margin)
  //   orientation -1: (y + margin, x + margin)
  // In the target's space (u, v) = (x, top row - y) these are the affine
  // maps below; the constants put the pixel's whole square where the page's
  // pixel is.
  const double top = pageTopRow(g);
  const double mx = g.pixelsPerMmX, my = g.pixelsPerMmY;
  double xx = 1, yx = 0, xy = 0, yy = 1, x0 = mx, y0 = g.height - my - top;
  if (g.orientation == 1) {
    xx = 0, yx = -1, xy = 1, yy = 0;
    x0 = g.width - top - mx;
    y0 = g.height - my + 1;
  } else if (g.orientation == -1) {
    xx = 0, yx = 1, xy = -1, yy = 0;
    x0 = top + mx + 1;
    y0 = my;
  }
  const double k = kPointsPerInch / std::max(dotsPerInch, 1);
  return {xx * k, yx * k, xy * k, yy * k, x0 * k, y0 * k};
}

}  // namespace trevan

// The printer's page: the paper as a grid of printer pixels, the margin of
// one millimetre on every side, the orientation of the picture on it and
// the scale of one normalised unit.
//
// The picture has a pixel space of its own, x to the right and y upwards,
// as on a device window; the drawing code puts a pixel (x, y) on row
// topRow - y of its target. The page matrix takes that target space onto
// the paper: with orientation 0 the picture stands on the page, x along
// its width; with orientation 1 its x runs up the page (its bottom edge
// along the page's right side), with -1 down the page (its bottom along
// the left side). Text turns with the picture, so its direction on the
// page is its own plus 90 degrees times the orientation.
#pragma once

#include <array>

namespace trevan {

// The paper a printer prints on and the fineness of its pixels.
struct PrinterPaper {
  double widthMm = 210;   // paper width in millimetres (A4)
  double heightMm = 297;  // paper height in millimetres
  int dotsPerInch = 600;  // printer pixels per inch
};

// A page laid out for a picture.
struct PageGeometry {
  int width = 0;               // page width in pixels
  int height = 0;              // page height in pixels
  int widthMm = 0;             // page width in whole millimetres
  int heightMm = 0;            // page height in whole millimetres
  double pixelsPerMmX = 1;     // pixels per millimetre across the page (the side margin)
  double pixelsPerMmY = 1;     // pixels per millimetre down the page (the top and bottom margin)
  int orientation = 0;         // 0 upright, 1 or -1 the picture turned a quarter turn
  int drawableWidth = 0;       // pixels of the picture along its x, within the margins
  int drawableHeight = 0;      // pixels of the picture along its y
  double drawableMm = 0;       // page millimetres along the picture's x, less 2
  double scale = 1;            // pixels per normalised unit: the smaller drawable side less one
  double unitMm = 1;           // millimetres per normalised unit along the picture's x
  int penUnit = 1;             // pixels per unit of line width (about 0.15 mm)
};

// The orientation device option 9 asks for on a page `widthMm` x
// `heightMm`: 1 turns the picture on a landscape page, 2 on a portrait one.
int pictureOrientation(int option9, int widthMm, int heightMm);
// The page of `paper` laid out for the orientation option 9 gives.
PageGeometry layOutPage(const PrinterPaper& paper, int option9);
// The device row of the picture's top pixel: the drawable height less one.
int pageTopRow(const PageGeometry& page);
// The cairo matrix (xx, yx, xy, yy, x0, y0) from the drawing target's
// space (picture pixels, rows downwards) to the paper's points.
std::array<double, 6> pageMatrix(const PageGeometry& page, int dotsPerInch);

}  // namespace trevan

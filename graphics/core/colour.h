// Colour state of the graphics core and the colour routines: selecting the
// current colour index and setting colour-table entries from red, green and
// blue or from hue, lightness and saturation.
//
// A device with a colour table (flag bit 0 of its slot) gets the entries as
// red, green and blue values 0-255 and the index itself when a colour is
// selected. A device without one knows only the standard colours: for it
// the core keeps, per device slot (protocol.h), a standard-colour code for
// each of the colour indices 0-7, computed from the components given for
// the index, and sends that code instead of the index.
#pragma once

#include <span>

namespace trevan {

// Highest colour index.
inline constexpr int kMaxColourIndex = 32767;
// Most colour-table entries in one order.
inline constexpr int kColourEntriesPerOrder = 39;

// The colour state.
struct ColourState {
  int currentIndex = 1;  // current colour index (1 after the defaults and every BGNPIC)
};

// The colour state of the run.
ColourState& colourState();
// Puts it back to its defaults. For tests.
void resetColourStateForTests();

// Selects colour index `index` (0-32767) as the current colour.
void COTIND(int index);
// Sets the colour-table entries first..first+n-1 from red, green and blue (0-1).
void COTRGB(int first, std::span<const float> red, std::span<const float> green,
            std::span<const float> blue, int n);
// Sets the colour-table entries first..first+n-1 from hue (0-360 degrees),
// lightness and saturation (0-1).
void COTHLS(int first, std::span<const float> hue, std::span<const float> lightness,
            std::span<const float> saturation, int n);

// Kinds of components COTSET takes.
enum class ColourModel { Rgb = 1, Hls = 2 };
// Body of COTRGB and COTHLS: checks the components (u, v, w) of the entries
// first..first+n-1 and sends or stores them.
void COTSET(int first, std::span<const float> u, std::span<const float> v,
            std::span<const float> w, int n, ColourModel model);
// Reports error code 113 with the value -9999 when `value` lies outside
// low..high or is NaN; the caller sets the argument number first.
void COLCHK(float value, float low, float high);
// Replaces hue, lightness and saturation by red, green and blue (0-1).
void HLSRGB(float& h, float& l, float& s);
// One channel of the conversion from hue, lightness and saturation.
float HLSVAL(float m1, float m2, float h);
// The standard-colour code of the colour nearest to r, g, b (0-255); 0 none.
int STDCOL(int r, int g, int b);
// A component 0-1 as the integer 0-255 a device gets (truncated).
int componentByte(float c);

}  // namespace trevan

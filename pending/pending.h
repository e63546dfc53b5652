// Stand-ins for routines whose modules are not built yet.
//
// Each routine here does the least that lets its callers run. The argument
// lists are the final ones, so callers do not change when the real routine
// arrives. Whoever builds one of these routines deletes its stand-in
// (declaration and body) from here and declares it in the module's own
// header; this folder goes when it is empty. Only the program's own layer
// (combine/) links these stand-ins.
#pragma once

namespace trevan {

// Resets the graphics system so that its next use sets its defaults again.
void VOPX();

}  // namespace trevan

# The platform layer's system libraries, linked normally: cairo (image,
# PostScript and PNG surfaces, fonts through fontconfig and FreeType) and
# Xlib for the X adapter. The layer's test support (platform/testing:
# screenshots, and input through the XTEST extension) also links XTEST; it
# is built only with the tests, so the program's build does without it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TREVAN_CAIRO REQUIRED IMPORTED_TARGET
  cairo cairo-ft cairo-ps cairo-png cairo-xlib fontconfig x11)
target_link_libraries(trevan_platform PUBLIC PkgConfig::TREVAN_CAIRO)

if(TARGET trevan_platform_testing)
  pkg_check_modules(TREVAN_XTEST REQUIRED IMPORTED_TARGET x11 xtst)
  target_link_libraries(trevan_platform_testing PUBLIC PkgConfig::TREVAN_XTEST)
endif()

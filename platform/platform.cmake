# The platform layer's system libraries, linked normally: cairo (image,
# PostScript and PNG surfaces, fonts through fontconfig and FreeType) and
# Xlib for the X adapter. Test binaries also get the platform's test
# support (platform/testing: screenshots and input through the XTEST
# extension), which the program never links.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TREVAN_CAIRO REQUIRED IMPORTED_TARGET
  cairo cairo-ft cairo-ps cairo-png cairo-xlib fontconfig x11)
target_link_libraries(trevan_platform PUBLIC PkgConfig::TREVAN_CAIRO)

pkg_check_modules(TREVAN_XTEST REQUIRED IMPORTED_TARGET x11 xtst)
file(GLOB trevan_platform_testing_srcs CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/testing/*.cpp)
add_library(trevan_platform_testing STATIC ${trevan_platform_testing_srcs})
target_include_directories(trevan_platform_testing PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(trevan_platform_testing PUBLIC PkgConfig::TREVAN_XTEST trevan_platform GTest::gtest)
foreach(t platform_tests frame_tests graphics_drivers_tests)
  if(TARGET ${t})
    target_link_libraries(${t} PRIVATE trevan_platform_testing)
  endif()
endforeach()

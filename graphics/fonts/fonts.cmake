# The stroke fonts: fontgen (a host program built here) turns font0.txt,
# national.txt and the Hershey font files of hershey-fonts-data into the
# font tables at build time; nothing generated is kept in the repository.
# The tables join the graphics layer's library (the routines that read them,
# strokes.cpp, are in it by the layer's glob), whose character code draws
# with them. fontproof draws every font's code chart and national positions
# with CHARC into PNGs.

set(TREVAN_HERSHEY_DIR /usr/share/hershey-fonts CACHE PATH
    "Folder of the Hershey .jhf font files (Debian package hershey-fonts-data)")
set(trevan_fonts_dir ${PROJECT_SOURCE_DIR}/graphics/fonts)
set(trevan_fonts_faces rowmans rowmand timesr rowmant scriptc timesi greek greekc symbolic mathupp)
set(trevan_fonts_data "")
foreach(face ${trevan_fonts_faces})
  if(NOT EXISTS ${TREVAN_HERSHEY_DIR}/${face}.jhf)
    message(FATAL_ERROR "${TREVAN_HERSHEY_DIR}/${face}.jhf is missing: "
                        "install hershey-fonts-data (scripts/install-deps.sh)")
  endif()
  list(APPEND trevan_fonts_data ${TREVAN_HERSHEY_DIR}/${face}.jhf)
endforeach()

add_executable(fontgen ${trevan_fonts_dir}/fontgen_main.cpp)

set(trevan_fonts_tables ${PROJECT_BINARY_DIR}/generated/graphics/fonts/font_tables.cpp)
add_custom_command(
  OUTPUT ${trevan_fonts_tables}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated/graphics/fonts
  COMMAND fontgen ${TREVAN_HERSHEY_DIR} ${trevan_fonts_dir}/font0.txt
          ${trevan_fonts_dir}/national.txt ${trevan_fonts_tables}
  DEPENDS fontgen ${trevan_fonts_dir}/font0.txt ${trevan_fonts_dir}/national.txt ${trevan_fonts_data}
  COMMENT "Generating the stroke-font tables"
  VERBATIM)

target_sources(trevan_graphics PRIVATE ${trevan_fonts_tables})

# The graphics tests run fontgen on faulty sources.
if(TARGET graphics_tests)
  add_dependencies(graphics_tests fontgen)
endif()

# fontproof draws through the graphics system onto the screen driver's
# in-memory windows.
add_executable(fontproof ${trevan_fonts_dir}/fontproof_main.cpp)
target_link_libraries(fontproof PRIVATE trevan_graphics)

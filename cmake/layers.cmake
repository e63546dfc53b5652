# The layer libraries, their test-support libraries, their tests and the
# fuzz targets. See the top of CMakeLists.txt for the rules they keep.

# Layers built so far, lowest first; each new layer links them all.
set(TREVAN_LAYERS "")

# The sources below `dir` (full paths) for its library (`testing` false:
# every *.cpp but those in a testing/ folder) or for its test-support
# library (`testing` true: the *.cpp files of the testing/ folders); tests,
# fuzz targets and program mains are never among them. Paths are matched
# relative to `dir`, so the folder the tree sits in does not matter.
function(trevan_sources out dir testing)
  file(GLOB_RECURSE rel CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/${dir}
       ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER rel EXCLUDE REGEX "_test\\.cpp$|_fuzz\\.cpp$|_main\\.cpp$")
  if(testing)
    list(FILTER rel INCLUDE REGEX "^(.*/)?testing/")
  else()
    list(FILTER rel EXCLUDE REGEX "^(.*/)?testing/")
  endif()
  list(TRANSFORM rel PREPEND ${PROJECT_SOURCE_DIR}/${dir}/)
  set(${out} ${rel} PARENT_SCOPE)
endfunction()

# A static library `name` of `srcs`, or an interface library while there
# are none; it links `deps` (PUBLIC) either way.
function(trevan_library name srcs deps)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${deps})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${deps})
  endif()
endfunction()

# A program that links every object of the static library `lib` with only
# what `lib` itself links: an undefined reference (a call into a layer
# above) fails to link here, whether or not anything calls the routine.
function(trevan_link_check lib)
  get_target_property(kind ${lib} TYPE)
  if(NOT kind STREQUAL "STATIC_LIBRARY")
    return()
  endif()
  set(main ${PROJECT_BINARY_DIR}/link_check_main.cpp)
  if(NOT EXISTS ${main})
    file(WRITE ${main} "// Links a library whole; does nothing.\nint main() { return 0; }\n")
  endif()
  add_executable(${lib}_links ${main})
  target_link_libraries(${lib}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
endfunction()

# trevan_layer(LAYER DIR): the library trevan_LAYER from DIR, linking the
# layers before it, and (when GoogleTest is found, as the tests need it) its
# test-support library trevan_LAYER_testing from the *.cpp files of the
# testing/ folders below DIR, linked to the layer and to the testing
# libraries below. Nothing when DIR does not exist yet.
function(trevan_layer layer dir)
  if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${dir})
    return()
  endif()
  set(below ${TREVAN_LAYERS})
  trevan_sources(srcs ${dir} FALSE)
  trevan_library(trevan_${layer} "${srcs}" "${below}")
  trevan_link_check(trevan_${layer})

  if(TARGET GTest::gtest)
    trevan_sources(testing_srcs ${dir} TRUE)
    set(testing_deps trevan_${layer})
    list(LENGTH below n)
    if(n GREATER 0)
      list(GET below -1 lower)
      list(APPEND testing_deps ${lower}_testing)
    endif()
    list(APPEND testing_deps GTest::gtest)
    trevan_library(trevan_${layer}_testing "${testing_srcs}" "${testing_deps}")
  endif()

  list(APPEND below trevan_${layer})
  set(TREVAN_LAYERS ${below} PARENT_SCOPE)
  set_property(GLOBAL APPEND PROPERTY TREVAN_LAYER_DIRS ${dir})
endfunction()

# trevan_tests(NAME DIR LIBS...): one GoogleTest binary NAME of the
# *_test.cpp files below DIR, linking LIBS.
function(trevan_tests name dir)
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${name} ${tests})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TREVAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TREVAN_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TREVAN_BIN=$<TARGET_FILE:trevan>")
  add_dependencies(${name} trevan)
endfunction()

# trevan_layer_tests(LAYER DIR): the tests of a layer, LAYER_tests, linking
# the layer, the layers below and their testing libraries.
function(trevan_layer_tests layer dir)
  if(TARGET trevan_${layer})
    trevan_tests(${layer}_tests ${dir} trevan_${layer}_testing)
  endif()
endfunction()

# The libFuzzer targets: every *_fuzz.cpp below a layer's folder, linking
# that layer and its test-support library (a target may play the program
# with the test support's scripted user), which needs GoogleTest.
function(trevan_fuzzers)
  if(NOT TREVAN_FUZZ)
    return()
  endif()
  if(NOT TARGET GTest::gtest)
    message(FATAL_ERROR "The fuzz targets link the layers' test-support libraries, which need "
                        "GoogleTest (scripts/install-deps.sh fuzz installs it)")
  endif()
  get_property(dirs GLOBAL PROPERTY TREVAN_LAYER_DIRS)
  foreach(dir ${dirs})
    file(GLOB_RECURSE fuzzers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*_fuzz.cpp)
    foreach(f ${fuzzers})
      get_filename_component(fname ${f} NAME_WE)
      add_executable(${fname} ${f})
      target_compile_options(${fname} PRIVATE -fsanitize=fuzzer)
      target_link_options(${fname} PRIVATE -fsanitize=fuzzer)
      target_link_libraries(${fname} PRIVATE trevan_${dir} trevan_${dir}_testing)
    endforeach()
  endforeach()
endfunction()

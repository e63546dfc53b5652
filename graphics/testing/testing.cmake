# Test support of the graphics layer (the recording driver, the core test
# fixture, the reader of the buffer driver's records): a small static
# library linked only into the test binaries.
add_library(trevan_graphics_testing STATIC
  ${CMAKE_CURRENT_LIST_DIR}/recording_driver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/buffer_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tool_script.cpp)
target_link_libraries(trevan_graphics_testing PUBLIC trevan_all GTest::gtest)
foreach(t graphics_core_tests graphics_drivers_tests)
  if(TARGET ${t})
    target_link_libraries(${t} PRIVATE trevan_graphics_testing)
  endif()
endforeach()

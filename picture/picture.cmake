# Test support of the picture layer: its tests draw on the graphics layer's
# recording driver and use the picture fixture in picture/testing.
if(TARGET picture_tests)
  target_link_libraries(picture_tests PRIVATE trevan_graphics_testing)
endif()

# The program played by a script of user actions on the in-memory display
# (tests/scripted_main.cpp), for the whole-program tests of the PICK
# interface. Built with the tests only; never installed.
if(TARGET program_tests)
  add_executable(trevan_scripted tests/scripted_main.cpp)
  target_link_libraries(trevan_scripted PRIVATE trevan_combine trevan_picture_testing)
  add_dependencies(program_tests trevan_scripted)
endif()

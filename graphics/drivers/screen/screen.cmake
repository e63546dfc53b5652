# The window-screen driver draws with cairo: the drivers' library gets the
# platform layer's cairo and fontconfig.
target_link_libraries(trevan_graphics_drivers PUBLIC PkgConfig::TREVAN_CAIRO)

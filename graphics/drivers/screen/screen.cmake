# The window-screen driver draws with cairo itself: the graphics layer's
# library links the platform layer's cairo and fontconfig directly.
target_link_libraries(trevan_graphics PUBLIC PkgConfig::TREVAN_CAIRO)

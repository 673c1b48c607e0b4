# The configuration core's sources, read by its own CMakeLists and by the fuzz build, so
# that both compile the same list.
file(GLOB zr_config_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/*.h
  ${CMAKE_CURRENT_LIST_DIR}/internal/*.cpp ${CMAKE_CURRENT_LIST_DIR}/internal/*.h)

# The generator's sources, read by its own CMakeLists and by the fuzz build, so that both
# compile the same list. `zr_generator_archive_sources` is the ZIP writer, which needs libzip.
file(GLOB zr_generator_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/*.h
  ${CMAKE_CURRENT_LIST_DIR}/internal/*.cpp ${CMAKE_CURRENT_LIST_DIR}/internal/*.h)
set(zr_generator_archive_sources ${zr_generator_sources})
list(FILTER zr_generator_archive_sources INCLUDE REGEX "/projectarchive\\.(cpp|h)$")
list(FILTER zr_generator_sources EXCLUDE REGEX "/projectarchive\\.(cpp|h)$")

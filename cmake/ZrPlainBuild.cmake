# The plain build (ZR_PLAIN_ONLY), included by the top-level CMakeLists. From the system it
# takes only the header-only libraries and GoogleTest, built from its sources. It must work
# when cross-compiling, where nothing of the build machine's /usr/include may reach the
# compiler, since that folder also holds the build machine's C library headers. So the
# header-only libraries are exposed through a folder of their own that links to just their
# header folders.
set(ZR_HEADER_ONLY_ROOT /usr/include CACHE PATH "Where the header-only libraries' folders are")
set(ZR_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")

set(header_only ${CMAKE_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${header_only})
foreach(folder nlohmann fmt CLI)
  if(EXISTS ${ZR_HEADER_ONLY_ROOT}/${folder} AND NOT EXISTS ${header_only}/${folder})
    file(CREATE_LINK ${ZR_HEADER_ONLY_ROOT}/${folder} ${header_only}/${folder} SYMBOLIC)
  endif()
endforeach()
if(NOT EXISTS ${header_only}/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann/json.hpp not found under ${ZR_HEADER_ONLY_ROOT} (Debian package nlohmann-json3-dev)")
endif()

function(zr_header_only_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${header_only} ${ARGN})
endfunction()
zr_header_only_target(nlohmann_json::nlohmann_json)
zr_header_only_target(CLI11::CLI11)
zr_header_only_target(fmt::fmt INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
zr_header_only_target(fmt::fmt-header-only INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${ZR_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

include(cmake/ZrTesting.cmake)
enable_testing()

# Each folder leaves out on its own what needs more than this build has.
add_subdirectory(base)
add_subdirectory(config)
add_subdirectory(host/unzip)
add_subdirectory(generator)
add_subdirectory(genservice)
add_subdirectory(tests)

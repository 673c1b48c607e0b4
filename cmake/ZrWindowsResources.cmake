# Windows resources for the programs: the tool's icon, the application manifest
# (packaging/windows/program.manifest) and a version resource carrying PROJECT_VERSION.
#
#   zr_windows_resources(<target> "<file description>" [GUI])
#
# GUI makes the program a Windows GUI program, which opens no console window. Elsewhere
# than Windows the call does nothing, so a program's CMakeLists names it unconditionally.
include_guard(GLOBAL)
set(ZR_WINDOWS_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR}/../packaging/windows)
cmake_path(NORMAL_PATH ZR_WINDOWS_PACKAGING_DIR)

function(zr_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 2 arg "GUI" "" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zr_windows_resources: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT PROJECT_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "zr_windows_resources: the version resource needs a version X.Y.Z, not '${PROJECT_VERSION}'")
  endif()
  set(ZR_RC_VERSION_COMMAS "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3},0")

  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set(ZR_RC_NAME ${name})
  set(ZR_RC_FILE ${name}.exe)
  set(ZR_RC_DESCRIPTION "${description}")
  set(ZR_RC_PRODUCT "ZR540 code generation tool")
  set(ZR_RC_COMPANY "ZR540 tool developers")
  set(ZR_RC_COPYRIGHT "Copyright 2026 ZR540 tool developers")
  set(ZR_RC_ICON ${PROJECT_SOURCE_DIR}/host/resources/app.ico)
  set(ZR_RC_MANIFEST ${ZR_WINDOWS_PACKAGING_DIR}/program.manifest)

  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${ZR_WINDOWS_PACKAGING_DIR}/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # windres reads the icon and the manifest by name: a change to either rebuilds the resources.
  set_property(SOURCE ${rc} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS ${ZR_RC_ICON} ${ZR_RC_MANIFEST})
  if(arg_GUI)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  endif()
endfunction()

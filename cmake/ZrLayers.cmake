# The seams between the layers. Every header is included by its path from the source root
# (`#include "config/fieldtable.h"`), so that an include says which layer it reaches; the one
# include folder is the source root. What a layer may include is what it links: the test
# LayerSeams (cmake/CheckLayerSeams.cmake) reads every include of the tree and refuses
#   - a header of a layer that the including one does not link (directly, or through a
#     public link of a layer it links),
#   - a header in another layer's `internal/` folder (a layer's tests may include its own),
#   - any header of a layer marked ALL_INTERNAL from outside it and its tests,
#   - a header in another room of ui/ than those its room builds on (ZR_UI_ROOMS below),
#   - a quoted include of a header of the tree that does not name it from the root.
# Quoted and angle-bracket includes alike: `<config/fieldtable.h>` reaches the same header.
#
#   zr_layer_headers(<target>)               registers the target's folder as a layer
#   zr_layer_headers(<target> ALL_INTERNAL)  the same, for a library that only its own
#                                            program (in the same folder) and its tests use
get_filename_component(ZR_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# The rooms inside ui/, one folder per capability, each with the rooms it builds on: its files
# include its own headers and those of these rooms, and no other room's. The README's layout
# table says the same in words; a new room is added here.
set(ZR_UI_ROOMS
  "theme:"
  "common:theme"
  "formcontrols:common theme"
  "configlist:common theme"
  "codepreview:common theme"
  "settings:common theme"
  "addresseditor:formcontrols common theme"
  "framediagram:formcontrols common theme"
  "registers:addresseditor common theme"
  "page:registers framediagram addresseditor codepreview configlist formcontrols settings common theme"
  "document:page registers framediagram addresseditor codepreview configlist formcontrols settings common theme")

function(zr_layer_headers target)
  cmake_parse_arguments(ARG "ALL_INTERNAL" "" "" ${ARGN})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${ZR_SOURCE_ROOT})
  else()
    target_include_directories(${target} PUBLIC ${ZR_SOURCE_ROOT})
  endif()
  file(RELATIVE_PATH folder ${ZR_SOURCE_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  zr_register_seam_folder(${folder} ${target} "${ARG_ALL_INTERNAL}")
endfunction()

# A folder whose files the check reads, with its target and whether its headers are for it
# alone. A tests folder also gathers the libraries its tests link (zr_add_seam_test_libs):
# its files may include what those reach, and the internal headers of those it names.
function(zr_register_seam_folder folder target all_internal)
  get_property(known GLOBAL PROPERTY ZR_SEAM_FOLDERS)
  if(NOT folder IN_LIST known)
    set_property(GLOBAL APPEND PROPERTY ZR_SEAM_FOLDERS ${folder})
  endif()
  if(target)
    set_property(GLOBAL PROPERTY ZR_SEAM_TARGET_${folder} ${target})
    set_property(GLOBAL PROPERTY ZR_SEAM_FOLDER_OF_${target} ${folder})
  endif()
  set_property(GLOBAL PROPERTY ZR_SEAM_HIDDEN_${folder} "${all_internal}")
endfunction()

function(zr_add_seam_test_libs)
  file(RELATIVE_PATH folder ${ZR_SOURCE_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  get_property(known GLOBAL PROPERTY ZR_SEAM_FOLDERS)
  if(NOT folder IN_LIST known)
    zr_register_seam_folder(${folder} "" "")
  endif()
  set_property(GLOBAL APPEND PROPERTY ZR_SEAM_TEST_LIBS_${folder} ${ARGN})
endfunction()

# The layers a list of libraries reaches through their public links, as folders.
function(zr_seam_reach out)
  set(pending ${ARGN})
  set(seen "")
  set(folders "")
  while(pending)
    list(POP_FRONT pending lib)
    if(lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND seen ${lib})
    get_property(folder GLOBAL PROPERTY ZR_SEAM_FOLDER_OF_${lib})
    if(folder)
      list(APPEND folders ${folder})
    endif()
    get_target_property(public ${lib} INTERFACE_LINK_LIBRARIES)
    if(public)
      # A static library's private links show up as $<LINK_ONLY:...>: they give no headers.
      list(FILTER public EXCLUDE REGEX "^\\$<LINK_ONLY:")
      list(APPEND pending ${public})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Writes what each registered folder may include, for the check, and registers the check.
# Called once, at the end of the top-level CMakeLists, when every link is known.
function(zr_add_layer_seam_check)
  get_property(folders GLOBAL PROPERTY ZR_SEAM_FOLDERS)
  set(text "set(seam_folders \"${folders}\")\n")
  foreach(folder ${folders})
    get_property(target GLOBAL PROPERTY ZR_SEAM_TARGET_${folder})
    get_property(hidden GLOBAL PROPERTY ZR_SEAM_HIDDEN_${folder})
    get_property(test_libs GLOBAL PROPERTY ZR_SEAM_TEST_LIBS_${folder})
    set(links "")
    if(target)
      get_target_property(links ${target} LINK_LIBRARIES)
      if(NOT links)
        get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
      endif()
      if(NOT links)
        set(links "")
      endif()
    endif()
    zr_seam_reach(reach ${links} ${test_libs})
    # A tests folder sees the internal headers of the layers its tests name, not of those
    # they only reach through them.
    set(internal_seen "")
    foreach(lib ${test_libs})
      get_property(lib_folder GLOBAL PROPERTY ZR_SEAM_FOLDER_OF_${lib})
      if(lib_folder)
        list(APPEND internal_seen ${lib_folder})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES reach)
    list(REMOVE_DUPLICATES internal_seen)
    string(MAKE_C_IDENTIFIER "${folder}" id)
    string(APPEND text "set(seam_reach_${id} \"${reach}\")\n")
    string(APPEND text "set(seam_internal_${id} \"${internal_seen}\")\n")
    string(APPEND text "set(seam_hidden_${id} \"${hidden}\")\n")
  endforeach()
  # The rooms of ui/: seam_rooms_ui names them, seam_room_ui_<room> what each builds on.
  set(rooms "")
  foreach(entry ${ZR_UI_ROOMS})
    string(REGEX MATCH "^([a-z]+):(.*)$" matched "${entry}")
    set(room ${CMAKE_MATCH_1})
    string(REPLACE " " ";" builds_on "${CMAKE_MATCH_2}")
    list(APPEND rooms ${room})
    string(APPEND text "set(seam_room_ui_${room} \"${builds_on}\")\n")
  endforeach()
  string(APPEND text "set(seam_rooms_ui \"${rooms}\")\n")
  file(WRITE ${CMAKE_BINARY_DIR}/layer-seams.cmake "${text}")
  add_test(NAME LayerSeams
           COMMAND ${CMAKE_COMMAND} -DZR_SOURCE_ROOT=${ZR_SOURCE_ROOT}
                   -DZR_SEAMS=${CMAKE_BINARY_DIR}/layer-seams.cmake
                   -P ${ZR_SOURCE_ROOT}/cmake/CheckLayerSeams.cmake)
  add_test(NAME LayerSeams.RefusesEachKindOfCrossing
           COMMAND ${CMAKE_COMMAND} -DZR_SOURCE_ROOT=${ZR_SOURCE_ROOT}
                   -P ${ZR_SOURCE_ROOT}/cmake/TestLayerSeamsCheck.cmake)
endfunction()

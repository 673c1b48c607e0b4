# The seams between the layers. A layer's library shows the other layers the headers in its
# own folder; the headers in its `internal/` subfolder, with their sources, are the layer's
# own business. The layer's tests may still test those: zr_add_test puts the internal folder
# of every library a test names on that test's include path.
#
#   zr_layer_headers(<target>)               the folder public, its internal/ private
#   zr_layer_headers(<target> ALL_INTERNAL)  the whole folder private: for a library that only
#                                            its own program (in the same folder) and its tests use
function(zr_layer_headers target)
  cmake_parse_arguments(ARG "ALL_INTERNAL" "" "" ${ARGN})
  set(folder ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_ALL_INTERNAL)
    set(internal ${folder})
  else()
    set(internal ${folder}/internal)
    target_include_directories(${target} PUBLIC ${folder})
  endif()
  target_include_directories(${target} PRIVATE ${internal})
  set_property(TARGET ${target} PROPERTY ZR_INTERNAL_INCLUDE_DIR ${internal})
endfunction()

# Sets <out> to the internal folders of those of the given libraries that are layers.
function(zr_internal_include_dirs out)
  set(dirs "")
  foreach(lib ${ARGN})
    if(TARGET ${lib})
      get_target_property(dir ${lib} ZR_INTERNAL_INCLUDE_DIR)
      if(dir)
        list(APPEND dirs ${dir})
      endif()
    endif()
  endforeach()
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# Compiles through ccache when the machine has it. Paths are hashed relative to the source
# folder, so two checkouts of the tree (a clean clone, a worktree) share what was compiled.
find_program(ZR_CCACHE ccache)
if(ZR_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  get_filename_component(zr_source_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
  set(CMAKE_C_COMPILER_LAUNCHER env CCACHE_BASEDIR=${zr_source_root} CCACHE_NOHASHDIR=1 ${ZR_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads variant, which
# has std::thread and friends). The runtime libraries are linked statically, so the programs
# run under Wine or on Windows without any DLL beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZR_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZR_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZR_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZR_MINGW_TRIPLET}-windres)

# Headers and libraries come from the MinGW tree only, never from the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${ZR_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# GCC 12's static libstdc++ for MinGW also defines std::type_info::operator== out of line,
# which clashes at link time with the inline C++23 one wherever -O0 leaves that one out of
# line (nlohmann-json does). Debug builds therefore optimise a little.
set(CMAKE_C_FLAGS_DEBUG_INIT "-Og")
set(CMAKE_CXX_FLAGS_DEBUG_INIT "-Og")

# ctest starts the test programs through Debian's wine64, which lives out of PATH in
# /usr/lib/wine beside the Wine server that scripts/test-windows.sh starts.
find_program(ZR_WINE64 NAMES wine64 HINTS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ZR_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZR_WINE64})
endif()

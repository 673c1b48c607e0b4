# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads variant, which
# has std::thread and friends). Everything in the process shares one C++ runtime, the
# compiler's libstdc++-6.dll, since Qt's DLLs link it: the programs link it shared too.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZR_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZR_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZR_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZR_MINGW_TRIPLET}-windres)

# Headers and libraries come from the libraries cross-built for Windows
# (scripts/build-windows-deps.sh) and the MinGW tree only, never from the build machine's.
set(ZR_WINDOWS_DEPS_PREFIX "" CACHE PATH "The prefix scripts/build-windows-deps.sh printed")
set(CMAKE_FIND_ROOT_PATH ${ZR_WINDOWS_DEPS_PREFIX} /usr/${ZR_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(ZR_WINDOWS_DEPS_PREFIX)
  # pkg-config reads the prefix's .pc files only, and leaves their paths as written.
  set(ENV{PKG_CONFIG_LIBDIR} ${ZR_WINDOWS_DEPS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
  set(ENV{PKG_CONFIG_PATH} "")
  # Qt's build tools (moc, rcc, uic, lrelease) are the build machine's own, from Debian.
  set(QT_HOST_PATH /usr CACHE PATH "")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
endif()

# GCC 12's libstdc++ for MinGW also defines std::type_info::operator== out of line, which
# clashes at link time with the inline C++23 one wherever -O0 leaves that one out of line
# (nlohmann-json does). Debug builds therefore optimise a little.
set(CMAKE_C_FLAGS_DEBUG_INIT "-Og")
set(CMAKE_CXX_FLAGS_DEBUG_INIT "-Og")

# ctest starts the test programs through Debian's wine64, which lives out of PATH in
# /usr/lib/wine beside the Wine server that scripts/test-windows.sh starts.
find_program(ZR_WINE64 NAMES wine64 HINTS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ZR_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZR_WINE64})
endif()

# The extraction unit's sources, read by its own CMakeLists and by the fuzz build, so that
# both compile the same lists. First the units that need no outside library: the plain build
# (the Windows one among them) builds and tests just these.
set(zr_unzip_plain_sources
  internal/cp437.cpp
  internal/displaytext.cpp
  internal/entrynamecheck.cpp
  internal/outputtree.cpp
  internal/deflate64decoder.cpp)
# One file per system where the systems differ.
if(WIN32)
  list(APPEND zr_unzip_plain_sources internal/outputtree_windows.cpp internal/nativefile_windows.cpp
       internal/ntfiles_windows.cpp)
else()
  list(APPEND zr_unzip_plain_sources internal/outputtree_posix.cpp internal/nativefile_posix.cpp)
endif()
# Then the archive reader and its decoders, which need libzip and the codec libraries.
set(zr_unzip_codec_sources
  unziparchive.cpp
  internal/archivefile.cpp
  internal/centraldirectory.cpp
  internal/entrydecoder.cpp
  internal/entrycrc.cpp
  internal/storeddecoder.cpp
  internal/deflatedecoder.cpp
  internal/bzip2decoder.cpp
  internal/lzmadecoder.cpp
  internal/lzmapump.cpp
  internal/xzdecoder.cpp
  internal/zstddecoder.cpp)
list(TRANSFORM zr_unzip_plain_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(TRANSFORM zr_unzip_codec_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

# The one way tests are registered: every `*_test.cpp` in a tests folder is a test
# executable of its own; GUI tests run with the offscreen platform and a shared main
# that creates the QApplication. Files in the folder's `support/` are compiled into
# a small helper library that every test of that folder links.
# A test, and the support library, may include the internal headers of the layers named in
# LIBS (the test LayerSeams checks it).
include(GoogleTest)

# The Windows build's tests run under Wine (the cross-compiling emulator): every test program,
# and its discovery, starts through a generated script that tells Wine where the DLLs are and
# Qt where its plugins and the fonts are (tests/support/run-under-wine.sh.in).
set(ZR_TEST_EMULATOR "")
if(CMAKE_CROSSCOMPILING AND WIN32 AND CMAKE_CROSSCOMPILING_EMULATOR)
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 ZR_WINE)
  # The compiler's runtime DLLs, wherever this MinGW keeps them.
  set(ZR_WINE_DLL_DIRS "")
  foreach(dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(IS_ABSOLUTE "${found}")
      get_filename_component(dir ${found} REALPATH)
      get_filename_component(dir ${dir} DIRECTORY)
      list(APPEND ZR_WINE_DLL_DIRS "Z:${dir}")
    else()
      message(WARNING "${CMAKE_CXX_COMPILER} does not know where ${dll} is: the tests will not start under Wine")
    endif()
  endforeach()
  set(ZR_WINE_PLUGIN_DIR "")
  if(TARGET Qt6::Core)
    list(PREPEND ZR_WINE_DLL_DIRS "Z:$<TARGET_FILE_DIR:Qt6::Core>")
    set(ZR_WINE_PLUGIN_DIR "Z:$<PATH:NORMAL_PATH,$<PATH:GET_PARENT_PATH,$<TARGET_FILE_DIR:Qt6::QOffscreenIntegrationPlugin>>>")
  endif()
  list(REMOVE_DUPLICATES ZR_WINE_DLL_DIRS)
  # Qt's offscreen platform on Windows reads the fonts of one folder only: the faces the
  # Linux build finds through fontconfig (DejaVu for Latin text, Noto CJK for Chinese), so
  # that both measure texts alike.
  set(font_dir ${CMAKE_BINARY_DIR}/tests/fonts)
  file(MAKE_DIRECTORY ${font_dir})
  foreach(name DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSans-Oblique.ttf DejaVuSans-BoldOblique.ttf
               DejaVuSansMono.ttf DejaVuSansMono-Bold.ttf NotoSansCJK-Regular.ttc NotoSansCJK-Bold.ttc)
    find_file(ZR_TEST_FONT_${name} NAMES ${name} NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH
              PATHS /usr/share/fonts/truetype /usr/share/fonts/opentype PATH_SUFFIXES dejavu noto)
    if(ZR_TEST_FONT_${name})
      file(CREATE_LINK ${ZR_TEST_FONT_${name}} ${font_dir}/${name} SYMBOLIC)
    else()
      message(WARNING "${name} not found (Debian's fonts-dejavu-core and fonts-noto-cjk): widget tests measure other fonts")
    endif()
  endforeach()
  set(ZR_WINE_FONT_DIR "Z:${font_dir}")
  configure_file(${ZR_SOURCE_ROOT}/tests/support/run-under-wine.sh.in ${CMAKE_BINARY_DIR}/tests/run-under-wine.in @ONLY)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/tests/run-under-wine INPUT ${CMAKE_BINARY_DIR}/tests/run-under-wine.in
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(ZR_TEST_EMULATOR ${CMAKE_BINARY_DIR}/tests/run-under-wine)
endif()

function(zr_add_test)
  cmake_parse_arguments(ARG "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${ARG_NAME} PRIVATE ${ZR_SOURCE_ROOT})
  zr_add_seam_test_libs(${ARG_LIBS})
  set(env "ZR_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
  if(ARG_GUI)
    target_link_libraries(${ARG_NAME} PRIVATE zr_gui_test_main Qt6::Test)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  else()
    target_link_libraries(${ARG_NAME} PRIVATE GTest::gtest_main)
  endif()
  if(ZR_TEST_EMULATOR)
    set_target_properties(${ARG_NAME} PROPERTIES CROSSCOMPILING_EMULATOR ${ZR_TEST_EMULATOR})
  endif()
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

function(zr_add_test_folder)
  cmake_parse_arguments(ARG "GUI" "" "LIBS" ${ARGN})
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  # A support file named *_posix.cpp or *_windows.cpp is that platform's form of its header.
  if(WIN32)
    list(FILTER support EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER support EXCLUDE REGEX "_windows\\.cpp$")
  endif()
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(support_lib "")
  if(support)
    set(support_lib zr_${folder}_test_support)
    add_library(${support_lib} STATIC ${support})
    target_include_directories(${support_lib} PUBLIC ${ZR_SOURCE_ROOT})
    target_link_libraries(${support_lib} PUBLIC ${ARG_LIBS} GTest::gtest)
    file(RELATIVE_PATH folder_path ${ZR_SOURCE_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
    zr_register_seam_folder(${folder_path} ${support_lib} "")
  endif()
  set(gui "")
  if(ARG_GUI)
    set(gui GUI)
  endif()
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    zr_add_test(NAME ${folder}_${name} SOURCES ${src} LIBS ${ARG_LIBS} ${support_lib} ${gui})
  endforeach()
endfunction()

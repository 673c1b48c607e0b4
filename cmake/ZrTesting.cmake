# The one way tests are registered: every `*_test.cpp` in a tests folder is a test
# executable of its own; GUI tests run with the offscreen platform and a shared main
# that creates the QApplication. Files in the folder's `support/` are compiled into
# a small helper library that every test of that folder links. Files listed under
# FULL_BUILD_ONLY (tests, or support files as "support/x.cpp") need more than the plain
# build has, such as the codec libraries, HTTP or a tool run by the test; it leaves them out.
# A test, and the support library, may include the internal headers of the layers named in
# LIBS (the test LayerSeams checks it).
include(GoogleTest)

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
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

function(zr_add_test_folder)
  cmake_parse_arguments(ARG "GUI" "" "LIBS;FULL_BUILD_ONLY" ${ARGN})
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(ZR_PLAIN_ONLY)
    foreach(file ${ARG_FULL_BUILD_ONLY})
      list(REMOVE_ITEM support ${CMAKE_CURRENT_SOURCE_DIR}/${file})
      list(REMOVE_ITEM tests ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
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

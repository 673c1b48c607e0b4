# The seam check run over a small tree with one include of each kind it must refuse
# (tests/data/layerseams): it must fail and name exactly those, one a line.
#   cmake -DZR_SOURCE_ROOT=<tree> -P TestLayerSeamsCheck.cmake
cmake_minimum_required(VERSION 3.25)
set(fixture ${ZR_SOURCE_ROOT}/tests/data/layerseams)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DZR_SOURCE_ROOT=${fixture}/tree -DZR_SEAMS=${fixture}/seams.cmake
          -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayerSeams.cmake
  RESULT_VARIABLE status ERROR_VARIABLE output OUTPUT_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that crosses the seams:\n${output}")
endif()
# Each problem is a line that starts with the file's path.
string(REGEX MATCHALL "[^\n ]+\\.(h|cpp): [^\n]*" found "${output}")
list(TRANSFORM found STRIP)
file(STRINGS ${fixture}/expected.txt expected)
if(NOT found STREQUAL expected)
  list(JOIN found "\n" found_text)
  list(JOIN expected "\n" expected_text)
  message(FATAL_ERROR "the check named\n${found_text}\ninstead of\n${expected_text}")
endif()

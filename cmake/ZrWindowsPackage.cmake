# The Windows package, in ${PROJECT_BINARY_DIR}/package/ (target windows-package):
#   zr540-codegen-<version>-win64/            the programs, the DLLs they load, Qt's plugins and translations
#   zr540-codegen-<version>-win64-setup.exe   a per-user NSIS installer of that folder
#   zr540-codegen-<version>-win64.zip         the same folder, portable
# `cmake --install BUILD --component windows --prefix DIR` lays out the folder alone.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/ZrWindowsResources.cmake)

set(zr_programs zr540-codegen zr540 zr540-gen-service zr540-unzip)
foreach(program ${zr_programs})
  if(NOT TARGET ${program})
    message(FATAL_ERROR "ZrWindowsPackage: no program ${program}; include the package after the programs")
  endif()
endforeach()
install(TARGETS ${zr_programs} RUNTIME DESTINATION . COMPONENT windows)

# Qt loads its plugins by name at run time, so no import table names them: the platform, the
# native style, and the system's TLS backend, for a team's generation service behind https.
set(zr_qt_plugins Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin Qt6::QSchannelBackendPlugin)
foreach(plugin ${zr_qt_plugins})
  if(NOT TARGET ${plugin})
    message(FATAL_ERROR "ZrWindowsPackage: Qt has no plugin ${plugin}")
  endif()
  get_target_property(type ${plugin} QT_PLUGIN_TYPE)
  install(IMPORTED_RUNTIME_ARTIFACTS ${plugin} LIBRARY DESTINATION plugins/${type} COMPONENT windows)
endforeach()

# Qt's own Chinese texts (its dialogs' buttons), which ui/common/interfacelanguage.cpp loads from
# QLibraryInfo's translations folder; qt.conf puts that folder, and the plugins', beside the
# programs. They are plain data, the same for every platform: the Windows prefix's copy of
# Debian's, or Debian's own. The tool's own texts are compiled into it.
find_file(ZR_QT_CHINESE_TEXTS qtbase_zh_CN.qm PATHS ${ZR_WINDOWS_DEPS_PREFIX}/translations /usr/share/qt6/translations
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZR_QT_CHINESE_TEXTS)
  message(FATAL_ERROR "ZrWindowsPackage: no qtbase_zh_CN.qm in /usr/share/qt6/translations (qt6-translations-l10n)")
endif()
install(FILES ${ZR_QT_CHINESE_TEXTS} DESTINATION translations COMPONENT windows)
install(FILES ${ZR_WINDOWS_PACKAGING_DIR}/qt.conf DESTINATION . COMPONENT windows)

# The DLLs: those the programs and plugins import, found where they were linked from (Qt's
# prefix, the compiler's runtime), then all stripped of their symbols.
set(zr_dll_dirs ${ZR_WINDOWS_DEPS_PREFIX}/bin)
foreach(runtime libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime} OUTPUT_VARIABLE found
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}")
    message(FATAL_ERROR "ZrWindowsPackage: the compiler knows no ${runtime}")
  endif()
  cmake_path(GET found PARENT_PATH dir)
  list(APPEND zr_dll_dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES zr_dll_dirs)
set(zr_dlls_script ${ZR_WINDOWS_PACKAGING_DIR}/dlls.sh)
install(CODE "
  execute_process(COMMAND bash [[${zr_dlls_script}]] bundle \"\${CMAKE_INSTALL_PREFIX}\" ${zr_dll_dirs}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR \"the DLLs of the package could not be gathered\")
  endif()
  file(GLOB_RECURSE binaries \"\${CMAKE_INSTALL_PREFIX}/*.exe\" \"\${CMAKE_INSTALL_PREFIX}/*.dll\")
  execute_process(COMMAND [[${CMAKE_STRIP}]] --strip-unneeded \${binaries} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR \"the programs and DLLs of the package could not be stripped\")
  endif()
" COMPONENT windows)

set(zr_package_dir ${PROJECT_BINARY_DIR}/package)
set(zr_package_name zr540-codegen-${PROJECT_VERSION}-win64)
add_custom_target(windows-package
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zr_package_dir}/${zr_package_name}
  COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --component windows
          --prefix ${zr_package_dir}/${zr_package_name}
  COMMAND bash ${ZR_WINDOWS_PACKAGING_DIR}/package.sh ${zr_package_dir}/${zr_package_name} ${PROJECT_VERSION}
          ${PROJECT_SOURCE_DIR}/host/resources/app.ico
  COMMENT "Packing ${zr_package_name} into ${zr_package_dir}"
  VERBATIM)
add_dependencies(windows-package ${zr_programs})

# The Windows program: one self-contained tolvane.exe, started without a
# console, with its icon and version information, and the zip that users
# download (target windows_zip).

set(TOLVANE_ICON ${resources}/icons/tolvane.ico)
configure_file(${resources}/windows/tolvane.rc.in ${CMAKE_CURRENT_BINARY_DIR}/tolvane.rc @ONLY)
target_sources(tolvane PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/tolvane.rc)
set_target_properties(tolvane PROPERTIES WIN32_EXECUTABLE ON)
# Qt's windows platform plugin is linked in by Qt's own CMake files; the
# compiler's runtime is linked in by the toolchain's -static.

set(TOLVANE_ZIP_NAME tolvane-${PROJECT_VERSION}-windows-x86_64.zip)
set(TOLVANE_ZIP ${CMAKE_BINARY_DIR}/${TOLVANE_ZIP_NAME})
set(stage ${CMAKE_CURRENT_BINARY_DIR}/zip)
# Notepad on every supported Windows reads UTF-8 with its mark and CRLF.
configure_file(${resources}/windows/说明.txt ${stage}/说明.txt @ONLY NEWLINE_STYLE CRLF)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
  OUTPUT ${TOLVANE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tolvane> ${stage}/tolvane.exe
  # The build keeps its symbols and debugging information; the download
  # needs neither.
  COMMAND ${CMAKE_STRIP} --strip-all ${stage}/tolvane.exe
  COMMAND ${CMAKE_COMMAND} -E rm -f ${TOLVANE_ZIP}
  # Python's zipfile flags a name as UTF-8 (bit 11), which Windows' own
  # unzipping reads; Debian's zip leaves it unflagged.
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${Python3_EXECUTABLE} -m zipfile -c ${TOLVANE_ZIP}
          tolvane.exe 说明.txt
  DEPENDS tolvane ${stage}/说明.txt
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${TOLVANE_ZIP})

if(BUILD_TESTING)
  # What a Windows user downloads: one program and its note, the program
  # importing nothing but Windows' own DLLs.
  find_program(OBJDUMP NAMES ${CMAKE_OBJDUMP} x86_64-w64-mingw32-objdump objdump REQUIRED)
  add_test(NAME windows_package
           COMMAND ${PROJECT_SOURCE_DIR}/tools/check_windows_package.sh ${TOLVANE_ZIP} ${OBJDUMP})
  set_tests_properties(windows_package PROPERTIES LABELS windows)
  # The real program, as it goes into the zip, under wine, in the prefix the
  # tests run in, on an X display of its own.
  add_test(NAME windows_window
           COMMAND ${PROJECT_SOURCE_DIR}/tools/check_windows_window.sh ${stage}/tolvane.exe
                   ${CMAKE_BINARY_DIR}/wine)
  set_tests_properties(windows_window PROPERTIES LABELS windows RUN_SERIAL ON TIMEOUT 300)
endif()

# 64-bit Windows with Debian's MinGW-w64 cross compiler (g++-mingw-w64-x86-64).
# The test programs run under wine, each wine run in a prefix of the build
# tree's own (tools/wine_run.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The POSIX thread model: GCC 12's win32 one has no std::mutex, which
# GoogleTest needs.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's runtime linked in, so the programs need no DLL beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../../tools/wine_run.sh ${CMAKE_BINARY_DIR}/wine)

# The static Qt for Windows (tools/qt_mingw.sh) lives in a prefix of its own,
# searched like the compiler's: -DTOLVANE_WINDOWS_QT=PREFIX. It is the host
# Qt's version, so the host's moc, rcc and uic serve.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOLVANE_WINDOWS_QT)
if(TOLVANE_WINDOWS_QT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${TOLVANE_WINDOWS_QT})
  list(APPEND CMAKE_PREFIX_PATH ${TOLVANE_WINDOWS_QT})
  if(NOT QT_HOST_PATH)
    execute_process(COMMAND gcc -print-multiarch
                    OUTPUT_VARIABLE tolvane_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(QT_HOST_PATH /usr CACHE PATH "The Qt whose tools serve the cross build")
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${tolvane_multiarch}/cmake CACHE PATH
        "Where that Qt's CMake packages are")
  endif()
endif()

# The static SQLite for Windows (tools/sqlite_mingw.sh), found the same way:
# -DTOLVANE_WINDOWS_SQLITE=PREFIX.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOLVANE_WINDOWS_SQLITE)
if(TOLVANE_WINDOWS_SQLITE)
  list(APPEND CMAKE_FIND_ROOT_PATH ${TOLVANE_WINDOWS_SQLITE})
  list(APPEND CMAKE_PREFIX_PATH ${TOLVANE_WINDOWS_SQLITE})
endif()

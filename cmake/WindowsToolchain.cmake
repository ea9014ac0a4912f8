# Cross build of the Windows x64 plug-ins and tests with Debian's mingw-w64, run under Wine.
# Usage: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/WindowsToolchain.cmake [-DQUORVEL_MINGW_LIBS=<prefix>] ...
# QUORVEL_MINGW_LIBS is where tools/setup-windows-libs.sh installed the static libpng and libjpeg.

set (CMAKE_SYSTEM_NAME Windows)
set (CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix thread model, so std::thread and friends exist.
set (CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set (CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set (CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Everything from the compiler's runtime linked in, so the DLLs need nothing but Windows' own.
foreach (kind EXE SHARED MODULE)
    set (CMAKE_${kind}_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endforeach()

if (NOT QUORVEL_MINGW_LIBS)
    if (DEFINED ENV{QUORVEL_MINGW_LIBS})
        set (QUORVEL_MINGW_LIBS "$ENV{QUORVEL_MINGW_LIBS}")
    elseif (DEFINED ENV{XDG_CACHE_HOME})
        set (QUORVEL_MINGW_LIBS "$ENV{XDG_CACHE_HOME}/quorvel/mingw64")
    else()
        set (QUORVEL_MINGW_LIBS "$ENV{HOME}/.cache/quorvel/mingw64")
    endif()
endif()
set (QUORVEL_MINGW_LIBS "${QUORVEL_MINGW_LIBS}" CACHE PATH "Static mingw-w64 libpng and libjpeg")

# Never pick up the build machine's headers or libraries.
set (CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${QUORVEL_MINGW_LIBS}")
set (CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The cross build does not search Debian's multiarch CMake folder; JUCE's juceaide stays the
# Linux binary that this package names. The version the build needs (cmake/QuorvelPlugin.cmake
# says why) where it is there, else the newest, which that check then refuses by name.
file (GLOB _quorvel_juce_dirs LIST_DIRECTORIES true /usr/lib/x86_64-linux-gnu/cmake/JUCE-*)
if (_quorvel_juce_dirs)
    list (SORT _quorvel_juce_dirs COMPARE NATURAL ORDER DESCENDING)
    list (GET _quorvel_juce_dirs 0 _quorvel_juce_dir)
    if (EXISTS /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5)
        set (_quorvel_juce_dir /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5)
    endif()
    set (JUCE_DIR "${_quorvel_juce_dir}" CACHE PATH "Debian's JUCE CMake package")
endif()

# CTest runs the test executables through Wine, in the project's own Wine session.
get_filename_component (_quorvel_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set (CMAKE_CROSSCOMPILING_EMULATOR "${_quorvel_root}/tools/wine-session.sh;run")

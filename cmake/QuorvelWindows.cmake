# The Windows cross build (cmake/WindowsToolchain.cmake): the libraries that Debian's JUCE
# takes from the system instead of its own copies, attached to the JUCE modules that use them
# so every plug-in, host and test target gets them without Windows-only lines of its own.
# Included before JUCE is found (Debian's JUCE package cannot be found twice in one project),
# it attaches them once the whole project has been read.

# quorvel_static_library (<name> <header> <library file names...>): an imported static library
# found only under the toolchain's roots (mingw's own and QUORVEL_MINGW_LIBS).
function (quorvel_static_library name header)
    string (TOUPPER "${name}" upper)
    find_path (QUORVEL_${upper}_INCLUDE_DIR "${header}")
    find_library (QUORVEL_${upper}_LIBRARY NAMES ${ARGN})
    if (NOT QUORVEL_${upper}_INCLUDE_DIR OR NOT QUORVEL_${upper}_LIBRARY)
        message (FATAL_ERROR "No static mingw-w64 ${name} (${header}, ${ARGN}) under "
            "${CMAKE_FIND_ROOT_PATH}: run tools/setup.sh windows")
    endif()
    add_library (quorvel::${name} STATIC IMPORTED GLOBAL)
    set_target_properties (quorvel::${name} PROPERTIES
        IMPORTED_LOCATION "${QUORVEL_${upper}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${QUORVEL_${upper}_INCLUDE_DIR}")
endfunction()

# Static archives by file name: the import library of a zlib DLL must not win.
quorvel_static_library (zlib zlib.h libz.a)
quorvel_static_library (png png.h libpng16.a libpng.a)
quorvel_static_library (jpeg jpeglib.h libjpeg.a)
set_property (TARGET quorvel::png PROPERTY INTERFACE_LINK_LIBRARIES quorvel::zlib)

function (quorvel_windows_attach_libraries)
    if (NOT TARGET juce_core)
        return()
    endif()
    target_link_libraries (juce_core INTERFACE quorvel::zlib)
    target_link_libraries (juce_graphics INTERFACE quorvel::png quorvel::jpeg)
    # Debian's JUCE has no FLAC or Ogg Vorbis of its own either; the plug-in reads no audio files.
    target_compile_definitions (juce_audio_formats INTERFACE JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0)
endfunction()
cmake_language (DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL quorvel_windows_attach_libraries)

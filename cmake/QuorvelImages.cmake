# The editor's images: the committed PNG files compiled in as constant arrays
# (namespace BinaryData, names like background_png), and the generator that draws them.
#
# The build runs the generator into the build folder, never into the source tree: the
# editor tests compare its output with the committed files, and the contact sheet of
# the whole set lands in ${QUORVEL_IMAGE_BUILD_DIR}/contact_sheet.png for review.

set (QUORVEL_IMAGE_NAMES
    background tileLayer1 tileLayer2 tileLayer3 glow sprite overlay
    randomLayer1 randomLayer2 randomLayer3 randomLayer4 pulseLayer1 pulseLayer2 pulseLayer3
    panel dbUnit levelStrip levelOverlay1 outputBase outputOverlay warmthBase warmthOverlay
    digits dot monitorOn monitorLamp logo levelOverlay2 levelBase3 levelOverlay3
    fader faderSpin enableToggle monitorToggle
    warmthKnobBase warmthKnobGlow warmthKnobPointer warmthKnobCap
    outputKnobBase outputKnobPointer outputKnobGlow
    pixel)

set (QUORVEL_IMAGE_SOURCE_DIR "${CMAKE_SOURCE_DIR}/source/editor/images")
set (QUORVEL_IMAGE_BUILD_DIR "${CMAKE_BINARY_DIR}/editor-images")

set (_quorvel_image_files "")
set (_quorvel_generated_files "")
foreach (name IN LISTS QUORVEL_IMAGE_NAMES)
    list (APPEND _quorvel_image_files "${QUORVEL_IMAGE_SOURCE_DIR}/${name}.png")
    list (APPEND _quorvel_generated_files "${QUORVEL_IMAGE_BUILD_DIR}/png/${name}.png")
endforeach()

juce_add_binary_data (quorvel_images
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES ${_quorvel_image_files})

# The framework regenerates the arrays only when its file list changes; make a changed
# image do it too.
add_custom_command (OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_quorvel_images/JuceLibraryCode/BinaryData1.cpp"
    APPEND DEPENDS ${_quorvel_image_files})

# The generator needs Debian's Python with its imaging library (tools/setup.sh installs it).
find_program (QUORVEL_IMAGE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if (NOT QUORVEL_IMAGE_PYTHON)
    message (FATAL_ERROR "/usr/bin/python3 not found: run tools/setup.sh")
endif()

file (GLOB _quorvel_generator_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/images/*.py")

add_custom_command (OUTPUT ${_quorvel_generated_files} "${QUORVEL_IMAGE_BUILD_DIR}/contact_sheet.png"
    COMMAND "${QUORVEL_IMAGE_PYTHON}" "${CMAKE_SOURCE_DIR}/tools/images/generate_images.py"
        --out "${QUORVEL_IMAGE_BUILD_DIR}/png"
        --sheet "${QUORVEL_IMAGE_BUILD_DIR}/contact_sheet.png"
    DEPENDS ${_quorvel_generator_sources}
    COMMENT "Drawing the editor images and their contact sheet"
    VERBATIM)

add_custom_target (quorvel_generated_images ALL
    DEPENDS ${_quorvel_generated_files} "${QUORVEL_IMAGE_BUILD_DIR}/contact_sheet.png")

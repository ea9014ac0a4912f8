# The AAX plug-in: the framework's AAX wrapper (aax/Wrapper), our AAX library and the shared
# plug-in code in one loadable module that exports only the seven ACF entry points.
#
# It lands in <build>/Quorvel_artefacts/<config>/AAX/Quorvel.aaxplugin/Contents/, as
# x64/Quorvel.aaxplugin on Windows (the bundle layout hosts look for) and as
# x86_64-linux/Quorvel.so on Linux.

add_subdirectory (source/aax)

add_library (Quorvel_AAX MODULE $<TARGET_OBJECTS:quorvel_aax_wrapper> $<TARGET_OBJECTS:quorvel_aax_plugin>)
target_link_libraries (Quorvel_AAX PRIVATE Quorvel quorvel_aax)
if (TARGET quorvel_x11_window_atoms)
    target_link_libraries (Quorvel_AAX PRIVATE quorvel_x11_window_atoms)
endif()

set (QUORVEL_AAX_BUNDLE "${CMAKE_BINARY_DIR}/Quorvel_artefacts/$<CONFIG>/AAX/${QUORVEL_NAME}.aaxplugin")
if (WIN32)
    set (_quorvel_aax_folder "${QUORVEL_AAX_BUNDLE}/Contents/x64")
    set (_quorvel_aax_suffix ".aaxplugin")
    set (_quorvel_aax_exports "${CMAKE_CURRENT_SOURCE_DIR}/aax/Exports.def")
    target_sources (Quorvel_AAX PRIVATE "${_quorvel_aax_exports}")
else()
    set (_quorvel_aax_folder "${QUORVEL_AAX_BUNDLE}/Contents/x86_64-linux")
    set (_quorvel_aax_suffix ".so")
    set (_quorvel_aax_exports "${CMAKE_CURRENT_SOURCE_DIR}/aax/Exports.map")
    target_link_options (Quorvel_AAX PRIVATE "LINKER:--version-script=${_quorvel_aax_exports}")
endif()
set_property (TARGET Quorvel_AAX APPEND PROPERTY LINK_DEPENDS "${_quorvel_aax_exports}")

# Everything the module needs must be inside it or in a system library it names.
target_link_options (Quorvel_AAX PRIVATE "LINKER:--no-undefined")

foreach (target Quorvel_AAX quorvel_aax_wrapper quorvel_aax_plugin)
    set_target_properties (${target} PROPERTIES
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN TRUE)
endforeach()

set_target_properties (Quorvel_AAX PROPERTIES
    OUTPUT_NAME "${QUORVEL_NAME}"
    PREFIX ""
    SUFFIX "${_quorvel_aax_suffix}"
    LIBRARY_OUTPUT_DIRECTORY "${_quorvel_aax_folder}")


# The plug-in's identity, in one place. The plug-in takes it through juce_add_plugin (and from
# there the formats, the About box, the update check's version and the AAX package version); the
# tests take it from the header QuorvelIdentity.h that the target quorvel_identity provides.
# The version is the project's own (the project line in the top CMakeLists.txt).

set (QUORVEL_NAME "Quorvel")
set (QUORVEL_MANUFACTURER "KARVO-AUDIO")
# Hosts and saved projects know the plug-in by these two codes: they stay, whatever they look like.
set (QUORVEL_MANUFACTURER_CODE "Manu")
set (QUORVEL_PLUGIN_CODE "L7cz")

# The maker's web address: the update check's server, the home page, and the base of the
# reverse-domain bundle and AAX identifier.
set (QUORVEL_MAKER_URL "https://www.karvo-audio.com" CACHE STRING "Maker's web address (scheme and host)")

string (REGEX MATCH "^(https?)://([^/:]+)" _quorvel_url_ok "${QUORVEL_MAKER_URL}")
if (NOT _quorvel_url_ok)
    message (FATAL_ERROR "QUORVEL_MAKER_URL must look like https://host, not '${QUORVEL_MAKER_URL}'")
endif()
string (REGEX REPLACE "^www\\." "" _quorvel_domain "${CMAKE_MATCH_2}")
string (REPLACE "." ";" _quorvel_labels "${_quorvel_domain}")
list (REVERSE _quorvel_labels)
list (JOIN _quorvel_labels "." _quorvel_reverse_domain)
set (QUORVEL_BUNDLE_ID "${_quorvel_reverse_domain}.${QUORVEL_NAME}")

# The numbers the formats carry: the version as the framework codes it (0xMMmmpp), and the plug-in
# code's four characters read as one big-endian number (the VST2 identifier).
math (EXPR QUORVEL_VERSION_CODE "(${PROJECT_VERSION_MAJOR} << 16) | (${PROJECT_VERSION_MINOR} << 8) | ${PROJECT_VERSION_PATCH}"
    OUTPUT_FORMAT HEXADECIMAL)
string (HEX "${QUORVEL_PLUGIN_CODE}" _quorvel_plugin_code_hex)
set (QUORVEL_PLUGIN_CODE_NUMBER "0x${_quorvel_plugin_code_hex}")

configure_file ("${CMAKE_CURRENT_LIST_DIR}/QuorvelIdentity.h.in" "${CMAKE_BINARY_DIR}/identity/QuorvelIdentity.h" @ONLY)
add_library (quorvel_identity INTERFACE)
target_include_directories (quorvel_identity INTERFACE "${CMAKE_BINARY_DIR}/identity")

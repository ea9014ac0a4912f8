# The plug-in: one shared-code library (processor, editor, framework modules) that every
# format target and every plug-in test links, so the plug-in code compiles once.

# Parts of the build follow this one version of the framework in its internals, not only in its
# public interface; with another version they would build and then misbehave. Each names the
# framework's files it follows.
set (QUORVEL_JUCE_VERSION 7.0.5)
set (QUORVEL_JUCE_DEPENDENTS
    "source/plugin/StateReaderGuard.cpp follows the framework's XML reader (juce_XmlDocument.cpp) step by step to refuse saved states that reader cannot read safely"
    "aax/Wrapper builds the framework's AAX wrapper from a mirror of its module folders with the settings check (juce_CheckSettingMacros.h) replaced, and our AAX library (aax/, source/aax) supplies exactly what that wrapper calls (the test aax_wrapper_symbols)"
    "source/aax/MessagePumpLinux.cpp calls the framework's own step of its Linux message loop, which no public header declares"
    "the VST2 shim (cmake/QuorvelPlugin.cmake) gives fst's unknown opcodes the standard numbers of the ones the framework's VST2 wrapper and hosting use"
    "the console host (tools/host/PluginHost.cpp) strips the framework's VST3 wrapper's private state trailer, and tools/framework-faults.sh reproduces faults inside the wrappers"
    "source/editor/X11WindowAtoms.cpp names the window manager's atoms before the framework's X11 layer looks them up when it connects"
    "cmake/QuorvelWindows.cmake attaches the libraries that Debian's package of the framework leaves out")
find_package (JUCE ${QUORVEL_JUCE_VERSION} EXACT CONFIG QUIET)
if (NOT JUCE_FOUND)
    if (JUCE_CONSIDERED_VERSIONS)
        set (_quorvel_found "found JUCE ${JUCE_CONSIDERED_VERSIONS} (${JUCE_CONSIDERED_CONFIGS})")
    else()
        set (_quorvel_found "found no JUCE")
    endif()
    list (JOIN QUORVEL_JUCE_DEPENDENTS ";\n  - " _quorvel_why)
    message (FATAL_ERROR "Quorvel needs JUCE ${QUORVEL_JUCE_VERSION} exactly (Debian's juce-modules-source, "
        "tools/setup.sh installs it); ${_quorvel_found}. It depends on that version's internals:\n"
        "  - ${_quorvel_why}.\n"
        "Moving to another version means checking each of these against it first.")
endif()

# The VST2 interface comes from Debian's clean-room header, reached through a two-file shim.
# The fst folder is linked into the build tree so that it can be searched as a system folder
# on its own: a cross compiler must not search /usr/include.
find_path (QUORVEL_FST_INCLUDE_DIR pluginterfaces/fst/aeffect.h
    PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set (QUORVEL_FST_ROOT "${CMAKE_BINARY_DIR}/fst")
file (MAKE_DIRECTORY "${QUORVEL_FST_ROOT}/pluginterfaces")
file (CREATE_LINK "${QUORVEL_FST_INCLUDE_DIR}/pluginterfaces/fst" "${QUORVEL_FST_ROOT}/pluginterfaces/fst" SYMBOLIC)

# fst numbers every opcode whose number its authors did not know with a placeholder above 100000,
# so a plug-in built on it ignores the host's request (a bypass among them) and a host built on it
# sends calls that no plug-in knows. These are the standard numbers of the VST 2.4 binary
# interface for every opcode that fst leaves unknown.
set (QUORVEL_VST2_HOST_OPCODES
    Idle=3 PinConnected=4 SetTime=9 GetNumAutomatableParameters=11 GetParameterQuantization=12
    IOChanged=13 NeedIdle=14 GetInputLatency=18 GetOutputLatency=19 GetPreviousPlug=20
    GetNextPlug=21 WillReplaceOrAccumulate=22 GetAutomationState=24 OfflineStart=25
    OfflineRead=26 OfflineWrite=27 OfflineGetCurrentPass=28 OfflineGetCurrentMetaPass=29
    SetOutputSampleRate=30 GetOutputSpeakerArrangement=31 VendorSpecific=35 SetIcon=36
    GetLanguage=38 OpenWindow=39 CloseWindow=40 GetDirectory=41 UpdateDisplay=42
    OpenFileSelector=45 CloseFileSelector=46 EditFile=47 GetChunkFile=48
    GetInputSpeakerArrangement=49)
set (QUORVEL_VST2_EFFECT_OPCODES
    EditDraw=16 EditMouse=17 EditTop=20 EditSleep=21 ConnectInput=31 ConnectOutput=32
    SetBypass=44 GetTailSize=52 Idle=53 KeysRequired=57 BeginSetProgram=67 EndSetProgram=68
    GetNumMidiInputChannels=78 GetNumMidiOutputChannels=79)

# Another fst may leave other opcodes unknown, or know one of these: every unknown opcode needs a
# number here, and no two opcodes of one kind may share a number.
file (READ "${QUORVEL_FST_INCLUDE_DIR}/pluginterfaces/fst/fst.h" _quorvel_fst)
foreach (kind HOST EFFECT)
    string (REGEX MATCHALL "FST_${kind}_OPCODE_UNKNOWN\\( *[A-Z][A-Za-z0-9]* *\\)" _unknown "${_quorvel_fst}")
    string (REGEX MATCHALL "FST_${kind}_OPCODE(_EXPERIMENTAL)?\\( *[A-Z][A-Za-z0-9]*, *[0-9]+ *\\)" _known "${_quorvel_fst}")
    string (REGEX REPLACE "FST_[A-Z_]+\\( *([A-Za-z0-9]+), *([0-9]+) *\\)" "\\1=\\2" _known "${_known}")
    set (_names "")
    set (_numbers "")
    foreach (entry IN LISTS QUORVEL_VST2_${kind}_OPCODES _known)
        string (REGEX MATCH "^([A-Za-z0-9]+)=([0-9]+)$" _ "${entry}")
        list (FIND _names "${CMAKE_MATCH_1}" _at)
        if (_at GREATER -1)
            list (GET _numbers ${_at} _number)
            if (NOT _number EQUAL CMAKE_MATCH_2)
                message (FATAL_ERROR "VST2 shim: fst numbers the ${kind} opcode ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}, not ${_number}")
            endif()
        elseif (CMAKE_MATCH_2 IN_LIST _numbers)
            message (FATAL_ERROR "VST2 shim: the ${kind} opcode ${CMAKE_MATCH_1} and another one share the number ${CMAKE_MATCH_2}")
        else()
            list (APPEND _names "${CMAKE_MATCH_1}")
            list (APPEND _numbers "${CMAKE_MATCH_2}")
        endif()
    endforeach()
    foreach (entry IN LISTS _unknown)
        string (REGEX MATCH "\\( *([A-Za-z0-9]+)" _ "${entry}")
        if (NOT CMAKE_MATCH_1 IN_LIST _names)
            message (FATAL_ERROR "VST2 shim: fst leaves the ${kind} opcode ${CMAKE_MATCH_1} unnumbered; give it its standard number")
        endif()
    endforeach()
endforeach()

# quorvel_make_vst2_shim (<folder> [HOST_LAYOUTS])
function (quorvel_make_vst2_shim folder)
    cmake_parse_arguments (ARG "HOST_LAYOUTS" "" "" ${ARGN})
    file (MAKE_DIRECTORY "${folder}/pluginterfaces/vst2.x")

    # fst's placeholders move aside under other names, and the standard numbers take their names.
    set (rename "")
    set (restore "")
    set (numbers "")
    foreach (kind HOST EFFECT)
        if (kind STREQUAL "HOST")
            set (prefix audioMaster)
            set (type AudioMasterOpcodesX)
        else()
            set (prefix eff)
            set (type t_fstPluginOpcode)
        endif()
        foreach (entry IN LISTS QUORVEL_VST2_${kind}_OPCODES)
            string (REGEX MATCH "^([A-Za-z0-9]+)=([0-9]+)$" _ "${entry}")
            set (name "${prefix}${CMAKE_MATCH_1}")
            string (APPEND rename "#define ${name} fstPlaceholder_${name}\n")
            string (APPEND restore "#undef ${name}\n")
            string (APPEND numbers "constexpr ${type} ${name} = static_cast<${type}> (${CMAKE_MATCH_2});\n")
        endforeach()
    endforeach()

    file (WRITE "${folder}/pluginterfaces/vst2.x/aeffect.h"
        "#pragma once\n// Written by quorvel_make_vst2_shim (cmake/QuorvelPlugin.cmake).\n${rename}#include <pluginterfaces/fst/aeffect.h>\n${restore}${numbers}")
    set (extra "")
    if (ARG_HOST_LAYOUTS)
        # fst declares two structures smaller than the ones plug-ins fill in: the speaker
        # arrangement as an open array, where the framework's host side allocates as if eight
        # speakers were built in, and the pin properties without the reserved bytes after the
        # short label, into which a plug-in may write the label's terminating zero. A host
        # must hand over the full layouts.
        string (CONCAT extra
            "struct VstSpeakerArrangementWithEightSpeakers\n{\n    int type;\n    int numChannels;\n    VstSpeakerProperties speakers[8];\n};\n"
            "#define VstSpeakerArrangement VstSpeakerArrangementWithEightSpeakers\n"
            "struct VstPinPropertiesWithReserve\n{\n    char label[64];\n    int flags;\n    int arrangementType;\n    char shortLabel[8];\n    char reserved[48];\n};\n"
            "#define VstPinProperties VstPinPropertiesWithReserve\n")
    endif()
    file (WRITE "${folder}/pluginterfaces/vst2.x/aeffectx.h"
        "#pragma once\n// Written by quorvel_make_vst2_shim (cmake/QuorvelPlugin.cmake).\n#include \"aeffect.h\"\n${extra}")
endfunction()

set (QUORVEL_VST2_SHIM "${CMAKE_BINARY_DIR}/vst2-shim")
quorvel_make_vst2_shim ("${QUORVEL_VST2_SHIM}")
juce_set_vst2_sdk_path ("${QUORVEL_VST2_SHIM}")
target_include_directories (juce_vst2_sdk SYSTEM INTERFACE "${QUORVEL_FST_ROOT}")
# fst marks its reverse-engineered entries with #warning reminders, even in system folders,
# and deprecates names the framework still uses.
target_compile_options (juce_vst2_sdk INTERFACE -Wno-cpp -Wno-deprecated-declarations)

set (QUORVEL_FORMATS VST3 VST)

# The identity comes from cmake/QuorvelIdentity.cmake.
juce_add_plugin (Quorvel
    PRODUCT_NAME "${QUORVEL_NAME}"
    COMPANY_NAME "${QUORVEL_MANUFACTURER}"
    COMPANY_WEBSITE "${QUORVEL_MAKER_URL}"
    BUNDLE_ID "${QUORVEL_BUNDLE_ID}"
    # The AAX wrapper gives the host the description and the name as its two package names.
    DESCRIPTION "${QUORVEL_NAME}"
    AAX_IDENTIFIER "${QUORVEL_BUNDLE_ID}"
    VERSION "${PROJECT_VERSION}"
    PLUGIN_MANUFACTURER_CODE "${QUORVEL_MANUFACTURER_CODE}"
    PLUGIN_CODE "${QUORVEL_PLUGIN_CODE}"
    FORMATS ${QUORVEL_FORMATS}
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Fx
    VST2_CATEGORY kPlugCategEffect
    AAX_CATEGORY ePlugInCategory_Dynamics
    NEEDS_CURL TRUE
    NEEDS_WEB_BROWSER FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE)

# Each folder adds its own files to the shared code.
add_subdirectory (source/plugin)
add_subdirectory (source/editor)

juce_generate_juce_header (Quorvel)

target_compile_definitions (Quorvel PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=0
    # fst has no fxstore header, which the VST3 wrapper needs to stand in for the VST2.
    JUCE_VST3_CAN_REPLACE_VST2=0)

# GCC makes the C++ library's inline variables unique symbols, and glibc never unloads a library
# that has one: without them the plug-in unloads when a host lets it go, as on Windows.
if (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_compile_options (Quorvel PUBLIC -fno-gnu-unique)
    target_compile_options (quorvel_engine PRIVATE -fno-gnu-unique)
endif()

# Hosts look for the VST2 library by plug-in name, without a "lib" prefix.
set_target_properties (Quorvel_VST PROPERTIES PREFIX "")

target_link_libraries (Quorvel
    PRIVATE
        quorvel_engine
        juce::juce_audio_processors
        juce::juce_gui_basics
    PUBLIC
        juce::juce_recommended_config_flags)

# The editor's images, compiled in once with the shared code.
include (QuorvelImages)
target_link_libraries (Quorvel PUBLIC quorvel_images)

# Tests and tools link the compiled shared code and see the framework as it was configured
# for it, without compiling the framework's module sources again.
target_include_directories (Quorvel INTERFACE $<TARGET_PROPERTY:Quorvel,INCLUDE_DIRECTORIES>)
# Not the format switches: each format target sets its own, and the others' would build every
# wrapper (and, on Windows, two DllMains) into each plug-in.
target_compile_definitions (Quorvel INTERFACE
    $<FILTER:$<TARGET_PROPERTY:Quorvel,COMPILE_DEFINITIONS>,EXCLUDE,JucePlugin_Build_|JUCE_SHARED_CODE>)

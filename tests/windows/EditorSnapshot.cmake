# Opens the Windows plug-in's editor under Wine through the console host, takes a snapshot and
# checks it. Arguments: HOST, EMULATOR, PLUGIN, OUTPUT, CHECK.
file (REMOVE "${OUTPUT}")
execute_process (COMMAND ${EMULATOR} "${HOST}" snapshot "${PLUGIN}" --wait 2000 --capture "${OUTPUT}"
    RESULT_VARIABLE result)
if (NOT result EQUAL 0)
    message (FATAL_ERROR "the console host could not take the snapshot (${result})")
endif()
execute_process (COMMAND /usr/bin/python3 "${CHECK}" "${OUTPUT}" 350 600 RESULT_VARIABLE result)
if (NOT result EQUAL 0)
    message (FATAL_ERROR "the snapshot is not the editor")
endif()

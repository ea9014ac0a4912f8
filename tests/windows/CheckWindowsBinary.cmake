# Checks a built Windows plug-in file: where it lies, that it needs nothing but Windows' own
# DLLs (no compiler runtime, no zlib or libpng DLL) and that it exports its format's entry
# points and nothing else.
# cmake -DOBJDUMP=<objdump> -DFILE=<file> -DPATH_END=<end of its path> -DEXPORTS=<a;b> -P CheckWindowsBinary.cmake

cmake_minimum_required (VERSION 3.22)

set (failures "")

if (NOT FILE MATCHES "${PATH_END}$")
    string (APPEND failures "\n  ${FILE} does not end in ${PATH_END}")
endif()

execute_process (COMMAND "${OBJDUMP}" -p "${FILE}" OUTPUT_VARIABLE dump ERROR_VARIABLE error RESULT_VARIABLE result)
if (NOT result EQUAL 0)
    message (FATAL_ERROR "${OBJDUMP} -p ${FILE} failed: ${error}")
endif()

set (system_dlls
    advapi32 comctl32 comdlg32 crypt32 d2d1 dwmapi dwrite dxgi gdi32 imm32 kernel32 msvcrt
    ole32 oleaut32 opengl32 rpcrt4 setupapi shell32 shlwapi user32 uxtheme version winhttp
    wininet winmm ws2_32 wsock32)

string (REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
if (NOT imports)
    string (APPEND failures "\n  no imported DLLs found")
endif()
foreach (line IN LISTS imports)
    string (REGEX REPLACE "DLL Name: (.+)\\.[dD][lL][lL]$" "\\1" dll "${line}")
    string (TOLOWER "${dll}" dll)
    if (NOT dll IN_LIST system_dlls)
        string (APPEND failures "\n  depends on ${line}")
    endif()
endforeach()

# The export names follow this heading, one "[ n] name" line each, up to a blank line.
string (FIND "${dump}" "[Ordinal/Name Pointer] Table" start)
set (exports "")
if (start GREATER_EQUAL 0)
    string (SUBSTRING "${dump}" ${start} -1 table)
    string (REGEX MATCH "Table\n([^\n]+\n)+" table "${table}")
    # No brackets may stay in a CMake list.
    string (REGEX REPLACE "[\t ]*\\[ *[0-9]+\\] ([A-Za-z0-9_@?$]+)\n" "\\1;" exports "${table}")
    string (REGEX REPLACE "^Table\n" "" exports "${exports}")
endif()
list (REMOVE_ITEM exports "")
list (SORT exports)
list (SORT EXPORTS)
if (NOT exports STREQUAL EXPORTS)
    string (APPEND failures "\n  exports '${exports}', expected '${EXPORTS}'")
endif()

if (failures)
    message (FATAL_ERROR "${FILE}:${failures}")
endif()
message (STATUS "${FILE}: imports only Windows DLLs, exports ${exports}")

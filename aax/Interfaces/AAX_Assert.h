#pragma once

#include "AAX.h"

namespace AAX
{
/** Reports a failed consistency check to the host's assertion service (flags 1) and returns;
    silent without host services. The line is the check's fixed number, not necessarily the
    source line.
*/
void ReportFailedAssertion (const char* file, int32_t line, const char* condition) noexcept;

/** The file name after the last folder separator: the host's log gets no build-machine folders. */
constexpr const char* SourceBaseName (const char* path) noexcept
{
    const char* base = path;

    for (const char* c = path; *c != 0; ++c)
        if (*c == '/' || *c == '\\')
            base = c + 1;

    return base;
}
} // namespace AAX

#define AAX_REPORT_FAILED_ASSERTION(line, condition)                             \
    do                                                                           \
    {                                                                            \
        constexpr const char* aaxReportingFile = AAX::SourceBaseName (__FILE__); \
        AAX::ReportFailedAssertion (aaxReportingFile, line, condition);          \
    } while (false)

#pragma once

#include "AAX.h"

namespace AAX
{
/** Reports a failed consistency check to the host's assertion service (flags 1) and returns;
    silent without host services. The line is the check's fixed number, not necessarily the
    source line.
*/
void ReportFailedAssertion (const char* file, int32_t line, const char* condition) noexcept;
} // namespace AAX

#define AAX_REPORT_FAILED_ASSERTION(line, condition) AAX::ReportFailedAssertion (__FILE__, line, condition)

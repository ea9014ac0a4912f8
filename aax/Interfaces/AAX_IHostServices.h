#pragma once

#include "AAX.h"

/** The host's trace and assertion services as the library uses them. Every operation answers
    the host's result, or a fixed result when the host lacks the interface.
*/
class AAX_IHostServices
{
public:
    virtual ~AAX_IHostServices() = default;

    virtual AAX_Result ReportAssertion (const char* file, int32_t line, const char* expression, int32_t flags) const = 0; // slot 1
    virtual AAX_Result ForwardTrace (int32_t level, const char* message) const = 0;                                       // slot 2
    virtual AAX_Result Reserved3() const = 0;                                                                             // slot 3
};

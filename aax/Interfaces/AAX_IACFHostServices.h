#pragma once

#include "AAX.h"

/** The host's trace and assertion services, three versions of one interface. The library creates
    one host object per version and calls only the operations named here; the others keep their
    slots.
*/
class AAX_IACFHostServices : public IACFUnknown
{
public:
    virtual AAX_Result Reserved3() = 0;                                // slot 3
    virtual AAX_Result Trace (int32_t level, const char* message) = 0; // slot 4

protected:
    ~AAX_IACFHostServices() = default;
};

class AAX_IACFHostServices_V2 : public AAX_IACFHostServices
{
public:
    virtual AAX_Result Reserved5() = 0; // slot 5

protected:
    ~AAX_IACFHostServices_V2() = default;
};

class AAX_IACFHostServices_V3 : public AAX_IACFHostServices_V2
{
public:
    /** Slot 6. flags is 1 for the library's consistency checks. */
    virtual AAX_Result HandleAssertionFailure (const char* file, int32_t line, const char* expression, int32_t flags) = 0;

protected:
    ~AAX_IACFHostServices_V3() = default;
};

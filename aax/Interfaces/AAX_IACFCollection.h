/*
 * Declares the host collection's call table. Each virtual function's position fixes its slot,
 * after the three that belong to IACFUnknown, so the declaration order must stay as it is. The
 * ReservedN entries only hold their slots.
 */
#pragma once

#include "AAX.h"

/** The host's plug-in collection, created through its component factory at registration. */
class AAX_IACFCollection : public IACFUnknown
{
public:
    virtual AAX_Result Reserved3() = 0;                                                     // slot 3
    virtual AAX_Result Reserved4() = 0;                                                     // slot 4
    virtual AAX_Result Reserved5() = 0;                                                     // slot 5
    virtual AAX_Result Reserved6() = 0;                                                     // slot 6
    virtual AAX_Result AddEffect (const char* effectID, IACFUnknown* effectDescriptor) = 0; // slot 7
    virtual AAX_Result SetManufacturerName (const char* name) = 0;                          // slot 8
    virtual AAX_Result AddPackageName (const char* name) = 0;                               // slot 9
    virtual AAX_Result SetPackageVersion (uint32_t version) = 0;                            // slot 10
    virtual AAX_Result SetProperties (IACFUnknown* properties) = 0;                         // slot 11

protected:
    // Protected and non-virtual, so a caller cannot delete the collection through this interface.
    ~AAX_IACFCollection() = default;
};

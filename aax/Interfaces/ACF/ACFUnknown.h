#pragma once

#include "ACFBaseTypes.h"

/** Every interface on both sides of the host boundary starts with these three operations.

    The host calls interfaces by slot number, so interfaces that cross the boundary have no
    virtual destructor (GCC would give it two slots, MSVC one) and no overloaded operations
    (MSVC groups overloads); their declaration order is their slot order.
*/
class IACFUnknown
{
public:
    /** Slot 0. On success hands out one added reference in ppOut; on failure ppOut is null. */
    virtual ACFRESULT QueryInterface (const acfIID& iid, void** ppOut) = 0;
    /** Slot 1. Returns the count after the increment. */
    virtual acfUInt32 AddRef() = 0;
    /** Slot 2. Returns the count after the decrement; the object may be gone afterwards. */
    virtual acfUInt32 Release() = 0;

protected:
    ~IACFUnknown() = default;
};

/** The host's factory of host objects. */
class HostComponentFactory : public IACFUnknown
{
public:
    /** Slot 3. Creates a host object of class clsid (outer always null) and hands out its
        interface iid with one reference.
    */
    virtual ACFRESULT CreateHostObject (const acfCLSID& clsid, IACFUnknown* outer, const acfIID& iid, void** ppOut) = 0;

protected:
    ~HostComponentFactory() = default;
};

/** The plug-in definition that the host's collection exposes; the library only hands it on. */
class IACFPluginDefinition : public IACFUnknown
{
protected:
    ~IACFPluginDefinition() = default;
};

constexpr acfIID IID_IACFUnknown = acfUIDFromText ("{00000000-0000-0000-C000-000000000046}");
constexpr acfIID IID_HostComponentFactory = acfUIDFromText ("{382B6A96-7FD0-11D6-BCFE-00306542A024}");
constexpr acfIID IID_IACFPluginDefinition = acfUIDFromText ("{00EEF015-7FD0-11D6-8485-00306542A024}");

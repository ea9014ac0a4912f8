#pragma once

#include "AAX.h"

/** Text that crosses the host boundary in both directions: hosts pass their own strings into the
    plug-in and call the plug-in's.
*/
class AAX_IString
{
public:
    /** Slot 0, where the host's layout keeps the destructor: deletes the object. Declared as an
        ordinary operation so that it takes one slot under every compiler.
    */
    virtual void Destroy() = 0;

    virtual uint32_t Length() const = 0;                        // slot 1: in bytes
    virtual uint32_t MaxLength() const = 0;                     // slot 2
    virtual const char* Get() const = 0;                        // slot 3: zero-terminated, valid until the next change
    virtual void Set (const char* text) = 0;                    // slot 4
    virtual AAX_IString& AssignText (const char* text) = 0;     // slot 5
    virtual AAX_IString& Assign (const AAX_IString& other) = 0; // slot 6

protected:
    ~AAX_IString() = default;
};

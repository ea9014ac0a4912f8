#pragma once

#include "AAX_Enums.h"

/** A property map as the framework's wrapper sees it: numbered plain and pointer properties that
    are handed to the host with a descriptor. Owned by the wrapper object that created it.
*/
class AAX_IPropertyMap
{
public:
    virtual ~AAX_IPropertyMap() = default;

    /** True when the property is present; its value goes to outValue. */
    virtual AAX_CBoolean GetProperty (AAX_EProperty property, AAX_CPropertyValue* outValue) const = 0; // slot 1
    /** True when the pointer property is present; its value goes to outPointer. */
    virtual AAX_CBoolean GetPointerProperty (AAX_EProperty property, const void** outPointer) const = 0; // slot 2
    virtual AAX_Result AddProperty (AAX_EProperty property, AAX_CPropertyValue value) = 0;               // slot 3
    /** The text form of AddPointerProperty. */
    virtual AAX_Result AddTextPointerProperty (AAX_EProperty property, const char* text) = 0; // slot 4
    virtual AAX_Result AddPointerProperty (AAX_EProperty property, const void* pointer) = 0;  // slot 5
    virtual AAX_Result RemoveProperty (AAX_EProperty property) = 0;                           // slot 6
    virtual AAX_Result Reserved7() = 0;                                                       // slot 7
    virtual AAX_CBoolean Reserved8() const = 0;                                               // slot 8
    /** The newest host interface of the map (no reference added), or null: what is handed to the
        host in place of the map.
    */
    virtual IACFUnknown* NewestPropertyInterface() const = 0; // slot 9
};

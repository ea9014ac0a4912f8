#pragma once

#include "AAX_Enums.h"

/** The host's property map: numbered plain properties, and from the third version on pointer
    properties.
*/
class AAX_IACFPropertyMap : public IACFUnknown
{
public:
    virtual AAX_CBoolean GetProperty (AAX_EProperty property, AAX_CPropertyValue* outValue) = 0; // slot 3
    virtual AAX_Result AddProperty (AAX_EProperty property, AAX_CPropertyValue value) = 0;       // slot 4
    virtual AAX_Result RemoveProperty (AAX_EProperty property) = 0;                              // slot 5

protected:
    ~AAX_IACFPropertyMap() = default;
};

class AAX_IACFPropertyMap_V2 : public AAX_IACFPropertyMap
{
public:
    virtual AAX_Result Reserved6() = 0;   // slot 6
    virtual AAX_CBoolean Reserved7() = 0; // slot 7

protected:
    ~AAX_IACFPropertyMap_V2() = default;
};

class AAX_IACFPropertyMap_V3 : public AAX_IACFPropertyMap_V2
{
public:
    virtual AAX_CBoolean GetPointerProperty (AAX_EProperty property, const void** outPointer) = 0; // slot 8
    virtual AAX_Result AddPointerProperty (AAX_EProperty property, const void* pointer) = 0;       // slot 9

protected:
    ~AAX_IACFPropertyMap_V3() = default;
};

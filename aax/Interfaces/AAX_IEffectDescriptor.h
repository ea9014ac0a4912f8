#pragma once

#include "AAX_IComponentDescriptor.h"

/** One effect: its names, category, factory procedures, meters and components. Owned by the
    collection that created it.
*/
class AAX_IEffectDescriptor
{
public:
    virtual ~AAX_IEffectDescriptor() = default;

    /** A new component descriptor that this effect owns. */
    virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;                      // slot 1
    virtual AAX_Result AddComponent (AAX_IComponentDescriptor* componentDescriptor) = 0; // slot 2
    virtual AAX_Result AddName (const char* name) = 0;                                   // slot 3
    virtual AAX_Result AddCategory (uint32_t category) = 0;                              // slot 4
    virtual AAX_Result AddResourceInfo (AAX_EResourceType type, const char* info) = 0;   // slot 5
    virtual AAX_Result AddProcPtr (void* procedure, AAX_CProcPtrID procedureID) = 0;     // slot 6
    /** A new property map that this effect owns. */
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;                                                                   // slot 7
    virtual AAX_Result SetProperties (AAX_IPropertyMap* properties) = 0;                                              // slot 8
    virtual AAX_Result Reserved9() = 0;                                                                               // slot 9
    virtual AAX_Result AddMeterDescription (AAX_CTypeID meterID, const char* name, AAX_IPropertyMap* properties) = 0; // slot 10
    virtual AAX_Result Reserved11() = 0;                                                                              // slot 11
};

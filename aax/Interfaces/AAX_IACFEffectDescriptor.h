/*
 * Declares the host's effect-descriptor call table in two versions, whose slots follow on from
 * IACFUnknown's three. Declaration order fixes each slot, so entries must not move, and the
 * ReservedN entries only keep positions.
 */
#pragma once

#include "AAX_Enums.h"

/** The host's description of one effect. */
class AAX_IACFEffectDescriptor : public IACFUnknown
{
public:
    virtual AAX_Result AddComponent (IACFUnknown* componentDescriptor) = 0;                                      // slot 3
    virtual AAX_Result AddName (const char* name) = 0;                                                           // slot 4
    virtual AAX_Result AddCategory (uint32_t category) = 0;                                                      // slot 5
    virtual AAX_Result AddResourceInfo (AAX_EResourceType type, const char* info) = 0;                           // slot 6
    // The procedure goes in as an untyped pointer, and procedureID tells what it is, as
    // kAAX_ProcPtrID_Create_EffectParameters and kAAX_ProcPtrID_Create_EffectGUI do.
    virtual AAX_Result AddProcPtr (void* procedure, AAX_CProcPtrID procedureID) = 0;                             // slot 7
    virtual AAX_Result SetProperties (IACFUnknown* properties) = 0;                                              // slot 8
    virtual AAX_Result Reserved9() = 0;                                                                          // slot 9
    virtual AAX_Result AddMeterDescription (AAX_CTypeID meterID, const char* name, IACFUnknown* properties) = 0; // slot 10

protected:
    ~AAX_IACFEffectDescriptor() = default;
};

class AAX_IACFEffectDescriptor_V2 : public AAX_IACFEffectDescriptor
{
public:
    virtual AAX_Result Reserved11() = 0; // slot 11

protected:
    ~AAX_IACFEffectDescriptor_V2() = default;
};

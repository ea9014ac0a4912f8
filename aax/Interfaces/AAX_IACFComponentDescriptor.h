/*
 * Declares the host's component-descriptor call table in three versions. Each version adds slots
 * after those of the one it derives from, so V3 continues at slot 20 after V2's slot 19.
 * Declaration order fixes every slot, so no entry may be moved, removed or inserted, and the
 * ReservedN entries only hold positions. The Add calls take a field index, which names a field of
 * the process context that the component describes.
 */
#pragma once

#include "AAX_Enums.h"

/** The host's description of one processing component: the fields of its process context, its
    properties and its process procedures.
*/
class AAX_IACFComponentDescriptor : public IACFUnknown
{
public:
    virtual AAX_Result Clear() = 0;                                                                        // slot 3
    virtual AAX_Result Reserved4() = 0;                                                                    // slot 4
    virtual AAX_Result AddAudioIn (AAX_CFieldIndex field) = 0;                                             // slot 5
    virtual AAX_Result AddAudioOut (AAX_CFieldIndex field) = 0;                                            // slot 6
    virtual AAX_Result AddAudioBufferLength (AAX_CFieldIndex field) = 0;                                   // slot 7
    virtual AAX_Result AddSampleRate (AAX_CFieldIndex field) = 0;                                          // slot 8
    virtual AAX_Result AddClock (AAX_CFieldIndex field) = 0;                                               // slot 9
    virtual AAX_Result AddSideChainIn (AAX_CFieldIndex field) = 0;                                         // slot 10
    // Besides the field, an aux output takes a layout code, as built with AAX_STEM_FORMAT, and a
    // name for the stem.
    virtual AAX_Result AddAuxOutputStem (AAX_CFieldIndex field, int32_t stemFormat, const char* name) = 0; // slot 11
    // count is the number of meter ids at meterIDs.
    virtual AAX_Result AddMeters (AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t count) = 0; // slot 12
    virtual AAX_Result AddDataInPort (AAX_CFieldIndex field, uint32_t size) = 0;                           // slot 13
    virtual AAX_Result Reserved14() = 0;                                                                   // slot 14
    virtual AAX_Result Reserved15() = 0;                                                                   // slot 15
    // The native procedures are passed as function pointers, the TI ones below as symbol names in
    // a named DLL file. Both calls write the new procedure's selector through outProcID.
    virtual AAX_Result AddProcessProc_Native (AAX_CProcessProc processProc, IACFUnknown* properties, AAX_CInstanceInitProc instanceInitProc,
                                              AAX_CBackgroundProc backgroundProc, AAX_CSelector* outProcID) = 0; // slot 16
    virtual AAX_Result AddProcessProc_TI (const char* dllFileName, const char* processProcSymbol, IACFUnknown* properties,
                                          const char* instanceInitSymbol, const char* backgroundSymbol, AAX_CSelector* outProcID) = 0; // slot 17
    virtual AAX_Result AddPrivateData (AAX_CFieldIndex field, uint32_t size) = 0;                                                      // slot 18

protected:
    // Each version's destructor is protected and non-virtual, so none of these descriptors can be
    // deleted through an interface pointer.
    ~AAX_IACFComponentDescriptor() = default;
};

class AAX_IACFComponentDescriptor_V2 : public AAX_IACFComponentDescriptor
{
public:
    virtual AAX_Result Reserved19() = 0; // slot 19

protected:
    ~AAX_IACFComponentDescriptor_V2() = default;
};

class AAX_IACFComponentDescriptor_V3 : public AAX_IACFComponentDescriptor_V2
{
public:
    /** Slot 20. Registers every process procedure that the properties describe, writing their ids
        into outProcIDs (room for capacity ids).
    */
    virtual AAX_Result AddProcessProcs (IACFUnknown* properties, AAX_CSelector* outProcIDs, int32_t capacity) = 0;

protected:
    ~AAX_IACFComponentDescriptor_V3() = default;
};

#pragma once

#include "AAX_IPropertyMap.h"

/** One processing component: the fields of its process context, its properties and its process
    procedures. Owned by the effect descriptor that created it.
*/
class AAX_IComponentDescriptor
{
public:
    virtual ~AAX_IComponentDescriptor() = default;

    virtual AAX_Result Clear() = 0;                                                                        // slot 1
    virtual AAX_Result AddAudioIn (AAX_CFieldIndex field) = 0;                                             // slot 2
    virtual AAX_Result AddAudioOut (AAX_CFieldIndex field) = 0;                                            // slot 3
    virtual AAX_Result AddAudioBufferLength (AAX_CFieldIndex field) = 0;                                   // slot 4
    virtual AAX_Result AddSampleRate (AAX_CFieldIndex field) = 0;                                          // slot 5
    virtual AAX_Result AddClock (AAX_CFieldIndex field) = 0;                                               // slot 6
    virtual AAX_Result AddSideChainIn (AAX_CFieldIndex field) = 0;                                         // slot 7
    virtual AAX_Result AddAuxOutputStem (AAX_CFieldIndex field, int32_t stemFormat, const char* name) = 0; // slot 8
    virtual AAX_Result AddMeters (AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t count) = 0; // slot 9
    virtual AAX_Result AddDataInPort (AAX_CFieldIndex field, uint32_t size) = 0;                           // slot 10
    virtual AAX_Result Reserved11() = 0;                                                                   // slot 11
    virtual AAX_Result Reserved12() = 0;                                                                   // slot 12
    virtual AAX_Result AddPrivateData (AAX_CFieldIndex field, uint32_t size) = 0;                          // slot 13
    virtual AAX_Result Reserved14() = 0;                                                                   // slot 14
    virtual AAX_Result Reserved15() = 0;                                                                   // slot 15
    /** A new property map that this component owns. */
    virtual AAX_IPropertyMap* NewPropertyMap() = 0; // slot 16
    /** A new property map, owned by this component, holding the source's properties 10 to 401. */
    virtual AAX_IPropertyMap* CopyPropertyMap (const AAX_IPropertyMap* source) = 0; // slot 17
    virtual AAX_Result AddProcessProc_Native (AAX_CProcessProc processProc, AAX_IPropertyMap* properties, AAX_CInstanceInitProc instanceInitProc,
                                              AAX_CBackgroundProc backgroundProc, AAX_CSelector* outProcID) = 0; // slot 18
    virtual AAX_Result AddTIProcessProcedure (const char* dllFileName, const char* processProcSymbol, AAX_IPropertyMap* properties,
                                              const char* instanceInitSymbol, const char* backgroundSymbol, AAX_CSelector* outProcID) = 0; // slot 19
    /** Registers the process procedures that the properties describe; outProcIDs (room for
        capacity ids) receives their ids followed by 0.
    */
    virtual AAX_Result AddProcessProcedures (AAX_IPropertyMap* properties, AAX_CSelector* outProcIDs, int32_t capacity) = 0; // slot 20

    /** A process procedure written for its own context type; the host passes each instance's
        context as that type.
    */
    template <typename Context>
    AAX_Result AddProcessProc_Native (void (AAX_CALLBACK* processProc) (Context* const inInstancesBegin[], const void* const inInstancesEnd),
                                      AAX_IPropertyMap* properties = nullptr, AAX_CInstanceInitProc instanceInitProc = nullptr,
                                      AAX_CBackgroundProc backgroundProc = nullptr, AAX_CSelector* outProcID = nullptr)
    {
        return AddProcessProc_Native (reinterpret_cast<AAX_CProcessProc> (processProc), properties, instanceInitProc, backgroundProc, outProcID);
    }
};

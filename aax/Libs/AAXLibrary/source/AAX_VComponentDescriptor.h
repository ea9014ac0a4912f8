#pragma once

#include "AAX_IACFComponentDescriptor.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_VPropertyMap.h"

#include <memory>
#include <vector>

/** A host component descriptor. Owns every property map created or copied through it. */
class AAX_VComponentDescriptor final : public AAX_IComponentDescriptor
{
public:
    /** Keeps a reference to the host unknown (may be null). Throws ACF_E_POINTER as a 32-bit
        integer when the host reports a component factory that it does not deliver.
    */
    explicit AAX_VComponentDescriptor (IACFUnknown* hostUnknown);
    ~AAX_VComponentDescriptor() override;

    using AAX_IComponentDescriptor::AddProcessProc_Native;

    AAX_Result Clear() override;
    AAX_Result AddAudioIn (AAX_CFieldIndex field) override;
    AAX_Result AddAudioOut (AAX_CFieldIndex field) override;
    AAX_Result AddAudioBufferLength (AAX_CFieldIndex field) override;
    AAX_Result AddSampleRate (AAX_CFieldIndex field) override;
    AAX_Result AddClock (AAX_CFieldIndex field) override;
    AAX_Result AddSideChainIn (AAX_CFieldIndex field) override;
    AAX_Result AddAuxOutputStem (AAX_CFieldIndex field, int32_t stemFormat, const char* name) override;
    AAX_Result AddMeters (AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t count) override;
    AAX_Result AddDataInPort (AAX_CFieldIndex field, uint32_t size) override;
    AAX_Result Reserved11() override;
    AAX_Result Reserved12() override;
    AAX_Result AddPrivateData (AAX_CFieldIndex field, uint32_t size) override;
    AAX_Result Reserved14() override;
    AAX_Result Reserved15() override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_IPropertyMap* CopyPropertyMap (const AAX_IPropertyMap* source) override;
    AAX_Result AddProcessProc_Native (AAX_CProcessProc processProc, AAX_IPropertyMap* properties, AAX_CInstanceInitProc instanceInitProc,
                                      AAX_CBackgroundProc backgroundProc, AAX_CSelector* outProcID) override;
    AAX_Result AddTIProcessProcedure (const char* dllFileName, const char* processProcSymbol, AAX_IPropertyMap* properties,
                                      const char* instanceInitSymbol, const char* backgroundSymbol, AAX_CSelector* outProcID) override;
    AAX_Result AddProcessProcedures (AAX_IPropertyMap* properties, AAX_CSelector* outProcIDs, int32_t capacity) override;

    /** The host's component descriptor, or null when the host made none. */
    IACFUnknown* HostComponentDescriptor() const noexcept
    {
        return mIACFComponentDescriptor.Get();
    }

private:
    /** Registers the procedures that the properties describe one by one, for hosts that cannot. */
    AAX_Result ManuallyAddProcessProcs (AAX_IPropertyMap& properties, AAX_CSelector* outProcIDs, int32_t capacity);

    // Declared so that destruction gives the host references back newest first.
    InterfaceHolder<IACFUnknown> mHostUnknown;
    InterfaceHolder<AAX_IACFComponentDescriptor> mIACFComponentDescriptor;
    InterfaceHolder<AAX_IACFComponentDescriptor_V2> mIACFComponentDescriptorV2;
    InterfaceHolder<AAX_IACFComponentDescriptor_V3> mIACFComponentDescriptorV3;
    std::vector<std::unique_ptr<AAX_VPropertyMap>> mPropertyMaps;

    AAX_VComponentDescriptor (const AAX_VComponentDescriptor&) = delete;
    AAX_VComponentDescriptor& operator= (const AAX_VComponentDescriptor&) = delete;
};

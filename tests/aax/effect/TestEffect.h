#pragma once

#include "AAX_CEffectParameters.h"

#include <set>
#include <string>

/** One of the plug-in's parameters as the framework's wrapper registers it: a float from 0 to 1. */
struct PlugInParameter
{
    const char* id;
    const char* name;
    float defaultValue;
    bool isSwitch;
};

/** The plug-in's five parameters, in the processor's order. */
extern const PlugInParameter kPlugInParameters[5];

/** The effect-parameters object as the framework's wrapper builds it for this plug-in: EffectInit
    registers the five parameters with their ids, names and defaults, then "MasterBypassID" with its
    packet on port 3. Its accessors open the protected state to the tests.
*/
class TestEffect final : public AAX_CEffectParameters
{
public:
    enum class Registers
    {
        plugIn,
        plugInWithoutBypass,
        nothing
    };

    explicit TestEffect (Registers registers = Registers::plugIn);

    AAX_Result EffectInit() override;

    /** What EffectInit answers after registering. */
    AAX_Result effectInitResult = AAX_SUCCESS;
    int effectInitCalls = 0;

    AAX_CParameterRegistry& Registry() noexcept
    {
        return mParameterManager;
    }
    AAX_CPacketDispatcher& Dispatcher() noexcept
    {
        return mPacketDispatcher;
    }
    const std::set<std::string, std::less<>>& ExcludedIds() const noexcept
    {
        return mChunkExcludedIds;
    }
    int32_t NumChunkedParameters() const noexcept
    {
        return mNumChunkedParameters;
    }
    void SetChangeCount (int32_t count) noexcept
    {
        mNumPlugInChanges = count;
    }
    bool HasHostWrappers() const noexcept
    {
        return mControllerWrapper != nullptr && mTransportWrapper != nullptr && mAutomationWrapper != nullptr;
    }
    bool HasNoHostWrappers() const noexcept
    {
        return mControllerWrapper == nullptr && mTransportWrapper == nullptr && mAutomationWrapper == nullptr;
    }

private:
    const Registers mRegisters;
};

/*
 * Registers the plug-in's parameters when EffectInit runs, in one of three modes chosen at
 * construction: nothing, the five plug-in parameters, or those five plus the master bypass
 * parameter and its packet. Each call is counted in effectInitCalls. Unless the bypass packet
 * fails to register, the call returns effectInitResult, which tests can preset.
 */
#include "TestEffect.h"

#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"

const PlugInParameter kPlugInParameters[5] = {
    { "dbEnable", "Enable", 1.0f, true },
    { "dbMain", "Level", 0.0f, false },
    { "dbWarmth", "Warmth", 0.0f, false },
    { "dbOutput", "Output", 0.995f, false },
    { "dbMonitor", "Monitor", 0.0f, true },
};

namespace
{
// The port for the bypass packet; the header's class description names the same port.
constexpr AAX_CFieldIndex kBypassPort = 3;

void Register (AAX_CParameterRegistry& registry, const PlugInParameter& p)
{
    // As the wrapper makes every parameter: a linear taper from 0 to 1 and three decimals.
    auto* parameter = new AAX_CParameter<float> (p.id, AAX_CString (p.name), p.defaultValue, AAX_CLinearTaperDelegate<float, 0>(),
                                                 AAX_CNumberDisplayDelegate<float, 3>(), true);
    // The short name is the first four characters, so "Warmth" gives "Warm"; substr also copes
    // with names shorter than four.
    parameter->AddShortenedName (std::string (p.name).substr (0, 4).c_str());
    // Switches get two steps, so a host moves them only between 0 and 1; the others get 1000 steps
    // over 0 to 1, which matches the three displayed decimals.
    parameter->SetNumberOfSteps (p.isSwitch ? 2 : 1000);
    parameter->SetType (p.isSwitch ? AAX_eParameterType_Discrete : AAX_eParameterType_Continuous);
    parameter->SetOrientation (AAX_eParameterOrientation_LeftMinRightMax | AAX_eParameterOrientation_BottomMinTopMax);
    registry.AddParameter (parameter);
}
} // namespace

TestEffect::TestEffect (Registers registers)
    : mRegisters (registers)
{
}

AAX_Result TestEffect::EffectInit()
{
    ++effectInitCalls;

    // With Registers::nothing the registry stays empty, but the call is still counted and
    // effectInitResult is still returned.
    if (mRegisters == Registers::nothing)
        return effectInitResult;

    for (const auto& parameter : kPlugInParameters)
        Register (mParameterManager, parameter);

    if (mRegisters == Registers::plugIn)
    {
        Register (mParameterManager, { cDefaultMasterBypassID, "Master Bypass", 0.0f, true });

        // If the packet fails to register, that result is returned instead of effectInitResult,
        // with the bypass parameter already registered.
        if (const AAX_Result registered = mPacketDispatcher.RegisterPacket (cDefaultMasterBypassID, kBypassPort); registered != AAX_SUCCESS)
            return registered;
    }

    return effectInitResult;
}

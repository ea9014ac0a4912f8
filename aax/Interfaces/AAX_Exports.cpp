// The seven entry points through which an AAX host enters the plug-in. The framework's AAX wrapper
// includes this file, so the exports live in the plug-in's own translation unit.

#include "AAX_Init.h"
#include "AAX_PlugInHooks.h"
#include "ACF/CACFUnknown.h"
#include "AAX_Errors.h"
#include "AAX_Version.h"

#if defined(_WIN32)
    #define AAX_EXPORT extern "C" __attribute__ ((dllexport))
#else
    #define AAX_EXPORT extern "C" __attribute__ ((visibility ("default")))
#endif

/** Describes the plug-in into the collection; supplied by the framework's AAX wrapper. */
AAX_Result GetEffectDescriptions (AAX_ICollection* collection);

namespace AAXExportsDetail
{
// Nothing may leave an entry point: whatever escapes the body becomes the unexpected-failure code.
template <typename Body>
ACFRESULT Guarded (Body&& body) noexcept
{
    try
    {
        return body();
    }
    catch (...)
    {
        return ACF_E_UNEXPECTED;
    }
}
} // namespace AAXExportsDetail

AAX_EXPORT ACFRESULT ACFRegisterPlugin (IACFUnknown* hostUnknown, IACFPluginDefinition** outDefinition)
{
    return AAXExportsDetail::Guarded ([&]
                                      { return AAXRegisterPlugin (hostUnknown, outDefinition); });
}

AAX_EXPORT ACFRESULT ACFRegisterComponent (IACFUnknown* /*hostUnknown*/, acfUInt32 /*index*/, IACFUnknown** outComponentDefinition)
{
    return AAXExportsDetail::Guarded ([&]
                                      {
        *outComponentDefinition = nullptr;
        return ACF_OK; });
}

AAX_EXPORT ACFRESULT ACFGetClassFactory (IACFUnknown* /*hostUnknown*/, const acfCLSID& /*clsid*/, const acfIID& /*iid*/, void** outFactory)
{
    return AAXExportsDetail::Guarded ([&]() -> ACFRESULT
                                      {
        *outFactory = nullptr;
        return AAX_ERROR_UNIMPLEMENTED; });
}

AAX_EXPORT ACFRESULT ACFCanUnloadNow (IACFUnknown* /*hostUnknown*/)
{
    // The plug-in's own threads may still run code of this module after every object has gone.
    return AAXExportsDetail::Guarded ([]
                                      { return static_cast<ACFRESULT> (gActiveObjectCount.load() + AAX_PlugInHooks::CountRunningThreads()); });
}

AAX_EXPORT ACFRESULT ACFStartup (IACFUnknown* hostUnknown)
{
    return AAXExportsDetail::Guarded ([&]
                                      {
        UpdateGlobalHostServices (hostUnknown);
        return ACF_OK; });
}

AAX_EXPORT ACFRESULT ACFShutdown (IACFUnknown* /*hostUnknown*/)
{
    return AAXExportsDetail::Guarded ([]
                                      {
        UpdateGlobalHostServices (nullptr);
        return ACF_OK; });
}

AAX_EXPORT ACFRESULT ACFGetSDKVersion (acfUInt64* outVersion)
{
    return AAXExportsDetail::Guarded ([&]
                                      {
        *outVersion = (static_cast<acfUInt64> (AAX_SDK_VERSION) << 32) | static_cast<acfUInt64> (AAX_SDK_CURRENT_REVISION);
        return ACF_OK; });
}

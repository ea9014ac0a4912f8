/*
 * Entry points for the host. AAXRegisterPlugin describes the plug-in and returns the host's
 * plug-in definition, mapping every failure to a result code; UpdateGlobalHostServices creates or
 * frees the global host-services wrapper.
 */
#include "AAX_Init.h"

#include "AAX_Enums.h"
#include "AAX_Exception.h"
#include "AAX_VCollection.h"
#include "AAX_VHostServices.h"

#include <exception>

/** Describes the plug-in into the collection; supplied by the framework's AAX wrapper. */
AAX_Result GetEffectDescriptions (AAX_ICollection* collection);

namespace
{
constexpr const char* caughtFormat = "AAXRegisterPlugin exception caught: %s";
}

AAX_Result AAXRegisterPlugin (IACFUnknown* hostUnknown, IACFPluginDefinition** outDefinition)
{
    try
    {
        AAX_VCollection collection (hostUnknown);
        AAX_CheckedResult result ({ AAX_SUCCESS });

        // Only AAX_SUCCESS is accepted, so any other result throws a ResultError; the caller then
        // gets that code, and *outDefinition is not written.
        result = GetEffectDescriptions (&collection);

        *outDefinition = nullptr;

        // Delivered straight to the host; a failed query hands out nothing, whatever it wrote.
        void* definition = nullptr;
        auto* hostCollection = collection.HostCollection();

        // A missing collection or a failed query becomes AAX_ERROR_NULL_OBJECT, which throws, so
        // that code is returned.
        if (hostCollection == nullptr || hostCollection->QueryInterface (IID_IACFPluginDefinition, &definition) != ACF_OK)
            result = AAX_ERROR_NULL_OBJECT;

        *outDefinition = static_cast<IACFPluginDefinition*> (definition);
        return AAX_SUCCESS;
    }
    catch (const AAX::Exception::ResultError& e)
    {
        // Caught before Any, which it derives from, so the failing code itself is returned.
        AAX::HostTrace (AAX_eTracePriority_Error, caughtFormat, e.FullText().c_str());
        return e.Result();
    }
    catch (const AAX::Exception::Any& e)
    {
        AAX::HostTrace (AAX_eTracePriority_Error, caughtFormat, e.FullText().c_str());
        return AAX_ERROR_UNKNOWN_EXCEPTION;
    }
    catch (const std::exception& e)
    {
        AAX::HostTrace (AAX_eTracePriority_Error, caughtFormat, e.what());
        return AAX_ERROR_UNKNOWN_EXCEPTION;
    }
    catch (...)
    {
        AAX::HostTrace (AAX_eTracePriority_Error, caughtFormat, "unknown");
        return AAX_ERROR_UNKNOWN_EXCEPTION;
    }
}

void UpdateGlobalHostServices (IACFUnknown* hostUnknown)
{
    // Creates the wrapper only when none exists and deletes it only on null; a new host arriving
    // while a wrapper exists keeps the old wrapper.
    if (gHostServices == nullptr && hostUnknown != nullptr)
    {
        gHostServices = new AAX_VHostServices (hostUnknown);
    }
    else if (gHostServices != nullptr && hostUnknown == nullptr)
    {
        delete gHostServices;
        gHostServices = nullptr;
    }
}

/*
 * Connects the library's trace and assertion reporting to the host's services object. The
 * constructor creates one host object for each services version through the component factory. The
 * free functions route through the global gHostServices and do nothing when it is null.
 */
#include "AAX_VHostServices.h"

#include "AAX_Assert.h"
#include "AAX_Errors.h"
#include "AAX_Exception.h"
#include "AAX_UIDs.h"

#include <cstdarg>
#include <cstdio>

// Not set in this file; while it is null, traces return AAX_SUCCESS and assertions are dropped.
AAX_VHostServices* gHostServices = nullptr;

namespace
{
// Returned by HostTrace when formatting the message fails.
constexpr AAX_Result traceFormattingFailed = -20051;
constexpr int32_t assertionFlags = 1;
} // namespace

AAX_VHostServices::AAX_VHostServices (IACFUnknown* hostUnknown)
{
    InterfaceHolder<HostComponentFactory> factory;

    // Without a factory, all three services holders stay null.
    if (! AcquireComponentFactory (hostUnknown, factory))
        return;

    CreateHostObject (*factory.Get(), AAX_CLSID_HostServices, AAX_IID_HostServices, mIACFHostServices);
    // Each version gets its own creation call, so any one of them may be missing while the others
    // are kept.
    CreateHostObject (*factory.Get(), AAX_CLSID_HostServices, AAX_IID_HostServicesV2, mIACFHostServicesV2);
    CreateHostObject (*factory.Get(), AAX_CLSID_HostServices, AAX_IID_HostServicesV3, mIACFHostServicesV3);
}

AAX_VHostServices::~AAX_VHostServices() = default;

AAX_Result AAX_VHostServices::ReportAssertion (const char* file, int32_t line, const char* expression, int32_t flags) const
{
    return mIACFHostServicesV3 ? mIACFHostServicesV3->HandleAssertionFailure (file, line, expression, flags) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VHostServices::ForwardTrace (int32_t level, const char* message) const
{
    return mIACFHostServices ? mIACFHostServices->Trace (level, message) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VHostServices::Reserved3() const
{
    return mIACFHostServicesV2 ? mIACFHostServicesV2->Reserved5() : AAX_ERROR_UNIMPLEMENTED;
}

//==============================================================================
AAX_Result AAX::HostTrace (int32_t level, const char* format, ...)
{
    if (gHostServices == nullptr)
        return AAX_SUCCESS;

    // vsnprintf stops at 511 characters plus the terminator. A 600-character message gives written
    // as 600, and the first 511 characters are still forwarded.
    char message[512];
    va_list arguments;
    va_start (arguments, format);
    const int written = std::vsnprintf (message, sizeof (message), format, arguments);
    va_end (arguments);

    if (written < 0)
        return traceFormattingFailed;

    return gHostServices->ForwardTrace (level, message);
}

void AAX::ReportFailedAssertion (const char* file, int32_t line, const char* condition) noexcept
{
    if (gHostServices != nullptr)
        gHostServices->ReportAssertion (file, line, condition, assertionFlags);
}

#pragma once

#include "AAX_IACFHostServices.h"
#include "AAX_IHostServices.h"
#include "ACF/InterfaceHolder.h"

/** The host's trace and assertion services: three host objects of one class, one per interface
    version, created through the host's component factory. Keeps no reference to the host unknown.
*/
class AAX_VHostServices final : public AAX_IHostServices
{
public:
    /** Without a host unknown or a component factory every holder stays null. Throws ACF_E_POINTER
        as a 32-bit integer when the host reports a factory that it does not deliver.
    */
    explicit AAX_VHostServices (IACFUnknown* hostUnknown);
    ~AAX_VHostServices() override;

    AAX_Result ReportAssertion (const char* file, int32_t line, const char* expression, int32_t flags) const override;
    AAX_Result ForwardTrace (int32_t level, const char* message) const override;
    AAX_Result Reserved3() const override;

private:
    // In order of creation: destruction gives the references back newest first.
    InterfaceHolder<AAX_IACFHostServices> mIACFHostServices;      // trace
    InterfaceHolder<AAX_IACFHostServices_V2> mIACFHostServicesV2; // second services
    InterfaceHolder<AAX_IACFHostServices_V3> mIACFHostServicesV3; // assertions

    AAX_VHostServices (const AAX_VHostServices&) = delete;
    AAX_VHostServices& operator= (const AAX_VHostServices&) = delete;
};

/** The one host-services object between ACFStartup and ACFShutdown; null before and after. The
    host creates and deletes it only while no other call into the library runs.
*/
extern AAX_VHostServices* gHostServices;

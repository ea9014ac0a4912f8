/*
 * Wraps the host's description services. The constructor queries two host interfaces, and
 * AcquireFeatureProperties asks the host about one feature. It returns a new AAX_VFeatureInfo that
 * the caller owns, or null when the interface is missing, the host fails or the host hands back
 * nothing.
 */
#include "AAX_VDescriptionHost.h"

#include "AAX_Errors.h"
#include "AAX_UIDs.h"
#include "AAX_VFeatureInfo.h"

AAX_VDescriptionHost::AAX_VDescriptionHost (IACFUnknown* hostUnknown)
{
    AcquireByQuery (hostUnknown, AAX_IID_DescriptionHost, mIACFDescriptionHost);
    AcquireByQuery (hostUnknown, AAX_IID_HostDefinition, mIACFHostDefinition);
}

AAX_VDescriptionHost::~AAX_VDescriptionHost() = default;

AAX_IFeatureInfo* AAX_VDescriptionHost::AcquireFeatureProperties (const AAX_Feature_UID& feature) const
{
    if (! mIACFDescriptionHost)
        return nullptr;

    IACFUnknown* handed = nullptr;

    if (mIACFDescriptionHost->AcquireFeatureProperties (feature, &handed) != AAX_SUCCESS || handed == nullptr)
        return nullptr;

    // The host handed over a reference; the feature info takes one of its own.
    InterfaceHolder<IACFUnknown> answer;
    answer.Adopt (handed);
    return new AAX_VFeatureInfo (feature, answer.Get());
}

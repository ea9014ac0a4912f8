/*
 * Wraps the host's answer for one feature. The constructor keeps the answer's feature interface if
 * it offers one, and SupportLevel forwards to that interface. AcquireProperties wraps the host's
 * property answer in a new map that the caller owns, or returns null when the interface is
 * missing, the host fails or the host hands back nothing.
 */
#include "AAX_VFeatureInfo.h"

#include "AAX_Errors.h"
#include "AAX_UIDs.h"
#include "AAX_VPropertyMap.h"

AAX_VFeatureInfo::AAX_VFeatureInfo (const AAX_Feature_UID& feature, IACFUnknown* hostAnswer)
    : mFeatureId (feature)
{
    AcquireByQuery (hostAnswer, AAX_IID_FeatureInfo, mIACFFeatureInfo);
}

AAX_VFeatureInfo::~AAX_VFeatureInfo() = default;

AAX_Result AAX_VFeatureInfo::SupportLevel (AAX_ESupportLevel& outLevel) const
{
    return mIACFFeatureInfo ? mIACFFeatureInfo->SupportLevel (&outLevel) : AAX_ERROR_NULL_OBJECT;
}

AAX_IPropertyMap* AAX_VFeatureInfo::AcquireProperties() const
{
    if (! mIACFFeatureInfo)
        return nullptr;

    IACFUnknown* handed = nullptr;

    if (mIACFFeatureInfo->AcquireProperties (&handed) != AAX_SUCCESS || handed == nullptr)
        return nullptr;

    // The host handed over a reference; the map takes references of its own.
    InterfaceHolder<IACFUnknown> answer;
    answer.Adopt (handed);
    return AAX_VPropertyMap::Acquire (answer.Get()).release();
}

const AAX_Feature_UID& AAX_VFeatureInfo::FeatureId() const
{
    return mFeatureId;
}

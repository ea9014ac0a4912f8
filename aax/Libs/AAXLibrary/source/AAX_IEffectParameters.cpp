/*
 * Answers interface queries for effect parameters inside an aggregate. Reference counting and
 * general queries go to the outer object, while this object answers the four effect-parameter
 * interface ids itself and passes any other id to the base.
 */
#include "AAX_IEffectParameters.h"

#include "AAX_UIDs.h"

ACFRESULT AAX_IEffectParameters::QueryInterface (const acfIID& iid, void** ppOut)
{
    return GetOuterUnknown()->QueryInterface (iid, ppOut);
}

acfUInt32 AAX_IEffectParameters::AddRef()
{
    return GetOuterUnknown()->AddRef();
}

acfUInt32 AAX_IEffectParameters::Release()
{
    return GetOuterUnknown()->Release();
}

ACFRESULT AAX_IEffectParameters::QueryOwnInterface (const acfIID& iid, void** ppOut)
{
    return QueryEffectParametersInterface (iid, ppOut);
}

ACFRESULT AAX_IEffectParameters::QueryEffectParametersInterface (const acfIID& iid, void** ppOut)
{
    // A null out pointer is refused before any id is compared.
    if (ppOut == nullptr)
        return ACF_E_POINTER;

    // One table serves all four versions: each extends the one before.
    if (IsSameInterfaceId (iid, AAX_IID_EffectParameters) || IsSameInterfaceId (iid, AAX_IID_EffectParametersV2) || IsSameInterfaceId (iid, AAX_IID_EffectParametersV3) || IsSameInterfaceId (iid, AAX_IID_EffectParametersV4))
        return AnswerWith (static_cast<AAX_IACFEffectParameters_V4*> (this), ppOut);

    return CACFUnknown::QueryOwnInterface (iid, ppOut);
}

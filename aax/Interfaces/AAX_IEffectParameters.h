#pragma once

#include "AAX_IACFEffectParameters.h"
#include "ACF/CACFUnknown.h"

/** Joins the host's effect-parameters interface (first, so the host's pointer refers to it) with
    the reference-counted component base.
*/
class AAX_IEffectParameters : public AAX_IACFEffectParameters_V4
    , public CACFUnknown
{
public:
    ACFRESULT QueryInterface (const acfIID& iid, void** ppOut) override;
    acfUInt32 AddRef() override;
    acfUInt32 Release() override;

    ACFRESULT QueryOwnInterface (const acfIID& iid, void** ppOut) override;

protected:
    /** Answers the four effect-parameters versions with the primary interface, then the unknown. */
    ACFRESULT QueryEffectParametersInterface (const acfIID& iid, void** ppOut);
};

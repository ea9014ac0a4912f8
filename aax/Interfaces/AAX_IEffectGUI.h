#pragma once

#include "AAX_IACFEffectGUI.h"
#include "ACF/CACFUnknown.h"

/** Joins the host's effect-GUI interface (first) with the reference-counted component base. */
class AAX_IEffectGUI : public AAX_IACFEffectGUI
    , public CACFUnknown
{
public:
    ACFRESULT QueryInterface (const acfIID& iid, void** ppOut) override;
    acfUInt32 AddRef() override;
    acfUInt32 Release() override;

    ACFRESULT QueryOwnInterface (const acfIID& iid, void** ppOut) override;

protected:
    /** Answers the effect-GUI identifier with the primary interface, then the unknown. */
    ACFRESULT QueryEffectGUIInterface (const acfIID& iid, void** ppOut);
};

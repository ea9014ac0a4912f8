/*
 * Answers interface queries for an effect GUI that lives inside an aggregate. Reference counting
 * and general queries go to the outer object; only the effect-GUI interface id is answered here,
 * and other ids are passed to the base.
 */
#include "AAX_IEffectGUI.h"

#include "AAX_UIDs.h"

ACFRESULT AAX_IEffectGUI::QueryInterface (const acfIID& iid, void** ppOut)
{
    return GetOuterUnknown()->QueryInterface (iid, ppOut);
}

acfUInt32 AAX_IEffectGUI::AddRef()
{
    return GetOuterUnknown()->AddRef();
}

acfUInt32 AAX_IEffectGUI::Release()
{
    return GetOuterUnknown()->Release();
}

ACFRESULT AAX_IEffectGUI::QueryOwnInterface (const acfIID& iid, void** ppOut)
{
    return QueryEffectGUIInterface (iid, ppOut);
}

ACFRESULT AAX_IEffectGUI::QueryEffectGUIInterface (const acfIID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return ACF_E_POINTER;

    if (IsSameInterfaceId (iid, AAX_IID_EffectGUI))
        return AnswerWith (static_cast<AAX_IACFEffectGUI*> (this), ppOut);

    return CACFUnknown::QueryOwnInterface (iid, ppOut);
}

/*
 * Base of the library's reference-counted objects. Each object keeps a count of its own references
 * and deletes itself when the last one is released. It also adds itself to a global count of live
 * objects for as long as it exists.
 */
#include "ACF/CACFUnknown.h"

std::atomic<int32_t> gActiveObjectCount { 0 };

// Without an outer unknown the object answers for itself through its private unknown.
CACFUnknown::CACFUnknown (IACFUnknown* outerUnknown)
    : mOuterUnknown (outerUnknown != nullptr ? outerUnknown : &mPrivateUnknown)
    , mPrivateUnknown (*this)
{
    ++gActiveObjectCount;
}

CACFUnknown::~CACFUnknown()
{
    --gActiveObjectCount;
}

ACFRESULT CACFUnknown::ReservedHook()
{
    return ACF_OK;
}

void CACFUnknown::OnFinalRelease()
{
}

void CACFUnknown::DeleteSelf()
{
    delete this;
}

ACFRESULT CACFUnknown::QueryOwnInterface (const acfIID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return ACF_E_POINTER;

    *ppOut = nullptr;

    if (IsSameInterfaceId (iid, IID_IACFUnknown))
        return AnswerWith (&mPrivateUnknown, ppOut);

    return ACF_E_NOINTERFACE;
}

acfUInt32 CACFUnknown::AddOwnReference()
{
    return ++mReferenceCount;
}

acfUInt32 CACFUnknown::ReleaseOwnReference()
{
    // The count must come from the decrement itself: another thread may release at the same time.
    const acfUInt32 remaining = --mReferenceCount;

    if (remaining == 0)
    {
        OnFinalRelease();
        DeleteSelf();
    }

    return remaining;
}

// Callers pass a non-null out slot and interface; the reference added here belongs to whoever
// receives the pointer.
ACFRESULT CACFUnknown::AnswerWith (IACFUnknown* anInterface, void** ppOut)
{
    *ppOut = anInterface;
    anInterface->AddRef();
    return ACF_OK;
}

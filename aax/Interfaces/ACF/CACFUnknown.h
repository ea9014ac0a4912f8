#pragma once

#include "ACFUnknown.h"

#include <atomic>

/** Number of live CACFUnknown objects in the process; the library may be unloaded when it is 0. */
extern std::atomic<int32_t> gActiveObjectCount;

/** Reference-counted base of the objects that the host creates (the effect-parameters and GUI
    objects). A host-facing class puts its primary interface first and this part second; the
    primary interface's QueryInterface, AddRef and Release forward to GetOuterUnknown().

    The object is created with count 0 and destroys itself on the release that takes the count
    from 1 to 0.
*/
class CACFUnknown
{
public:
    /** outerUnknown: the aggregating object, or null for the object's own PrivateUnknown. */
    explicit CACFUnknown (IACFUnknown* outerUnknown = nullptr);
    virtual ~CACFUnknown();

    /** Returns 0; kept for its slot. */
    virtual ACFRESULT ReservedHook();
    /** Called when the count reaches zero, just before DeleteSelf. */
    virtual void OnFinalRelease();
    /** Destroys and frees the object. */
    virtual void DeleteSelf();
    /** The object's interface query: answers the unknown identifier with the PrivateUnknown. */
    virtual ACFRESULT QueryOwnInterface (const acfIID& iid, void** ppOut);
    virtual acfUInt32 AddOwnReference();
    virtual acfUInt32 ReleaseOwnReference();

    IACFUnknown* GetOuterUnknown() const noexcept
    {
        return mOuterUnknown;
    }
    IACFUnknown* GetPrivateUnknown() noexcept
    {
        return &mPrivateUnknown;
    }

    /** The non-delegating unknown: the object's identity, forwarding to its owner's own operations. */
    class PrivateUnknown final : public IACFUnknown
    {
    public:
        explicit PrivateUnknown (CACFUnknown& owner) noexcept
            : mOwner (owner)
        {
        }

        ACFRESULT QueryInterface (const acfIID& iid, void** ppOut) override
        {
            return mOwner.QueryOwnInterface (iid, ppOut);
        }
        acfUInt32 AddRef() override
        {
            return mOwner.AddOwnReference();
        }
        acfUInt32 Release() override
        {
            return mOwner.ReleaseOwnReference();
        }

    private:
        CACFUnknown& mOwner;
    };

protected:
    /** Answers iid with the given interface of this object, adding a reference through it. */
    static ACFRESULT AnswerWith (IACFUnknown* anInterface, void** ppOut);

private:
    std::atomic<acfUInt32> mReferenceCount { 0 };
    IACFUnknown* mOuterUnknown;
    PrivateUnknown mPrivateUnknown;

    CACFUnknown (const CACFUnknown&) = delete;
    CACFUnknown& operator= (const CACFUnknown&) = delete;
};

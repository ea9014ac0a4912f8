#pragma once

#include "ACFUnknown.h"

/** Keeps one host interface: null (the host did not offer it) or owning exactly one reference,
    given back by ReleaseAndClear or by the destructor. Holders are declared in the order of
    acquisition, so the destructor's reverse order gives references back newest first.
*/
template <typename Interface>
class InterfaceHolder
{
public:
    InterfaceHolder() noexcept = default;
    ~InterfaceHolder()
    {
        ReleaseAndClear();
    }

    Interface* Get() const noexcept
    {
        return mInterface;
    }
    Interface* operator->() const noexcept
    {
        return mInterface;
    }
    explicit operator bool() const noexcept
    {
        return mInterface != nullptr;
    }

    /** Gives back the owned reference, if any. */
    void ReleaseAndClear() noexcept
    {
        if (auto* held = mInterface)
        {
            mInterface = nullptr;
            held->Release();
        }
    }

    /** Forgets the interface without giving its reference back. */
    void ClearWithoutRelease() noexcept
    {
        mInterface = nullptr;
    }

    /** Takes over one reference that the caller owns. */
    void Adopt (Interface* anInterface) noexcept
    {
        ReleaseAndClear();
        mInterface = anInterface;
    }

    /** Adds a reference of its own to an interface that the caller keeps. */
    void Share (Interface* anInterface) noexcept
    {
        if (anInterface != nullptr)
            anInterface->AddRef();

        Adopt (anInterface);
    }

private:
    Interface* mInterface = nullptr;

    InterfaceHolder (const InterfaceHolder&) = delete;
    InterfaceHolder& operator= (const InterfaceHolder&) = delete;
};

/** Asks source for iid into holder. A failed query owns nothing, whatever it wrote; a holder that
    stays null means the host does not offer that interface or version.
*/
template <typename Interface>
ACFRESULT AcquireByQuery (IACFUnknown* source, const acfIID& iid, InterfaceHolder<Interface>& holder)
{
    holder.ReleaseAndClear();

    if (source == nullptr)
        return ACF_E_POINTER;

    void* delivered = nullptr;
    const ACFRESULT result = source->QueryInterface (iid, &delivered);

    if (result == ACF_OK)
        holder.Adopt (static_cast<Interface*> (delivered));

    return result;
}

/** Has the factory create a host object of class clsid and keeps its interface iid. As with
    queries, a failed creation owns nothing.
*/
template <typename Interface>
ACFRESULT CreateHostObject (HostComponentFactory& factory, const acfCLSID& clsid, const acfIID& iid, InterfaceHolder<Interface>& holder)
{
    holder.ReleaseAndClear();

    void* created = nullptr;
    const ACFRESULT result = factory.CreateHostObject (clsid, nullptr, iid, &created);

    if (result == ACF_OK)
        holder.Adopt (static_cast<Interface*> (created));

    return result;
}

/** Queries hostUnknown for the host's component factory. False when the host offers none; a host
    that reports success without delivering a factory makes it throw ACF_E_POINTER as a 32-bit
    integer.
*/
inline bool AcquireComponentFactory (IACFUnknown* hostUnknown, InterfaceHolder<HostComponentFactory>& factory)
{
    if (AcquireByQuery (hostUnknown, IID_HostComponentFactory, factory) != ACF_OK)
        return false;

    if (! factory)
        throw ACF_E_POINTER;

    return true;
}

/** Creates a host object through the host's component factory and keeps its interface iid.
    Without a factory nothing is created; see AcquireComponentFactory for the one case that throws.
*/
template <typename Interface>
ACFRESULT AcquireByCreate (IACFUnknown* hostUnknown, const acfCLSID& clsid, const acfIID& iid, InterfaceHolder<Interface>& holder)
{
    InterfaceHolder<HostComponentFactory> factory;

    if (! AcquireComponentFactory (hostUnknown, factory))
    {
        holder.ReleaseAndClear();
        return ACF_E_NOINTERFACE;
    }

    return CreateHostObject (*factory.Get(), clsid, iid, holder);
}

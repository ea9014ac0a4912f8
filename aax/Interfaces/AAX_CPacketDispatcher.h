#pragma once

#include "AAX_Errors.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AAX_IController;
class AAX_IACFEffectParameters;

/** A data packet that is posted to one host port. */
struct DispatchPacket
{
    int32_t mPort;
    bool mDirty;                // to be filled and posted at the next pass
    int32_t mSize;              // bytes to post
    std::vector<uint8_t> mData; // made with 8 bytes, the largest value a packet carries, so filling never allocates
    bool mVisited;              // dealt with in the current pass: posted at most once a pass
};

/** Fills a packet for a parameter. */
class AAX_IPacketHandler
{
public:
    virtual ~AAX_IPacketHandler() = default;

    virtual AAX_IPacketHandler* Clone() const = 0;
    virtual AAX_Result Invoke (AAX_CParamID id, DispatchPacket& packet) const = 0;
};

/** A packet handler that calls an operation of a worker object: the one that takes the
    identifier when it is set, else the other; -20004 without either.
*/
template <typename Worker>
class AAX_CPacketHandler final : public AAX_IPacketHandler
{
public:
    using Handler = AAX_Result (Worker::*) (DispatchPacket&);
    using HandlerWithId = AAX_Result (Worker::*) (AAX_CParamID, DispatchPacket&);

    AAX_CPacketHandler (Worker* worker, Handler handler) noexcept
        : mWorker (worker)
        , mHandler (handler)
        , mHandlerWithId (nullptr)
    {
    }
    AAX_CPacketHandler (Worker* worker, HandlerWithId handler) noexcept
        : mWorker (worker)
        , mHandler (nullptr)
        , mHandlerWithId (handler)
    {
    }

    AAX_CPacketHandler* Clone() const override
    {
        return new AAX_CPacketHandler (*this);
    }

    AAX_Result Invoke (AAX_CParamID id, DispatchPacket& packet) const override
    {
        if (mHandlerWithId != nullptr)
            return (mWorker->*mHandlerWithId) (id, packet);

        if (mHandler != nullptr)
            return (mWorker->*mHandler) (packet);

        return AAX_ERROR_NULL_OBJECT;
    }

private:
    Worker* mWorker;
    Handler mHandler;
    HandlerWithId mHandlerWithId;
};

/** A mutex that the thread holding it may enter again: Lock then answers false without waiting,
    and only the Unlock that matches a Lock which answered true releases it. Without a platform
    mutex (making one failed) Lock always answers false.
*/
class AAX_CThreadMutex
{
public:
    AAX_CThreadMutex();
    ~AAX_CThreadMutex();

    /** True when this call locked. */
    bool Lock();
    /** Releases the mutex when the calling thread holds it; otherwise does nothing. */
    void Unlock();

private:
    std::atomic<uint32_t> mOwnerThread; // read by threads that do not hold the mutex
    void* mHandle;

    AAX_CThreadMutex (const AAX_CThreadMutex&) = delete;
    AAX_CThreadMutex& operator= (const AAX_CThreadMutex&) = delete;
};

/** Holds the mutex for a scope, on every way out, when this scope was the one that took it. */
class AAX_CThreadMutexLock
{
public:
    explicit AAX_CThreadMutexLock (AAX_CThreadMutex& mutex)
        : mMutex (mutex)
        , mLocked (mutex.Lock())
    {
    }

    ~AAX_CThreadMutexLock()
    {
        if (mLocked)
            mMutex.Unlock();
    }

private:
    AAX_CThreadMutex& mMutex;
    const bool mLocked;

    AAX_CThreadMutexLock (const AAX_CThreadMutexLock&) = delete;
    AAX_CThreadMutexLock& operator= (const AAX_CThreadMutexLock&) = delete;
};

/** Posts parameter values to the host as packets: a parameter registered on a port marks its
    packet dirty when it changes, and every dirty packet is filled and posted at the next pass.
    All operations are serialised by a mutex that the thread holding it may enter again, so a
    host that calls back into the plug-in from inside a post does not deadlock. After
    registration, marking and posting allocate nothing.
*/
class AAX_CPacketDispatcher
{
public:
    AAX_CPacketDispatcher();
    ~AAX_CPacketDispatcher();

    /** Registers a clone of the handler for the parameter's packet on the port; the packet is
        made dirty when it is new.
    */
    AAX_Result RegisterPacket (AAX_CParamID id, AAX_CFieldIndex port, const AAX_IPacketHandler& handler);
    /** Registers the parameter's value as a single-value packet on the port. */
    AAX_Result RegisterPacket (AAX_CParamID id, AAX_CFieldIndex port);
    /** Marks the packets of every registration of the identifier dirty. */
    AAX_Result MarkDirty (AAX_CParamID id);
    /** Fills and posts each dirty packet once. A packet whose handler fails is cleaned without
        a post (its parameter is gone); one whose post fails stays dirty for the next pass. The
        answer is the first failed post's, or 0. Without a controller nothing is posted, the
        packets stay dirty and the answer is 0.
    */
    AAX_Result PostDirtyPackets();
    /** The handler that RegisterPacket (id, port) uses: the parameter's value, found through the
        effect-parameters interface, as 4 or 8 bytes in the machine's byte order.
    */
    AAX_Result MakeSingleValuePacket (AAX_CParamID id, DispatchPacket& packet);

    /** Where packets are posted; not owned. Null when the effect is not connected. */
    void SetController (AAX_IController* controller);
    /** Where MakeSingleValuePacket finds parameters; not owned. */
    void SetEffectParameters (AAX_IACFEffectParameters* effectParameters);

private:
    struct Registration
    {
        DispatchPacket* packet;
        std::unique_ptr<AAX_IPacketHandler> handler;
    };

    std::map<int32_t, std::unique_ptr<DispatchPacket>> mPackets;
    std::multimap<std::string, Registration, std::less<>> mRegistrations; // identifiers compared byte for byte
    AAX_IController* mController;
    AAX_IACFEffectParameters* mEffectParameters;
    AAX_CThreadMutex mMutex;

    AAX_CPacketDispatcher (const AAX_CPacketDispatcher&) = delete;
    AAX_CPacketDispatcher& operator= (const AAX_CPacketDispatcher&) = delete;
};

#pragma once

#include "AAX_Errors.h"

#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

class AAX_IController;
class AAX_IACFEffectParameters;

/** A data packet that is posted to one host port. */
struct DispatchPacket
{
    int32_t mPort;
    bool mDirty;
    int32_t mSize;
    std::vector<uint8_t> mData;
};

/** Fills a packet for a parameter. */
class AAX_IPacketHandler
{
public:
    virtual ~AAX_IPacketHandler() = default;

    virtual AAX_IPacketHandler* Clone() const = 0;
    virtual AAX_Result Invoke (AAX_CParamID id, DispatchPacket& packet) const = 0;
};

/** A packet handler that calls an operation of a worker object. */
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

/** A mutex that the thread holding it may enter again; only the outermost Unlock releases it. */
class AAX_CThreadMutex
{
public:
    AAX_CThreadMutex();
    ~AAX_CThreadMutex();

    /** True when this call locked; false without a kernel mutex or when this thread holds it already. */
    bool Lock();
    void Unlock();

private:
    std::atomic<uint32_t> mOwnerThread;
    void* mHandle;

    AAX_CThreadMutex (const AAX_CThreadMutex&) = delete;
    AAX_CThreadMutex& operator= (const AAX_CThreadMutex&) = delete;
};

/** Posts each parameter's packets to the host when the parameter has changed. */
class AAX_CPacketDispatcher
{
public:
    AAX_CPacketDispatcher();
    ~AAX_CPacketDispatcher();

    AAX_Result RegisterPacket (AAX_CParamID id, AAX_CFieldIndex port, const AAX_IPacketHandler& handler);
    /** Registers the parameter's value as a single-value packet on the port. */
    AAX_Result RegisterPacket (AAX_CParamID id, AAX_CFieldIndex port);
    AAX_Result MarkDirty (AAX_CParamID id);
    AAX_Result PostDirtyPackets();
    AAX_Result MakeSingleValuePacket (AAX_CParamID id, DispatchPacket& packet);

private:
    friend class AAX_CEffectParameters;

    std::map<int32_t, DispatchPacket*> mPackets;
    std::multimap<std::string, std::pair<DispatchPacket*, AAX_IPacketHandler*>> mRegistrations;
    AAX_IController* mController;
    AAX_IACFEffectParameters* mEffectParameters;
    AAX_CThreadMutex mMutex;

    AAX_CPacketDispatcher (const AAX_CPacketDispatcher&) = delete;
    AAX_CPacketDispatcher& operator= (const AAX_CPacketDispatcher&) = delete;
};

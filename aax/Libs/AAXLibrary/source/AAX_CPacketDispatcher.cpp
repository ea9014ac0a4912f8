/*
 * Collects parameter changes and posts them to the controller as small data packets, one packet
 * per port. RegisterPacket ties a parameter identifier to a port and to a handler that fills the
 * packet, and several identifiers may share one port's packet. MarkDirty flags the packets of an
 * identifier, and PostDirtyPackets fills and posts each flagged packet once per pass. The
 * controller and the effect parameters are set separately, and all of these calls take the same
 * mutex over the packet and registration maps.
 */
#include "AAX_CPacketDispatcher.h"

#include "AAX_IACFEffectParameters.h"
#include "AAX_IController.h"
#include "AAX_IParameter.h"

#include <cstring>
#include <string_view>

namespace
{
constexpr size_t largestValueSize = 8;

template <typename Value>
AAX_Result FillWith (DispatchPacket& packet, Value value)
{
    static_assert (sizeof (Value) <= largestValueSize, "packets are made for 8 bytes");

    // An int32_t fills four bytes and sets the size to 4, while a double fills all eight.
    packet.mSize = static_cast<int32_t> (sizeof (Value));
    packet.mData.resize (sizeof (Value));
    std::memcpy (packet.mData.data(), &value, sizeof (Value));
    return AAX_SUCCESS;
}
// A discrete parameter sends the value of the step it is on: whoever reads the port sees one of
// its steps, never a value between two (the bypass port is read as on when any bit is set).
float SteppedValue (const AAX_IParameter& parameter, float value)
{
    if (parameter.GetType() != AAX_eParameterType_Discrete || parameter.GetNumberOfSteps() < 2)
        return value;

    // With three steps and the parameter on step 1, the value sent is the real value at position
    // 0.5. If the taper gives no float, the value read is kept.
    float stepped = value;
    return parameter.DenormalizeToFloat (parameter.StepToNormalized (parameter.CurrentStep()), stepped) ? stepped : value;
}
} // namespace

AAX_CPacketDispatcher::AAX_CPacketDispatcher()
    : mController (nullptr)
    , mEffectParameters (nullptr)
{
}

AAX_CPacketDispatcher::~AAX_CPacketDispatcher()
{
    AAX_CThreadMutexLock lock (mMutex);
    mPackets.clear();
    mRegistrations.clear();
}

AAX_Result AAX_CPacketDispatcher::RegisterPacket (AAX_CParamID id, AAX_CFieldIndex port, const AAX_IPacketHandler& handler)
{
    if (id == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    AAX_CThreadMutexLock lock (mMutex);

    auto packet = mPackets.find (port);

    if (packet == mPackets.end())
    {
        // A new port's packet gets room for the largest value FillWith writes. A second identifier
        // on the same port shares this packet.
        auto made = std::make_unique<DispatchPacket> (DispatchPacket { port, true, 0, std::vector<uint8_t> (largestValueSize, 0), false });
        packet = mPackets.emplace (port, std::move (made)).first;
    }

    // The handler is cloned, so the caller's object need not outlive the registration.
    std::unique_ptr<AAX_IPacketHandler> clone (handler.Clone());
    mRegistrations.emplace (id, Registration { packet->second.get(), std::move (clone) });
    return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::RegisterPacket (AAX_CParamID id, AAX_CFieldIndex port)
{
    return RegisterPacket (id, port, AAX_CPacketHandler<AAX_CPacketDispatcher> (this, &AAX_CPacketDispatcher::MakeSingleValuePacket));
}

AAX_Result AAX_CPacketDispatcher::MarkDirty (AAX_CParamID id)
{
    if (id == nullptr)
        return AAX_SUCCESS;

    AAX_CThreadMutexLock lock (mMutex);

    // An identifier registered more than once marks each of its packets.
    const auto [first, last] = mRegistrations.equal_range (std::string_view (id));

    for (auto entry = first; entry != last; ++entry)
        entry->second.packet->mDirty = true;

    return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::PostDirtyPackets()
{
    AAX_CThreadMutexLock lock (mMutex);

    // Not connected (or no longer): dirty packets wait for the next controller.
    if (mController == nullptr)
        return AAX_SUCCESS;

    // Visited marks stop a packet shared by several identifiers from being filled and posted more
    // than once in a pass; the first dirty registration in map order fills it.
    for (auto& entry : mPackets)
        entry.second->mVisited = false;

    AAX_Result result = AAX_SUCCESS;

    for (auto& [id, registration] : mRegistrations)
    {
        auto& packet = *registration.packet;

        if (! packet.mDirty || packet.mVisited)
            continue;

        // Cleaned before it is filled: a change marked meanwhile, even from inside the post,
        // makes it dirty again for the next pass.
        packet.mVisited = true;
        packet.mDirty = false;

        // A handler fails when its parameter is gone: there is nothing to post.
        if (registration.handler->Invoke (id.c_str(), packet) != AAX_SUCCESS)
            continue;

        const AAX_Result posted = mController->PostPacket (packet.mPort, packet.mData.data(), static_cast<uint32_t> (packet.mSize));

        // A failed post leaves the packet dirty for the next pass, and the first failure code is
        // what the pass returns.
        if (posted != AAX_SUCCESS)
        {
            packet.mDirty = true;

            if (result == AAX_SUCCESS)
                result = posted;
        }
    }

    return result;
}

AAX_Result AAX_CPacketDispatcher::MakeSingleValuePacket (AAX_CParamID id, DispatchPacket& packet)
{
    AAX_IParameter* parameter = nullptr;

    if (mEffectParameters == nullptr || mEffectParameters->FindParameter (id, &parameter) != AAX_SUCCESS || parameter == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    bool boolValue = false;
    float floatValue = 0;
    int32_t intValue = 0;
    double doubleValue = 0;

    // The parameter answers only for its own value kind, so the first read that succeeds decides
    // the packet's size. A bool goes out as a four-byte 1 or 0.
    if (parameter->ReadBool (boolValue))
        return FillWith (packet, int32_t (boolValue ? 1 : 0));

    if (parameter->ReadFloat (floatValue))
        return FillWith (packet, SteppedValue (*parameter, floatValue));

    if (parameter->ReadInt32 (intValue))
        return FillWith (packet, intValue);

    if (parameter->ReadDouble (doubleValue))
        return FillWith (packet, doubleValue);

    return AAX_ERROR_NULL_OBJECT;
}

void AAX_CPacketDispatcher::SetController (AAX_IController* controller)
{
    AAX_CThreadMutexLock lock (mMutex);
    mController = controller;
}

void AAX_CPacketDispatcher::SetEffectParameters (AAX_IACFEffectParameters* effectParameters)
{
    AAX_CThreadMutexLock lock (mMutex);
    mEffectParameters = effectParameters;
}

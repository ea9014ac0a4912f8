/*
 * Forwards the plug-in's transport queries to the host transport interfaces found on the host
 * unknown. The constructor queries three interface versions once. Each method then calls the
 * matching method of one version, or, when that version is missing, answers a fixed error without
 * touching its out arguments. First-version methods answer the null-object result and
 * later-version methods the unimplemented result, so a caller can tell an absent transport from
 * one that only lacks a newer version.
 */
#include "AAX_VTransport.h"

#include "AAX_Errors.h"
#include "AAX_UIDs.h"

AAX_VTransport::AAX_VTransport (IACFUnknown* hostUnknown)
{
    // A null unknown leaves all three holders null, so every method answers its missing-version
    // result.
    if (hostUnknown == nullptr)
        return;

    AcquireByQuery (hostUnknown, AAX_IID_Transport, mITransport);
    AcquireByQuery (hostUnknown, AAX_IID_TransportV2, mITransportV2);
    AcquireByQuery (hostUnknown, AAX_IID_TransportV3, mITransportV3);
}

AAX_VTransport::~AAX_VTransport() = default;

AAX_Result AAX_VTransport::GetCurrentTempo (double* outBeatsPerMinute) const
{
    return mITransport ? mITransport->GetCurrentTempo (outBeatsPerMinute) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::GetCurrentMeter (int32_t* outNumerator, int32_t* outDenominator) const
{
    return mITransport ? mITransport->GetCurrentMeter (outNumerator, outDenominator) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::IsTransportPlaying (bool* outIsPlaying) const
{
    return mITransport ? mITransport->IsTransportPlaying (outIsPlaying) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::GetCurrentTickPosition (int64_t* outTicks) const
{
    return mITransport ? mITransport->GetCurrentTickPosition (outTicks) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::GetCurrentLoopPosition (bool* outIsLooping, int64_t* outStartTick, int64_t* outEndTick) const
{
    return mITransport ? mITransport->GetCurrentLoopPosition (outIsLooping, outStartTick, outEndTick) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::GetCurrentNativeSampleLocation (int64_t* outSample) const
{
    return mITransport ? mITransport->GetCurrentNativeSampleLocation (outSample) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::GetCustomTickPosition (int64_t* outTicks, int64_t sample) const
{
    return mITransport ? mITransport->GetCustomTickPosition (outTicks, sample) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::GetBarBeatPosition (int32_t* outBars, int32_t* outBeats, int64_t* outDisplayTicks, int64_t sample) const
{
    return mITransport ? mITransport->GetBarBeatPosition (outBars, outBeats, outDisplayTicks, sample) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::Reserved9() const
{
    // The reserved methods call host methods numbered two higher, from Reserved9 calling
    // Reserved11 through Reserved15 calling Reserved17.
    return mITransport ? mITransport->Reserved11() : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::Reserved10() const
{
    return mITransport ? mITransport->Reserved12() : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::GetTimelineSelectionStartPosition (int64_t* outSample) const
{
    return mITransportV2 ? mITransportV2->GetTimelineSelectionStartPosition (outSample) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VTransport::GetTimeCodeInfo (AAX_EFrameRate* outFrameRate, int32_t* outOffset) const
{
    return mITransportV2 ? mITransportV2->GetTimeCodeInfo (outFrameRate, outOffset) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VTransport::Reserved13() const
{
    return mITransportV2 ? mITransportV2->Reserved15() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VTransport::Reserved14() const
{
    return mITransportV2 ? mITransportV2->Reserved16() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VTransport::Reserved15() const
{
    // This is the only method that uses the third version.
    return mITransportV3 ? mITransportV3->Reserved17() : AAX_ERROR_UNIMPLEMENTED;
}

#pragma once

#include "AAX_IACFTransport.h"
#include "AAX_ITransport.h"
#include "ACF/InterfaceHolder.h"

/** The host's transport. Versions that the host does not offer answer -20004 (the first) or
    -20009 (later ones).
*/
class AAX_VTransport final : public AAX_ITransport
{
public:
    /** Without a host unknown every holder stays null. */
    explicit AAX_VTransport (IACFUnknown* hostUnknown);
    ~AAX_VTransport() override;

    AAX_Result GetCurrentTempo (double* outBeatsPerMinute) const override;
    AAX_Result GetCurrentMeter (int32_t* outNumerator, int32_t* outDenominator) const override;
    AAX_Result IsTransportPlaying (bool* outIsPlaying) const override;
    AAX_Result GetCurrentTickPosition (int64_t* outTicks) const override;
    AAX_Result GetCurrentLoopPosition (bool* outIsLooping, int64_t* outStartTick, int64_t* outEndTick) const override;
    AAX_Result GetCurrentNativeSampleLocation (int64_t* outSample) const override;
    AAX_Result GetCustomTickPosition (int64_t* outTicks, int64_t sample) const override;
    AAX_Result GetBarBeatPosition (int32_t* outBars, int32_t* outBeats, int64_t* outDisplayTicks, int64_t sample) const override;
    AAX_Result Reserved9() const override;
    AAX_Result Reserved10() const override;
    AAX_Result GetTimelineSelectionStartPosition (int64_t* outSample) const override;
    AAX_Result GetTimeCodeInfo (AAX_EFrameRate* outFrameRate, int32_t* outOffset) const override;
    AAX_Result Reserved13() const override;
    AAX_Result Reserved14() const override;
    AAX_Result Reserved15() const override;

private:
    // In order of acquisition: destruction gives the references back newest first.
    InterfaceHolder<AAX_IACFTransport> mITransport;
    InterfaceHolder<AAX_IACFTransport_V2> mITransportV2;
    InterfaceHolder<AAX_IACFTransport_V3> mITransportV3;

    AAX_VTransport (const AAX_VTransport&) = delete;
    AAX_VTransport& operator= (const AAX_VTransport&) = delete;
};

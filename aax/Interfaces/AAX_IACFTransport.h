/*
 * Declares the host transport that the plug-in queries for tempo, meter, play state, positions in
 * ticks and samples, loop range, selection start and time code. The operations are pure virtual
 * slots in a fixed order: V2 appends slots 13 to 16 and V3 appends slot 17. Each answer comes back
 * through out-pointers, separate from the returned result code.
 */
#pragma once

#include "AAX_Enums.h"

/** The host's transport, three versions of one interface: each extends the one before. Tick
    values count 960000 to the quarter note.
*/
class AAX_IACFTransport : public IACFUnknown
{
public:
    virtual AAX_Result GetCurrentTempo (double* outBeatsPerMinute) = 0;                                                        // slot 3
    virtual AAX_Result GetCurrentMeter (int32_t* outNumerator, int32_t* outDenominator) = 0;                                   // slot 4
    virtual AAX_Result IsTransportPlaying (bool* outIsPlaying) = 0;                                                            // slot 5
    // As an example of the tick scale, at 120 quarter notes per minute one second spans 2 × 960000
    // = 1,920,000 ticks.
    virtual AAX_Result GetCurrentTickPosition (int64_t* outTicks) = 0;                                                         // slot 6
    virtual AAX_Result GetCurrentLoopPosition (bool* outIsLooping, int64_t* outStartTick, int64_t* outEndTick) = 0;            // slot 7
    virtual AAX_Result GetCurrentNativeSampleLocation (int64_t* outSample) = 0;                                                // slot 8
    // sample gives the sample location to convert, as opposed to slot 6, which reports the current
    // position.
    virtual AAX_Result GetCustomTickPosition (int64_t* outTicks, int64_t sample) = 0;                                          // slot 9
    // Splits one sample location into bars, beats and a remaining tick count, each written through
    // its own pointer.
    virtual AAX_Result GetBarBeatPosition (int32_t* outBars, int32_t* outBeats, int64_t* outDisplayTicks, int64_t sample) = 0; // slot 10
    virtual AAX_Result Reserved11() = 0;                                                                                       // slot 11
    virtual AAX_Result Reserved12() = 0;                                                                                       // slot 12

protected:
    // Protected so that no caller can delete the object through this interface; V2 and V3 do the
    // same.
    ~AAX_IACFTransport() = default;
};

class AAX_IACFTransport_V2 : public AAX_IACFTransport
{
public:
    virtual AAX_Result GetTimelineSelectionStartPosition (int64_t* outSample) = 0;             // slot 13
    virtual AAX_Result GetTimeCodeInfo (AAX_EFrameRate* outFrameRate, int32_t* outOffset) = 0; // slot 14
    virtual AAX_Result Reserved15() = 0;                                                       // slot 15
    virtual AAX_Result Reserved16() = 0;                                                       // slot 16

protected:
    ~AAX_IACFTransport_V2() = default;
};

class AAX_IACFTransport_V3 : public AAX_IACFTransport_V2
{
public:
    virtual AAX_Result Reserved17() = 0; // slot 17

protected:
    ~AAX_IACFTransport_V3() = default;
};

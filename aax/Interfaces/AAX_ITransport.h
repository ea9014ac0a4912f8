/*
 * Declares the host's transport as an interface read through output pointers: each operation
 * answers an AAX_Result and fills the values it points to. Positions come either as sample
 * locations or as ticks at 960000 per quarter note, so a 4/4 bar spans 3840000 ticks.
 */
#pragma once

#include "AAX_Enums.h"

/** The host's transport: tempo, meter, play state, positions and loop. Tick values count
    960000 to the quarter note.
*/
class AAX_ITransport
{
public:
    virtual ~AAX_ITransport() = default;

    virtual AAX_Result GetCurrentTempo (double* outBeatsPerMinute) const = 0;                                                        // slot 1
    virtual AAX_Result GetCurrentMeter (int32_t* outNumerator, int32_t* outDenominator) const = 0;                                   // slot 2
    virtual AAX_Result IsTransportPlaying (bool* outIsPlaying) const = 0;                                                            // slot 3
    virtual AAX_Result GetCurrentTickPosition (int64_t* outTicks) const = 0;                                                         // slot 4
    // The loop bounds are ticks, so a loop of two 4/4 bars has an end tick 7680000 above its start
    // tick.
    virtual AAX_Result GetCurrentLoopPosition (bool* outIsLooping, int64_t* outStartTick, int64_t* outEndTick) const = 0;            // slot 5
    virtual AAX_Result GetCurrentNativeSampleLocation (int64_t* outSample) const = 0;                                                // slot 6
    // Answers the tick position for the sample location passed in, rather than the current one
    // that slot 4 gives.
    virtual AAX_Result GetCustomTickPosition (int64_t* outTicks, int64_t sample) const = 0;                                          // slot 7
    virtual AAX_Result GetBarBeatPosition (int32_t* outBars, int32_t* outBeats, int64_t* outDisplayTicks, int64_t sample) const = 0; // slot 8
    // Reserved slots hold their place, so GetTimelineSelectionStartPosition stays slot 11 and
    // GetTimeCodeInfo stays slot 12. Removing one would shift every later call the host makes.
    virtual AAX_Result Reserved9() const = 0;                                                                                        // slot 9
    virtual AAX_Result Reserved10() const = 0;                                                                                       // slot 10
    virtual AAX_Result GetTimelineSelectionStartPosition (int64_t* outSample) const = 0;                                             // slot 11
    virtual AAX_Result GetTimeCodeInfo (AAX_EFrameRate* outFrameRate, int32_t* outOffset) const = 0;                                 // slot 12
    virtual AAX_Result Reserved13() const = 0;                                                                                       // slot 13
    virtual AAX_Result Reserved14() const = 0;                                                                                       // slot 14
    virtual AAX_Result Reserved15() const = 0;                                                                                       // slot 15
};

/*
 * Declares the host controller that a plug-in consults for its processing setup: sample rate,
 * input and output stem formats, and whether it runs as AudioSuite. The plug-in also uses it to
 * report latency, post data packets and create page tables. The operations are pure virtual slots
 * 1 to 28 in a fixed order. Many slots are reserved placeholders whose only role is to hold later
 * operations in position.
 */
#pragma once

#include "AAX_Enums.h"
#include "AAX_IPageTable.h"

/** The host controller: sample rate, channel layouts, latency, data packets, page tables. Slots
    21 and 24 write 0 to their answer before they report a missing host interface.
*/
class AAX_IController
{
public:
    // Declared ahead of every operation so the numbered slots follow it; moving it below any of
    // them would shift the table.
    virtual ~AAX_IController() = default;

    // Reserved entries must stay even though nothing names their purpose; deleting one moves every
    // later slot down.
    virtual AAX_Result Reserved1() const = 0;                                                                                                // slot 1
    virtual AAX_Result GetSampleRate (AAX_CSampleRate* outSampleRate) const = 0;                                                             // slot 2
    virtual AAX_Result GetInputStemFormat (AAX_EStemFormat* outFormat) const = 0;                                                            // slot 3
    virtual AAX_Result GetOutputStemFormat (AAX_EStemFormat* outFormat) const = 0;                                                           // slot 4
    virtual AAX_Result Reserved5() const = 0;                                                                                                // slot 5
    virtual AAX_Result Reserved6() const = 0;                                                                                                // slot 6
    virtual AAX_Result Reserved7() const = 0;                                                                                                // slot 7
    // The argument is a count of samples, not a time: for example, 64 samples at a 48000 Hz rate
    // is 64 / 48000 ≈ 1.33 ms.
    virtual AAX_Result SetSignalLatency (int32_t samples) = 0;                                                                               // slot 8
    virtual AAX_Result Reserved9() const = 0;                                                                                                // slot 9
    // port is a context field index, and size is the number of bytes at data to post.
    virtual AAX_Result PostPacket (AAX_CFieldIndex port, const void* data, uint32_t size) = 0;                                               // slot 10
    virtual AAX_Result Reserved11 (const void* first) = 0;                                                                                   // slot 11
    virtual AAX_Result Reserved12 (const void* first, const void* second, uint32_t third) = 0;                                               // slot 12
    virtual AAX_Result Reserved13() const = 0;                                                                                               // slot 13
    virtual AAX_Result Reserved14() const = 0;                                                                                               // slot 14
    virtual AAX_Result Reserved15() const = 0;                                                                                               // slot 15
    virtual AAX_Result Reserved16() const = 0;                                                                                               // slot 16
    virtual AAX_Result Reserved17() const = 0;                                                                                               // slot 17
    virtual AAX_Result Reserved18() const = 0;                                                                                               // slot 18
    virtual AAX_Result Reserved19() const = 0;                                                                                               // slot 19
    virtual AAX_Result Reserved20() const = 0;                                                                                               // slot 20
    virtual AAX_Result Reserved21 (int64_t* outValue) const = 0;                                                                             // slot 21
    virtual AAX_Result Reserved22() const = 0;                                                                                               // slot 22
    virtual AAX_Result Reserved23() const = 0;                                                                                               // slot 23
    virtual AAX_Result GetIsAudioSuite (AAX_CBoolean* outIsAudioSuite) const = 0;                                                            // slot 24
    // The four page-table factories differ only in the count and width of their unnamed arguments.
    // The 64-bit ones sit at different positions in each, so callers must match the exact order
    // and types declared.
    virtual AAX_IPageTable* CreatePageTableA (uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) const = 0;                         // slot 25
    virtual AAX_IPageTable* CreatePageTableB (uint64_t a, uint64_t b, uint32_t c, uint32_t d) const = 0;                                     // slot 26
    virtual AAX_IPageTable* CreatePageTableC (uint64_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f, uint32_t g) const = 0; // slot 27
    virtual AAX_IPageTable* CreatePageTableD (uint64_t a, uint32_t b, uint64_t c, uint32_t d, uint32_t e) const = 0;                         // slot 28
};

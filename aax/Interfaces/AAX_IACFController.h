#pragma once

#include "AAX_Enums.h"

/** The host's controller, three versions of one interface: each extends the one before. The
    library calls each operation through AAX_VController and passes its arguments unchanged;
    operations named ReservedN have no caller in the plug-in and keep their slots.
*/
class AAX_IACFController : public IACFUnknown
{
public:
    virtual AAX_Result Reserved3() = 0;                                                        // slot 3
    virtual AAX_Result GetSampleRate (AAX_CSampleRate* outSampleRate) = 0;                     // slot 4
    virtual AAX_Result GetInputStemFormat (AAX_EStemFormat* outFormat) = 0;                    // slot 5
    virtual AAX_Result GetOutputStemFormat (AAX_EStemFormat* outFormat) = 0;                   // slot 6
    virtual AAX_Result Reserved7() = 0;                                                        // slot 7
    virtual AAX_Result Reserved8() = 0;                                                        // slot 8
    virtual AAX_Result Reserved9() = 0;                                                        // slot 9
    virtual AAX_Result SetSignalLatency (int32_t samples) = 0;                                 // slot 10
    virtual AAX_Result Reserved11() = 0;                                                       // slot 11
    virtual AAX_Result PostPacket (AAX_CFieldIndex port, const void* data, uint32_t size) = 0; // slot 12
    virtual AAX_Result Reserved13() = 0;                                                       // slot 13
    virtual AAX_Result Reserved14() = 0;                                                       // slot 14
    virtual AAX_Result Reserved15() = 0;                                                       // slot 15
    virtual AAX_Result Reserved16() = 0;                                                       // slot 16
    virtual AAX_Result Reserved17() = 0;                                                       // slot 17
    virtual AAX_Result Reserved18() = 0;                                                       // slot 18
    virtual AAX_Result Reserved19() = 0;                                                       // slot 19

protected:
    ~AAX_IACFController() = default;
};

class AAX_IACFController_V2 : public AAX_IACFController
{
public:
    virtual AAX_Result Reserved20 (const void* first, const void* second, uint32_t third) = 0; // slot 20
    virtual AAX_Result Reserved21() = 0;                                                       // slot 21
    virtual AAX_Result Reserved22 (int64_t* outValue) = 0;                                     // slot 22
    virtual AAX_Result Reserved23() = 0;                                                       // slot 23

protected:
    ~AAX_IACFController_V2() = default;
};

class AAX_IACFController_V3 : public AAX_IACFController_V2
{
public:
    virtual AAX_Result Reserved24() = 0;                                    // slot 24
    virtual AAX_Result GetIsAudioSuite (AAX_CBoolean* outIsAudioSuite) = 0; // slot 25

protected:
    ~AAX_IACFController_V3() = default;
};

/** The host's page-table controller, two versions. Each operation fills the host page table
    passed last (which may be null) and answers 0 on success.
*/
class AAX_IACFPageTableController : public IACFUnknown
{
public:
    virtual AAX_Result CreatePageTableA (uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, IACFUnknown* table) = 0; // slot 3
    virtual AAX_Result CreatePageTableB (uint64_t a, uint64_t b, uint32_t c, uint32_t d, IACFUnknown* table) = 0;             // slot 4

protected:
    ~AAX_IACFPageTableController() = default;
};

class AAX_IACFPageTableController_V2 : public AAX_IACFPageTableController
{
public:
    virtual AAX_Result CreatePageTableC (uint64_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f, uint32_t g, IACFUnknown* table) = 0; // slot 5
    virtual AAX_Result CreatePageTableD (uint64_t a, uint32_t b, uint64_t c, uint32_t d, uint32_t e, IACFUnknown* table) = 0;                         // slot 6

protected:
    ~AAX_IACFPageTableController_V2() = default;
};

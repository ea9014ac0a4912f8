#pragma once

#include "AAX.h"

/** A host page table as the plug-in's page-table hook receives it. Every operation answers the
    host's result, or -20009 when the host's table lacks that version.
*/
class AAX_IPageTable
{
public:
    virtual ~AAX_IPageTable() = default;

    virtual AAX_Result Reserved1() = 0;  // slot 1
    virtual AAX_Result Reserved2() = 0;  // slot 2
    virtual AAX_Result Reserved3() = 0;  // slot 3
    virtual AAX_Result Reserved4() = 0;  // slot 4
    virtual AAX_Result Reserved5() = 0;  // slot 5
    virtual AAX_Result Reserved6() = 0;  // slot 6
    virtual AAX_Result Reserved7() = 0;  // slot 7
    virtual AAX_Result Reserved8() = 0;  // slot 8
    virtual AAX_Result Reserved9() = 0;  // slot 9
    virtual AAX_Result Reserved10() = 0; // slot 10
    virtual AAX_Result Reserved11() = 0; // slot 11
    virtual AAX_Result Reserved12() = 0; // slot 12
    virtual AAX_Result Reserved13() = 0; // slot 13
    virtual AAX_Result Reserved14() = 0; // slot 14
    virtual AAX_Result Reserved15() = 0; // slot 15
    virtual AAX_Result Reserved16() = 0; // slot 16
    virtual AAX_Result Reserved17() = 0; // slot 17
};

#pragma once

#include "AAX.h"

/** A host page table, two versions of one interface: the second extends the first. Nothing in
    the plug-in calls them; they keep their slots for the page-table hook.
*/
class AAX_IACFPageTable : public IACFUnknown
{
public:
    virtual AAX_Result Reserved3() = 0;  // slot 3
    virtual AAX_Result Reserved4() = 0;  // slot 4
    virtual AAX_Result Reserved5() = 0;  // slot 5
    virtual AAX_Result Reserved6() = 0;  // slot 6
    virtual AAX_Result Reserved7() = 0;  // slot 7
    virtual AAX_Result Reserved8() = 0;  // slot 8
    virtual AAX_Result Reserved9() = 0;  // slot 9
    virtual AAX_Result Reserved10() = 0; // slot 10
    virtual AAX_Result Reserved11() = 0; // slot 11

protected:
    ~AAX_IACFPageTable() = default;
};

class AAX_IACFPageTable_V2 : public AAX_IACFPageTable
{
public:
    virtual AAX_Result Reserved12() = 0; // slot 12
    virtual AAX_Result Reserved13() = 0; // slot 13
    virtual AAX_Result Reserved14() = 0; // slot 14
    virtual AAX_Result Reserved15() = 0; // slot 15
    virtual AAX_Result Reserved16() = 0; // slot 16
    virtual AAX_Result Reserved17() = 0; // slot 17
    virtual AAX_Result Reserved18() = 0; // slot 18
    virtual AAX_Result Reserved19() = 0; // slot 19

protected:
    ~AAX_IACFPageTable_V2() = default;
};

#pragma once

#include "AAX_IACFPageTable.h"
#include "AAX_IPageTable.h"
#include "ACF/InterfaceHolder.h"

/** One host page table. Holds references of its own to the versions that the host object offers;
    whoever hands it the object keeps and gives back its own reference.
*/
class AAX_VPageTable final : public AAX_IPageTable
{
public:
    /** Without a host page table every holder stays null. */
    explicit AAX_VPageTable (IACFUnknown* hostPageTable);
    ~AAX_VPageTable() override;

    AAX_Result Reserved1() override;
    AAX_Result Reserved2() override;
    AAX_Result Reserved3() override;
    AAX_Result Reserved4() override;
    AAX_Result Reserved5() override;
    AAX_Result Reserved6() override;
    AAX_Result Reserved7() override;
    AAX_Result Reserved8() override;
    AAX_Result Reserved9() override;
    AAX_Result Reserved10() override;
    AAX_Result Reserved11() override;
    AAX_Result Reserved12() override;
    AAX_Result Reserved13() override;
    AAX_Result Reserved14() override;
    AAX_Result Reserved15() override;
    AAX_Result Reserved16() override;
    AAX_Result Reserved17() override;

    bool HasFirstVersion() const noexcept
    {
        return static_cast<bool> (mIPageTable);
    }

private:
    // In order of acquisition: destruction gives the references back newest first.
    InterfaceHolder<AAX_IACFPageTable> mIPageTable;
    InterfaceHolder<AAX_IACFPageTable_V2> mIPageTableV2;

    AAX_VPageTable (const AAX_VPageTable&) = delete;
    AAX_VPageTable& operator= (const AAX_VPageTable&) = delete;
};

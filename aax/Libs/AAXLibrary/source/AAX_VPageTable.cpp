/*
 * Wraps a host page table object behind the library's page-table interface. The constructor
 * queries the object for the first and second interface versions and holds whichever it offers,
 * and each Reserved method forwards to the matching host method of one version. Methods 1 through
 * 9 go to the first version and 10 through 17 to the second. A version the host does not offer
 * answers the unimplemented result instead of calling anything.
 */
#include "AAX_VPageTable.h"

#include "AAX_Errors.h"
#include "AAX_UIDs.h"

AAX_VPageTable::AAX_VPageTable (IACFUnknown* hostPageTable)
{
    // Each query fills its holder only when the object offers that version, so a host with just
    // the first leaves the second null and the other way round; a null object leaves both holders
    // null.
    AcquireByQuery (hostPageTable, AAX_IID_PageTable, mIPageTable);
    AcquireByQuery (hostPageTable, AAX_IID_PageTableV2, mIPageTableV2);
}

AAX_VPageTable::~AAX_VPageTable() = default;

AAX_Result AAX_VPageTable::Reserved1()
{
    // The host's method numbers run two ahead of this class's: Reserved1 calls the host's
    // Reserved3, and so on up to Reserved17 calling Reserved19.
    return mIPageTable ? mIPageTable->Reserved3() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VPageTable::Reserved2()
{
    return mIPageTable ? mIPageTable->Reserved4() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VPageTable::Reserved3()
{
    return mIPageTable ? mIPageTable->Reserved5() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VPageTable::Reserved4()
{
    return mIPageTable ? mIPageTable->Reserved6() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VPageTable::Reserved5()
{
    return mIPageTable ? mIPageTable->Reserved7() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VPageTable::Reserved6()
{
    return mIPageTable ? mIPageTable->Reserved8() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VPageTable::Reserved7()
{
    return mIPageTable ? mIPageTable->Reserved9() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VPageTable::Reserved8()
{
    return mIPageTable ? mIPageTable->Reserved10() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VPageTable::Reserved9()
{
    return mIPageTable ? mIPageTable->Reserved11() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VPageTable::Reserved10()
{
    return mIPageTableV2 ? mIPageTableV2->Reserved12() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VPageTable::Reserved11()
{
    return mIPageTableV2 ? mIPageTableV2->Reserved13() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VPageTable::Reserved12()
{
    return mIPageTableV2 ? mIPageTableV2->Reserved14() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VPageTable::Reserved13()
{
    return mIPageTableV2 ? mIPageTableV2->Reserved15() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VPageTable::Reserved14()
{
    return mIPageTableV2 ? mIPageTableV2->Reserved16() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VPageTable::Reserved15()
{
    return mIPageTableV2 ? mIPageTableV2->Reserved17() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VPageTable::Reserved16()
{
    return mIPageTableV2 ? mIPageTableV2->Reserved18() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VPageTable::Reserved17()
{
    return mIPageTableV2 ? mIPageTableV2->Reserved19() : AAX_ERROR_UNIMPLEMENTED;
}

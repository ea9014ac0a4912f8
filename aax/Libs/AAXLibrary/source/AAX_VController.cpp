/*
 * Forwards the plug-in's controller calls to the host's controller interfaces, chosen by version,
 * and builds page tables through the host. The constructor queries the host unknown once for each
 * controller version, each page-table controller version and the component factory. Each method
 * then checks only the holder it needs, so any mix of interfaces may be present. Calls on the
 * first controller version answer AAX_ERROR_NULL_OBJECT when it is missing, and later versions
 * answer AAX_ERROR_UNIMPLEMENTED. A page table is made empty by the factory, filled by a
 * page-table controller and wrapped in a new AAX_VPageTable that this class keeps no pointer to.
 */
#include "AAX_VController.h"

#include "AAX_Errors.h"
#include "AAX_UIDs.h"
#include "AAX_VPageTable.h"

#include <memory>

AAX_VController::AAX_VController (IACFUnknown* hostUnknown)
{
    if (hostUnknown == nullptr)
        return;

    // Each query stands alone, so one missing version does not stop the others from being kept.
    AcquireByQuery (hostUnknown, AAX_IID_Controller, mIController);
    AcquireByQuery (hostUnknown, AAX_IID_ControllerV2, mIControllerV2);
    AcquireByQuery (hostUnknown, AAX_IID_ControllerV3, mIControllerV3);
    AcquireByQuery (hostUnknown, AAX_IID_PageTableController, mIPageTableController);
    AcquireByQuery (hostUnknown, AAX_IID_PageTableControllerV2, mIPageTableControllerV2);

    // Only a failure leaves the factory out: any other answer hands over a reference.
    void* factory = nullptr;

    // Unlike page-table creation below, any non-negative result keeps the factory here, including
    // successes other than ACF_OK.
    if (hostUnknown->QueryInterface (IID_HostComponentFactory, &factory) >= 0)
        mIComponentFactory.Adopt (static_cast<HostComponentFactory*> (factory));
}

AAX_VController::~AAX_VController() = default;

AAX_Result AAX_VController::Reserved1() const
{
    return mIController ? mIController->Reserved3() : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::GetSampleRate (AAX_CSampleRate* outSampleRate) const
{
    return mIController ? mIController->GetSampleRate (outSampleRate) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::GetInputStemFormat (AAX_EStemFormat* outFormat) const
{
    return mIController ? mIController->GetInputStemFormat (outFormat) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::GetOutputStemFormat (AAX_EStemFormat* outFormat) const
{
    return mIController ? mIController->GetOutputStemFormat (outFormat) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::Reserved5() const
{
    return mIController ? mIController->Reserved7() : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::Reserved6() const
{
    return mIController ? mIController->Reserved8() : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::Reserved7() const
{
    return mIController ? mIController->Reserved9() : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::SetSignalLatency (int32_t samples)
{
    return mIController ? mIController->SetSignalLatency (samples) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::Reserved9() const
{
    return mIController ? mIController->Reserved11() : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::PostPacket (AAX_CFieldIndex port, const void* data, uint32_t size)
{
    return mIController ? mIController->PostPacket (port, data, size) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::Reserved11 (const void* first)
{
    // Forwards with no second pointer and a zero count, so without the second controller version
    // this also answers AAX_ERROR_UNIMPLEMENTED.
    return Reserved12 (first, nullptr, 0);
}

AAX_Result AAX_VController::Reserved12 (const void* first, const void* second, uint32_t third)
{
    return mIControllerV2 ? mIControllerV2->Reserved20 (first, second, third) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VController::Reserved13() const
{
    return mIController ? mIController->Reserved13() : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::Reserved14() const
{
    return mIController ? mIController->Reserved14() : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::Reserved15() const
{
    return mIController ? mIController->Reserved15() : AAX_ERROR_NULL_OBJECT;
}

// Slots 16 to 18 reach the host's 18, 16 and 17: the host's order, not ours.
AAX_Result AAX_VController::Reserved16() const
{
    return mIController ? mIController->Reserved18() : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::Reserved17() const
{
    return mIController ? mIController->Reserved16() : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::Reserved18() const
{
    return mIController ? mIController->Reserved17() : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::Reserved19() const
{
    return mIController ? mIController->Reserved19() : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::Reserved20() const
{
    return mIControllerV2 ? mIControllerV2->Reserved21() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VController::Reserved21 (int64_t* outValue) const
{
    // Like GetIsAudioSuite, this zeroes the out value when the second version is missing, so
    // outValue must point somewhere valid even then.
    if (mIControllerV2)
        return mIControllerV2->Reserved22 (outValue);

    *outValue = 0;
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VController::Reserved22() const
{
    return mIControllerV2 ? mIControllerV2->Reserved23() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VController::Reserved23() const
{
    return mIControllerV3 ? mIControllerV3->Reserved24() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VController::GetIsAudioSuite (AAX_CBoolean* outIsAudioSuite) const
{
    if (mIControllerV3)
        return mIControllerV3->GetIsAudioSuite (outIsAudioSuite);

    // The framework reads the answer without looking at the result.
    *outIsAudioSuite = 0;
    return AAX_ERROR_UNIMPLEMENTED;
}

//==============================================================================
template <typename Fill>
AAX_IPageTable* AAX_VController::CreatePageTable (AAX_IACFPageTableController* pageTableController, Fill&& fill) const
{
    // A null controller means the host lacks that page-table version; returning here keeps the
    // fill lambda from using it.
    if (pageTableController == nullptr)
        return nullptr;

    InterfaceHolder<IACFUnknown> table;

    // Without a factory no table is made, yet fill still runs with a null table; the ! table test
    // below then returns null.
    if (mIComponentFactory)
    {
        void* created = nullptr;
        const ACFRESULT result = mIComponentFactory->CreateHostObject (AAX_CLSID_PageTable, nullptr, AAX_IID_PageTableV2, &created);

        // A success other than 0 still hands over its reference; a failure hands over nothing.
        if (result >= 0)
            table.Adopt (static_cast<IACFUnknown*> (created));

        // Only exactly ACF_OK keeps the table: a positive success such as 1 is adopted above and
        // released here, so fill then gets null and no reference is left behind.
        if (result != ACF_OK)
            table.ReleaseAndClear();
    }

    // fill asks the page-table controller to populate the host table; a failed fill or an absent
    // table both return null, and the local holder gives its reference back when it leaves scope.
    if (fill (table.Get()) != AAX_SUCCESS || ! table)
        return nullptr;

    // The caller owns the new page table; the local holder's own reference ends with this
    // function.
    return new AAX_VPageTable (table.Get());
}

AAX_IPageTable* AAX_VController::CreatePageTableA (uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) const
{
    auto* controller = mIPageTableController.Get();
    // The lambda captures by reference and runs only inside CreatePageTable, so the arguments
    // outlive it.
    return CreatePageTable (controller, [&] (IACFUnknown* table)
                            { return controller->CreatePageTableA (a, b, c, d, e, table); });
}

AAX_IPageTable* AAX_VController::CreatePageTableB (uint64_t a, uint64_t b, uint32_t c, uint32_t d) const
{
    auto* controller = mIPageTableController.Get();
    return CreatePageTable (controller, [&] (IACFUnknown* table)
                            { return controller->CreatePageTableB (a, b, c, d, table); });
}

AAX_IPageTable* AAX_VController::CreatePageTableC (uint64_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f, uint32_t g) const
{
    // C and D need the second page-table controller version; A and B use the first.
    auto* controller = mIPageTableControllerV2.Get();
    return CreatePageTable (controller, [&] (IACFUnknown* table)
                            { return controller->CreatePageTableC (a, b, c, d, e, f, g, table); });
}

AAX_IPageTable* AAX_VController::CreatePageTableD (uint64_t a, uint32_t b, uint64_t c, uint32_t d, uint32_t e) const
{
    auto* controller = mIPageTableControllerV2.Get();
    return CreatePageTable (controller, [&] (IACFUnknown* table)
                            { return controller->CreatePageTableD (a, b, c, d, e, table); });
}

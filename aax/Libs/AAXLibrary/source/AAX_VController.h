/*
 * Declares the controller wrapper. It holds one host interface for each controller version and
 * each page-table controller version, plus the host's component factory, and the constructor fills
 * all of them once from a host unknown.
 */
#pragma once

#include "AAX_IACFController.h"
#include "AAX_IController.h"
#include "ACF/InterfaceHolder.h"

/** The host's controller and page-table controller, and its component factory for creating page
    tables. Versions that the host does not offer answer -20004 (the first controller version) or
    -20009 (later versions); page-table creation then answers null.
*/
class AAX_VController final : public AAX_IController
{
public:
    /** Without a host unknown every holder stays null. */
    explicit AAX_VController (IACFUnknown* hostUnknown);
    ~AAX_VController() override;

    AAX_Result Reserved1() const override;
    AAX_Result GetSampleRate (AAX_CSampleRate* outSampleRate) const override;
    AAX_Result GetInputStemFormat (AAX_EStemFormat* outFormat) const override;
    AAX_Result GetOutputStemFormat (AAX_EStemFormat* outFormat) const override;
    AAX_Result Reserved5() const override;
    AAX_Result Reserved6() const override;
    AAX_Result Reserved7() const override;
    AAX_Result SetSignalLatency (int32_t samples) override;
    AAX_Result Reserved9() const override;
    AAX_Result PostPacket (AAX_CFieldIndex port, const void* data, uint32_t size) override;
    // Reaches the same host call as Reserved12, with a null second pointer and a zero count.
    AAX_Result Reserved11 (const void* first) override;
    AAX_Result Reserved12 (const void* first, const void* second, uint32_t third) override;
    AAX_Result Reserved13() const override;
    AAX_Result Reserved14() const override;
    AAX_Result Reserved15() const override;
    AAX_Result Reserved16() const override;
    AAX_Result Reserved17() const override;
    AAX_Result Reserved18() const override;
    AAX_Result Reserved19() const override;
    AAX_Result Reserved20() const override;
    // Writes 0 to *outValue when the second controller version is missing, so outValue must be
    // valid even then.
    AAX_Result Reserved21 (int64_t* outValue) const override;
    AAX_Result Reserved22() const override;
    AAX_Result Reserved23() const override;
    // Also writes 0 when the third controller version is missing.
    AAX_Result GetIsAudioSuite (AAX_CBoolean* outIsAudioSuite) const override;
    // Each returns a new table owned by the caller, or null when the needed controller or the
    // factory is missing or the fill fails.
    AAX_IPageTable* CreatePageTableA (uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) const override;
    AAX_IPageTable* CreatePageTableB (uint64_t a, uint64_t b, uint32_t c, uint32_t d) const override;
    AAX_IPageTable* CreatePageTableC (uint64_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f, uint32_t g) const override;
    AAX_IPageTable* CreatePageTableD (uint64_t a, uint32_t b, uint64_t c, uint32_t d, uint32_t e) const override;

private:
    // Shared by the four page-table creators; fill receives the empty host table and returns the
    // host's result.
    template <typename Fill>
    AAX_IPageTable* CreatePageTable (AAX_IACFPageTableController* pageTableController, Fill&& fill) const;

    // In order of acquisition: destruction gives the references back newest first.
    InterfaceHolder<AAX_IACFController> mIController;
    InterfaceHolder<AAX_IACFController_V2> mIControllerV2;
    InterfaceHolder<AAX_IACFController_V3> mIControllerV3;
    InterfaceHolder<AAX_IACFPageTableController> mIPageTableController;
    InterfaceHolder<AAX_IACFPageTableController_V2> mIPageTableControllerV2;
    // Used only to create empty page tables; without it every page-table call returns null.
    InterfaceHolder<HostComponentFactory> mIComponentFactory;

    // Not copyable, so each host reference held here has a single owner.
    AAX_VController (const AAX_VController&) = delete;
    AAX_VController& operator= (const AAX_VController&) = delete;
};

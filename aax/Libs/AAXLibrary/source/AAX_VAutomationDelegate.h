#pragma once

#include "AAX_IACFAutomationDelegate.h"
#include "AAX_IAutomationDelegate.h"
#include "ACF/InterfaceHolder.h"

/** The host's automation service for parameters; every operation answers -20004 when the host
    does not offer it.
*/
class AAX_VAutomationDelegate final : public AAX_IAutomationDelegate
{
public:
    /** Without a host unknown the holder stays null. */
    explicit AAX_VAutomationDelegate (IACFUnknown* hostUnknown);
    ~AAX_VAutomationDelegate() override;

    AAX_Result AttachId (AAX_CParamID id) override;
    AAX_Result DetachId (AAX_CParamID id) override;
    AAX_Result RequestValue (AAX_CParamID id, double normalized) override;
    AAX_Result PostValue (AAX_CParamID id, double normalized) override;
    AAX_Result BeginTouch (AAX_CParamID id) override;
    AAX_Result EndTouch (AAX_CParamID id) override;
    AAX_Result Reserved7() override;

    /** False when the host does not offer its automation interface. */
    bool HasHostInterface() const noexcept
    {
        return static_cast<bool> (mIAutomationDelegate);
    }

private:
    InterfaceHolder<AAX_IACFAutomationDelegate> mIAutomationDelegate;

    AAX_VAutomationDelegate (const AAX_VAutomationDelegate&) = delete;
    AAX_VAutomationDelegate& operator= (const AAX_VAutomationDelegate&) = delete;
};

/*
 * Owns parameters and finds them by position or by identifier. The vector keeps insertion order
 * and the map takes each identifier to its vector index, so the two must change together.
 * AddParameter either files a parameter in both, with the current automation delegate attached, or
 * destroys it. RemoveAll, which the destructor also runs, destroys each parameter through Destroy.
 */
#include "AAX_CParameterRegistry.h"

#include "AAX_Assert.h"

#include <memory>
#include <string_view>

namespace
{
// Destroy() is how parameters are deleted: their destructors are not public.
struct ParameterDeleter
{
    void operator() (AAX_IParameter* parameter) const
    {
        parameter->Destroy();
    }
};
} // namespace

AAX_CParameterRegistry::AAX_CParameterRegistry()
    : mAutomationDelegate (nullptr)
{
}

AAX_CParameterRegistry::~AAX_CParameterRegistry()
{
    RemoveAll();
}

void AAX_CParameterRegistry::AddParameter (AAX_IParameter* parameter)
{
    // Ownership is taken first, so every early return and every throw below destroys the
    // parameter; a null pointer leaves the unique_ptr empty and no deleter runs.
    std::unique_ptr<AAX_IParameter, ParameterDeleter> owned (parameter);

    if (parameter == nullptr)
        return;

    // The framework ignores the outcome: a refused parameter would otherwise be lost.
    if (GetParameterByID (parameter->Identifier()) != nullptr)
    {
        // On a duplicate identifier the registered parameter keeps its place, and the new one is
        // destroyed on return.
        AAX_REPORT_FAILED_ASSERTION (__LINE__, "GetParameterByID (parameter->Identifier()) == nullptr");
        return;
    }

    // The delegate is attached only here, so parameters added before a later SetAutomationDelegate
    // call are not attached to the new one.
    parameter->AttachAutomation (mAutomationDelegate);

    // Whatever fails to allocate here, the parameter is deleted and neither container keeps it.
    mParameters.push_back (parameter);

    try
    {
        // The index is the slot just filled: the third parameter added gets 2.
        mIndexById.emplace (parameter->Identifier(), mParameters.size() - 1);
    }
    catch (...)
    {
        mParameters.pop_back();
        throw;
    }

    owned.release();
}

AAX_IParameter* AAX_CParameterRegistry::GetParameterByID (AAX_CParamID id) const
{
    return ParameterAtIndex (IndexOfId (id));
}

int32_t AAX_CParameterRegistry::IndexOfId (AAX_CParamID id) const
{
    if (id == nullptr)
        return -1;

    const auto found = mIndexById.find (std::string_view (id));
    return found != mIndexById.end() ? static_cast<int32_t> (found->second) : -1;
}

void AAX_CParameterRegistry::RemoveAll()
{
    for (auto* parameter : mParameters)
        parameter->Destroy();

    mParameters.clear();
    mIndexById.clear();
}

int32_t AAX_CParameterRegistry::NumParameters() const noexcept
{
    return static_cast<int32_t> (mParameters.size());
}

AAX_IParameter* AAX_CParameterRegistry::ParameterAtIndex (int32_t index) const noexcept
{
    if (index < 0 || static_cast<size_t> (index) >= mParameters.size())
        return nullptr;

    return mParameters[static_cast<size_t> (index)];
}

void AAX_CParameterRegistry::SetAutomationDelegate (AAX_IAutomationDelegate* automation) noexcept
{
    mAutomationDelegate = automation;
}

AAX_IAutomationDelegate* AAX_CParameterRegistry::AutomationDelegate() const noexcept
{
    return mAutomationDelegate;
}

#pragma once

#include "AAX_IParameter.h"

#include <map>
#include <string>
#include <vector>

class AAX_IAutomationDelegate;

/** The registered parameters, in registration order and by identifier. Owns them: a parameter
    handed to AddParameter belongs to the registry, whether it is kept or refused.
*/
class AAX_CParameterRegistry
{
public:
    AAX_CParameterRegistry();
    ~AAX_CParameterRegistry();

    /** Attaches the automation delegate and keeps the parameter, unless one with its identifier
        is registered already: then the new one is deleted, with an assertion report.
    */
    void AddParameter (AAX_IParameter* parameter);
    /** Null for a null or unregistered identifier. */
    AAX_IParameter* GetParameterByID (AAX_CParamID id) const;
    /** The registration position, or -1 for a null or unregistered identifier. */
    int32_t IndexOfId (AAX_CParamID id) const;
    /** Deletes every parameter; the automation delegate stays. */
    void RemoveAll();

    int32_t NumParameters() const noexcept;
    /** Null for an index outside 0 to NumParameters() - 1. */
    AAX_IParameter* ParameterAtIndex (int32_t index) const noexcept;

    /** Attached to the parameters added from now on; not owned. */
    void SetAutomationDelegate (AAX_IAutomationDelegate* automation) noexcept;
    AAX_IAutomationDelegate* AutomationDelegate() const noexcept;

private:
    AAX_IAutomationDelegate* mAutomationDelegate;
    std::vector<AAX_IParameter*> mParameters;
    std::map<std::string, size_t, std::less<>> mIndexById; // compared byte for byte

    AAX_CParameterRegistry (const AAX_CParameterRegistry&) = delete;
    AAX_CParameterRegistry& operator= (const AAX_CParameterRegistry&) = delete;
};

#pragma once

#include "AAX_IParameter.h"

#include <map>
#include <string>
#include <vector>

class AAX_IAutomationDelegate;

/** The registered parameters, in registration order and by identifier. Owns them. */
class AAX_CParameterRegistry
{
public:
    AAX_CParameterRegistry();
    ~AAX_CParameterRegistry();

    /** Takes the parameter unless one with its identifier is registered already. */
    void AddParameter (AAX_IParameter* parameter);
    AAX_IParameter* GetParameterByID (AAX_CParamID id) const;
    int32_t IndexOfId (AAX_CParamID id) const;
    void RemoveAll();

private:
    friend class AAX_CEffectParameters;

    AAX_IAutomationDelegate* mAutomationDelegate;
    std::vector<AAX_IParameter*> mParameters;
    std::map<std::string, AAX_IParameter*> mParametersById;

    AAX_CParameterRegistry (const AAX_CParameterRegistry&) = delete;
    AAX_CParameterRegistry& operator= (const AAX_CParameterRegistry&) = delete;
};

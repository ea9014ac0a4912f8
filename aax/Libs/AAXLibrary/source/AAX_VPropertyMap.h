#pragma once

#include "AAX_IACFPropertyMap.h"
#include "AAX_IPropertyMap.h"
#include "ACF/InterfaceHolder.h"

#include <map>
#include <memory>

/** A host property map. Without a third interface version the map keeps pointer properties in a
    table of its own; without any host interface it is inert: every operation that needs the host
    answers the missing-interface result.
*/
class AAX_VPropertyMap final : public AAX_IPropertyMap
{
public:
    /** An empty, inert map. */
    AAX_VPropertyMap();
    ~AAX_VPropertyMap() override;

    /** A new map on a host object made by the host's component factory. A host without a factory
        gets an inert map: the framework uses maps without testing them.
    */
    static std::unique_ptr<AAX_VPropertyMap> Create (IACFUnknown* hostUnknown);
    /** A new map on the property interfaces that a host object offers. */
    static std::unique_ptr<AAX_VPropertyMap> Acquire (IACFUnknown* hostObject);

    AAX_CBoolean GetProperty (AAX_EProperty property, AAX_CPropertyValue* outValue) const override;
    AAX_CBoolean GetPointerProperty (AAX_EProperty property, const void** outPointer) const override;
    AAX_Result AddProperty (AAX_EProperty property, AAX_CPropertyValue value) override;
    AAX_Result AddTextPointerProperty (AAX_EProperty property, const char* text) override;
    AAX_Result AddPointerProperty (AAX_EProperty property, const void* pointer) override;
    AAX_Result RemoveProperty (AAX_EProperty property) override;
    AAX_Result Reserved7() override;
    AAX_CBoolean Reserved8() const override;
    IACFUnknown* NewestPropertyInterface() const override;

private:
    // In order of acquisition: destruction gives the references back newest first.
    InterfaceHolder<AAX_IACFPropertyMap> mIACFPropertyMap;
    InterfaceHolder<AAX_IACFPropertyMap_V2> mIACFPropertyMapV2;
    InterfaceHolder<AAX_IACFPropertyMap_V3> mIACFPropertyMapV3;
    InterfaceHolder<IACFUnknown> mIACFDescriptionHost;
    std::map<AAX_EProperty, const void*> mLocalPointerProperties;

    AAX_VPropertyMap (const AAX_VPropertyMap&) = delete;
    AAX_VPropertyMap& operator= (const AAX_VPropertyMap&) = delete;
};

/** What is handed to the host in place of a map: its newest interface, or null. */
inline IACFUnknown* NewestPropertyInterfaceOf (const AAX_IPropertyMap* map)
{
    return map != nullptr ? map->NewestPropertyInterface() : nullptr;
}

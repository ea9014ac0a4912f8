/*
 * Wraps a host property map for the plug-in's descriptions, built either by asking the host's
 * component factory for a new map object or by querying an object the host already holds. Value
 * properties go to the first interface version and pointer properties to the third. When the third
 * is missing, a fixed set of pointer properties is kept in a table inside the wrapper. Layouts
 * beyond index 12 are refused unless a description interface was found, and the newest version
 * held is what goes back to the host.
 */
#include "AAX_VPropertyMap.h"

#include "AAX_Errors.h"
#include "AAX_UIDs.h"

#include <set>

namespace
{
// Hosts without a description interface know layout indices up to 12 only.
constexpr uint32_t highestPlainLayoutIndex = 12;

// True only for stem-format properties whose layout index, the value's upper 16 bits, exceeds 12:
// a value of 13 << 16 returns true, while 12 << 16 returns false. The none and any formats are let
// through whatever their bits.
bool isLayoutUnknownToPlainHosts (AAX_EProperty property, AAX_CPropertyValue value)
{
    if (property != AAX_eProperty_InputStemFormat && property != AAX_eProperty_OutputStemFormat)
        return false;

    if (value == AAX_eStemFormat_None || value == AAX_eStemFormat_Any)
        return false;

    return (static_cast<uint32_t> (value) >> 16) > highestPlainLayoutIndex;
}

// The pointer properties that a map keeps itself when the host cannot: the process procedures.
const std::set<AAX_EProperty>& locallyKeptPointerProperties()
{
    static const std::set<AAX_EProperty> properties {
        AAX_eProperty_NativeProcessProc,
        AAX_eProperty_NativeInstanceInitProc,
        AAX_eProperty_NativeBackgroundProc,
        AAX_eProperty_TIDLLFileName,
        AAX_eProperty_TIProcessProc,
        AAX_eProperty_TIInstanceInitProc,
        AAX_eProperty_TIBackgroundProc,
    };

    return properties;
}
} // namespace

AAX_VPropertyMap::AAX_VPropertyMap() = default;
AAX_VPropertyMap::~AAX_VPropertyMap() = default;

std::unique_ptr<AAX_VPropertyMap> AAX_VPropertyMap::Create (IACFUnknown* hostUnknown)
{
    auto map = std::make_unique<AAX_VPropertyMap>();

    InterfaceHolder<HostComponentFactory> factory;

    AcquireByQuery (hostUnknown, IID_HostComponentFactory, factory);

    if (! factory)
        return map;

    // A failed creation leaves the first holder null, and the two queries on a null object then
    // leave the later holders null as well, giving an inert map.
    CreateHostObject (*factory.Get(), AAX_CLSID_PropertyMap, AAX_IID_PropertyMap, map->mIACFPropertyMap);
    AcquireByQuery (map->mIACFPropertyMap.Get(), AAX_IID_PropertyMapV2, map->mIACFPropertyMapV2);
    AcquireByQuery (map->mIACFPropertyMap.Get(), AAX_IID_PropertyMapV3, map->mIACFPropertyMapV3);

    // The first source that offers the description interface gives it; absent sources answer nothing.
    IACFUnknown* const descriptionSources[] = { hostUnknown, factory.Get(), map->mIACFPropertyMapV2.Get(), map->mIACFPropertyMapV3.Get(),
                                                map->mIACFPropertyMap.Get() };

    for (auto* source : descriptionSources)
    {
        AcquireByQuery (source, AAX_IID_DescriptionHost, map->mIACFDescriptionHost);

        if (map->mIACFDescriptionHost)
            break;
    }

    return map;
}

// Unlike Create, this searches no other description sources: only the object itself is asked for
// the description interface.
std::unique_ptr<AAX_VPropertyMap> AAX_VPropertyMap::Acquire (IACFUnknown* hostObject)
{
    auto map = std::make_unique<AAX_VPropertyMap>();
    AcquireByQuery (hostObject, AAX_IID_PropertyMap, map->mIACFPropertyMap);
    AcquireByQuery (hostObject, AAX_IID_PropertyMapV2, map->mIACFPropertyMapV2);
    AcquireByQuery (hostObject, AAX_IID_PropertyMapV3, map->mIACFPropertyMapV3);
    AcquireByQuery (hostObject, AAX_IID_DescriptionHost, map->mIACFDescriptionHost);
    return map;
}

AAX_CBoolean AAX_VPropertyMap::GetProperty (AAX_EProperty property, AAX_CPropertyValue* outValue) const
{
    return mIACFPropertyMap ? mIACFPropertyMap->GetProperty (property, outValue) : false;
}

AAX_CBoolean AAX_VPropertyMap::GetPointerProperty (AAX_EProperty property, const void** outPointer) const
{
    if (mIACFPropertyMapV3)
        return mIACFPropertyMapV3->GetPointerProperty (property, outPointer);

    // Without the third version the local table answers, and a null out slot is refused before any
    // lookup.
    if (outPointer == nullptr)
        return false;

    const auto found = mLocalPointerProperties.find (property);

    if (found == mLocalPointerProperties.end())
        return false;

    *outPointer = found->second;
    return true;
}

AAX_Result AAX_VPropertyMap::AddProperty (AAX_EProperty property, AAX_CPropertyValue value)
{
    // The layout check runs before the null test, so a refused layout answers the
    // undefined-property result even on an inert map.
    if (! mIACFDescriptionHost && isLayoutUnknownToPlainHosts (property, value))
        return AAX_ERROR_PROPERTY_UNDEFINED;

    return mIACFPropertyMap ? mIACFPropertyMap->AddProperty (property, value) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VPropertyMap::AddTextPointerProperty (AAX_EProperty property, const char* text)
{
    return AddPointerProperty (property, text);
}

AAX_Result AAX_VPropertyMap::AddPointerProperty (AAX_EProperty property, const void* pointer)
{
    if (mIACFPropertyMapV3)
        return mIACFPropertyMapV3->AddPointerProperty (property, pointer);

    // Properties outside the local set are refused without being stored; adding the same property
    // a second time overwrites the stored pointer.
    if (locallyKeptPointerProperties().count (property) == 0)
        return AAX_ERROR_UNIMPLEMENTED;

    mLocalPointerProperties[property] = pointer;
    return AAX_SUCCESS;
}

AAX_Result AAX_VPropertyMap::RemoveProperty (AAX_EProperty property)
{
    return mIACFPropertyMap ? mIACFPropertyMap->RemoveProperty (property) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VPropertyMap::Reserved7()
{
    return mIACFPropertyMapV2 ? mIACFPropertyMapV2->Reserved6() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_CBoolean AAX_VPropertyMap::Reserved8() const
{
    return mIACFPropertyMapV2 ? mIACFPropertyMapV2->Reserved7() : false;
}

IACFUnknown* AAX_VPropertyMap::NewestPropertyInterface() const
{
    if (mIACFPropertyMapV3)
        return mIACFPropertyMapV3.Get();

    if (mIACFPropertyMapV2)
        return mIACFPropertyMapV2.Get();

    return mIACFPropertyMap.Get();
}

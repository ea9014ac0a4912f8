#pragma once

#include "AAX_IDescriptionHost.h"
#include "AAX_IEffectDescriptor.h"

/** The plug-in collection that the framework's wrapper describes the effect into at registration. */
class AAX_ICollection
{
public:
    virtual ~AAX_ICollection() = default;

    /** A new effect descriptor that the collection owns. */
    virtual AAX_IEffectDescriptor* NewDescriptor() = 0;                                         // slot 1
    virtual AAX_Result AddEffect (const char* effectID, AAX_IEffectDescriptor* descriptor) = 0; // slot 2
    virtual AAX_Result SetManufacturerName (const char* name) = 0;                              // slot 3
    virtual AAX_Result AddPackageName (const char* name) = 0;                                   // slot 4
    virtual AAX_Result SetPackageVersion (uint32_t version) = 0;                                // slot 5
    /** A new property map that the collection owns. */
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;                                // slot 6
    virtual AAX_Result SetCollectionProperties (AAX_IPropertyMap* properties) = 0; // slot 7
    /** The host's description services, or null when the host has none (slots 8 and 9 answer alike). */
    virtual const AAX_IDescriptionHost* DescriptionHost() const = 0; // slot 8
    virtual AAX_IDescriptionHost* DescriptionHost() = 0;             // slot 9
    /** The host's second description interface, or null; no reference is added. */
    virtual IACFUnknown* HostDefinition() const = 0; // slot 10
};

/*
 * Wraps the host's component descriptor and holds up to three versions of its interface: the
 * constructor creates the first from the host and queries the second and third from it. Most calls
 * forward to the first version, or answer AAX_ERROR_NULL_OBJECT without it. Property maps made
 * here are owned by the descriptor. AddProcessProcedures hands the whole job to the third version
 * when the host offers it. Otherwise ManuallyAddProcessProcs reads the procedures out of the
 * property map, registers a native and a TI procedure one at a time, and returns their selectors
 * as a zero-terminated list.
 */
#include "AAX_VComponentDescriptor.h"

#include "AAX_Assert.h"
#include "AAX_Errors.h"
#include "AAX_Exception.h"
#include "AAX_UIDs.h"

#include <algorithm>
#include <cstring>

namespace
{
// Properties 10 to 401 are the ones a copy carries.
constexpr int32_t firstCopiedProperty = 10;
constexpr int32_t lastCopiedProperty = 401;

// A pointer property, null when the map does not hold it.
const void* pointerProperty (const AAX_IPropertyMap& properties, AAX_EProperty property)
{
    const void* pointer = nullptr;

    // A failed lookup yields null, whatever was written into pointer.
    if (! properties.GetPointerProperty (property, &pointer))
        return nullptr;

    return pointer;
}

bool hasProperty (const AAX_IPropertyMap& properties, AAX_EProperty property)
{
    // Only GetProperty is asked, so a property that the map holds only as a pointer counts as
    // absent.
    AAX_CPropertyValue ignored = 0;
    return properties.GetProperty (property, &ignored) != 0;
}

AAX_CProcessProc asProcessProc (const void* pointer)
{
    // Copying the bytes avoids casting an object pointer to a function pointer, which standard C++
    // leaves conditionally supported; the assertion keeps the two sizes equal.
    static_assert (sizeof (AAX_CProcessProc) == sizeof (pointer), "procedures travel as pointer properties");
    AAX_CProcessProc procedure = nullptr;
    std::memcpy (&procedure, &pointer, sizeof (procedure));
    return procedure;
}
} // namespace

AAX_VComponentDescriptor::AAX_VComponentDescriptor (IACFUnknown* hostUnknown)
{
    mHostUnknown.Share (hostUnknown);
    AcquireByCreate (hostUnknown, AAX_CLSID_ComponentDescriptor, AAX_IID_ComponentDescriptor, mIACFComponentDescriptor);
    // Both later versions are asked of the first version's object, not of the host unknown.
    AcquireByQuery (mIACFComponentDescriptor.Get(), AAX_IID_ComponentDescriptorV2, mIACFComponentDescriptorV2);
    AcquireByQuery (mIACFComponentDescriptor.Get(), AAX_IID_ComponentDescriptorV3, mIACFComponentDescriptorV3);
}

AAX_VComponentDescriptor::~AAX_VComponentDescriptor() = default;

AAX_Result AAX_VComponentDescriptor::Clear()
{
    return mIACFComponentDescriptor ? mIACFComponentDescriptor->Clear() : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::AddAudioIn (AAX_CFieldIndex field)
{
    return mIACFComponentDescriptor ? mIACFComponentDescriptor->AddAudioIn (field) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::AddAudioOut (AAX_CFieldIndex field)
{
    return mIACFComponentDescriptor ? mIACFComponentDescriptor->AddAudioOut (field) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::AddAudioBufferLength (AAX_CFieldIndex field)
{
    return mIACFComponentDescriptor ? mIACFComponentDescriptor->AddAudioBufferLength (field) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::AddSampleRate (AAX_CFieldIndex field)
{
    return mIACFComponentDescriptor ? mIACFComponentDescriptor->AddSampleRate (field) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::AddClock (AAX_CFieldIndex field)
{
    return mIACFComponentDescriptor ? mIACFComponentDescriptor->AddClock (field) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::AddSideChainIn (AAX_CFieldIndex field)
{
    return mIACFComponentDescriptor ? mIACFComponentDescriptor->AddSideChainIn (field) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::AddAuxOutputStem (AAX_CFieldIndex field, int32_t stemFormat, const char* name)
{
    return mIACFComponentDescriptor ? mIACFComponentDescriptor->AddAuxOutputStem (field, stemFormat, name) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::AddMeters (AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t count)
{
    return mIACFComponentDescriptor ? mIACFComponentDescriptor->AddMeters (field, meterIDs, count) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::AddDataInPort (AAX_CFieldIndex field, uint32_t size)
{
    return mIACFComponentDescriptor ? mIACFComponentDescriptor->AddDataInPort (field, size) : AAX_ERROR_NULL_OBJECT;
}

// Needs the second version and forwards to that interface's Reserved19; without it the answer is
// AAX_ERROR_UNIMPLEMENTED, not AAX_ERROR_NULL_OBJECT.
AAX_Result AAX_VComponentDescriptor::Reserved11()
{
    return mIACFComponentDescriptorV2 ? mIACFComponentDescriptorV2->Reserved19() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VComponentDescriptor::Reserved12()
{
    return mIACFComponentDescriptor ? mIACFComponentDescriptor->Reserved14() : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::AddPrivateData (AAX_CFieldIndex field, uint32_t size)
{
    return mIACFComponentDescriptor ? mIACFComponentDescriptor->AddPrivateData (field, size) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::Reserved14()
{
    return mIACFComponentDescriptor ? mIACFComponentDescriptor->Reserved15() : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::Reserved15()
{
    return mIACFComponentDescriptor ? mIACFComponentDescriptor->Reserved4() : AAX_ERROR_NULL_OBJECT;
}

AAX_IPropertyMap* AAX_VComponentDescriptor::NewPropertyMap()
{
    mPropertyMaps.push_back (AAX_VPropertyMap::Create (mHostUnknown.Get()));
    return mPropertyMaps.back().get();
}

AAX_IPropertyMap* AAX_VComponentDescriptor::CopyPropertyMap (const AAX_IPropertyMap* source)
{
    // The copy is made and owned here even for a null source, which gets an empty map.
    AAX_IPropertyMap* copy = NewPropertyMap();

    if (source == nullptr)
        return copy;

    // Ids 10 to 401 inclusive, 392 in all, are tried, and anything outside that range is not
    // copied. A value property wins over a pointer property with the same id, and the results of
    // AddProperty are not checked.
    for (int32_t id = firstCopiedProperty; id <= lastCopiedProperty; ++id)
    {
        const auto property = static_cast<AAX_EProperty> (id);
        AAX_CPropertyValue value = 0;
        const void* pointer = nullptr;

        if (source->GetProperty (property, &value))
            copy->AddProperty (property, value);
        else if (source->GetPointerProperty (property, &pointer))
            copy->AddPointerProperty (property, pointer);
    }

    return copy;
}

AAX_Result AAX_VComponentDescriptor::AddProcessProc_Native (AAX_CProcessProc processProc, AAX_IPropertyMap* properties, AAX_CInstanceInitProc instanceInitProc,
                                                            AAX_CBackgroundProc backgroundProc, AAX_CSelector* outProcID)
{
    // Properties reach the host through NewestPropertyInterfaceOf rather than as the wrapper
    // object.
    return mIACFComponentDescriptor ? mIACFComponentDescriptor->AddProcessProc_Native (processProc, NewestPropertyInterfaceOf (properties), instanceInitProc, backgroundProc, outProcID) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::AddTIProcessProcedure (const char* dllFileName, const char* processProcSymbol, AAX_IPropertyMap* properties,
                                                            const char* instanceInitSymbol, const char* backgroundSymbol, AAX_CSelector* outProcID)
{
    if (! mIACFComponentDescriptor)
        return AAX_ERROR_NULL_OBJECT;

    return mIACFComponentDescriptor->AddProcessProc_TI (dllFileName, processProcSymbol, NewestPropertyInterfaceOf (properties), instanceInitSymbol,
                                                        backgroundSymbol, outProcID);
}

AAX_Result AAX_VComponentDescriptor::AddProcessProcedures (AAX_IPropertyMap* properties, AAX_CSelector* outProcIDs, int32_t capacity)
{
    // The third version is used even with a null map; the manual path needs the first version and
    // a non-null map.
    if (mIACFComponentDescriptorV3)
        return mIACFComponentDescriptorV3->AddProcessProcs (NewestPropertyInterfaceOf (properties), outProcIDs, capacity);

    if (mIACFComponentDescriptor && properties != nullptr)
        return ManuallyAddProcessProcs (*properties, outProcIDs, capacity);

    return AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::ManuallyAddProcessProcs (AAX_IPropertyMap& properties, AAX_CSelector* outProcIDs, int32_t capacity)
{
    // Either the native or the AudioSuite id asks for a native procedure. Both blocks can run,
    // native first, so one call may register two procedures.
    const bool wantsNative = hasProperty (properties, AAX_eProperty_PlugInID_Native) || hasProperty (properties, AAX_eProperty_PlugInID_AudioSuite);
    const bool wantsTI = hasProperty (properties, AAX_eProperty_PlugInID_TI);
    std::vector<AAX_CSelector> procIDs;

    if (wantsNative)
    {
        const void* processProc = pointerProperty (properties, AAX_eProperty_NativeProcessProc);

        // A missing procedure is only traced; registration goes ahead with null, and the host's
        // result decides.
        if (processProc == nullptr)
            AAX::HostTrace (AAX_eTracePriority_Error, "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_NativeProcessProc");

        const void* instanceInitProc = pointerProperty (properties, AAX_eProperty_NativeInstanceInitProc);
        const void* backgroundProc = pointerProperty (properties, AAX_eProperty_NativeBackgroundProc);

        // The native procedure is registered without the buffer-length property.
        AAX_IPropertyMap* nativeProperties = &properties;

        // The copy replaces the original only if it holds the newest interface and still has the
        // buffer length; otherwise the original map, buffer length included, is used.
        if (hasProperty (properties, AAX_eProperty_AudioBufferLength))
        {
            AAX_IPropertyMap* copy = CopyPropertyMap (&properties);

            if (copy != nullptr && copy->NewestPropertyInterface() != nullptr)
            {
                if (! hasProperty (*copy, AAX_eProperty_AudioBufferLength))
                {
                    AAX_REPORT_FAILED_ASSERTION (89, "0 != gotPropertySuccess");
                }
                else
                {
                    // A failed removal is reported, but the copy is still used.
                    if (copy->RemoveProperty (AAX_eProperty_AudioBufferLength) != AAX_SUCCESS)
                        AAX_REPORT_FAILED_ASSERTION (93, "AAX_SUCCESS == removeNativeAudioBufferLengthResult");

                    nativeProperties = copy;
                }
            }
        }

        AAX_CSelector procID = 0;
        const AAX_Result result = AddProcessProc_Native (asProcessProc (processProc), nativeProperties, instanceInitProc, backgroundProc, &procID);

        // A failure returns at once, and nothing is rolled back.
        if (result != AAX_SUCCESS)
            return result;

        procIDs.push_back (procID);
    }

    if (wantsTI)
    {
        // TI entries are read as text: the DLL file name and the symbol names are pointer
        // properties cast to char pointers.
        const auto* dllFileName = static_cast<const char*> (pointerProperty (properties, AAX_eProperty_TIDLLFileName));

        if (dllFileName == nullptr)
            AAX::HostTrace (AAX_eTracePriority_Error, "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_TIDLLFileName");

        const auto* processProcSymbol = static_cast<const char*> (pointerProperty (properties, AAX_eProperty_TIProcessProc));

        if (processProcSymbol == nullptr)
            AAX::HostTrace (AAX_eTracePriority_Error, "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_TIProcessProc");

        const auto* instanceInitSymbol = static_cast<const char*> (pointerProperty (properties, AAX_eProperty_TIInstanceInitProc));
        const auto* backgroundSymbol = static_cast<const char*> (pointerProperty (properties, AAX_eProperty_TIBackgroundProc));

        AAX_CSelector procID = 0;
        // The TI procedure gets the original map, buffer length included.
        const AAX_Result result = AddTIProcessProcedure (dllFileName, processProcSymbol, &properties, instanceInitSymbol, backgroundSymbol, &procID);

        // A native procedure registered above stays registered when this one fails.
        if (result != AAX_SUCCESS)
            return result;

        procIDs.push_back (procID);
    }

    // Without an output array the selectors are dropped and the call succeeds.
    if (outProcIDs == nullptr)
        return AAX_SUCCESS;

    // The list needs one slot more than the selectors, for the closing 0. Two selectors need
    // capacity 3: capacity 2 fails, and capacity 3 gets id, id, 0. With no procedure, capacity 0
    // fails and capacity 1 gets just 0. The wider types keep a negative capacity failing, and on
    // failure the procedures already registered stay registered.
    if (static_cast<int64_t> (procIDs.size()) >= static_cast<int64_t> (capacity))
        return AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW;

    std::copy (procIDs.begin(), procIDs.end(), outProcIDs);
    outProcIDs[procIDs.size()] = 0;
    return AAX_SUCCESS;
}

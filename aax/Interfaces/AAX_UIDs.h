/*
 * Defines, at compile time through acfUIDFromText, the interface and class identifiers that the
 * library passes to host queries and to the host's component factory. A class identifier goes to
 * CreateHostObject or AcquireByCreate together with an interface identifier. An interface
 * identifier alone goes to AcquireByQuery, or is compared with IsSameInterfaceId in interface
 * queries. Numbered versions of one interface are separate identifiers, each asked for on its own.
 */
#pragma once

#include "AAX.h"

/** Interface and class identifiers of the AAX host and of the plug-in's host-facing objects.
    Interface identifiers name one version of an interface; class identifiers name a kind of
    host object that the host's component factory creates.
*/

// The plug-in's own host-facing objects.
constexpr acfIID AAX_IID_EffectParameters = acfUIDFromText ("{964E333D-334C-533F-C2C7-3834C3C23E3E}");
// Each version has its own identifier. A holder acquired with a version that the host lacks stays
// null, and the other versions are unaffected.
constexpr acfIID AAX_IID_EffectParametersV2 = acfUIDFromText ("{F1F47D06-308F-4CC5-9C7C-50A83F8AB813}");
constexpr acfIID AAX_IID_EffectParametersV3 = acfUIDFromText ("{D2540E9D-9163-42BB-A6FD-81E10EA32498}");
constexpr acfIID AAX_IID_EffectParametersV4 = acfUIDFromText ("{2E485536-31A3-4697-9C16-E59BF6B28A41}");
constexpr acfIID AAX_IID_EffectGUI = acfUIDFromText ("{964E323D-424C-5E1A-2227-282423222E1E}");

// Host services: three objects of one class, one per interface.
constexpr acfCLSID AAX_CLSID_HostServices = acfUIDFromText ("{88882C2D-EBBC-42EF-C0AB-8981B0BD0CCA}");
constexpr acfIID AAX_IID_HostServices = acfUIDFromText ("{96D42C2D-EBBC-41EF-B0AB-9991A0ED0CCA}");
constexpr acfIID AAX_IID_HostServicesV2 = acfUIDFromText ("{A207EE9E-B442-11E4-A71E-12E3F512A338}");
constexpr acfIID AAX_IID_HostServicesV3 = acfUIDFromText ("{12BEA399-9A4F-4353-8098-3916FA71898D}");

// Description objects.
constexpr acfCLSID AAX_CLSID_Collection = acfUIDFromText ("{89882C2D-77BC-42EF-707B-7981B7BD0CCA}");
// Each description object below follows the same layout: one class identifier, then the interface
// versions asked of objects of that class.
constexpr acfIID AAX_IID_Collection = acfUIDFromText ("{96D42C2D-EBBC-41DF-B1AB-9991A2EE0CCA}");
constexpr acfIID AAX_IID_DescriptionHost = acfUIDFromText ("{E5BC71DF-4C1F-4CC4-814A-5A7DD0E70EF5}");
constexpr acfIID AAX_IID_HostDefinition = acfUIDFromText ("{E51741F1-7FCF-11D6-AAC3-00306542A024}");
constexpr acfIID AAX_IID_FeatureInfo = acfUIDFromText ("{24545609-A7C4-44D4-ABB8-CF13EA9D0BDF}");
constexpr acfCLSID AAX_CLSID_EffectDescriptor = acfUIDFromText ("{89872C2D-75BC-423F-401B-F9A1BAAD0CCA}");
constexpr acfIID AAX_IID_EffectDescriptor = acfUIDFromText ("{96D42C2D-EBBC-41EF-D1CB-499442E40FDA}");
constexpr acfIID AAX_IID_EffectDescriptorV2 = acfUIDFromText ("{41ECCC52-416B-4072-84BD-40B05210A74C}");
constexpr acfCLSID AAX_CLSID_ComponentDescriptor = acfUIDFromText ("{94872C3D-95BC-413D-D0DB-D9B12AAD0CCA}");
constexpr acfIID AAX_IID_ComponentDescriptor = acfUIDFromText ("{96E42C2D-E2BC-51EF-61C7-48994AEB0CDA}");
constexpr acfIID AAX_IID_ComponentDescriptorV2 = acfUIDFromText ("{1895259E-AAA9-4F0F-A985-149837B76F89}");
constexpr acfIID AAX_IID_ComponentDescriptorV3 = acfUIDFromText ("{979CFCD4-2BCB-43AE-9CD0-2D0ECD2ADCD5}");
constexpr acfCLSID AAX_CLSID_PropertyMap = acfUIDFromText ("{A587AD3D-D53C-4ADC-D0DD-D9D12DDDDCDA}");
// Three versions of one interface. AAX_IPropertyMap's NewestPropertyInterface hands the host the
// newest of them that the map has.
constexpr acfIID AAX_IID_PropertyMap = acfUIDFromText ("{96EE2C2D-EECC-5EFF-E2D7-E849E3E2EEEE}");
constexpr acfIID AAX_IID_PropertyMapV2 = acfUIDFromText ("{7177DF80-7C9C-11E2-B92A-0800200C9A66}");
constexpr acfIID AAX_IID_PropertyMapV3 = acfUIDFromText ("{6D4AB208-D34B-4368-B4F1-58BC243F45C9}");

// Features that the description host can be asked about.
constexpr AAX_Feature_UID AAXATTR_ClientFeature_StemFormat = acfUIDFromText ("{729DD3E6-D3DC-484C-9169-F064A012601D}");

// Run-time services.
constexpr acfIID AAX_IID_Controller = acfUIDFromText ("{9D5E3E3D-52DC-5EFB-2018-DE1DE2E63F4E}");
// Among the run-time services, only the page table has a class identifier here; the others have
// interface identifiers only.
constexpr acfIID AAX_IID_ControllerV2 = acfUIDFromText ("{4C59AA0E-D7C0-4205-8B6C-32468D42D202}");
constexpr acfIID AAX_IID_ControllerV3 = acfUIDFromText ("{DD6F168C-DA86-44F8-B864-D6CD221926E7}");
constexpr acfIID AAX_IID_PageTableController = acfUIDFromText ("{2E9D35FB-BACC-4B2C-B5D7-C6E851F569BD}");
constexpr acfIID AAX_IID_PageTableControllerV2 = acfUIDFromText ("{06C6B83E-9D87-4938-8A38-F8E45B10A24A}");
constexpr acfIID AAX_IID_Transport = acfUIDFromText ("{5CEE4EF4-6337-4359-B63B-FE58DC36543A}");
constexpr acfIID AAX_IID_TransportV2 = acfUIDFromText ("{203CBD9F-982C-4FE6-A827-07480257AEC3}");
constexpr acfIID AAX_IID_TransportV3 = acfUIDFromText ("{AF79E815-ECFE-1FB4-8A2E-24AB0EC08EF0}");
constexpr acfIID AAX_IID_AutomationDelegate = acfUIDFromText ("{9D5E3D3D-42DC-5EFA-2217-EEE2E8E53E2E}");
// One class identifier with two interface versions, the same pattern as the description objects
// above.
constexpr acfCLSID AAX_CLSID_PageTable = acfUIDFromText ("{DBC22879-A24E-4AC6-9721-938B72D8E81B}");
constexpr acfIID AAX_IID_PageTable = acfUIDFromText ("{33C9E5BE-1CE3-4085-91A7-09D6F8EE4B64}");
constexpr acfIID AAX_IID_PageTableV2 = acfUIDFromText ("{D0F25D1B-9C5B-4D2E-8F1F-45BC934732F7}");
constexpr acfIID AAX_IID_ViewContainer = acfUIDFromText ("{22DA0BBC-D550-4D5E-8CC6-734483B8837F}");
// acfUIDFromText checks only the braces, dashes and hexadecimal digits. A mistyped digit still
// compiles and yields an identifier that no longer matches the host's byte for byte.
constexpr acfIID AAX_IID_ViewContainerV2 = acfUIDFromText ("{9143A0BE-7A79-4D02-AE25-AADBA76A50B2}");

#pragma once

#include "AAX.h"

/** A channel-layout code: the layout's index in the upper and its channel count in the lower
    16 bits. The index reads as a signed 16-bit number: "none" and "any" have negative indices.
*/
#define AAX_STEM_FORMAT(aIndex, aChannelCount) \
    static_cast<int32_t> ((static_cast<uint32_t> (static_cast<uint16_t> (aIndex)) << 16) | static_cast<uint32_t> (static_cast<uint16_t> (aChannelCount)))
#define AAX_STEM_FORMAT_CHANNEL_COUNT(aStemFormat) static_cast<uint16_t> (static_cast<uint32_t> (aStemFormat) & 0xFFFFu)
#define AAX_STEM_FORMAT_INDEX(aStemFormat) static_cast<int16_t> (static_cast<uint32_t> (aStemFormat) >> 16)

enum AAX_EStemFormat : int32_t
{
    AAX_eStemFormat_Mono = AAX_STEM_FORMAT (0, 1),
    AAX_eStemFormat_Stereo = AAX_STEM_FORMAT (1, 2),
    AAX_eStemFormat_LCR = AAX_STEM_FORMAT (2, 3),
    AAX_eStemFormat_LCRS = AAX_STEM_FORMAT (3, 4),
    AAX_eStemFormat_Quad = AAX_STEM_FORMAT (4, 4),
    AAX_eStemFormat_5_0 = AAX_STEM_FORMAT (5, 5),
    AAX_eStemFormat_5_1 = AAX_STEM_FORMAT (6, 6),
    AAX_eStemFormat_6_0 = AAX_STEM_FORMAT (7, 6),
    AAX_eStemFormat_6_1 = AAX_STEM_FORMAT (8, 7),
    AAX_eStemFormat_7_0_SDDS = AAX_STEM_FORMAT (9, 7),
    AAX_eStemFormat_7_1_SDDS = AAX_STEM_FORMAT (10, 8),
    AAX_eStemFormat_7_0_DTS = AAX_STEM_FORMAT (11, 7),
    AAX_eStemFormat_7_1_DTS = AAX_STEM_FORMAT (12, 8),
    AAX_eStemFormat_7_0_2 = AAX_STEM_FORMAT (13, 9),
    AAX_eStemFormat_7_1_2 = AAX_STEM_FORMAT (14, 10),
    AAX_eStemFormat_Ambi_1_ACN = AAX_STEM_FORMAT (15, 4),
    AAX_eStemFormat_Ambi_2_ACN = AAX_STEM_FORMAT (16, 9),
    AAX_eStemFormat_Ambi_3_ACN = AAX_STEM_FORMAT (17, 16),
    AAX_eStemFormat_Reserved_1 = AAX_STEM_FORMAT (18, 0),
    AAX_eStemFormat_Reserved_2 = AAX_STEM_FORMAT (19, 0),
    AAX_eStemFormat_Reserved_3 = AAX_STEM_FORMAT (20, 0),
    AAX_eStemFormatNum = 21, // the number of layout indices, not a layout

    AAX_eStemFormat_None = AAX_STEM_FORMAT (-1, 0),  // 0xFFFF0000
    AAX_eStemFormat_Any = AAX_STEM_FORMAT (-100, 0), // 0xFF9C0000
    AAX_eStemFormat_INT32_MAX = INT32_MAX
};

// The framework's wrapper looks channel orders up in a table that it believes to end with 0: no
// layout code may be 0.
static_assert (AAX_eStemFormat_Mono != 0 && AAX_eStemFormat_Stereo != 0 && AAX_eStemFormat_LCR != 0 && AAX_eStemFormat_LCRS != 0 && AAX_eStemFormat_Quad != 0 && AAX_eStemFormat_5_0 != 0 && AAX_eStemFormat_5_1 != 0 && AAX_eStemFormat_6_0 != 0 && AAX_eStemFormat_6_1 != 0 && AAX_eStemFormat_7_0_SDDS != 0 && AAX_eStemFormat_7_1_SDDS != 0 && AAX_eStemFormat_7_0_DTS != 0 && AAX_eStemFormat_7_1_DTS != 0 && AAX_eStemFormat_7_0_2 != 0 && AAX_eStemFormat_7_1_2 != 0 && AAX_eStemFormat_Ambi_1_ACN != 0 && AAX_eStemFormat_Ambi_2_ACN != 0 && AAX_eStemFormat_Ambi_3_ACN != 0 && AAX_eStemFormat_None != 0 && AAX_eStemFormat_Any != 0,
               "a layout code of 0 ends the wrapper's channel-order look-up");

/** Property ids of description property maps. */
enum AAX_EProperty : int32_t
{
    AAX_eProperty_NoID = 0,
    AAX_eProperty_ManufacturerID = 10,
    AAX_eProperty_ProductID = 11,
    AAX_eProperty_PlugInID_Native = 13,
    AAX_eProperty_PlugInID_AudioSuite = 14,
    AAX_eProperty_PlugInID_TI = 15,
    AAX_eProperty_NativeProcessProc = 36,
    AAX_eProperty_NativeInstanceInitProc = 37,
    AAX_eProperty_NativeBackgroundProc = 38,
    AAX_eProperty_TIDLLFileName = 39,
    AAX_eProperty_TIProcessProc = 40,
    AAX_eProperty_TIInstanceInitProc = 41,
    AAX_eProperty_TIBackgroundProc = 42,
    AAX_eProperty_InputStemFormat = 51,
    AAX_eProperty_OutputStemFormat = 52,
    AAX_eProperty_AudioBufferLength = 54,
    AAX_eProperty_CanBypass = 60,
    AAX_eProperty_SupportsSideChainInput = 70,
    AAX_eProperty_Constraint_AlwaysProcess = 300,
    AAX_eProperty_Constraint_MultiMonoSupport = 301,
    AAX_eProperty_Constraint_DoNotApplyDefaultSettings = 302,
    AAX_eProperty_SupportsSaveRestore = 310,
    AAX_eProperty_Meter_Type = 200,
    AAX_eProperty_Meter_Orientation = 201
};

namespace AAX_EnumChecks
{
template <size_t N, size_t M>
constexpr bool AreApart (const int32_t (&ids)[N], const int32_t (&others)[M], int32_t lowest, int32_t highest)
{
    for (size_t i = 0; i < N; ++i)
    {
        if (ids[i] < lowest || ids[i] > highest)
            return false;

        for (size_t j = 0; j < N; ++j)
            if (i != j && ids[i] == ids[j])
                return false;

        for (size_t j = 0; j < M; ++j)
            if (ids[i] == others[j])
                return false;
    }

    return true;
}

// Ids that the host fixes for what the library and the framework's wrapper do with them.
constexpr int32_t kFixedPropertyIds[] = { 13, 14, 15, 36, 37, 38, 39, 40, 41, 42, 51, 52, 54, 200, 201 };
// The ids nothing fixes are our own values. A copied property map carries only 10 to 401.
constexpr int32_t kOwnPropertyIds[] = {
    AAX_eProperty_ManufacturerID,
    AAX_eProperty_ProductID,
    AAX_eProperty_CanBypass,
    AAX_eProperty_SupportsSideChainInput,
    AAX_eProperty_Constraint_AlwaysProcess,
    AAX_eProperty_Constraint_MultiMonoSupport,
    AAX_eProperty_Constraint_DoNotApplyDefaultSettings,
    AAX_eProperty_SupportsSaveRestore,
};
static_assert (AreApart (kOwnPropertyIds, kFixedPropertyIds, 10, 401), "our own property ids must differ from the fixed ones and from each other, within 10 to 401");
} // namespace AAX_EnumChecks

/** How far the host supports a feature; four bytes, since it is read as a property value. */
enum AAX_ESupportLevel : int32_t
{
    AAX_eSupportLevel_Uninitialized = 0,
    AAX_eSupportLevel_Unsupported = 1,
    AAX_eSupportLevel_Supported = 2,
    AAX_eSupportLevel_Disabled = 3,
    AAX_eSupportLevel_ByProperty = 4 // ask the feature's property map
};

static_assert (sizeof (AAX_ESupportLevel) == 4, "support levels are read as 32-bit property values");

enum AAX_EParameterType : int32_t
{
    AAX_eParameterType_Discrete = 0,
    AAX_eParameterType_Continuous = 1
};

/** Orientation flags of a parameter's controls; combined with |, so passed as int32_t. */
enum AAX_EParameterOrientationBits : int32_t
{
    AAX_eParameterOrientation_LeftMinRightMax = 0,
    AAX_eParameterOrientation_RightMinLeftMax = 1,
    AAX_eParameterOrientation_BottomMinTopMax = 0,
    AAX_eParameterOrientation_TopMinBottomMax = 2,
    AAX_eParameterOrientation_RotarySingleDotMode = 0,
    AAX_eParameterOrientation_RotaryLeftMinRightMax = 0,
    AAX_eParameterOrientation_RotaryRightMinLeftMax = 16
};

using AAX_EParameterOrientation = int32_t;

enum AAX_EHighlightColor : int32_t
{
    AAX_eHighlightColor_Red = 0,
    AAX_eHighlightColor_Blue = 1,
    AAX_eHighlightColor_Green = 2,
    AAX_eHighlightColor_Yellow = 3,
    AAX_eHighlightColor_Num = 4
};

enum AAX_EMeterType : int32_t
{
    AAX_eMeterType_Input = 0,
    AAX_eMeterType_Output = 1,
    AAX_eMeterType_CLGain = 2,
    AAX_eMeterType_EGGain = 3,
    AAX_eMeterType_Analysis = 4,
    AAX_eMeterType_Other = 5
};

enum AAX_EMeterOrientation : int32_t
{
    AAX_eMeterOrientation_Default = 0,
    AAX_eMeterOrientation_TopRight = 2
};

/** Bits of the view container's modifier-key answer. */
enum AAX_EModifiers : int32_t
{
    AAX_eModifiers_None = 0,
    AAX_eModifiers_Shift = 1 << 0,
    AAX_eModifiers_Alt = 1 << 2
};

enum AAX_EViewContainer_Type : int32_t
{
    AAX_eViewContainer_Type_NULL = 0,
    AAX_eViewContainer_Type_NSView = 1,
    AAX_eViewContainer_Type_HWND = 3
};

/** Block lengths as powers of two. */
enum AAX_EAudioBufferLength : int32_t
{
    AAX_eAudioBufferLength_16 = 4,
    AAX_eAudioBufferLength_1024 = 10,
    AAX_eAudioBufferLength_Max = AAX_eAudioBufferLength_1024
};

enum AAX_ENotificationEvent : AAX_CTypeID
{
    AAX_eNotificationEvent_ASPreviewState = AAX_MakeTypeID ('A', 'S', 'P', 'v'),
    AAX_eNotificationEvent_ASProcessingState = AAX_MakeTypeID ('A', 'S', 'P', 's'),
    AAX_eNotificationEvent_EnteringOfflineMode = AAX_MakeTypeID ('O', 'f', 'f', '+'),
    AAX_eNotificationEvent_ExitingOfflineMode = AAX_MakeTypeID ('O', 'f', 'f', '-'),
    AAX_eNotificationEvent_TrackNameChanged = AAX_MakeTypeID ('T', 'r', 'N', 'm'),
    AAX_eNotificationEvent_SideChainBeingConnected = AAX_MakeTypeID ('S', 'C', 'n', '+'),
    AAX_eNotificationEvent_SideChainBeingDisconnected = AAX_MakeTypeID ('S', 'C', 'n', '-')
};

/** The data of an AudioSuite processing-state notification. */
enum AAX_EProcessingState : int32_t
{
    AAX_eProcessingState_None = 0,
    AAX_eProcessingState_StartPass = 1,
    AAX_eProcessingState_StopPass = 2,
    AAX_eProcessingState_BeginPassGroup = 3,
    AAX_eProcessingState_EndPassGroup = 4
};

/** Time-code frame rates; the framework's wrapper interprets the values. */
enum AAX_EFrameRate : int32_t
{
    AAX_eFrameRate_Undeclared = 0
};

enum AAX_ECurveType : AAX_CTypeID
{
    AAX_eCurveType_None = 0,
    AAX_eCurveType_EQ = AAX_MakeTypeID ('A', 'X', 'e', 'q'),
    AAX_eCurveType_Dynamics = AAX_MakeTypeID ('A', 'X', 'd', 'y'),
    AAX_eCurveType_Reduction = AAX_MakeTypeID ('A', 'X', 'r', 'd')
};

/** Who caused a parameter update that the host applies. */
enum AAX_EUpdateSource : int32_t
{
    AAX_eUpdateSource_Unknown = 0,
    AAX_eUpdateSource_Parameter = 1,
    AAX_eUpdateSource_Chunk = 2
};

enum AAX_EResourceType : int32_t
{
    AAX_eResourceType_None = 0,
    AAX_eResourceType_PageTable = 1
};

/** Trace levels passed through to the host. */
enum AAX_ETracePriority : int32_t
{
    AAX_eTracePriority_Notice = 0x04000000, // the checked result's notice before it throws
    AAX_eTracePriority_Error = 0x08000000
};

// Enumerations that cross the host boundary are four bytes wide.
static_assert (sizeof (AAX_EStemFormat) == 4 && sizeof (AAX_EProperty) == 4 && sizeof (AAX_EParameterType) == 4 && sizeof (AAX_EHighlightColor) == 4 && sizeof (AAX_EViewContainer_Type) == 4 && sizeof (AAX_ENotificationEvent) == 4 && sizeof (AAX_EProcessingState) == 4 && sizeof (AAX_EFrameRate) == 4 && sizeof (AAX_EUpdateSource) == 4 && sizeof (AAX_EResourceType) == 4,
               "enumerations cross the host boundary");

constexpr AAX_CProcPtrID kAAX_ProcPtrID_Create_EffectParameters = 0;
constexpr AAX_CProcPtrID kAAX_ProcPtrID_Create_EffectGUI = 1;

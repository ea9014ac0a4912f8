#pragma once

#include "ACF/ACFUnknown.h"

#include <cstddef>
#include <cstdint>

/** Types shared by every part of the AAX library and by the framework's AAX wrapper. */

using AAX_Result = int32_t;         // 0 for success, negative for failures (AAX_Errors.h)
using AAX_CTypeID = uint32_t;       // four-character codes: chunk ids, notifications, meters
using AAX_CParamID = const char*;   // zero-terminated parameter identifier
using AAX_CBoolean = uint8_t;       // one byte across the host boundary
using AAX_CFieldIndex = int32_t;    // position of a field in a process context, or a port
using AAX_CPropertyValue = int32_t; // plain property value
using AAX_CSampleRate = float;
using AAX_CSelector = uint32_t; // id of a registered process procedure
using AAX_CProcPtrID = int32_t; // which factory procedure a descriptor receives
using AAX_Feature_UID = acfUID;

#if defined(_WIN32)
    #define AAX_CALLBACK __cdecl
#else
    #define AAX_CALLBACK
#endif

/** Builds a four-character code, the first character in the most significant byte. */
constexpr AAX_CTypeID AAX_MakeTypeID (char a, char b, char c, char d) noexcept
{
    return (static_cast<AAX_CTypeID> (static_cast<uint8_t> (a)) << 24) | (static_cast<AAX_CTypeID> (static_cast<uint8_t> (b)) << 16) | (static_cast<AAX_CTypeID> (static_cast<uint8_t> (c)) << 8) | static_cast<AAX_CTypeID> (static_cast<uint8_t> (d));
}

/** A view size: height first. */
struct AAX_Point
{
    float vert;
    float horz;
};

static_assert (sizeof (AAX_Point) == 8 && offsetof (AAX_Point, horz) == 4, "view sizes cross the host boundary");

/** The host's chunk record: a 56-byte header in machine byte order, then the body. */
struct AAX_SPlugInChunk
{
    int32_t fSize; // number of body bytes
    int32_t fVersion;
    int32_t fHostFields[3]; // the host's; never read or written by the plug-in
    AAX_CTypeID fChunkID;
    char fName[32];
    char fData[1]; // the body; the host provides as many bytes as the chunk needs
};

static_assert (offsetof (AAX_SPlugInChunk, fSize) == 0 && offsetof (AAX_SPlugInChunk, fVersion) == 4 && offsetof (AAX_SPlugInChunk, fHostFields) == 8 && offsetof (AAX_SPlugInChunk, fChunkID) == 20 && offsetof (AAX_SPlugInChunk, fName) == 24 && offsetof (AAX_SPlugInChunk, fData) == 56,
               "chunk records cross the host boundary");

/** A field's position in a process context: its offset counted in pointer-sized steps. */
#define AAX_FIELD_INDEX(aContextType, aMember) static_cast<AAX_CFieldIndex> (offsetof (aContextType, aMember) / sizeof (void*))

/** The host calls a native process procedure with the contexts of a run of instances. */
using AAX_CProcessProc = void (AAX_CALLBACK*) (void* const inInstancesBegin[], const void* const inInstancesEnd);
/** Further procedures that travel with a process procedure; the library passes them on unread. */
using AAX_CInstanceInitProc = const void*;
using AAX_CBackgroundProc = const void*;

class AAX_IMIDINode;

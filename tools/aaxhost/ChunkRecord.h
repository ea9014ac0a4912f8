#pragma once

#include "AAX.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

/** The characters of a text, without a terminating zero: zero bytes are written as bytes. */
inline Bytes bytesOf (const std::string& text)
{
    return Bytes (text.begin(), text.end());
}

inline Bytes operator+ (Bytes first, const Bytes& second)
{
    first.insert (first.end(), second.begin(), second.end());
    return first;
}

constexpr AAX_CTypeID kElck = AAX_MakeTypeID ('e', 'l', 'c', 'k');
constexpr AAX_CTypeID kJuce = AAX_MakeTypeID ('j', 'u', 'c', 'e');
constexpr uint8_t kUntouched = 0xEE;

/** A chunk record as a host makes it: the 56-byte header, then exactly `room` body bytes, every
    byte kUntouched at first, so that writes show and reads past the end reach the address
    sanitizer.
*/
class ChunkRecord
{
public:
    static constexpr size_t headerSize = 56;

    explicit ChunkRecord (size_t room, AAX_CTypeID id = kElck)
        : mBytes (std::max (headerSize + room, sizeof (AAX_SPlugInChunk)), kUntouched)
    {
        get()->fChunkID = id;
    }

    /** A record whose size field announces exactly the body it holds. */
    static ChunkRecord holding (const Bytes& body, AAX_CTypeID id = kElck)
    {
        ChunkRecord record (body.size(), id);
        record.get()->fSize = static_cast<int32_t> (body.size());
        std::copy (body.begin(), body.end(), record.mBytes.begin() + headerSize);
        return record;
    }

    AAX_SPlugInChunk* get() noexcept
    {
        return reinterpret_cast<AAX_SPlugInChunk*> (mBytes.data());
    }

    /** The body as its size field announces it. */
    Bytes body() const
    {
        int32_t size = 0;
        std::memcpy (&size, mBytes.data(), sizeof (size));
        return Bytes (mBytes.begin() + headerSize, mBytes.begin() + headerSize + size);
    }

    const Bytes& bytes() const noexcept
    {
        return mBytes;
    }

private:
    Bytes mBytes;
};

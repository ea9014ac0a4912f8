// Hands the controls chunk reader whatever libFuzzer makes of real 'elck' bodies, through the
// host's SetChunk and CompareChunk of an effect connected to the tests' fake host. Each body ends
// its own allocation, so the address sanitizer sees any read past it. Afterwards the chunk written
// from the restored values must compare equal to them, unless one of them is not a number.

#include "FakeHost.h"
#include "TestEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace
{
constexpr AAX_CTypeID kElck = AAX_MakeTypeID ('e', 'l', 'c', 'k');
constexpr size_t kHeaderSize = 56;

void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "elck fuzzer: %s\n", what);
        std::abort();
    }
}

fakehost::HostOptions withoutAutomation()
{
    // Restored values then change at once, and the whole restore runs.
    fakehost::HostOptions options;
    options.automation = false;
    return options;
}

/** A record of exactly the header and the body; the body's size is announced in its header. */
class Record
{
public:
    explicit Record (size_t bodySize)
        : mSize (std::max (kHeaderSize + bodySize, sizeof (AAX_SPlugInChunk)))
        , mBytes (new uint8_t[mSize]())
    {
        get()->fSize = static_cast<int32_t> (bodySize);
        get()->fChunkID = kElck;
    }

    AAX_SPlugInChunk* get() noexcept
    {
        return reinterpret_cast<AAX_SPlugInChunk*> (mBytes.get());
    }

    uint8_t* body() noexcept
    {
        return mBytes.get() + kHeaderSize;
    }

private:
    size_t mSize;
    std::unique_ptr<uint8_t[]> mBytes;
};

struct Fixture
{
    Fixture()
        : host (withoutAutomation())
        , effect (new TestEffect())
        , slots (*effect)
    {
        slots.AddRef();
        require (slots.ConnectHost (host.unknown()) == AAX_SUCCESS, "the effect does not connect");
    }

    /** From the same values each time. */
    void reset()
    {
        for (const auto& parameter : kPlugInParameters)
            require (slots.UpdateParameterNormalizedValue (parameter.id, parameter.defaultValue, AAX_eUpdateSource_Parameter) == AAX_SUCCESS, "a parameter is missing");

        host.calls.clear();
    }

    bool anyValueIsNaN()
    {
        for (const auto& parameter : kPlugInParameters)
        {
            double value = 0;
            require (slots.GetParameterNormalizedValue (parameter.id, &value) == AAX_SUCCESS, "a parameter is missing");

            if (std::isnan (value))
                return true;
        }

        return false;
    }

    bool compare (Record& record)
    {
        AAX_CBoolean equal = 2;
        require (slots.CompareChunk (record.get(), &equal) == AAX_SUCCESS, "CompareChunk failed");
        require (equal <= 1, "CompareChunk answered neither true nor false");
        return equal == 1;
    }

    fakehost::FakeHost host;
    TestEffect* effect; // owned by its reference count
    AAX_IACFEffectParameters_V4& slots;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static Fixture fixture;

    if (size > size_t (std::numeric_limits<int32_t>::max()))
        return 0;

    fixture.reset();

    Record record (size);
    if (size > 0)
        std::memcpy (record.body(), data, size);

    require (fixture.slots.SetChunk (kElck, record.get()) == AAX_SUCCESS, "SetChunk failed");
    fixture.compare (record);

    uint32_t writtenSize = 0;
    require (fixture.slots.GetChunkSize (kElck, &writtenSize) == AAX_SUCCESS, "GetChunkSize failed");
    Record written (writtenSize);
    require (fixture.slots.GetChunk (kElck, written.get()) == AAX_SUCCESS, "GetChunk failed");
    require (written.get()->fSize == static_cast<int32_t> (writtenSize), "GetChunk wrote another size");
    require (fixture.compare (written) || fixture.anyValueIsNaN(), "the chunk just written compares unequal");

    return 0;
}

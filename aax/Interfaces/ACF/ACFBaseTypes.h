#pragma once

#include <cstddef>
#include <cstdint>

/** Plain types of the component model that the AAX host speaks: sized integers, result codes
    and the 16-byte identifiers that name interfaces and host classes.
*/

using acfUInt32 = uint32_t;
using acfSInt32 = int32_t;
using acfUInt64 = uint64_t;
using ACFRESULT = int32_t;

constexpr ACFRESULT ACF_OK = 0;
constexpr ACFRESULT ACF_E_NOINTERFACE = static_cast<ACFRESULT> (0x80000004u); // the object has no such interface
constexpr ACFRESULT ACF_E_POINTER = static_cast<ACFRESULT> (0x80000005u);     // a success that delivered no object
constexpr ACFRESULT ACF_E_UNEXPECTED = static_cast<ACFRESULT> (0x8000FFFFu);  // an exception reached an entry point

/** A 16-byte identifier in the usual GUID layout: the three fields in machine order, then eight
    bytes. Identifiers are fixed by the host and must match it byte for byte.
*/
struct acfUID
{
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};

static_assert (sizeof (acfUID) == 16, "identifiers cross the host boundary");
static_assert (offsetof (acfUID, Data2) == 4 && offsetof (acfUID, Data3) == 6 && offsetof (acfUID, Data4) == 8,
               "identifiers cross the host boundary");

using acfIID = acfUID;
using acfCLSID = acfUID;

namespace acfDetail
{
constexpr uint32_t hexDigit (char c)
{
    return (c >= '0' && c <= '9')   ? static_cast<uint32_t> (c - '0')
           : (c >= 'A' && c <= 'F') ? static_cast<uint32_t> (c - 'A' + 10)
           : (c >= 'a' && c <= 'f') ? static_cast<uint32_t> (c - 'a' + 10)
                                    : throw "identifier text holds a character that is not a hexadecimal digit";
}

constexpr uint32_t hexNumber (const char* text, int first, int count)
{
    uint32_t value = 0;

    for (int i = 0; i < count; ++i)
        value = (value << 4) | hexDigit (text[first + i]);

    return value;
}

constexpr bool isPunctuationOk (const char* text)
{
    return text[0] == '{' && text[9] == '-' && text[14] == '-' && text[19] == '-' && text[24] == '-' && text[37] == '}';
}
} // namespace acfDetail

/** Reads the text form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}: the first three groups are the
    three fields, the last two the eight bytes in memory order. Meant for constants: a malformed
    text stops the compilation.
*/
constexpr acfUID acfUIDFromText (const char (&text)[39])
{
    acfUID id {};

    if (! acfDetail::isPunctuationOk (text))
        throw "identifier text is not in the form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";

    id.Data1 = acfDetail::hexNumber (text, 1, 8);
    id.Data2 = static_cast<uint16_t> (acfDetail::hexNumber (text, 10, 4));
    id.Data3 = static_cast<uint16_t> (acfDetail::hexNumber (text, 15, 4));

    constexpr int bytePositions[8] = { 20, 22, 25, 27, 29, 31, 33, 35 };

    for (int i = 0; i < 8; ++i)
        id.Data4[i] = static_cast<uint8_t> (acfDetail::hexNumber (text, bytePositions[i], 2));

    return id;
}

/** True when all 16 bytes are equal; stops at the first field that differs. */
constexpr bool IsSameInterfaceId (const acfUID& a, const acfUID& b) noexcept
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;

    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;

    return true;
}

constexpr bool operator== (const acfUID& a, const acfUID& b) noexcept
{
    return IsSameInterfaceId (a, b);
}
constexpr bool operator!= (const acfUID& a, const acfUID& b) noexcept
{
    return ! IsSameInterfaceId (a, b);
}

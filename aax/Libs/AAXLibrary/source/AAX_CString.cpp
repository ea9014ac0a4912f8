/*
 * Implements the host string interface over a std::string and reads null text as empty. Only the
 * byte-and-length constructor keeps embedded NUL bytes, and through Get such text ends at the
 * first NUL.
 */
#include "AAX_CString.h"

#include <cstring>
#include <locale>
#include <sstream>

namespace
{
const char* orEmpty (const char* text) noexcept
{
    return text != nullptr ? text : "";
}

// The largest length a host may ask for: two below 2 to the power 32.
constexpr uint32_t maximumLength = 4294967294u;
} // namespace

AAX_CString::AAX_CString() = default;

AAX_CString::AAX_CString (const char* text)
    : mString (orEmpty (text))
{
}

AAX_CString::AAX_CString (const char* bytes, uint32_t length)
    : mString (bytes, length)
{
}

AAX_CString::AAX_CString (const AAX_CString& other) = default;

AAX_CString::AAX_CString (const AAX_IString& other)
    : mString (orEmpty (other.Get()))
{
}

AAX_CString& AAX_CString::operator= (const AAX_CString& other)
{
    if (this != &other)
        mString = other.mString;

    return *this;
}

AAX_CString::~AAX_CString() = default;

// Deletes the object itself, so it needs an object made with new.
void AAX_CString::Destroy()
{
    delete this;
}

uint32_t AAX_CString::Length() const
{
    return static_cast<uint32_t> (mString.size());
}

uint32_t AAX_CString::MaxLength() const
{
    return maximumLength;
}

const char* AAX_CString::Get() const
{
    return mString.c_str();
}

void AAX_CString::Set (const char* text)
{
    mString.assign (orEmpty (text));
}

AAX_IString& AAX_CString::AssignText (const char* text)
{
    Set (text);
    return *this;
}

AAX_IString& AAX_CString::Assign (const AAX_IString& other)
{
    // Self-assignment trims at the first NUL, as Set (Get()) would for another object: "ab\0c" of
    // length 4 becomes "ab".
    if (&other == this)
        mString.resize (std::strlen (mString.c_str()));
    else
        Set (other.Get());

    return *this;
}

void AAX_CString::EraseRange (uint32_t position, uint32_t count)
{
    mString.erase (position, count);
}

void AAX_CString::AppendNumber (double number)
{
    std::ostringstream text;
    text.imbue (std::locale::classic());
    text.setf (std::ios::fixed, std::ios::floatfield);
    // The classic locale and fixed notation with three decimals give the same text under any user
    // locale: 1.5 appends "1.500" and -2 appends "-2.000".
    text.precision (3);
    text << number;
    mString += text.str();
}

bool AAX_CString::ToDouble (double* outValue) const
{
    std::istringstream text (mString);
    text.imbue (std::locale::classic());

    double value = 0;
    // Parsing stops where the number ends: "12.5 dB" gives 12.5 and true, while "dB" writes 0 and
    // returns false.
    text >> value;

    const bool read = ! text.fail();
    *outValue = read ? value : 0;
    return read;
}

bool AAX_CString::operator== (const char* text) const
{
    return mString == orEmpty (text);
}

bool AAX_CString::operator!= (const char* text) const
{
    return ! operator== (text);
}

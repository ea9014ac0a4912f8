#pragma once

#include "AAX_IString.h"

#include <string>

/** The library's string: a byte string with its own length, which may hold zero bytes; Get()
    shows it up to the first one.
*/
class AAX_CString final : public AAX_IString
{
public:
    AAX_CString();
    AAX_CString (const char* text); // a null text gives an empty string
    AAX_CString (const AAX_CString& other);
    explicit AAX_CString (const AAX_IString& other);
    AAX_CString& operator= (const AAX_CString& other);
    ~AAX_CString();

    void Destroy() override;
    uint32_t Length() const override;
    uint32_t MaxLength() const override;
    const char* Get() const override;
    void Set (const char* text) override;
    AAX_IString& AssignText (const char* text) override;
    AAX_IString& Assign (const AAX_IString& other) override;

    void EraseRange (uint32_t position, uint32_t count);
    /** Appends the number in fixed notation with three decimals. */
    void AppendNumber (double number);
    /** Reads a number from the start of the text; false (and 0) when there is none. */
    bool ToDouble (double* outValue) const;

    bool operator== (const char* text) const;
    bool operator!= (const char* text) const;

private:
    std::string mString;
};

#pragma once

#include "AAX_IString.h"

#include <string>

/** The library's string: a byte string with its own length, which may hold zero bytes; Get()
    shows it up to the first one. A null text reads as the empty text everywhere: hosts pass null.
*/
class AAX_CString final : public AAX_IString
{
public:
    AAX_CString();
    AAX_CString (const char* text); // implicit: the framework passes plain texts where strings are asked for
    /** All length bytes, zero bytes included, as chunk entries carry them. */
    AAX_CString (const char* bytes, uint32_t length);
    AAX_CString (const AAX_CString& other);
    explicit AAX_CString (const AAX_IString& other);
    AAX_CString& operator= (const AAX_CString& other);
    ~AAX_CString();

    /** Deletes a string made with new. */
    void Destroy() override;
    uint32_t Length() const override;
    uint32_t MaxLength() const override;
    const char* Get() const override;
    void Set (const char* text) override;
    AAX_IString& AssignText (const char* text) override;
    /** Takes the other string's text up to its first zero byte. */
    AAX_IString& Assign (const AAX_IString& other) override;

    /** Removes count bytes from position on (fewer at the end); throws std::out_of_range for a
        position past the end.
    */
    void EraseRange (uint32_t position, uint32_t count);
    /** Appends the number in fixed notation with three decimals, whatever the global locale. */
    void AppendNumber (double number);
    /** Reads a number from the start of the text (leading white space skipped, the rest ignored);
        false and 0 when there is none.
    */
    bool ToDouble (double* outValue) const;

    bool operator== (const char* text) const;
    bool operator!= (const char* text) const;

private:
    std::string mString;
};

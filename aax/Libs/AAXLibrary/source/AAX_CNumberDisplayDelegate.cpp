/*
 * Formats parameter values as decimal text for display and reads such text back. ValueToText
 * writes the number with three decimals, and ValueToTextLimited cuts that text to a length.
 * TextToValue parses text and clamps the number to the value type's range.
 */
#include "AAX_CNumberDisplayDelegate.h"

#include "AAX_CString.h"

#include <algorithm>
#include <limits>

template <typename T, uint32_t Precision, uint32_t SpaceAfter>
AAX_CNumberDisplayDelegate<T, Precision, SpaceAfter>* AAX_CNumberDisplayDelegate<T, Precision, SpaceAfter>::Clone() const
{
    return new AAX_CNumberDisplayDelegate (*this);
}

template <typename T, uint32_t Precision, uint32_t SpaceAfter>
bool AAX_CNumberDisplayDelegate<T, Precision, SpaceAfter>::ValueToTextLimited (T value, int32_t maximumLength, AAX_CString& outText) const
{
    ValueToText (value, outText);

    // A zero or negative length leaves an empty text, and the result is still true.
    const uint32_t limit = maximumLength > 0 ? static_cast<uint32_t> (maximumLength) : 0u;
    const uint32_t length = outText.Length();

    if (length > limit)
    {
        // For 12.345 with limit 3 this keeps "12.", and the next step drops the point, leaving
        // "12".
        outText.EraseRange (limit, length - limit);

        // A number that ends in its decimal point reads as unfinished.
        if (limit != 0 && outText.Get()[limit - 1] == '.')
            outText.EraseRange (limit - 1, 1);
    }

    return true;
}

template <typename T, uint32_t Precision, uint32_t SpaceAfter>
bool AAX_CNumberDisplayDelegate<T, Precision, SpaceAfter>::ValueToText (T value, AAX_CString& outText) const
{
    static_assert (Precision == 3, "AppendNumber writes three decimals");

    // The text is cleared first because AppendNumber adds to what the text already holds.
    outText.Set ("");
    outText.AppendNumber (static_cast<double> (value));
    return true;
}

template <typename T, uint32_t Precision, uint32_t SpaceAfter>
bool AAX_CNumberDisplayDelegate<T, Precision, SpaceAfter>::TextToValue (const AAX_CString& text, T& outValue) const
{
    double value = 0;
    const bool read = text.ToDouble (&value);

    // A number beyond the value type's range becomes its largest; the taper then clamps it.
    const double largest = static_cast<double> (std::numeric_limits<T>::max());
    outValue = static_cast<T> (std::clamp (value, -largest, largest));
    return read;
}

template class AAX_CNumberDisplayDelegate<float, 3, 0>;

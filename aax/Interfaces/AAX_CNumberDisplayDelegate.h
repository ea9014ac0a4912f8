#pragma once

#include "AAX_IDisplayDelegate.h"

/** Shows a value as a number with Precision decimals, '.' as the decimal separator whatever the
    locale, and reads a number back from the start of a text.
*/
template <typename T, uint32_t Precision = 2, uint32_t SpaceAfter = 0>
class AAX_CNumberDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    AAX_CNumberDisplayDelegate* Clone() const override;
    /** The text cut to maximumLength bytes (none for 0 or less); a cut that ends in the decimal
        point loses the point too.
    */
    bool ValueToTextLimited (T value, int32_t maximumLength, AAX_CString& outText) const override;
    bool ValueToText (T value, AAX_CString& outText) const override;
    /** False, and 0, when the text does not start with a number. */
    bool TextToValue (const AAX_CString& text, T& outValue) const override;
};

// Built once, in the library.
extern template class AAX_CNumberDisplayDelegate<float, 3, 0>;

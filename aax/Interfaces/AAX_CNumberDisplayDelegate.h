#pragma once

#include "AAX_IDisplayDelegate.h"

/** Shows a value as a number with Precision decimals. */
template <typename T, uint32_t Precision = 2, uint32_t SpaceAfter = 0>
class AAX_CNumberDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    AAX_CNumberDisplayDelegate* Clone() const override;
    bool ValueToTextLimited (T value, int32_t maximumLength, AAX_CString& outText) const override;
    bool ValueToText (T value, AAX_CString& outText) const override;
    bool TextToValue (const AAX_CString& text, T& outValue) const override;
};

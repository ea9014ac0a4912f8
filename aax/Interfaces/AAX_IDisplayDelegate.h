/*
 * Declares a value-to-text converter templated on the parameter's value type. Its non-template
 * base, with a virtual destructor, lets converters of any type be held and destroyed through one
 * pointer type.
 */
#pragma once

#include "AAX.h"

class AAX_CString;

class AAX_IDisplayDelegateBase
{
public:
    virtual ~AAX_IDisplayDelegateBase() = default;
};

/** Turns parameter values into text and back. */
template <typename T>
class AAX_IDisplayDelegate : public AAX_IDisplayDelegateBase
{
public:
    virtual AAX_IDisplayDelegate* Clone() const = 0;
    virtual bool ValueToTextLimited (T value, int32_t maximumLength, AAX_CString& outText) const = 0;
    virtual bool ValueToText (T value, AAX_CString& outText) const = 0;
    virtual bool TextToValue (const AAX_CString& text, T& outValue) const = 0;
};

/*
 * Maps parameter values between a real range and a normalized position along a straight line.
 * Constrain keeps a value inside the range whichever end is larger. NormalizedToReal scales a
 * position and then constrains it. RealToNormalized constrains first and then divides by the
 * range's width.
 */
#include "AAX_CLinearTaperDelegate.h"

template <typename T, int32_t RealPrecision>
AAX_CLinearTaperDelegate<T, RealPrecision>::AAX_CLinearTaperDelegate (T minimum, T maximum)
    : mMinimum (minimum)
    , mMaximum (maximum)
{
}

template <typename T, int32_t RealPrecision>
AAX_CLinearTaperDelegate<T, RealPrecision>* AAX_CLinearTaperDelegate<T, RealPrecision>::Clone() const
{
    return new AAX_CLinearTaperDelegate (*this);
}

template <typename T, int32_t RealPrecision>
T AAX_CLinearTaperDelegate<T, RealPrecision>::Maximum() const
{
    return mMaximum;
}

template <typename T, int32_t RealPrecision>
T AAX_CLinearTaperDelegate<T, RealPrecision>::Minimum() const
{
    return mMinimum;
}

template <typename T, int32_t RealPrecision>
T AAX_CLinearTaperDelegate<T, RealPrecision>::Constrain (T value) const
{
    if (mMinimum == mMaximum)
        return mMinimum;

    // A reversed range, such as minimum 10 and maximum 0, still clamps: 12 becomes 10 and -3
    // becomes 0.
    const T low = mMinimum < mMaximum ? mMinimum : mMaximum;
    const T high = mMinimum < mMaximum ? mMaximum : mMinimum;

    if (value > high)
        return high;

    if (value < low)
        return low;

    return value;
}

template <typename T, int32_t RealPrecision>
T AAX_CLinearTaperDelegate<T, RealPrecision>::NormalizedToReal (double position) const
{
    const double minimum = static_cast<double> (mMinimum);
    // With 0 to 10, position 0.25 gives 2.5, and 1.5 gives 15, which Constrain cuts to 10; with 10
    // to 0, position 0.25 gives 7.5.
    const double real = (static_cast<double> (mMaximum) - minimum) * position + minimum;
    return this->Constrain (static_cast<T> (real));
}

template <typename T, int32_t RealPrecision>
double AAX_CLinearTaperDelegate<T, RealPrecision>::RealToNormalized (T value) const
{
    const T constrained = this->Constrain (value);

    // An empty range has no width to divide by, so every value sits at the middle.
    if (mMinimum == mMaximum)
        return 0.5;

    const double minimum = static_cast<double> (mMinimum);
    return (static_cast<double> (constrained) - minimum) / (static_cast<double> (mMaximum) - minimum);
}

template class AAX_CLinearTaperDelegate<float, 0>;

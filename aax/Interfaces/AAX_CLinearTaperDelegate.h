#pragma once

#include "AAX_ITaperDelegate.h"

/** A linear taper between two bounds, which may come in either order or be equal. Keeps real
    values inside the bounds; a NaN passes through unchanged.
*/
template <typename T, int32_t RealPrecision = 0>
class AAX_CLinearTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
    explicit AAX_CLinearTaperDelegate (T minimum = 0, T maximum = 1);

    AAX_CLinearTaperDelegate* Clone() const override;
    T Maximum() const override;
    T Minimum() const override;
    T Constrain (T value) const override;
    /** Positions outside 0 to 1 give the nearer bound. */
    T NormalizedToReal (double position) const override;
    /** 0.5 when the bounds are equal. */
    double RealToNormalized (T value) const override;

private:
    T mMinimum;
    T mMaximum;
};

// Built once, in the library.
extern template class AAX_CLinearTaperDelegate<float, 0>;

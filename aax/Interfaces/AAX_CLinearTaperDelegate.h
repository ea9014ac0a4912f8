#pragma once

#include "AAX_ITaperDelegate.h"

/** A linear taper between two bounds, which may come in either order. */
template <typename T, int32_t RealPrecision = 0>
class AAX_CLinearTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
    explicit AAX_CLinearTaperDelegate (T minimum = 0, T maximum = 1);

    AAX_CLinearTaperDelegate* Clone() const override;
    T Maximum() const override;
    T Minimum() const override;
    T Constrain (T value) const override;
    T NormalizedToReal (double position) const override;
    double RealToNormalized (T value) const override;

private:
    T mMinimum;
    T mMaximum;
};

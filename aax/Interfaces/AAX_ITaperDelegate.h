#pragma once

#include "AAX.h"

class AAX_ITaperDelegateBase
{
public:
    virtual ~AAX_ITaperDelegateBase() = default;
};

/** Maps a parameter's real value to a normalized position between 0 and 1 and back. */
template <typename T>
class AAX_ITaperDelegate : public AAX_ITaperDelegateBase
{
public:
    virtual AAX_ITaperDelegate* Clone() const = 0;
    virtual T Maximum() const = 0;
    virtual T Minimum() const = 0;
    virtual T Constrain (T value) const = 0;
    virtual T NormalizedToReal (double position) const = 0;
    virtual double RealToNormalized (T value) const = 0;
};

// A curve that holds its own copy of another curve's points, as doubles, so it outlives
// the object the source belongs to and shares no storage with it. A null source gives an
// empty curve.
#pragma once

#include "platform/framework/curves/Itr2D.h"

class Itr2DLocalCopy : public Itr2D {
public:
    explicit Itr2DLocalCopy(const Itr2D* source);
};

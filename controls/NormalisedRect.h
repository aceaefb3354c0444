#pragma once

#include "core/CXPRect.h"

// The rectangle with its edges swapped where needed so that left <= right and top <= bottom.
inline CXPRect cNormalised(CXPRect cRect)
{
    cRect.vNormalise();
    return cRect;
}

/*
 * Converts between scroll units and track units: the thumb's span from the scroll position, and a
 * new position from a thumb drag.
 */
#include "drawing/ScrollGeometry.h"

#include "core/NumericHelpers.h"

#include <algorithm>

int32_t lTrackLength(int64_t llBarLength, int32_t lArrows)
{
    // Clamped while still 64 bits wide, so narrowing cannot wrap.
    return static_cast<int32_t>(std::clamp<int64_t>(llBarLength - lArrows, 0, INT32_MAX));
}

CThumbSpan cGetThumbSpan(int32_t lPosition, uint32_t ulContent, int32_t lView, int32_t lTrack)
{
    if (ulContent == 0 || lTrack <= 0)
        return CThumbSpan{0, std::max(lTrack, 0)};
    const float fContent = static_cast<float>(ulContent);
    const float fTrack = static_cast<float>(lTrack);
    CThumbSpan cSpan;
    cSpan.lOffset = lSaturatingTrunc(static_cast<float>(lPosition) / fContent * fTrack);
    cSpan.lLength = lSaturatingTrunc(static_cast<float>(lView) / fContent * fTrack);
    // The inner min keeps the lower bound within the upper one, as clamp requires.
    cSpan.lLength = std::clamp(cSpan.lLength, std::min(MIN_THUMB_LENGTH, lTrack), lTrack);
    // Needs the final length: with a track of 100 and a thumb raised to 8, the offset stops at 92.
    cSpan.lOffset = std::clamp(cSpan.lOffset, 0, lTrack - cSpan.lLength);
    return cSpan;
}

int32_t lGetDragPosition(int32_t lStart, int32_t lDelta, uint32_t ulContent, int32_t lTrack)
{
    if (lTrack <= 0)
        return lStart;
    const float fRatio = static_cast<float>(ulContent) / static_cast<float>(lTrack);
    // Adding as doubles avoids integer overflow before saturation.
    return lSaturatingTrunc(static_cast<double>(lStart) + lSaturatingTrunc(static_cast<float>(lDelta) * fRatio));
}

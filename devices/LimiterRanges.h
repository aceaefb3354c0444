#pragma once

#include <cstdint>

// The ranges and defaults a limiter shares with each band of the dual-band limiter. An archive with a stray
// release or clip value loads with the default in its place.
struct LimiterRanges
{
    static constexpr int32_t THRESHOLD_MIN = -3000;
    static constexpr uint32_t ATTACK_MIN = 100;
    static constexpr uint32_t ATTACK_MAX = 100000;
    static constexpr uint32_t RELEASE_MIN = 2;
    static constexpr uint32_t RELEASE_MAX = 32;
    static constexpr int32_t CLIP_THRESHOLD_MIN = 200;
    static constexpr int32_t CLIP_THRESHOLD_MAX = 1200;

    static constexpr uint32_t DEFAULT_RELEASE = 16;
    static constexpr int32_t DEFAULT_CLIP_THRESHOLD = 400;
    static constexpr uint32_t DEFAULT_CLIP_RELEASE = 16;

    // One band's release and clip stage as auto mode sets them.
    static void vTakeAutoDefaults(uint32_t& ulRelease, int32_t& lClipThreshold, uint32_t& ulClipRelease)
    {
        ulRelease = DEFAULT_RELEASE;
        lClipThreshold = DEFAULT_CLIP_THRESHOLD;
        ulClipRelease = DEFAULT_CLIP_RELEASE;
    }
    // One band's release and clip stage as an archive loads them.
    static void vRestoreStrayBand(uint32_t& ulRelease, int32_t& lClipThreshold, uint32_t& ulClipRelease)
    {
        vRestoreStray(ulRelease, RELEASE_MIN, RELEASE_MAX, DEFAULT_RELEASE);
        vRestoreStray(lClipThreshold, CLIP_THRESHOLD_MIN, CLIP_THRESHOLD_MAX, DEFAULT_CLIP_THRESHOLD);
        vRestoreStray(ulClipRelease, RELEASE_MIN, RELEASE_MAX, DEFAULT_CLIP_RELEASE);
    }

private:
    template <typename T> static void vRestoreStray(T& tValue, T tMin, T tMax, T tDefault)
    {
        if (tValue < tMin || tValue > tMax)
            tValue = tDefault;
    }
};

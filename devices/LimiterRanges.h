#pragma once

#include <cstdint>

// The ranges and defaults a limiter shares with each band of the dual-band limiter.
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
};

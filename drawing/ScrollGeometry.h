#pragma once

#include <cstdint>

// Where a scroll bar's thumb lies along its track, counted from the track's start.
struct CThumbSpan
{
    int32_t lOffset = 0;
    int32_t lLength = 0;
};

// The shortest thumb, so that a long list still leaves something to grab; a shorter track takes it whole.
constexpr int32_t MIN_THUMB_LENGTH = 8;

// A track length from the bar's length less its arrows; never negative, so a tiny bar has no track.
int32_t lTrackLength(int64_t llBarLength, int32_t lArrows);

// The thumb of a view of lView units scrolled to lPosition over ulContent units, on a track of lTrack units:
// offset position / content x track and length view / content x track, in single precision and truncated.
// The thumb is at least MIN_THUMB_LENGTH long (within the track) and never runs past the track's end; empty
// content or an empty track give a thumb at the start.
CThumbSpan cGetThumbSpan(int32_t lPosition, uint32_t ulContent, int32_t lView, int32_t lTrack);

// The scroll position a thumb drag of lDelta units reaches from lStart: lStart + delta x content / track, in
// single precision, truncated and saturated. Without a track the position stays. The caller clamps it.
int32_t lGetDragPosition(int32_t lStart, int32_t lDelta, uint32_t ulContent, int32_t lTrack);

#pragma once

#include "core/CXPRect.h"

class CGraphicsContext;

// What one meter bar of a system-monitor tile shows: the range it spans in dB, the level, and the three states
// that light its caps.
struct MeterBarState
{
    float fTop = 0.0F;
    float fBottom = -40.0F;
    float fLevel = -200.0F;
    bool bLimiting = false;
    bool bMuted = false;
    bool bFireAlarmMute = false;
};

// Paints a bar in the left ulScale(8) of the meter rectangle: the lit part a red-to-green gradient from the
// level down, the rest dark, a signal cap at the bottom and a limit cap at the top. Returns the rectangle.
CXPRect cPaintMeterBar(CGraphicsContext& cContext, const CXPRect& cMeter, const MeterBarState& cState);

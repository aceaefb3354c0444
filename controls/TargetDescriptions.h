#pragma once

#include "core/CXPString.h"

class CCore;
class CPresetTarget;
class CGainTarget;
class CMuteTarget;

// The text the core gives a wall-panel target from its live device; empty without a core.
CXPString strDescribeTarget(CCore* pcCore, const CPresetTarget& cPreset);
CXPString strDescribeTarget(CCore* pcCore, const CGainTarget& cGain);
CXPString strDescribeTarget(CCore* pcCore, const CMuteTarget& cMute);

#pragma once

#include "panels/CEditorBuilder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

class CBaseControl;
class CButtonControl;
class CEQButtonControl;
class CFaderControl;
class CGRMeterControl;
class CMeterControl;
class CTextControl;

// The channel strip of a family editor's outputs page and the limiter block inside it, made from a family's table:
// the EQ page's heading and numbered select button, gain field and fader, level and gain-reduction meters (each
// optionally followed by a second one for a compact page), name, mute, delay, polarity, what the family makes
// there, the limiter's automatic button and five fields (threshold, attack, release, clip, clip release) and the
// EQ thumbnail, in that creation order. A member whose table row is left out is not made (and stays null). The
// vertical chain and the fader-and-meters rule place a strip's members; the family picks the gaps.

struct CLimiterBlock
{
    CButtonControl* pcAuto = nullptr;
    // Threshold, attack, release, clip, clip release.
    std::array<CTextControl*, 5> apcFields{};
};

struct CChannelStrip
{
    CTextControl* pcLinkedNames = nullptr;
    CButtonControl* pcSelect = nullptr;
    CTextControl* pcGain = nullptr;
    CFaderControl* pcFader = nullptr;
    CMeterControl* pcLevelMeter = nullptr;
    CGRMeterControl* pcGRMeter = nullptr;
    CMeterControl* pcSecondLevelMeter = nullptr;
    CGRMeterControl* pcSecondGRMeter = nullptr;
    CTextControl* pcName = nullptr;
    CButtonControl* pcMute = nullptr;
    CTextControl* pcDelay = nullptr;
    CButtonControl* pcPolarity = nullptr;
    CLimiterBlock cLimiter;
    CEQButtonControl* pcThumb = nullptr;
};

struct CMeterRow
{
    CBindingRow cBinding;
    int32_t lWidth = 16;
    int32_t lHeight = 200;
    uint32_t ulStyle = 0;
    int32_t lRange = 3000;
    uint32_t ulPages = 0;
};

struct CChannelStripTable
{
    bool bSelectors = true;
    // The selectors' title of linked names; a family without it leaves it out.
    bool bLinkedNames = true;
    CFieldRow cLinkedNames;
    // The select button's caption is the channel number from 1; a family whose channels have no select button
    // keeps the linked-names field alone.
    bool bSelectButton = true;
    CButtonRow cSelect;
    CFieldRow cGain;
    // The fader edits the gain row's binding over its range.
    int32_t lFaderKnobImage = NO_IMAGE;
    int32_t lFaderWidthImage = NO_IMAGE;
    int32_t lFaderHeight = 200;
    uint32_t ulFaderPages = 0;
    CMeterRow cLevelMeter;
    bool bGRMeter = true;
    CMeterRow cGRMeter;
    bool bSecondMeters = false;
    CMeterRow cSecondLevelMeter;
    CMeterRow cSecondGRMeter;
    bool bName = true;
    CFieldRow cName;
    uint32_t ulNameTextColour = 0xFF000000;
    uint32_t ulNameFillColour = 0xFFDDDDDD;
    CButtonRow cMute;
    CFieldRow cDelay;
    CButtonRow cPolarity;
    bool bLimiter = true;
    CButtonRow cLimiterAuto;
    std::array<CFieldRow, 5> acLimiterFields;
    bool bThumb = true;
    CBindingRow cThumbBinding;
    int32_t lThumbWidth = 50;
    int32_t lThumbHeight = 30;
    uint32_t ulThumbColour = 0xFF008000;
    uint32_t ulThumbStyle = 0x10001;
    uint32_t ulThumbCurveColour = 0xFFD0D0D0;
    uint32_t ulThumbPages = 0;
};

// Makes one channel's strip; the meters join the panel's meter list. The family's own controls of the strip are
// made by fnAfterPolarity.
CChannelStrip cMakeChannelStrip(CEditorBuilder& cBuilder, const CChannelStripTable& cTable, uint32_t ulChannel,
                                uint32_t ulStripPage, const std::function<void()>& fnAfterPolarity = {});

// One link of a vertical chain: the control goes the gap below the previous one's bottom.
struct CChainLink
{
    CBaseControl* pcControl;
    int32_t lGap;
};
// Centres each control on x, its width and height kept, the first at the top and each next the link's gap below the
// previous bottom. Returns the last bottom.
int32_t lLayoutChain(std::span<const CChainLink> cLinks, int32_t lCentre, int32_t lTop);
// Moves the control to (x, y), its size kept.
void vPlace(CBaseControl* pcControl, int32_t lX, int32_t lY);
// Centres the control on x at the top, its size kept; or at the given width and height.
void vCentreOn(CBaseControl* pcControl, int32_t lCentre, int32_t lTop);
void vCentreOn(CBaseControl* pcControl, int32_t lCentre, int32_t lTop, int32_t lWidth, int32_t lHeight);

// The fader spans the strip's centre from top to bottom, as wide as the two knob images' halves; the level meter
// covers the lower two thirds of the knob's travel and the gain-reduction meter the upper ten forty-fifths, both
// from the strip's left + the inset.
struct CFaderRule
{
    int32_t lStripLeft;
    int32_t lStripWidth;
    int32_t lTop;
    int32_t lBottom;
    int32_t lKnobWidth;
    int32_t lWideKnobWidth;
    int32_t lKnobHeight;
    int32_t lMeterInset;
    // False leaves the fader where it is; the top and bottom are then its own, for the meters.
    bool bMoveFader = true;
};
void vLayoutFaderAndMeters(const CChannelStrip& cStrip, const CFaderRule& cRule);

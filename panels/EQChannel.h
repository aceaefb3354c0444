#pragma once

#include "panels/CEditorBuilder.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class CButtonControl;
class CEQButtonControl;
class CEQTypeButtonControl;
class CFilterObj;
class CImageControl;
class CXPImage;
class CPEQControl;
class CTextControl;
class CXoverTypeButtonControl;

// One channel of a family editor's EQ page, made from a family's table: the graph, "Bypass All EQ", "Force Flat",
// an optional offset-gain field, an optional indicator image, the band grid (type, gain, frequency, Q, bypass per
// band) and the crossover blocks (high-pass and low-pass type and frequency, low-pass bypass; or without the
// low-pass, the high-pass type, frequency and bypass), in that creation order. Each band's filter joins the
// graph and the channel's thumbnail as a curve, the two crossover filters last. The grid rule places the columns
// (high-pass, the bands, low-pass) from the panel's bottom; showing walks the selected channel only.

struct CEQBandControls
{
    CEQTypeButtonControl* pcType = nullptr;
    CTextControl* pcGain = nullptr;
    CTextControl* pcFreq = nullptr;
    CTextControl* pcQ = nullptr;
    CButtonControl* pcBypass = nullptr;
};

struct CEQChannel
{
    CPEQControl* pcGraph = nullptr;
    CButtonControl* pcBypassAll = nullptr;
    CButtonControl* pcForceFlat = nullptr;
    CTextControl* pcOffsetGain = nullptr;
    CImageControl* pcIndicator = nullptr;
    std::vector<CEQBandControls> vecBands;
    CXoverTypeButtonControl* pcHPFType = nullptr;
    CXoverTypeButtonControl* pcLPFType = nullptr;
    CTextControl* pcHPFFreq = nullptr;
    CTextControl* pcLPFFreq = nullptr;
    CButtonControl* pcLPFBypass = nullptr;
    CButtonControl* pcHPFBypass = nullptr;
};

struct CEQChannelTable
{
    uint32_t ulBands = 16;
    CBindingRow cGraph;
    // The graph's colour fields in declaration order: background, curve, phase, selected fill, overlay; those past
    // the family's last keep the graph's own.
    std::vector<uint32_t> vecGraphColours;
    // "Bypass All EQ" and "Force Flat"; a family without them leaves them out.
    bool bChannelCommands = true;
    CButtonRow cBypassAll;
    CButtonRow cForceFlat;
    bool bOffsetGain = false;
    CFieldRow cOffsetGain;
    // Made after "Force Flat" when set.
    const CXPImage* pcIndicatorImage = nullptr;
    CXPRect cIndicatorSize;
    // The band rows bind with the band in the index word.
    uint32_t ulTypeStyle = 0x2000;
    CFieldRow cBandGain;
    CFieldRow cBandFreq;
    CFieldRow cBandQ;
    CButtonRow cBandBypass;
    // The crossover rows bind with the filter index in the index word.
    uint32_t ulHighPass = 16;
    uint32_t ulLowPass = 17;
    // Without a low-pass block the high-pass has the band bypass row of its own.
    bool bLowPass = true;
    uint32_t ulHPFStyle = 0xa000;
    uint32_t ulLPFStyle = 0xc000;
    CFieldRow cHPFFreq;
    CFieldRow cLPFFreq;
    uint32_t ulPages = 0;
};

using FilterOf = std::function<const CFilterObj*(uint32_t ulFilter)>;

// The offset-gain row may name STRIP_PAGE, the strip page given.
CEQChannel cMakeEQChannel(CEditorBuilder& cBuilder, const CEQChannelTable& cTable, uint32_t ulChannel,
                          uint32_t ulStripPage, CEQButtonControl* pcThumb, const FilterOf& fnFilter);
// Every graph overlays every other channel's curves, in channel order, never its own.
void vLinkOtherGraphs(std::span<CEQChannel> cChannels);

// Where the grid's rows lie, as distances above the panel's bottom; the columns share the width evenly.
struct CEQGridRule
{
    int32_t lTypeTop = 152;
    int32_t lTypeBottom = 122;
    int32_t lTypeHalfWidth = 15;
    int32_t lXoverTypeTop = 120;
    int32_t lXoverTypeBottom = 80;
    int32_t lXoverTypeHalfWidth = 19;
    int32_t lGainTop = 109;
    int32_t lQTop = 81;
    int32_t lFreqTop = 53;
    int32_t lFieldHeight = 15;
    int32_t lFieldInset = 5;
    int32_t lBypassTop = 35;
    int32_t lBlockTop = 202;
    int32_t lBlockInset = 12;
    int32_t lGraphTop = 110;
    int32_t lGraphBottom = 206;
    int32_t lMargin = 6;
    // The width the columns leave out of the panel's; 0 for a margin at each side.
    int32_t lColumnsInset = 0;
    // The crossover columns beside the bands: high-pass and low-pass, or the high-pass alone.
    uint32_t ulXoverColumns = 2;
};
// The column width for the panel width: the margins (or the inset) off, the crossover and band columns.
int32_t lEQColumnWidth(int32_t lWidth, uint32_t ulBands, const CEQGridRule& cRule);
// Lays one channel's EQ page out; the bypass images give the wide size (the channel's block) and the band size
// (the band and crossover bypasses). The indicator is left to the family.
void vLayoutEQChannel(const CEQChannel& cChannel, const CEQGridRule& cRule, int32_t lWidth, int32_t lRight,
                      int32_t lBottom, const CXPRect& cBypassSize, const CXPRect& cNarrowBypassSize);
// Shows the channel's graph, bands and crossover blocks when showing and selected, else hides them; the
// offset-gain field and the indicator are left to the family.
void vShowEQChannel(const CEQChannel& cChannel, bool bShow);

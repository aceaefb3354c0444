// The output routing page (a source per analogue, AES and Dante output) and the failover page (three prioritised
// sources per failover channel): their selectors, where they sit and what is painted round them.
#include "panels/wux/CWuxControlPanel.h"

#include "controls/CComboBoxControl.h"
#include "controls/CTextControl.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/wux/CWuxDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/EditorDrawing.h"
#include "panels/wux/CWuxControlPanelPages.h"
#include "panels/wux/WuxEditorConstants.h"

#include <span>
#include <string>

namespace
{
// Device-level codes: the type of a select of output source group 1, 2 or 3 (the channel is the next code), and
// the type and channel of a failover channel's source.
constexpr int32_t CODE_ANALOGUE_TYPE = 55;
// The channel select of each output group uses its type code plus one. The codes 55, 57 and 59
// therefore leave 56, 58 and 60 to the channels, which are also the codes in OUTPUT_SOURCE_CODES
// on the system page.
constexpr int32_t CODE_AES_TYPE = 57;
constexpr int32_t CODE_DANTE_TYPE = 59;
// The matching channel code is WuxEditor::CODE_FAILOVER_CHANNEL, because the system page's
// indicator boxes need it too.
constexpr int32_t CODE_FAILOVER_TYPE = 65;
// The failover channels take no failover or processed source.
constexpr int32_t LAST_FAILOVER_TYPE = WuxSources::WIDE_TYPE;
} // namespace

// Empties the selector before filling it, so a change of type replaces the list instead of
// extending it. The text counts from 1 but the item's value from 0: type 3 gives "Channel 1" to
// "Channel 16" with the values 0 to 15. Type 0 and every type other than WIDE_TYPE give 8
// channels.
void WuxSources::vFillChannels(CComboBoxControl& cSelector, int32_t lType)
{
    cSelector.vClearItems();
    const int32_t lChannels = lType == WIDE_TYPE ? 16 : 8;
    for (int32_t lChannel = 0; lChannel < lChannels; ++lChannel)
        cSelector.vAddItem(CXPString("Channel " + std::to_string(lChannel + 1)), lChannel);
}

// Stores each selector in its member array as it is made. Layout, painting and
// vFillRoutingChannelList go through those pointers, and the first two use them unchecked, so this
// has to run before either.
void CWuxControlPanel::vCreateRoutingPage(CEditorBuilder& cBuilder)
{
    // The row is the last part of the binding, so all rows of a group share one code and differ by
    // index alone.
    auto fnSelector = [&](int32_t lCode, uint32_t ulRow)
    {
        return pcAdd(
            std::make_unique<CComboBoxControl>(this, CEditorBuilder::cSize(100, 15),
                                               cBinding(WuxEditor::DEVICE, 0, lCode, static_cast<int32_t>(ulRow)),
                                               cBuilder.ulBrandColour(), 0),
            WuxPages::ROUTING);
    };
    // The spans carry the length of the member arrays, so one lambda serves the analogue, AES and
    // longer network groups, and writes the new pointers straight into the members.
    auto fnGroup = [&](int32_t lTypeCode, std::span<CComboBoxControl*> apcTypes,
                       std::span<CComboBoxControl*> apcChannels, int32_t lChannelType)
    {
        for (uint32_t ulRow = 0; ulRow < apcTypes.size(); ++ulRow)
        {
            apcTypes[ulRow] = fnSelector(lTypeCode, ulRow);
            // An item's value is its position in TYPE_NAMES, the same number that vFillChannels
            // and the colour table take as a type. Reordering the names would change what is
            // selected.
            for (size_t ulType = 0; ulType < WuxSources::TYPE_NAMES.size(); ++ulType)
                apcTypes[ulRow]->vAddItem(WuxSources::TYPE_NAMES[ulType], static_cast<int32_t>(ulType));
            apcChannels[ulRow] = fnSelector(lTypeCode + 1, ulRow);
            WuxSources::vFillChannels(*apcChannels[ulRow], lChannelType);
        }
    };
    // Type 0 stands in until a source type is known and yields the 8 channel list;
    // vFillRoutingChannelList can replace it for a single row.
    fnGroup(CODE_ANALOGUE_TYPE, m_pcAnalogueOutSourceType, m_pcAnalogueOutSourceChannel, 0);
    fnGroup(CODE_AES_TYPE, m_pcAESOutSourceType, m_pcAESOutSourceChannel, 0);
    // The network outputs offer the network's 16 channels from the start.
    fnGroup(CODE_DANTE_TYPE, m_pcDanteOutSourceType, m_pcDanteOutSourceChannel, WuxSources::WIDE_TYPE);
}

void CWuxControlPanel::vCreateFailoverPage(CEditorBuilder& cBuilder)
{
    // Here the failover channel is the object of the binding and the priority entry its index,
    // unlike the output selectors, which keep object 0 and use the index for the row.
    auto fnSelector = [&](int32_t lCode, uint32_t ulChannel, uint32_t ulEntry)
    {
        return pcAdd(std::make_unique<CComboBoxControl>(this, CEditorBuilder::cSize(100, 15),
                                                        cBinding(WuxEditor::DEVICE, static_cast<int32_t>(ulChannel),
                                                                 lCode, static_cast<int32_t>(ulEntry)),
                                                        cBuilder.ulBrandColour(), 0),
                     WuxPages::FAILOVER);
    };
    for (uint32_t ulChannel = 0; ulChannel < FAILOVER_CHANNELS; ++ulChannel)
        for (uint32_t ulEntry = 0; ulEntry < FAILOVER_ENTRIES; ++ulEntry)
        {
            CComboBoxControl* pcType = fnSelector(CODE_FAILOVER_TYPE, ulChannel, ulEntry);
            // The bound is inclusive: types 0 to 3 are offered, "Unused Source" to "Dante in.", so
            // a failover channel can't be given another failover channel as its source.
            for (int32_t lType = 0; lType <= LAST_FAILOVER_TYPE; ++lType)
                pcType->vAddItem(WuxSources::TYPE_NAMES[static_cast<size_t>(lType)], lType);
            m_pcFailoverSourceType[ulChannel][ulEntry] = pcType;
            m_pcFailoverSourceChannel[ulChannel][ulEntry] =
                fnSelector(WuxEditor::CODE_FAILOVER_CHANNEL, ulChannel, ulEntry);
            WuxSources::vFillChannels(*m_pcFailoverSourceChannel[ulChannel][ulEntry], 0);
        }
}

// Places the selectors from top to bottom within each failover channel, keeping the height each
// one already has and replacing its position and width.
void CWuxControlPanel::vLayoutFailoverPage(int32_t lWidth, int32_t lHeight)
{
    // Selectors are three sixteenths of the page wide, in columns of two eighths. A width of 1600
    // gives a half width of 3 * 100 / 2 = 150 and centres at 200, 600, 1000 and 1400, which leaves
    // 100 between neighbouring columns.
    const int32_t lHalfWidth = 3 * (lWidth / 16) / 2;
    for (uint32_t ulChannel = 0; ulChannel < FAILOVER_CHANNELS; ++ulChannel)
    {
        // Four columns; the second four channels start half the page below the first.
        const int32_t lCentre = (2 * static_cast<int32_t>(ulChannel % 4) + 1) * (lWidth / 8);
        // At scale one and a height of 900, channels 0 to 3 start at 160 and channels 4 to 7 at
        // 160 + 800 / 2 = 560.
        const int32_t lTop = ulScale(160) + (ulChannel < 4 ? 0 : (lHeight - ulScale(100)) / 2);
        for (uint32_t ulEntry = 0; ulEntry < FAILOVER_ENTRIES; ++ulEntry)
        {
            CComboBoxControl* pcType = m_pcFailoverSourceType[ulChannel][ulEntry];
            CComboBoxControl* pcChannel = m_pcFailoverSourceChannel[ulChannel][ulEntry];
            // Each entry takes a step of 70 for its type, its channel and the "Priority" label
            // above them. With selectors 15 high and a top of 160, the type covers 160 to 175, the
            // channel 185 to 200, and the next type starts at 230.
            const int32_t lTypeTop = lTop + ulScale(70) * static_cast<int32_t>(ulEntry);
            pcType->vSetRect(CXPRect{lCentre - lHalfWidth, lTypeTop, lCentre + lHalfWidth,
                                     lTypeTop + pcType->m_cRect.bottom - pcType->m_cRect.top});
            // Measured from the rectangle the type selector has just been given, so the type has
            // to be placed first.
            const int32_t lChannelTop = pcType->m_cRect.bottom + ulScale(10);
            pcChannel->vSetRect(CXPRect{lCentre - lHalfWidth, lChannelTop, lCentre + lHalfWidth,
                                        lChannelTop + pcChannel->m_cRect.bottom - pcChannel->m_cRect.top});
        }
    }
}

void CWuxControlPanel::vLayoutRoutingPage(int32_t lWidth, int32_t lHeight)
{
    // The 70 taken off half the page is 40 at the left for the row numbers, 20 at the right and 10
    // between the two selectors. At scale one and a width of 1600 each is 365 wide: types from 40
    // to 405, channels from 415 to 780.
    const int32_t lSelectorWidth = (lWidth / 2 - ulScale(70)) / 2;
    const int32_t lRowHeight = ulScale(16);
    auto fnColumn = [&](std::span<CComboBoxControl*> apcTypes, std::span<CComboBoxControl*> apcChannels,
                        int32_t lTypeLeft, int32_t lChannelRight, int32_t lTop, int32_t lPitch)
    {
        for (uint32_t ulRow = 0; ulRow < apcTypes.size(); ++ulRow)
        {
            // Rows sit on the odd steps, so a pitch is half the distance between two rows and the
            // first row starts one pitch below lTop.
            const int32_t lRowTop = lTop + lPitch * static_cast<int32_t>(2 * ulRow + 1);
            apcTypes[ulRow]->vSetRect(CXPRect{lTypeLeft, lRowTop, lTypeLeft + lSelectorWidth, lRowTop + lRowHeight});
            apcChannels[ulRow]->vSetRect(
                CXPRect{lChannelRight - lSelectorWidth, lRowTop, lChannelRight, lRowTop + lRowHeight});
        }
    };
    // Analogue above AES in the left half, the network outputs down the right half.
    const int32_t lHalfHeight = (lHeight - ulScale(100)) / 2;
    // Sixteen steps hold eight rows. At scale one and a height of 900, the half is 400 and the
    // pitch 350 / 16 = 21, so the analogue rows start at 153, 195 and so on to 447, and the AES
    // rows 400 lower.
    const int32_t lPitch = (lHalfHeight - ulScale(50)) / 16;
    // Thirty-two steps for sixteen rows over the full height: at 900 the pitch is 760 / 32 = 23,
    // with rows from 155 to 845.
    const int32_t lDantePitch = (lHeight - ulScale(140)) / 32;
    const int32_t lLeftChannelRight = lWidth / 2 - ulScale(20);
    fnColumn(m_pcAnalogueOutSourceType, m_pcAnalogueOutSourceChannel, ulScale(40), lLeftChannelRight, ulScale(132),
             lPitch);
    fnColumn(m_pcAESOutSourceType, m_pcAESOutSourceChannel, ulScale(40), lLeftChannelRight, lHalfHeight + ulScale(132),
             lPitch);
    fnColumn(m_pcDanteOutSourceType, m_pcDanteOutSourceChannel, lWidth / 2 + ulScale(40), lWidth - ulScale(20),
             ulScale(132), lDantePitch);
}

// Takes every position from the selectors' current rectangles, so the frames follow the layout
// without repeating its sums, but the page must have been laid out first.
void CWuxControlPanel::vDrawRoutingPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    vSetPanelFontSize(9);
    auto fnGroup =
        [&](std::span<CComboBoxControl* const> apcTypes, const CComboBoxControl* pcLast, const char* pchHeading)
    {
        // The frame reaches from the first type selector to the last channel selector, with 25
        // more at the left to take in the row numbers.
        const CXPRect& cFirst = apcTypes.front()->m_cRect;
        const CXPRect cFrame{cFirst.left - ulScale(25), cFirst.top - ulScale(30), pcLast->m_cRect.right + ulScale(5),
                             pcLast->m_cRect.bottom + ulScale(10)};
        if (bRectsMeet(cFrame, cDirty))
        {
            vDarkBox(cContext, cFrame, 3);
            vStrokeRoundedRect(cContext, cFrame, static_cast<uint32_t>(ulScale(5)), 1, WuxEditor::WHITE);
        }
        // The heading runs from 40 to 20 above the first row while the frame's top edge is 30
        // above it. It straddles that edge, so it must be painted after the frame or the dark box
        // would cover its lower half.
        const CXPRect cHeading{cFirst.left, cFirst.top - ulScale(40), apcTypes.back()->m_cRect.right,
                               cFirst.top - ulScale(20)};
        if (bRectsMeet(cHeading, cDirty))
        {
            vFillRoundedRectRGBA(cContext, cHeading, static_cast<uint32_t>(ulScale(3)), 0.1f, 0.1f, 0.1f, 1.0f);
            vStrokeRoundedRect(cContext, cHeading, static_cast<uint32_t>(ulScale(5)), 1, WuxEditor::WHITE);
            vDrawPanelText(cContext, cHeading, pchHeading, FLAGS_CENTRE_MIDDLE);
        }
        for (uint32_t ulRow = 0; ulRow < apcTypes.size(); ++ulRow)
        {
            const CXPRect& cType = apcTypes[ulRow]->m_cRect;
            // The strip for the number is 20 wide and ends at the type selector, inside the
            // frame's margin of 25.
            const CXPRect cNumber{cType.left - ulScale(20), cType.top, cType.left, cType.bottom};
            if (bRectsMeet(cNumber, cDirty))
                vDrawPanelText(cContext, cNumber, std::to_string(ulRow + 1), FLAGS_CENTRE_MIDDLE);
        }
    };
    fnGroup(m_pcAnalogueOutSourceType, m_pcAnalogueOutSourceChannel.back(), "Analogue Outputs");
    fnGroup(m_pcAESOutSourceType, m_pcAESOutSourceChannel.back(), "AES Outputs");
    fnGroup(m_pcDanteOutSourceType, m_pcDanteOutSourceChannel.back(), "Dante Outputs");
}

void CWuxControlPanel::vDrawFailoverPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    for (uint32_t ulChannel = 0; ulChannel < FAILOVER_CHANNELS; ++ulChannel)
    {
        const auto& apcTypes = m_pcFailoverSourceType[ulChannel];
        const CXPRect& cFirst = apcTypes[0]->m_cRect;
        const CXPRect cFrame{cFirst.left - ulScale(10), cFirst.top - ulScale(30), cFirst.right + ulScale(10),
                             m_pcFailoverSourceChannel[ulChannel].back()->m_cRect.bottom + ulScale(20)};
        // Set again for each channel, because the heading at the end of the previous pass left the
        // size at 12.
        vSetPanelFontSize(11);
        if (bRectsMeet(cFrame, cDirty))
        {
            vDarkBox(cContext, cFrame);
            vStrokeRoundedRect(cContext, cFrame, static_cast<uint32_t>(ulScale(5)), 1, WuxEditor::WHITE);
            for (uint32_t ulEntry = 0; ulEntry < FAILOVER_ENTRIES; ++ulEntry)
            {
                const CXPRect& cType = apcTypes[ulEntry]->m_cRect;
                // Lifts the label by the selector's height plus 5. For a type selector from 230 to
                // 245 that is 20, so the label covers 210 to 225, in the gap below the previous
                // entry's channel selector.
                const int32_t lUp = cType.bottom - cType.top + ulScale(5);
                vDrawPanelText(cContext, CXPRect{cType.left, cType.top - lUp, cType.right, cType.bottom - lUp},
                               "Priority " + std::to_string(ulEntry + 1), FLAGS_CENTRE_MIDDLE);
            }
        }
        vSetPanelFontSize(12);
        // This is the whole frame moved up by 20, not a strip; aligning the text to the top is
        // what puts it above the frame.
        const CXPRect cHeading{cFrame.left, cFrame.top - ulScale(20), cFrame.right, cFrame.bottom - ulScale(20)};
        if (bRectsMeet(cHeading, cDirty))
            vDrawPanelText(cContext, cHeading, "Failover Channel " + std::to_string(ulChannel + 1), FLAGS_CENTRE_TOP);
    }
}

// Groups 1 to 4 are the analogue, AES and network outputs and the failover channels, numbered as
// in pcGetSourceBox. ulSelect counts for group 4 alone, as the priority entry. An unknown group or
// an index out of range selects nothing.
void CWuxControlPanel::vFillRoutingChannelList(uint32_t ulGroup, uint32_t ulRow, uint32_t ulSelect, int32_t lType)
{
    CComboBoxControl* pcSelector = nullptr;
    int32_t lLastType = WuxSources::LAST_TYPE;
    if (ulGroup == 1 && ulRow < OUTPUTS)
        pcSelector = m_pcAnalogueOutSourceChannel[ulRow];
    else if (ulGroup == 2 && ulRow < OUTPUTS)
        pcSelector = m_pcAESOutSourceChannel[ulRow];
    else if (ulGroup == 3 && ulRow < DANTE_OUTPUTS)
        pcSelector = m_pcDanteOutSourceChannel[ulRow];
    else if (ulGroup == 4 && ulRow < FAILOVER_CHANNELS && ulSelect < FAILOVER_ENTRIES)
    {
        pcSelector = m_pcFailoverSourceChannel[ulRow][ulSelect];
        // Lowers the limit for the failover channels, whose selectors offer no type above 3.
        lLastType = LAST_FAILOVER_TYPE;
    }
    // A type outside the range leaves the present list as it is, rather than emptying it.
    if (pcSelector != nullptr && lType >= 0 && lType <= lLastType)
        WuxSources::vFillChannels(*pcSelector, lType);
    // The redraw is requested even if no list was filled; without a core there is nothing to send
    // it through.
    if (m_pcCore != nullptr)
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

// Sets the highlight colour and asks for no redraw. Entries 1 to 6 of the table equal the outlines
// of the input and processing groups in vDrawSystemPage, which lets a box be matched to the group
// feeding it; change both together. A type out of range takes the colour of type 0.
void CWuxControlPanel::vSetSourceTypeColour(uint32_t ulGroup, uint32_t ulRow, uint32_t ulSelect, int32_t lType)
{
    // By source type: none, analogue, AES, network, failover, input and output processing.
    static constexpr std::array<CXPColour, 7> TYPE_COLOURS = {CXPColour{255, 0, 0, 0},     CXPColour{255, 0, 0, 255},
                                                              CXPColour{255, 0, 255, 0},   CXPColour{255, 0, 255, 255},
                                                              CXPColour{255, 255, 0, 255}, CXPColour{255, 255, 165, 0},
                                                              CXPColour{255, 128, 0, 128}};
    if (CTextControl* pcBox = pcGetSourceBox(ulGroup, ulRow, ulSelect))
        pcBox->m_cHighlightColour =
            lType >= 0 && lType <= WuxSources::LAST_TYPE ? TYPE_COLOURS[static_cast<size_t>(lType)] : TYPE_COLOURS[0];
}

// Maps a group number to an indicator box on the system page: 1 to 3 are the outputs, 4 failover,
// 5 input and 6 output processing. Each index is checked before use and a bad one gives null, so
// callers must test the result.
CTextControl* CWuxControlPanel::pcGetSourceBox(uint32_t ulGroup, uint32_t ulRow, uint32_t ulSelect) const
{
    switch (ulGroup)
    {
    case 1:
        return ulRow < OUTPUTS ? m_pcAnalogueOutputSourceBox[ulRow] : nullptr;
    case 2:
        return ulRow < OUTPUTS ? m_pcAESOutputSourceBox[ulRow] : nullptr;
    case 3:
        // An output has a single source, so groups 1 to 3 ignore ulSelect.
        return ulRow < DANTE_OUTPUTS ? m_pcDanteOutputSourceBox[ulRow] : nullptr;
    case 4:
        // For failover ulSelect is the priority entry; for groups 5 and 6 it is one of the SOURCES
        // selects of a channel.
        return ulRow < FAILOVER_CHANNELS && ulSelect < FAILOVER_ENTRIES ? m_pcFailoverSourceBox[ulRow][ulSelect]
                                                                        : nullptr;
    case 5:
        return ulRow < INPUTS && ulSelect < SOURCES ? m_pcInputSourceBox[ulRow][ulSelect] : nullptr;
    case 6:
        return ulRow < OUTPUTS && ulSelect < SOURCES ? m_pcOutputSourceBox[ulRow][ulSelect] : nullptr;
    default:
        return nullptr;
    }
}

/*
 * Turns table rows into text fields and buttons on a paged panel. The free functions fill rows and
 * leave what they don't name at the struct's defaults. pcField and pcButton then resolve a row for
 * one channel: the channel goes into the binding, design sizes are scaled, and the strip page
 * marker becomes a real page. The panel takes ownership of the control; the returned pointer lets
 * the caller set it up further. Rows are only read, so one row can serve many channels.
 */
#include "panels/CEditorBuilder.h"

#include "controls/CButtonControl.h"
#include "controls/CTextControl.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CPagedEditorPanel.h"
#include "panels/CPanelImageSet.h"

// Works on a copy, so the table row stays as it was. With lChannel 3, a row of {0, 5, 7} and
// EChannelIn::INDEX gives channel 0, object 5, parameter 7, index 3; with NONE the argument is
// ignored.
CControlBinding CEditorBuilder::cBinding(const CBindingRow& cRow, int32_t lChannel) const
{
    CBindingRow cPut = cRow;
    switch (cRow.eChannelIn)
    {
    case EChannelIn::CHANNEL:
        cPut.lChannel = lChannel;
        break;
    case EChannelIn::OBJECT:
        cPut.lObject = lChannel;
        break;
    case EChannelIn::INDEX:
        cPut.lIndex = lChannel;
        break;
    case EChannelIn::SUB_INDEX:
        cPut.lSubIndex = lChannel;
        break;
    case EChannelIn::NONE:
        break;
    }
    return m_cPanel.cBinding(cPut.lChannel, cPut.lObject, cPut.lParameter, cPut.lIndex, cPut.lSubIndex);
}

// A row of 0x80000001 with strip page 0x4 gives 0x5. With a strip page of 0 the marker bit is just
// dropped; a row without the marker ignores ulStripPage.
uint32_t CEditorBuilder::ulPages(uint32_t ulRowPages, uint32_t ulStripPage)
{
    return (ulRowPages & STRIP_PAGE) != 0 ? (ulRowPages & ~STRIP_PAGE) | ulStripPage : ulRowPages;
}

CFieldRow cValueField(CBindingRow cBinding, int32_t lLow, int32_t lHigh, uint32_t ulPages, int32_t lWidth,
                      uint32_t ulStyle)
{
    return CFieldRow{
        .cBinding = cBinding, .lWidth = lWidth, .lLow = lLow, .lHigh = lHigh, .ulStyle = ulStyle, .ulPages = ulPages};
}

CFieldRow cChannelField(CBindingRow cBinding, int32_t lLow, int32_t lHigh, uint32_t ulPages, int32_t lWidth,
                        uint32_t ulStyle)
{
    cBinding.eChannelIn = EChannelIn::CHANNEL;
    return cValueField(cBinding, lLow, lHigh, ulPages, lWidth, ulStyle);
}

CButtonRow cImageButton(CBindingRow cBinding, int32_t lOff, int32_t lOn, uint32_t ulColour, uint32_t ulPages,
                        int32_t lWidth, int32_t lHeight, uint32_t ulStyle)
{
    return CButtonRow{.cBinding = cBinding,
                      .lWidth = lWidth,
                      .lHeight = lHeight,
                      .lOffImage = lOff,
                      .lOnImage = lOn,
                      .bBrandColour = false,
                      .ulColour = ulColour,
                      .ulStyle = ulStyle,
                      .ulPages = ulPages};
}

CButtonRow cCommand(int32_t lCode, int32_t lWidth, int32_t lHeight, const char* pchCaption, int32_t lPoints,
                    int32_t lOnImage, uint32_t ulPages, uint32_t ulStyle)
{
    // bBrandColour keeps its default of true, so pcButton takes the builder's brand colour; the
    // off image stays NO_IMAGE and becomes a null pointer.
    return CButtonRow{.cBinding = {CControlBinding::CHANNEL_DEVICE, 0, lCode},
                      .lWidth = lWidth,
                      .lHeight = lHeight,
                      .pchCaption = pchCaption,
                      .lFontPoints = lPoints,
                      .lOnImage = lOnImage,
                      .ulStyle = ulStyle,
                      .ulPages = ulPages};
}

CXPRect CEditorBuilder::cSize(int32_t lWidth, int32_t lHeight)
{
    return CXPRect{0, 0, ulScale(lWidth), ulScale(lHeight)};
}

const CXPImage* CEditorBuilder::pcImage(int32_t lImage) const
{
    return lImage >= 0 ? m_cImages.pcGet(static_cast<uint32_t>(lImage)) : nullptr;
}

CXPRect CEditorBuilder::cImageSize(int32_t lImage) const
{
    // Image sizes are used as they are, without ulScale, unlike the design units that cSize takes.
    return lImage >= 0 ? CXPRect{0, 0, m_cImages.lWidth(static_cast<uint32_t>(lImage)),
                                 m_cImages.lHeight(static_cast<uint32_t>(lImage))}
                       : CXPRect{};
}

CTextControl* CEditorBuilder::pcField(const CFieldRow& cRow, int32_t lChannel, uint32_t ulStripPage)
{
    auto* pcField = m_cPanel.pcAdd(std::make_unique<CTextControl>(&m_cPanel, cSize(cRow.lWidth, cRow.lHeight),
                                                                  cBinding(cRow.cBinding, lChannel), cRow.lLow,
                                                                  cRow.lHigh, nullptr, cRow.ulStyle),
                                   ulPages(cRow.ulPages, ulStripPage));
    // The field's font takes the points times 100, so 10 points become 1000; a button's
    // m_ulFontSize takes the points unchanged.
    pcField->m_cFont.lSize = cRow.lFontPoints * 100;
    return pcField;
}

CButtonControl* CEditorBuilder::pcButton(const CButtonRow& cRow, int32_t lChannel, uint32_t ulStripPage)
{
    // With IMAGE_SIZE as the width the row's lHeight is not used either; the size then comes from
    // the off image alone, so the row must name one.
    const CXPRect cRect = cRow.lWidth == IMAGE_SIZE ? cImageSize(cRow.lOffImage) : cSize(cRow.lWidth, cRow.lHeight);
    auto* pcButton =
        m_cPanel.pcAdd(std::make_unique<CButtonControl>(
                           &m_cPanel, cRect, cBinding(cRow.cBinding, lChannel), pcImage(cRow.lOffImage),
                           pcImage(cRow.lOnImage), cRow.bBrandColour ? m_ulBrandColour : cRow.ulColour, cRow.ulStyle),
                       ulPages(cRow.ulPages, ulStripPage));
    pcButton->m_strText = cRow.pchCaption;
    pcButton->m_ulFontSize = cRow.lFontPoints;
    return pcButton;
}

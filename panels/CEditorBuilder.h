#pragma once

#include "core/CControlBinding.h"
#include "core/CXPRect.h"

#include <cstdint>

class CButtonControl;
class CPagedEditorPanel;
class CPanelImageSet;
class CTextControl;
class CXPImage;

// Rows of the tables a family fills to make its editor's controls, and the builder that makes a control from a row.
// A row names the binding (channel, object, parameter, index, sub-index; the target is always the device), the word
// a per-channel control puts its channel into, the size in design units, the value range, the style flags, the
// caption and the pages. Page masks: bit n = the n-th page of the family's page table; STRIP_PAGE stands for the
// page the caller names for the channel (the outputs page that shows it).

enum class EChannelIn : uint8_t
{
    NONE,
    CHANNEL,
    OBJECT,
    INDEX,
    SUB_INDEX
};

struct CBindingRow
{
    int32_t lChannel = 0;
    int32_t lObject = 0;
    int32_t lParameter = 0;
    int32_t lIndex = 0;
    int32_t lSubIndex = 0;
    EChannelIn eChannelIn = EChannelIn::NONE;
};

constexpr uint32_t STRIP_PAGE = 0x80000000u;
// A width of IMAGE_SIZE takes the width and height of the row's off image.
constexpr int32_t IMAGE_SIZE = -1;
constexpr int32_t NO_IMAGE = -1;

struct CFieldRow
{
    CBindingRow cBinding;
    int32_t lWidth = 52;
    int32_t lHeight = 15;
    int32_t lLow = 0;
    int32_t lHigh = 0;
    uint32_t ulStyle = 0;
    // The field's own font size; 10 points unless the row says.
    int32_t lFontPoints = 10;
    uint32_t ulPages = 0;
};

struct CButtonRow
{
    CBindingRow cBinding;
    int32_t lWidth = 74;
    int32_t lHeight = 20;
    const char* pchCaption = "";
    int32_t lFontPoints = 10;
    int32_t lOffImage = NO_IMAGE;
    int32_t lOnImage = NO_IMAGE;
    // The panel's brand colour, or the fixed colour.
    bool bBrandColour = true;
    uint32_t ulColour = 0;
    uint32_t ulStyle = 0;
    uint32_t ulPages = 0;
};

// The text-field styles the editors share: an editable value and a status line.
constexpr uint32_t VALUE_FIELD = 0x4a3101;
constexpr uint32_t STATUS_LINE = 0x440004;

CFieldRow cValueField(CBindingRow cBinding, int32_t lLow, int32_t lHigh, uint32_t ulPages, int32_t lWidth = 52,
                      uint32_t ulStyle = VALUE_FIELD);
// A value field whose channel goes into the binding's channel word.
CFieldRow cChannelField(CBindingRow cBinding, int32_t lLow, int32_t lHigh, uint32_t ulPages, int32_t lWidth = 52,
                        uint32_t ulStyle = VALUE_FIELD);
// A button drawn with an off and an on image, in a fixed colour.
CButtonRow cImageButton(CBindingRow cBinding, int32_t lOff, int32_t lOn, uint32_t ulColour, uint32_t ulPages,
                        int32_t lWidth = 52, int32_t lHeight = 15, uint32_t ulStyle = 0);
// A device-level command button with a caption, and an image while it is on.
CButtonRow cCommand(int32_t lCode, int32_t lWidth, int32_t lHeight, const char* pchCaption, int32_t lPoints,
                    int32_t lOnImage, uint32_t ulPages, uint32_t ulStyle = 0);

class CEditorBuilder
{
public:
    CEditorBuilder(CPagedEditorPanel& cPanel, const CPanelImageSet& cImages, uint32_t ulBrandColour)
        : m_cPanel(cPanel), m_cImages(cImages), m_ulBrandColour(ulBrandColour)
    {
    }

    // The row's binding with the channel put into the row's channel word.
    CControlBinding cBinding(const CBindingRow& cRow, int32_t lChannel = 0) const;
    // The row's pages with STRIP_PAGE replaced by the strip page's mask.
    static uint32_t ulPages(uint32_t ulRowPages, uint32_t ulStripPage);
    CTextControl* pcField(const CFieldRow& cRow, int32_t lChannel = 0, uint32_t ulStripPage = 0);
    CButtonControl* pcButton(const CButtonRow& cRow, int32_t lChannel = 0, uint32_t ulStripPage = 0);
    const CXPImage* pcImage(int32_t lImage) const;
    CXPRect cImageSize(int32_t lImage) const;
    static CXPRect cSize(int32_t lWidth, int32_t lHeight);
    CPagedEditorPanel& cPanel() { return m_cPanel; }
    uint32_t ulBrandColour() const { return m_ulBrandColour; }

private:
    CPagedEditorPanel& m_cPanel;
    const CPanelImageSet& m_cImages;
    uint32_t m_ulBrandColour;
};

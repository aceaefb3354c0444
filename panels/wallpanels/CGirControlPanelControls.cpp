// The editor's forty-five controls, made once at the origin in their design sizes and in this order, which is
// the order of the control list and of drawing: the layout moves them, the refresh shows and hides them.
#include "panels/wallpanels/CGirControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CDeviceGainListControl.h"
#include "controls/CDeviceGainTreeviewControl.h"
#include "controls/CDeviceMuteListControl.h"
#include "controls/CDeviceMuteTreeviewControl.h"
#include "controls/CDevicePresetListControl.h"
#include "controls/CImageControl.h"
#include "controls/CSourceSelectListControl.h"
#include "controls/CTextControl.h"
#include "controls/CWallPanelPageListControls.h"
#include "devices/wallpanels/CGirDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CEditorBuilder.h"
#include "panels/CPanelImageSet.h"
#include "panels/wallpanels/WallPanelEditorConstants.h"

namespace
{
constexpr uint32_t DHCP_BOX_STYLE = 0x40001;
constexpr uint32_t APPLY_STYLE = 2;
// The gains and mutes a page holds: dragging a gain moves it.
constexpr uint32_t CHOSEN_LIST_STYLE = CDeviceGainListControl::STYLE_DRAG_TO_MOVE;
} // namespace

// Captioned buttons leave both picture arguments null; pcAddImageButton below is the counterpart
// that fills them.
CButtonControl* CGirControlPanel::pcAddTextButton(int32_t lCode, int32_t lWidth, int32_t lHeight,
                                                  const char* pchCaption, int32_t lPoints, uint32_t ulStyle)
{
    auto* pcButton = pcAddControl(std::make_unique<CButtonControl>(this, CEditorBuilder::cSize(lWidth, lHeight),
                                                                   m_pcDevice->cEditorBinding(lCode), nullptr, nullptr,
                                                                   BRAND_COLOUR, ulStyle));
    // Caption and point size go on the finished button, because the constructor call above takes
    // neither.
    pcButton->m_strText = pchCaption;
    pcButton->m_ulFontSize = lPoints;
    return pcButton;
}

CButtonControl* CGirControlPanel::pcAddImageButton(int32_t lCode, uint32_t ulImage)
{
    const CXPImage* pcImage = cImages().pcGet(ulImage);
    // The button gets the size of its picture, so replacing a picture also changes the room the
    // layout gives the button.
    const CXPRect cRect{0, 0, cImages().lWidth(ulImage), cImages().lHeight(ulImage)};
    return pcAddControl(std::make_unique<CButtonControl>(this, cRect, m_pcDevice->cEditorBinding(lCode), pcImage,
                                                         pcImage, BRAND_COLOUR, 0));
}

// The height is fixed at 15, so the taller name field is built directly in vCreateHeaderControls.
// Number fields pass their range as lLow and lHigh; the address field passes 0 for both.
CTextControl* CGirControlPanel::pcAddField(int32_t lCode, int32_t lWidth, int32_t lLow, int32_t lHigh, uint32_t ulStyle)
{
    return pcAddControl(std::make_unique<CTextControl>(
        this, CEditorBuilder::cSize(lWidth, 15), m_pcDevice->cEditorBinding(lCode), lLow, lHigh, nullptr, ulStyle));
}

CCheckBoxControl* CGirControlPanel::pcAddCheckBox(int32_t lCode, const char* pchCaption, int32_t lWidth,
                                                  int32_t lHeight, uint32_t ulStyle)
{
    return pcAddControl(std::make_unique<CCheckBoxControl>(this, pchCaption, m_pcDevice->cEditorBinding(lCode),
                                                           CEditorBuilder::cSize(lWidth, lHeight), ulStyle));
}

// T needs a constructor taking panel, rectangle, binding and style in that order. The list of
// changed mutes takes one more argument and is therefore built by hand.
template <typename T> T* CGirControlPanel::pcAddList(int32_t lCode, int32_t lWidth, int32_t lHeight, uint32_t ulStyle)
{
    return pcAddControl(
        std::make_unique<T>(this, CEditorBuilder::cSize(lWidth, lHeight), m_pcDevice->cEditorBinding(lCode), ulStyle));
}

void CGirControlPanel::vCreateHeaderControls()
{
    pcAddTextButton(2, 50, 20, "ID", 9);
    // Channel 0: the device ignores the logo's binding.
    const CXPImage* pcLogo = cImages().pcGet(IMAGE_LOGO);
    // A quarter of the picture, in whole numbers, is only the starting size: vPlaceHeader later
    // makes the logo 100 units wide and works out its height from the picture.
    const CXPRect cLogo{0, 0, cImages().lWidth(IMAGE_LOGO) / 4, cImages().lHeight(IMAGE_LOGO) / 4};
    m_pcLogo = pcAddControl(std::make_unique<CImageControl>(
        this, cLogo, CControlBinding(static_cast<int32_t>(m_pcDevice->m_ulDeviceID), 0, 0, 0, 0, 0), pcLogo, 0));
    // Code 0 is the device name. vDrawPanel and vDrawStatusLine both look up its rectangle by this
    // code.
    CTextControl* pcName =
        pcAddControl(std::make_unique<CTextControl>(this, CEditorBuilder::cSize(500, 25), m_pcDevice->cEditorBinding(0),
                                                    0, 0, nullptr, WallPanelEditor::TEXT_STYLE));
    // The font gets its own name and colour back, so that only the point size changes.
    pcName->m_cFont.vSetName(pcName->m_cFont.strName, pcName->m_cFont.cColour, WallPanelEditor::NAME_POINTS);
    pcAddTextButton(1, 120, 20, "Upgrade Firmware", 8);
    pcAddTextButton(30, 120, 20, "Lock Device", 8);
    pcAddTextButton(27, 120, 20, "Set Bitmap", 8);
}

void CGirControlPanel::vCreatePageControls()
{
    using namespace WallPanelEditor;
    pcAddTextButton(51, 20, 20, "+", 10);
    pcAddTextButton(6, 20, 20, "-", 10);
    // The page list keeps this size in every layout, and the editors begin at its right edge, so
    // making it wider narrows all of them.
    m_pcPageList = pcAddList<CGirPageListControl>(9, 300, 350, 0);
    // The screensaver time-out may be 0, while the display-off time-out below starts at 1.
    pcAddField(28, 50, 0, LONGEST_TIMEOUT, NUMBER_STYLE);
    pcAddField(29, 50, 1, LONGEST_TIMEOUT, NUMBER_STYLE);
}

void CGirControlPanel::vCreateItemEditors()
{
    using namespace WallPanelEditor;
    // Within a page kind the list of what the page holds comes first, then the list of what is on
    // offer, then the add and remove buttons. The layout and the captions find each control by its
    // code, so a changed code must be changed there too.
    pcAddList<CDevicePresetListControl>(12, 150, 150, 0);
    pcAddList<CDevicePresetListControl>(13, 150, 350, 0);
    pcAddImageButton(14, IMAGE_ADD);
    pcAddImageButton(15, IMAGE_REMOVE);

    // Of the gain lists made here only this one takes the drag style, since its row order belongs
    // to the page; the tree below merely offers gains.
    pcAddList<CDeviceGainListControl>(16, 150, 100, CHOSEN_LIST_STYLE);
    pcAddList<CDeviceGainTreeviewControl>(17, 150, 290, 0);
    pcAddImageButton(18, IMAGE_ADD);
    pcAddImageButton(19, IMAGE_REMOVE);
    // 21 is the minimum and 20 the maximum. The codes run against the order on screen, where 21
    // stands to the left.
    pcAddField(21, 50, LOWEST_GAIN, HIGHEST_GAIN, GAIN_STYLE);
    pcAddField(20, 50, LOWEST_GAIN, HIGHEST_GAIN, GAIN_STYLE);
    auto* pcIncrement = pcAddControl(std::make_unique<CComboBoxControl>(
        this, CEditorBuilder::cSize(50, 15), m_pcDevice->cEditorBinding(32), BRAND_COLOUR, 0));
    pcIncrement->m_lTextSize = 9;
    // Each entry carries its step in hundredths of a decibel: "0.1dB" is 10 and "1.0dB" is 100.
    for (const auto& [pchText, lIncrement] :
         {std::pair{"0.1dB", 10}, std::pair{"0.2dB", 20}, std::pair{"0.5dB", 50}, std::pair{"1.0dB", 100}})
        pcIncrement->vAddItem(pchText, lIncrement);
    // The display offset shares the lowest value of the gain fields but has an upper limit of its
    // own.
    pcAddField(31, 50, LOWEST_GAIN, HIGHEST_OFFSET, GAIN_STYLE);
    pcAddCheckBox(33, "Display As Percentage", 200, 15, CHECK_BOX_STYLE);
    pcAddCheckBox(34, "Minimum Value Mutes", 200, 15, CHECK_BOX_STYLE);

    // The mutes a page switches, each with the box of the state it gives.
    pcAddControl(std::make_unique<CDeviceMuteListControl>(this, CEditorBuilder::cSize(150, 100),
                                                          m_pcDevice->cEditorBinding(22), true, CHOSEN_LIST_STYLE));
    pcAddList<CDeviceMuteTreeviewControl>(23, 150, 350, 0);
    pcAddImageButton(24, IMAGE_ADD);
    pcAddImageButton(25, IMAGE_REMOVE);

    // The source select group has three parts: outputs (36 and 37), states (44), and the sources
    // of a state (40 and 41).
    pcAddList<CDeviceGainListControl>(36, 150, 100, 0);
    pcAddList<CDeviceGainListControl>(37, 150, 100, 0);
    // The page's outputs stand left of these buttons and the available ones right, so "<<" points
    // into the page and ">>" out of it.
    pcAddTextButton(38, 40, 20, "<<", 10);
    pcAddTextButton(39, 40, 20, ">>", 10);
    pcAddList<CSourceSelectListControl>(44, 150, 75, 0);
    pcAddTextButton(45, 40, 20, "+", 10);
    pcAddTextButton(46, 40, 20, "-", 10);
    pcAddList<CDeviceGainListControl>(40, 150, 80, 0);
    pcAddList<CDeviceGainListControl>(41, 150, 250, 0);
    pcAddImageButton(42, IMAGE_ADD);
    pcAddImageButton(43, IMAGE_REMOVE);
}

void CGirControlPanel::vCreateNetworkControls()
{
    using namespace WallPanelEditor;
    pcAddTextButton(52, 50, 15, "Advanced", 8);
    // The box has no caption of its own; vDrawFieldCaptions paints "DHCP" to its left.
    CCheckBoxControl* pcDHCP = pcAddCheckBox(53, "", 10, 10, DHCP_BOX_STYLE);
    pcDHCP->m_cFont.vSetName(pcDHCP->m_cFont.strName, pcDHCP->m_cFont.cColour, 10.0F);
    pcAddField(54, 100, 0, 0, TEXT_STYLE);
    pcAddField(55, 50, 0, LONGEST_PREFIX, TEXT_STYLE);
    // The width of 80 does not last: vPlaceNetworkControls gives the button the left and right
    // edges of "Advanced".
    pcAddTextButton(56, 80, 15, "Apply", 8, APPLY_STYLE);
}

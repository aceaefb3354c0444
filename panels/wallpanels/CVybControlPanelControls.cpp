// The editor's controls, made once at the origin in their design sizes and in this order, which is the order of
// the control list and of each page list: the layout moves them, page switching and refresh show and hide them.
#include "panels/wallpanels/CVybControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CDeviceGainListControl.h"
#include "controls/CDeviceGainTreeviewControl.h"
#include "controls/CDeviceMuteTreeviewControl.h"
#include "controls/CDevicePresetListControl.h"
#include "controls/CImageControl.h"
#include "controls/CSourceSelectListControl.h"
#include "controls/CTextControl.h"
#include "controls/CUserListControl.h"
#include "controls/CVekSourceListControls.h"
#include "controls/CVybTimedPresetListControl.h"
#include "controls/CWallPanelPageListControls.h"
#include "devices/wallpanels/CVybDevice.h"
#include "drawing/CXPImage.h"
#include "panels/CEditorBuilder.h"
#include "panels/CPanelImageSet.h"
#include "panels/wallpanels/WallPanelEditorConstants.h"

#include <utility>

namespace
{
// The schedule's text fields, on a rounded background of their own.
constexpr uint32_t ROUNDED_STYLE = 0x460000;
// The box at the right end, its caption before it.
constexpr uint32_t BOX_RIGHT_STYLE = 0x40001;
// The range accepted by the RTC frequency field in vCreateHeaderControls, handed to it as its low
// and high limits. It is narrow: the two ends are 1807 apart.
constexpr int32_t LOWEST_CLOCK_FREQUENCY = 3275889;
constexpr int32_t HIGHEST_CLOCK_FREQUENCY = 3277696;
// Shared by the bezel and daylight savings check boxes, so that their captions match in size.
constexpr float SETTING_POINTS = 10.0F;

// The order here is the order of the combo's entries. The number is the value stored with the
// entry and not its position: 2 is not used, so Moldova comes second but carries 3. Add a region
// with its own number and leave the existing numbers as they are.
constexpr std::pair<const char*, int32_t> REGIONS[] = {{"UK & Europe", 1},
                                                       {"Moldova", 3},
                                                       {"USA & Canada", 4},
                                                       {"Mexico", 5},
                                                       {"Brazil", 6},
                                                       {"Paraguay", 7},
                                                       {"Iran", 8},
                                                       {"Israel", 9},
                                                       {"Jordan", 10},
                                                       {"Lebanon", 11},
                                                       {"Palestine", 12},
                                                       {"Syria", 13},
                                                       {"Australia", 14},
                                                       {"Australia - Lord Howe", 15},
                                                       {"New Zealand - Auckland", 16},
                                                       {"New Zealand - Chatham", 17}};
} // namespace

// Fixes the channel to the device and the middle argument to 0, so the code alone tells one editor
// control from another. The add helpers below pass their code through here, which is why two
// controls with different jobs need different codes.
CControlBinding CVybControlPanel::cEditorBinding(int32_t lCode) const
{
    return cBinding(CControlBinding::CHANNEL_DEVICE, 0, lCode);
}

// Passes null for both images, so the button shows its caption alone unless an image is set
// afterwards, as the page tabs do. Ownership moves into pcAdd with the unique_ptr; the returned
// pointer is only for access and must not be deleted.
CButtonControl* CVybControlPanel::pcAddTextButton(int32_t lCode, int32_t lWidth, int32_t lHeight,
                                                  const char* pchCaption, int32_t lPoints, uint32_t ulPages)
{
    auto* pcButton =
        pcAdd(std::make_unique<CButtonControl>(this, CEditorBuilder::cSize(lWidth, lHeight), cEditorBinding(lCode),
                                               nullptr, nullptr, ulGetBrandColour(), 0),
              ulPages);
    // The constructor takes neither caption nor font size, so both are set on the finished button
    // through the pointer that pcAdd returns.
    pcButton->m_strText = pchCaption;
    pcButton->m_ulFontSize = lPoints;
    return pcButton;
}

// The caller gives the rectangle, so the button need not have the size of its images. Both images
// are looked up by key in the panel's image set.
CButtonControl* CVybControlPanel::pcAddImageButton(int32_t lCode, uint32_t ulOff, uint32_t ulOn, const CXPRect& cRect,
                                                   uint32_t ulPages)
{
    return pcAdd(std::make_unique<CButtonControl>(this, cRect, cEditorBinding(lCode), cImages().pcGet(ulOff),
                                                  cImages().pcGet(ulOn), ulGetBrandColour(), 0),
                 ulPages);
}

// For a button that looks the same on and off: one key serves both states, and the rectangle is
// the image's own width and height. It ends in the overload above, so a change there reaches these
// buttons too.
CButtonControl* CVybControlPanel::pcAddImageButton(int32_t lCode, uint32_t ulImage, uint32_t ulPages)
{
    return pcAddImageButton(lCode, ulImage, ulImage,
                            CXPRect{0, 0, cImages().lWidth(ulImage), cImages().lHeight(ulImage)}, ulPages);
}

// lLow and lHigh are the limits handed to the text control. The name and IP address fields, which
// hold text and not a number, pass 0 for both. Calls that leave out lHeight take the default given
// in the class declaration.
CTextControl* CVybControlPanel::pcAddField(int32_t lCode, int32_t lWidth, int32_t lLow, int32_t lHigh, uint32_t ulStyle,
                                           uint32_t ulPages, int32_t lHeight)
{
    return pcAdd(std::make_unique<CTextControl>(this, CEditorBuilder::cSize(lWidth, lHeight), cEditorBinding(lCode),
                                                lLow, lHigh, nullptr, ulStyle),
                 ulPages);
}

// The caption may be empty: the DHCP box and the weekday boxes are made that way, and the drawing
// code paints their labels beside or above them.
CCheckBoxControl* CVybControlPanel::pcAddCheckBox(int32_t lCode, const char* pchCaption, int32_t lWidth,
                                                  int32_t lHeight, uint32_t ulStyle, uint32_t ulPages)
{
    return pcAdd(std::make_unique<CCheckBoxControl>(this, pchCaption, cEditorBinding(lCode),
                                                    CEditorBuilder::cSize(lWidth, lHeight), ulStyle),
                 ulPages);
}

// The body lives in this source file, so other source files can link only to the versions
// instantiated here. A list type that is used only elsewhere needs its own explicit instantiation
// below, or the link fails.
template <typename T> T* CVybControlPanel::pcAddList(int32_t lCode, int32_t lWidth, int32_t lHeight, uint32_t ulPages)
{
    // T must be constructible from the panel, a rectangle, a binding and a final 0, and must offer
    // vSetSelectedRowColour.
    T* pcList =
        pcAdd(std::make_unique<T>(this, CEditorBuilder::cSize(lWidth, lHeight), cEditorBinding(lCode), 0), ulPages);
    pcList->vSetSelectedRowColour(ulGetBrandColour());
    return pcList;
}

// The pane editors' lists.
template CDeviceGainListControl* CVybControlPanel::pcAddList<CDeviceGainListControl>(int32_t, int32_t, int32_t,
                                                                                     uint32_t);
template CDeviceGainTreeviewControl* CVybControlPanel::pcAddList<CDeviceGainTreeviewControl>(int32_t, int32_t, int32_t,
                                                                                             uint32_t);
template CDeviceMuteTreeviewControl* CVybControlPanel::pcAddList<CDeviceMuteTreeviewControl>(int32_t, int32_t, int32_t,
                                                                                             uint32_t);
template CSourceSelectListControl* CVybControlPanel::pcAddList<CSourceSelectListControl>(int32_t, int32_t, int32_t,
                                                                                         uint32_t);
template CVekSourceSelectListControl* CVybControlPanel::pcAddList<CVekSourceSelectListControl>(int32_t, int32_t,
                                                                                               int32_t, uint32_t);

// Makes the controls above the pages, shown on all of them, and then the first buttons of the
// settings page. The user list that the last two buttons belong to is made later, in
// vCreatePaneListControls.
void CVybControlPanel::vCreateHeaderControls()
{
    using namespace WallPanelEditor;
    m_pcIdentifyButton = pcAddTextButton(2, 50, 20, "ID", 9, ALL_PAGES);
    // Every edition's logo takes the size of a quarter of the Qov logo; channel 0: the device ignores its binding.
    const uint32_t ulLogo = m_pcDevice->bIsQovDevice()          ? IMAGE_QOV_LOGO
                            : m_pcDevice->m_ulDeviceType == 406 ? IMAGE_VEK_LOGO
                                                                : IMAGE_KOB_LOGO;
    // Whole-number division drops the remainder, so an image 403 wide gives a logo 100 wide.
    const CXPRect cLogo{0, 0, cImages().lWidth(IMAGE_QOV_LOGO) / 4, cImages().lHeight(IMAGE_QOV_LOGO) / 4};
    m_pcLogoImage =
        pcAdd(std::make_unique<CImageControl>(this, cLogo, cBinding(0, 0, 0), cImages().pcGet(ulLogo), 0), ALL_PAGES);
    // The explicit 25 replaces the default field height, to make room for the larger font set
    // next.
    m_pcNameText = pcAddField(0, 500, 0, 0, TEXT_STYLE, ALL_PAGES, 25);
    // vSetName takes name, colour and size together, so the current name and colour are passed
    // back in to change the size alone.
    m_pcNameText->m_cFont.vSetName(m_pcNameText->m_cFont.strName, m_pcNameText->m_cFont.cColour, NAME_POINTS);
    m_pcUpgradeFirmwareButton = pcAddTextButton(1, 120, 20, "Upgrade Firmware", 8, ALL_PAGES);
    // The left and right edges of this button also bound the clock offset text that vDrawStatus
    // paints.
    m_pcSetDeviceTimeButton = pcAddTextButton(71, 120, 20, "Set Device Time", 8, ALL_PAGES);
    m_pcSetEveFileButton = pcAddTextButton(87, 120, 20, "Set EVE EDF File", 8, ALL_PAGES);
    m_pcSetRtcFreqButton = pcAddTextButton(88, 120, 20, "Set RTC Freq", 8, ALL_PAGES);
    // The top and bottom of this field give the row for that same offset text, so moving it moves
    // the text as well.
    m_pcRtcFreqText = pcAddField(89, 50, LOWEST_CLOCK_FREQUENCY, HIGHEST_CLOCK_FREQUENCY, TEXT_STYLE, ALL_PAGES);
    m_pcLockButton = pcAddTextButton(30, 120, 20, "Lock Device", 8, SETTINGS);
    m_pcSetScreensaverButton = pcAddTextButton(27, 120, 20, "Set Screensaver", 8, SETTINGS);
    m_pcSetLogoButton = pcAddTextButton(102, 120, 20, "Set Logo", 8, SETTINGS);
    m_pcAddUserButton = pcAddTextButton(51, 20, 20, "+", 10, SETTINGS);
    m_pcRemoveUserButton = pcAddTextButton(52, 20, 20, "-", 10, SETTINGS);
}

// Makes the page tabs and the two lists, with the buttons that add and remove panes. Each tab uses
// its page constant as its control code, so the page constants share one number space with the
// other codes and must not clash with them.
void CVybControlPanel::vCreatePaneListControls()
{
    m_pcAddPaneButton = pcAddTextButton(57, 20, 20, "+", 10, PANES);
    m_pcRemovePaneButton = pcAddTextButton(6, 20, 20, "-", 10, PANES);
    // Other editions keep a null on image, the same value that pcAddTextButton has already passed.
    const CXPImage* pcTabOn = m_pcDevice->bIsQovDevice() ? cImages().pcGet(IMAGE_QOV_BUTTON_ON) : nullptr;
    m_pcPanesTab = pcAddTextButton(PAGE_PANES, 80, 20, "Panes", 8, ALL_PAGES);
    m_pcTimedPresetsTab = pcAddTextButton(PAGE_TIMED_PRESETS, 80, 20, "Timed Presets", 8, ALL_PAGES);
    m_pcSettingsTab = pcAddTextButton(PAGE_SETTINGS, 80, 20, "Settings", 8, ALL_PAGES);
    for (CButtonControl* pcTab : {m_pcPanesTab, m_pcTimedPresetsTab, m_pcSettingsTab})
        pcTab->m_pcOnImage = pcTabOn;
    // The settings captions and the device information take their left edge from this list
    // although it belongs to the panes page. The layout must therefore place it even while it is
    // hidden.
    m_pcPaneList = pcAddList<CVybPageListControl>(9, 300, 150, PANES);
    m_pcUserList = pcAddList<CUserListControl>(55, 300, 70, SETTINGS);
}

// Makes the settings page's controls below the user list. Several have no caption of their own;
// vDrawSettingsCaptions paints the text beside them while they show.
void CVybControlPanel::vCreateSettingsControls()
{
    using namespace WallPanelEditor;
    // One square for the three orientation buttons, so they line up whatever size their images
    // have.
    const CXPRect cOrientation = CEditorBuilder::cSize(30, 30);
    m_pcOrientationLeftButton = pcAddImageButton(58, IMAGE_LEFT_OFF, IMAGE_LEFT_ON, cOrientation, SETTINGS);
    m_pcOrientationVerticalButton = pcAddImageButton(59, IMAGE_VERTICAL_OFF, IMAGE_VERTICAL_ON, cOrientation, SETTINGS);
    m_pcOrientationRightButton = pcAddImageButton(60, IMAGE_RIGHT_OFF, IMAGE_RIGHT_ON, cOrientation, SETTINGS);
    m_pcScreensaverTimeoutText = pcAddField(28, 50, 0, LONGEST_TIMEOUT, NUMBER_STYLE, SETTINGS);
    // The display off timeout starts at 1, while the screensaver and bezel timeouts also accept 0.
    m_pcDisplayOffTimeoutText = pcAddField(29, 50, 1, LONGEST_TIMEOUT, NUMBER_STYLE, SETTINGS);
    m_pcBezelOffTimeoutText = pcAddField(101, 50, 0, LONGEST_TIMEOUT, NUMBER_STYLE, SETTINGS);
    m_pcBezelFollowsPaneCheckBox = pcAddCheckBox(72, "Bezel Colour Follows Pane", 195, 15, BOX_RIGHT_STYLE, SETTINGS);
    // This box is switched to Oxygen, while the daylight savings box further down keeps the font
    // name it was made with; both keep their colour.
    m_pcBezelFollowsPaneCheckBox->m_cFont.vSetName("Oxygen", m_pcBezelFollowsPaneCheckBox->m_cFont.cColour,
                                                   SETTING_POINTS);
    // A colour swatch without caption. Its visibility also decides whether vDrawDeviceInfo paints
    // the device information.
    m_pcBezelColourButton = pcAddTextButton(74, 30, 20, "", 10, SETTINGS);
    m_pcDaylightSavingsCheckBox = pcAddCheckBox(99, "Enable Daylight Savings", 195, 15, BOX_RIGHT_STYLE, SETTINGS);
    m_pcDaylightSavingsCheckBox->m_cFont.vSetName(m_pcDaylightSavingsCheckBox->m_cFont.strName,
                                                  m_pcDaylightSavingsCheckBox->m_cFont.cColour, SETTING_POINTS);
    m_pcAdvancedButton = pcAddTextButton(123, 50, 15, "Advanced", 8, SETTINGS);
    m_pcDhcpCheckBox = pcAddCheckBox(124, "", 10, 10, BOX_RIGHT_STYLE, SETTINGS);
    m_pcIpAddressText = pcAddField(126, 100, 0, 0, TEXT_STYLE, SETTINGS);
    // The mask is entered as a prefix length, so 24 stands for 255.255.255.0.
    m_pcSubnetMaskText = pcAddField(125, 50, 0, LONGEST_PREFIX, TEXT_STYLE, SETTINGS);
    m_pcApplyButton = pcAddTextButton(127, 80, 15, "Apply", 8, SETTINGS);
    // Made directly, since none of the helpers above builds a combo box. Its bottom edge is where
    // the device information block is measured from.
    m_pcDaylightSavingsRegionCombo =
        pcAdd(std::make_unique<CComboBoxControl>(this, CEditorBuilder::cSize(150, 15), cEditorBinding(100),
                                                 ulGetBrandColour(), 0),
              SETTINGS);
    m_pcDaylightSavingsRegionCombo->m_lTextSize = 9;
    for (const auto& [pchRegion, lRegion] : REGIONS)
        m_pcDaylightSavingsRegionCombo->vAddItem(pchRegion, lRegion);
}

// Makes the timed presets page: the schedule list, the recalled and available presets with the
// buttons between the two, and the time and weekday fields.
void CVybControlPanel::vCreateTimedPresetControls()
{
    m_pcTimedPresetList = pcAddList<CVybTimedPresetListControl>(82, 300, 150, TIMED_PRESETS);
    m_pcTimedPresetsRecalledList = pcAddList<CDevicePresetListControl>(78, 150, 150, TIMED_PRESETS);
    m_pcTimedPresetsAvailableList = pcAddList<CDevicePresetListControl>(79, 150, 350, TIMED_PRESETS);
    // The target lists hold further pointers to the same two controls, so if either list is ever
    // made anew, these must be set again.
    m_cTargetLists.m_pcTimedPresetsChosen = m_pcTimedPresetsRecalledList;
    m_cTargetLists.m_pcTimedPresetsAvailable = m_pcTimedPresetsAvailableList;
    m_pcAddRecalledPresetButton = pcAddImageButton(80, IMAGE_ADD, TIMED_PRESETS);
    m_pcRemoveRecalledPresetButton = pcAddImageButton(81, IMAGE_REMOVE, TIMED_PRESETS);
    // A 24-hour clock: hours run from 0 to 23 and minutes from 0 to 59.
    m_pcTimedPresetHourText = pcAddField(90, 25, 0, 23, ROUNDED_STYLE, TIMED_PRESETS);
    m_pcTimedPresetMinuteText = pcAddField(91, 25, 0, 59, ROUNDED_STYLE, TIMED_PRESETS);
    // The codes follow the day index from 92 for Monday to 98 for Sunday. The next code, 99,
    // belongs to the daylight savings check box, so this run has no room to grow.
    for (uint32_t ulDay = 0; ulDay < WEEKDAYS; ++ulDay)
        m_pcTimedPresetDayCheckBoxes[ulDay] = pcAddCheckBox(92 + static_cast<int32_t>(ulDay), "", 15, 15,
                                                            WallPanelEditor::CHECK_BOX_STYLE, TIMED_PRESETS);
}

#pragma once

#include "panels/CPagedEditorPanel.h"
#include "panels/wallpanels/CWallPanelTargetLists.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CButtonControl;
class CCheckBoxControl;
class CComboBoxControl;
class CDeviceGainListControl;
class CDeviceGainTreeviewControl;
class CDeviceMuteListControl;
class CDeviceMuteTreeviewControl;
class CDevicePresetListControl;
class CImageControl;
class CPanelImageSet;
class CSourceSelectListControl;
class CTextControl;
class CUserListControl;
class CVekChannelSourceDataListControl;
class CVekGainInfoListControl;
class CVekSourceSelectListControl;
class CVybDevice;
class CVybItemData;
class CVybPageListControl;
class CVybTimedPresetListControl;

// The editor of one Vyb wall panel, made by its device and kept for the device's life. Three pages share a header
// (logo, name, "ID", the firmware and service buttons, the tabs): the panes with the editor of the selected pane's
// kind, the timed presets with the schedule of the selected one, and the settings (users, display, clock, network).
// Every control is made once and bound to the device with channel -1 and its editor code; the pages and the pane
// editors are told apart by visibility alone, which every page switch and refresh works out again from the device.
// Main thread only: the device carries its refreshes over from the communications thread.
class CVybControlPanel : public CPagedEditorPanel
{
public:
    static constexpr uint32_t PAGE_PANES = 75;
    static constexpr uint32_t PAGE_TIMED_PRESETS = 76;
    static constexpr uint32_t PAGE_SETTINGS = 77;
    // The panel's design size, also its smallest.
    static constexpr int32_t PANEL_WIDTH = 840;
    static constexpr int32_t PANEL_HEIGHT = 700;
    static constexpr uint32_t IP_COMMANDS = 3;
    static constexpr uint32_t WEEKDAYS = 7;

    // The pictures every Vyb editor shares, in load order.
    enum EImage : uint32_t
    {
        IMAGE_KOB_LOGO,
        IMAGE_QOV_LOGO,
        IMAGE_VEK_LOGO,
        IMAGE_QOV_BUTTON_ON,
        IMAGE_WARNING,
        IMAGE_ADD,
        IMAGE_REMOVE,
        IMAGE_VERTICAL_OFF,
        IMAGE_VERTICAL_ON,
        IMAGE_LEFT_OFF,
        IMAGE_LEFT_ON,
        IMAGE_RIGHT_OFF,
        IMAGE_RIGHT_ON
    };
    static CPanelImageSet& cImages();

    CVybControlPanel(CVybDevice* pcDevice, CCore* pcCore);
    ~CVybControlPanel() override;

    // Places every control for the panel size, shown or hidden; the header's button chain follows "Upgrade
    // Firmware" and the settings buttons the device's "Advanced" flag.
    void vSetSize(const CXPRect& cViewRect) override;
    void vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    // The page's text fields in their creation order.
    void vBuildTabOrder(uint32_t ulPage) override;
    // After the usual handling, a secondary press opens the device's copy and paste menu.
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    uint32_t ulGetBrandColour() override;
    uint32_t ulGetBackgroundColour() override;
    uint32_t ulGetHighlightColour() override;
    // The model's name and the device's.
    CXPString strGetTitle() override;
    // A colour picked in the shared colour panel goes to the pane or the bezel whose swatch opened it, once.
    void vSetColour(uint32_t ulARGB) override;

    // The lock caption, the header's service buttons and the bezel swatch from the device, then the current page
    // shown again.
    void vRefresh();
    CVybDevice* pcGetDevice() const { return m_pcDevice; }
    // The first control bound to the editor code; null for a code no control carries.
    CBaseControl* pcGetControl(int32_t lCode) const;
    // Where the add-pane menu opens: the bottom left corner of the pane "+".
    CXPPoint cGetAddPaneButtonCorner() const;
    // The in-place name editor over the selected row of the pane list.
    void vStartPageRename();

    // The lists of the selected pane's kind (or of the selected timed preset) refilled from it; nothing for a pane
    // of another kind. A gain or mute tree keeps its opened groups while it keeps its size.
    void vRefreshPresetLists();
    void vRefreshGainLists();
    void vRefreshMuteLists();
    void vRefreshSourceSelectLists();
    void vRefreshTimedPresetLists();
    void vRefreshVekGainList();
    void vRefreshVekSourceSelectLists();
    // The refill of the pane kind's lists (1 to 7).
    void vRefreshPaneLists(uint32_t ulKind);
    // The selected offered entry into, or the selected chosen entry out of, the selected pane or timed preset. An
    // add that would take the record past what the panel stores is refused with the kind's message.
    void vAddPresetToPane();
    void vRemovePresetFromPane();
    void vAddGainToPane();
    void vRemoveGainFromPane();
    void vAddMuteToPane();
    void vRemoveMuteFromPane();
    void vAddOutputToPane();
    void vRemoveOutputFromPane();
    void vAddStateToPane();
    void vRemoveStateFromPane();
    void vAddSourceToState();
    void vRemoveSourceFromState();
    void vAddPresetToTimedPreset();
    void vRemovePresetFromTimedPreset();
    void vAddVekGainChannel();
    void vRemoveVekGainChannel();
    void vAddVekState();
    void vRemoveVekState();
    void vAddVekSourceToState();
    void vRemoveVekSourceFromState();
    // The row selected in the list of the pane's gains, which a drag moves.
    uint32_t ulGetSelectedGainRow() const;

    CImageControl* m_pcLogoImage = nullptr;
    CButtonControl* m_pcIdentifyButton = nullptr;
    CTextControl* m_pcNameText = nullptr;
    CButtonControl* m_pcUpgradeFirmwareButton = nullptr;
    CButtonControl* m_pcSetScreensaverButton = nullptr;
    CButtonControl* m_pcSetLogoButton = nullptr;
    CButtonControl* m_pcLockButton = nullptr;
    CButtonControl* m_pcSetDeviceTimeButton = nullptr;
    CButtonControl* m_pcSetEveFileButton = nullptr;
    CButtonControl* m_pcSetRtcFreqButton = nullptr;
    CTextControl* m_pcRtcFreqText = nullptr;
    CButtonControl* m_pcAddUserButton = nullptr;
    CButtonControl* m_pcRemoveUserButton = nullptr;
    CButtonControl* m_pcAddPaneButton = nullptr;
    CButtonControl* m_pcRemovePaneButton = nullptr;
    CButtonControl* m_pcPanesTab = nullptr;
    CButtonControl* m_pcTimedPresetsTab = nullptr;
    CButtonControl* m_pcSettingsTab = nullptr;
    CVybPageListControl* m_pcPaneList = nullptr;
    CUserListControl* m_pcUserList = nullptr;

    // Settings page.
    CButtonControl* m_pcBezelColourButton = nullptr;
    CTextControl* m_pcScreensaverTimeoutText = nullptr;
    CTextControl* m_pcDisplayOffTimeoutText = nullptr;
    CTextControl* m_pcBezelOffTimeoutText = nullptr;
    CButtonControl* m_pcOrientationLeftButton = nullptr;
    CButtonControl* m_pcOrientationVerticalButton = nullptr;
    CButtonControl* m_pcOrientationRightButton = nullptr;
    CCheckBoxControl* m_pcBezelFollowsPaneCheckBox = nullptr;
    CCheckBoxControl* m_pcDaylightSavingsCheckBox = nullptr;
    CComboBoxControl* m_pcDaylightSavingsRegionCombo = nullptr;
    CCheckBoxControl* m_pcDhcpCheckBox = nullptr;
    CTextControl* m_pcIpAddressText = nullptr;
    CTextControl* m_pcSubnetMaskText = nullptr;
    CButtonControl* m_pcApplyButton = nullptr;
    CButtonControl* m_pcAdvancedButton = nullptr;

    // Pane editors of the kinds that name the document's processors.
    CDevicePresetListControl* m_pcPresetsRecalledList = nullptr;
    CDevicePresetListControl* m_pcPresetsAvailableList = nullptr;
    CButtonControl* m_pcAddPresetButton = nullptr;
    CButtonControl* m_pcRemovePresetButton = nullptr;
    CButtonControl* m_pcPresetPaneColourButton = nullptr;
    CDeviceGainListControl* m_pcGainsChangedList = nullptr;
    CDeviceGainTreeviewControl* m_pcGainsAvailableTree = nullptr;
    CButtonControl* m_pcAddGainButton = nullptr;
    CButtonControl* m_pcRemoveGainButton = nullptr;
    CButtonControl* m_pcGainPaneColourButton = nullptr;
    CCheckBoxControl* m_pcDisplayAsPercentageCheckBox = nullptr;
    CCheckBoxControl* m_pcMinimumValueMutesCheckBox = nullptr;
    CComboBoxControl* m_pcGainIncrementCombo = nullptr;
    CTextControl* m_pcMinGainText = nullptr;
    CTextControl* m_pcMaxGainText = nullptr;
    CTextControl* m_pcDisplayOffsetText = nullptr;
    CDeviceMuteListControl* m_pcMutesChangedList = nullptr;
    CDeviceMuteTreeviewControl* m_pcMutesAvailableTree = nullptr;
    CButtonControl* m_pcAddMuteButton = nullptr;
    CButtonControl* m_pcRemoveMuteButton = nullptr;
    CButtonControl* m_pcRoutingPaneColourButton = nullptr;
    CDeviceGainListControl* m_pcOutputsList = nullptr;
    CDeviceGainListControl* m_pcOutputsAvailableList = nullptr;
    CButtonControl* m_pcAddOutputButton = nullptr;
    CButtonControl* m_pcRemoveOutputButton = nullptr;
    CDeviceGainListControl* m_pcSourcesEnabledList = nullptr;
    CDeviceGainListControl* m_pcSourcesAvailableList = nullptr;
    CButtonControl* m_pcAddSourceButton = nullptr;
    CButtonControl* m_pcRemoveSourceButton = nullptr;
    CSourceSelectListControl* m_pcSourceSelectStatesList = nullptr;
    CButtonControl* m_pcAddStateButton = nullptr;
    CButtonControl* m_pcRemoveStateButton = nullptr;
    CButtonControl* m_pcSourcePaneColourButton = nullptr;

    // Pane editors of the IP command and Vek kinds; the arrays by command entry.
    CButtonControl* m_pcIpCommandPaneColourButton = nullptr;
    std::array<CCheckBoxControl*, IP_COMMANDS> m_pcIpCommandEnableCheckBoxes{};
    std::array<CComboBoxControl*, IP_COMMANDS> m_pcIpCommandFormatCombos{};
    std::array<CComboBoxControl*, IP_COMMANDS> m_pcIpCommandProtocolCombos{};
    std::array<CTextControl*, IP_COMMANDS> m_pcIpCommandAddressTexts{};
    std::array<CTextControl*, IP_COMMANDS> m_pcIpCommandPortTexts{};
    std::array<CTextControl*, IP_COMMANDS> m_pcIpCommandTexts{};
    std::array<CTextControl*, IP_COMMANDS> m_pcIpCommandNameTexts{};
    CButtonControl* m_pcVekGainPaneColourButton = nullptr;
    CCheckBoxControl* m_pcVekDisplayAsPercentageCheckBox = nullptr;
    CCheckBoxControl* m_pcVekMinimumValueMutesCheckBox = nullptr;
    CCheckBoxControl* m_pcVekSubzoneCheckBox = nullptr;
    CComboBoxControl* m_pcVekGainIncrementCombo = nullptr;
    CTextControl* m_pcVekDisplayOffsetText = nullptr;
    CButtonControl* m_pcAddVekSourceButton = nullptr;
    CButtonControl* m_pcRemoveVekSourceButton = nullptr;
    CVekSourceSelectListControl* m_pcVekStatesList = nullptr;
    CButtonControl* m_pcAddVekStateButton = nullptr;
    CButtonControl* m_pcRemoveVekStateButton = nullptr;
    CButtonControl* m_pcVekSourcePaneColourButton = nullptr;
    CVekGainInfoListControl* m_pcVekGainInfoList = nullptr;
    CButtonControl* m_pcAddVekChannelButton = nullptr;
    CButtonControl* m_pcRemoveVekChannelButton = nullptr;
    CVekChannelSourceDataListControl* m_pcVekChannelSourceList = nullptr;

    // Timed Presets page; the day boxes Monday first.
    CVybTimedPresetListControl* m_pcTimedPresetList = nullptr;
    CDevicePresetListControl* m_pcTimedPresetsRecalledList = nullptr;
    CDevicePresetListControl* m_pcTimedPresetsAvailableList = nullptr;
    CButtonControl* m_pcAddRecalledPresetButton = nullptr;
    CButtonControl* m_pcRemoveRecalledPresetButton = nullptr;
    std::array<CCheckBoxControl*, WEEKDAYS> m_pcTimedPresetDayCheckBoxes{};
    CTextControl* m_pcTimedPresetHourText = nullptr;
    CTextControl* m_pcTimedPresetMinuteText = nullptr;

protected:
    void vShowGroup(uint32_t ulPage, bool bShow) override;

private:
    // Page masks of the control lists.
    static constexpr uint32_t PANES = 1;
    static constexpr uint32_t TIMED_PRESETS = 2;
    static constexpr uint32_t SETTINGS = 4;
    static constexpr uint32_t ALL_PAGES = PANES | TIMED_PRESETS | SETTINGS;
    // The clock of the panel may be this far off before the editor offers to set it.
    static constexpr int32_t CLOCK_TOLERANCE = 60;

    // Construction, in the order of the control list.
    void vCreateHeaderControls();
    void vCreatePaneListControls();
    void vCreateSettingsControls();
    // The editors of the seven pane kinds, on the Panes page.
    void vCreatePaneEditors();
    void vCreateTimedPresetControls();
    CButtonControl* pcAddTextButton(int32_t lCode, int32_t lWidth, int32_t lHeight, const char* pchCaption,
                                    int32_t lPoints, uint32_t ulPages);
    CButtonControl* pcAddImageButton(int32_t lCode, uint32_t ulOff, uint32_t ulOn, const CXPRect& cRect,
                                     uint32_t ulPages);
    // As large as its image, which it shows on and off.
    CButtonControl* pcAddImageButton(int32_t lCode, uint32_t ulImage, uint32_t ulPages);
    CTextControl* pcAddField(int32_t lCode, int32_t lWidth, int32_t lLow, int32_t lHigh, uint32_t ulStyle,
                             uint32_t ulPages, int32_t lHeight = 15);
    CCheckBoxControl* pcAddCheckBox(int32_t lCode, const char* pchCaption, int32_t lWidth, int32_t lHeight,
                                    uint32_t ulStyle, uint32_t ulPages);
    template <typename T> T* pcAddList(int32_t lCode, int32_t lWidth, int32_t lHeight, uint32_t ulPages);
    CControlBinding cEditorBinding(int32_t lCode) const;

    // Visibility of each page's own controls.
    void vShowPaneControls(bool bShow);
    // The editor of a pane kind (1 to 7), its controls not yet made left out; empty for another kind.
    std::vector<CBaseControl*> vecPaneGroup(uint32_t ulKind) const;
    // The "Pane Colour" swatch of a pane kind's editor; null for another kind.
    CButtonControl* pcPaneSwatch(uint32_t ulKind) const;
    void vShowTimedPresetControls(bool bShow);
    void vShowSettingsControls(bool bShow);

    // Layout, in the order the rules need.
    void vPlaceHeader(const CXPRect& cViewRect);
    void vPlaceLeftColumn(int32_t lHeight);
    void vPlaceSettings();
    void vPlaceTimedPresets(int32_t lRight, int32_t lBottom);
    void vPlacePaneEditors(int32_t lRight, int32_t lBottom);

    // A copy of the selected pane with its slot, taken under the device's mutex; null without one.
    std::unique_ptr<CVybItemData> pcCopySelectedPane(uint32_t& ulSlot) const;
    // Edits a copy of the selected pane of kind T outside the device's mutex (the lists ask every device), and puts
    // it in the slot when the slot still holds the pane copied; nothing for another kind.
    template <typename T> void vEditPane(const std::function<void(T&)>& fnEdit);
    // The same, refused with the message while the pane's record is larger than the panel stores.
    template <typename T> void vGrowPane(const char* pchRefusal, const std::function<void(T&)>& fnEdit);
    template <typename T> void vRefillFromPane(const std::function<void(const T&)>& fnRefill);
    // The same for the selected timed preset's presets.
    void vEditTimedPreset(bool bGrow, const std::function<void(std::vector<CPresetTarget>&)>& fnEdit);
    void vPlace(CBaseControl* pcControl, int32_t lLeft, int32_t lTop, int32_t lRight, int32_t lBottom);
    void vPlaceAt(CBaseControl* pcControl, int32_t lLeft, int32_t lTop);
    static int32_t lWidthOf(const CBaseControl* pcControl);
    static int32_t lHeightOf(const CBaseControl* pcControl);

    // Drawing of the parts of vDrawPanel.
    void vDrawStatus(CGraphicsContext& cContext, const CXPRect& cName);
    void vDrawListCaptions(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawUserLabels(CGraphicsContext& cContext);
    void vDrawSettingsCaptions(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawDeviceInfo(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawPaneEditorCaptions(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawVekGainCaptions(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawVekSourceCaptions(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawIpCommandCaptions(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawTimedPresetCaptions(CGraphicsContext& cContext, const CXPRect& cDirty);

    CVybDevice* m_pcDevice;
    CWallPanelTargetLists m_cTargetLists;
};

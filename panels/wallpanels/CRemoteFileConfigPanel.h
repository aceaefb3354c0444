#pragma once

#include "panels/CBaseControlPanel.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class CButtonControl;
class CXPImage;
class CDeviceGainListControl;
class CDeviceGainTreeviewControl;
class CDevicePresetListControl;
class CRemoteBasicPageListControl;
class CRemoteControlItemData;
class CRemoteDeviceComboBoxControl;
class CRemotePageListControl;
class CSourceSelectListControl;
class CUserListControl;

// The main window's editor of the core's remote file: the file's name, lock code, logo and storage device, its
// users, pages and the controls of the edited page, and for the selected control the pair of lists of each kind
// of target it holds (chosen and available) with the buttons that move an entry between them.
class CRemoteFileConfigPanel : public CBaseControlPanel
{
public:
    explicit CRemoteFileConfigPanel(CCore* pcCore);

    CXPString strGetTitle() override { return "Remote File Config Panel"; }
    // The colour panel's choice, for the selected control.
    void vSetColour(uint32_t ulARGB) override;
    // Each showing of the editor brings it in line with the core's file and devices.
    void vSetSize(const CXPRect& cViewRect) override;

    // Brings the storage devices, the shown editing controls and the target lists in line with the core's file.
    void vRefreshControls();
    // The gain targets that name the device by id alone leave every gain control of the core's remote file.
    void vRemoveDeviceFromGainItems(uint32_t ulDeviceID);
    // The core's selected control; 0xFFFFFFFF while the edited page has none.
    uint32_t ulGetSelectedItemIndex();

    // Each list pair of a kind refilled from the selected control and the document's devices.
    void vRefreshPresetLists();
    void vRefreshGainLists();
    void vRefreshSourceSelectLists();
    void vRefreshMeterLists();

    // The selected available entry into, or the selected chosen entry out of, the selected control.
    void vAddPresetToItem();
    void vRemovePresetFromItem();
    void vAddGainToItem();
    void vRemoveGainFromItem();
    void vAddOutputToItem();
    void vRemoveOutputFromItem();
    void vAddStateToItem();
    void vRemoveStateFromItem();
    void vAddSourceToState();
    void vRemoveSourceFromState();
    void vAddMeterToItem();
    void vRemoveMeterFromItem();

    CUserListControl* pcGetUserList() const { return m_pcUserList; }
    CRemotePageListControl* pcGetPageList() const { return m_pcPageList; }
    CRemoteBasicPageListControl* pcGetItemList() const { return m_pcItemList; }
    CRemoteDeviceComboBoxControl* pcGetStorageDeviceCombo() const { return m_pcStorageDeviceCombo; }
    CDevicePresetListControl* pcGetPresetsRecalledList() const { return m_pcPresetsRecalled; }
    CDevicePresetListControl* pcGetPresetsAvailableList() const { return m_pcPresetsAvailable; }
    CDeviceGainListControl* pcGetGainsChangedList() const { return m_pcGainsChanged; }
    CDeviceGainTreeviewControl* pcGetGainsAvailableTree() const { return m_pcGainsAvailable; }
    CDeviceGainListControl* pcGetOutputsList() const { return m_pcOutputs; }
    CDeviceGainListControl* pcGetOutputsAvailableList() const { return m_pcOutputsAvailable; }
    CSourceSelectListControl* pcGetStatesList() const { return m_pcStates; }
    CDeviceGainListControl* pcGetSourcesEnabledList() const { return m_pcSourcesEnabled; }
    CDeviceGainListControl* pcGetSourcesAvailableList() const { return m_pcSourcesAvailable; }
    CDeviceGainListControl* pcGetMetersVisibleList() const { return m_pcMetersVisible; }
    CDeviceGainListControl* pcGetMetersAvailableList() const { return m_pcMetersAvailable; }
    // The button bound to the core method; null for a method without one.
    CButtonControl* pcGetButton(int32_t lMethod) const;

private:
    CButtonControl* pcAddButton(const CXPRect& cRect, int32_t lMethod, const char* pchCaption, uint32_t ulStyle);
    // An editing control of the selected control's kind: shown only while a control of that kind is selected.
    template <typename T> T* pcAddItemControl(std::unique_ptr<T> pcControl, uint32_t ulItemType);
    // The selected control of the edited basic page; null when there is none.
    CRemoteControlItemData* pcGetSelectedItem();
    void vShowItemControls(const CRemoteControlItemData* pcItem);

    CUserListControl* m_pcUserList = nullptr;
    CRemotePageListControl* m_pcPageList = nullptr;
    CRemoteBasicPageListControl* m_pcItemList = nullptr;
    CRemoteDeviceComboBoxControl* m_pcStorageDeviceCombo = nullptr;
    CDevicePresetListControl* m_pcPresetsRecalled = nullptr;
    CDevicePresetListControl* m_pcPresetsAvailable = nullptr;
    CDeviceGainListControl* m_pcGainsChanged = nullptr;
    CDeviceGainTreeviewControl* m_pcGainsAvailable = nullptr;
    CDeviceGainListControl* m_pcOutputs = nullptr;
    CDeviceGainListControl* m_pcOutputsAvailable = nullptr;
    CSourceSelectListControl* m_pcStates = nullptr;
    CDeviceGainListControl* m_pcSourcesEnabled = nullptr;
    CDeviceGainListControl* m_pcSourcesAvailable = nullptr;
    CDeviceGainListControl* m_pcMetersVisible = nullptr;
    CDeviceGainListControl* m_pcMetersAvailable = nullptr;
    std::map<int32_t, CButtonControl*> m_cButtons;
    // The editing controls with the control kind each belongs to, and the colour buttons among them.
    std::vector<std::pair<CBaseControl*, uint32_t>> m_cItemControls;
    std::vector<CButtonControl*> m_cColourButtons;
    std::shared_ptr<CXPImage> m_pcAddImage;
    std::shared_ptr<CXPImage> m_pcRemoveImage;
};

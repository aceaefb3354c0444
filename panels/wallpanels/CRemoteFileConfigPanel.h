#pragma once

#include "drawing/CXPFont.h"
#include "panels/CScrollableBaseControlPanel.h"
#include "panels/wallpanels/CWallPanelTargetLists.h"
#include "platform/CPlatformServices.h"

#include <cstdint>
#include <memory>

class CButtonControl;
class CCheckBoxControl;
class CComboBoxControl;
class CDevice;
class CLoadProgressControl;
class CRemoteBasicPageListControl;
class CRemoteControlItemData;
class CRemoteDeviceComboBoxControl;
class CRemotePageListControl;
class CTextControl;
class CUserListControl;
class CXPImage;

// The main window's editor of the core's remote file: in a fixed left column the storage device, the store, load
// and delete buttons with the store progress, the file's name, lock code and logo, then its users, its pages and the
// controls of the selected page; in a right column that stretches with the view, the editor of the selected
// control, one set of controls per kind (presets, gains, sources, meters) shown by visibility alone. Every control
// is bound to a core method; the core keeps the file, the selections and the store progress, and the panel only
// reflects them. The content scrolls vertically when it is taller than the view. Main thread only.
class CRemoteFileConfigPanel : public CScrollableBaseControlPanel
{
public:
    explicit CRemoteFileConfigPanel(CCore* pcCore);
    ~CRemoteFileConfigPanel() override;

    // The background, the captions of the shown sections, the scroll bar, then the controls.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    // Places every control for the view, then refreshes them.
    void vSetSize(const CXPRect& cViewRect) override;
    // The wheel over a shown list whose rows overflow it scrolls that list; everything else goes to the scrolling
    // base.
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    CXPString strGetTitle() override { return "Remote File Config Panel"; }
    // The view's size, at least as tall as the content of the left column.
    CXPSize cGetContentSize() override;
    // The colour panel's choice, for the selected control.
    void vSetColour(uint32_t ulARGB) override;

    // Places every control as vSetSize does, in the view as it is, for the current scroll position.
    void vLayoutControls();
    // The content height from the bottom of the lowest list of the left column.
    void vUpdateContentHeight();
    // Brings the storage devices, the shown editing controls and the target lists in line with the core's file.
    void vRefreshControls();
    // The core's selected control; 0xFFFFFFFF while the control list has no rows.
    uint32_t ulGetSelectedItemIndex();

    // Each pair of lists of a kind refilled from the selected control and the document's devices.
    void vRefreshPresetLists();
    void vRefreshGainLists();
    void vRefreshSourceSelectLists();
    void vRefreshMeterLists();

    // The selected offered entry into, or the selected chosen entry out of, the selected control.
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
    // The gain targets that name the removed device by id alone leave every gain control of the core's file.
    void vRemoveDeviceFromGainItems(const CDevice& cRemoved);

    // Where a pop-up that the shown control bound to the core method asks for opens: under that control in this
    // panel's view; at the mouse while none shows or the panel has no view.
    CPopupAnchor cGetPopupAnchor(int32_t lMethod) const;
    // The first control bound to the core method, in table order; null for a method no control carries.
    CBaseControl* pcGetControl(int32_t lMethod) const;
    CButtonControl* pcGetButton(int32_t lMethod) const;
    CUserListControl* pcGetUserList() const { return m_pcUserList; }
    CRemotePageListControl* pcGetPageList() const { return m_pcPageList; }
    CRemoteBasicPageListControl* pcGetItemList() const { return m_pcItemList; }
    CRemoteDeviceComboBoxControl* pcGetStorageDeviceCombo() const { return m_pcStorageDeviceCombo; }
    CDevicePresetListControl* pcGetPresetsRecalledList() const { return m_pcPresetsRecalledList; }
    CDevicePresetListControl* pcGetPresetsAvailableList() const { return m_pcPresetsAvailableList; }
    CDeviceGainListControl* pcGetGainsChangedList() const { return m_pcGainsChangedList; }
    CDeviceGainTreeviewControl* pcGetGainsAvailableTree() const { return m_pcGainsAvailableTree; }
    CDeviceGainListControl* pcGetOutputsList() const { return m_pcOutputsList; }
    CDeviceGainListControl* pcGetOutputsAvailableList() const { return m_pcOutputsAvailableList; }
    CSourceSelectListControl* pcGetStatesList() const { return m_pcSourceSelectStatesList; }
    CDeviceGainListControl* pcGetSourcesEnabledList() const { return m_pcSourcesEnabledList; }
    CDeviceGainListControl* pcGetSourcesAvailableList() const { return m_pcSourcesAvailableList; }
    CDeviceGainListControl* pcGetMetersVisibleList() const { return m_pcMetersVisibleList; }
    CDeviceGainListControl* pcGetMetersAvailableList() const { return m_pcMetersAvailableList; }

private:
    // Construction, in the order of the control list.
    void vCreateFileControls();
    void vCreateListControls();
    void vCreatePresetControls();
    void vCreateGainControls();
    void vCreateSourceControls();
    void vCreateMeterControls();
    CButtonControl* pcAddTextButton(int32_t lWidth, int32_t lHeight, int32_t lMethod, const char* pchCaption,
                                    uint32_t ulStyle, int32_t lCaptionSize);
    CButtonControl* pcAddImageButton(int32_t lMethod, const CXPImage& cImage);
    CButtonControl* pcAddColourButton();
    CTextControl* pcAddGainField(int32_t lMethod, int32_t lHighest);
    CDeviceGainListControl* pcAddGainList(int32_t lHeight, int32_t lMethod, uint32_t ulStyle);

    // Layout: every control placed for a view ending at lRight and lBottom.
    void vPlaceControls(int32_t lRight, int32_t lBottom);
    void vPlaceLeftColumn();
    void vPlacePresetControls(int32_t lRight, int32_t lBottom);
    void vPlaceGainControls(int32_t lRight, int32_t lBottom);
    void vPlaceSourceControls(int32_t lRight, int32_t lBottom);
    void vPlaceMeterControls(int32_t lRight, int32_t lBottom);
    // Places the controls again when the vertical scroll position has moved since they were placed.
    void vFollowScroll();

    // Drawing of the captions, each only while its control shows and where it meets the dirty rectangle.
    void vDrawFileCaptions(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawListCaptions(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawUserLabels(CGraphicsContext& cContext);
    void vDrawSectionCaptions(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawCaption(CGraphicsContext& cContext, const CXPRect& cDirty, CBaseControl* pcGate, CXPRect cRect,
                      uint32_t ulSize, const char* pchText, int32_t lFlags);

    // The selected control of the edited basic page; null when there is none.
    CRemoteControlItemData* pcGetSelectedItem();
    void vShowItemControls(const CRemoteControlItemData* pcItem);

    CXPFont m_cLabelFont;
    CButtonControl* m_pcStoreRemoteFileButton = nullptr;
    CButtonControl* m_pcLoadRemoteFileButton = nullptr;
    CButtonControl* m_pcDeleteRemoteFileButton = nullptr;
    CRemoteDeviceComboBoxControl* m_pcStorageDeviceCombo = nullptr;
    CTextControl* m_pcFilenameText = nullptr;
    CTextControl* m_pcLockCodeText = nullptr;
    CButtonControl* m_pcSetImageButton = nullptr;
    CButtonControl* m_pcDeleteImageButton = nullptr;
    CUserListControl* m_pcUserList = nullptr;
    CButtonControl* m_pcAddUserButton = nullptr;
    CButtonControl* m_pcRemoveUserButton = nullptr;
    CRemotePageListControl* m_pcPageList = nullptr;
    CButtonControl* m_pcAddPageButton = nullptr;
    CButtonControl* m_pcRemovePageButton = nullptr;
    CRemoteBasicPageListControl* m_pcItemList = nullptr;
    CButtonControl* m_pcAddItemButton = nullptr;
    CButtonControl* m_pcRemoveItemButton = nullptr;
    CLoadProgressControl* m_pcStoreProgress = nullptr;
    CButtonControl* m_pcPresetControlColourButton = nullptr;
    CDevicePresetListControl* m_pcPresetsRecalledList = nullptr;
    CDevicePresetListControl* m_pcPresetsAvailableList = nullptr;
    CButtonControl* m_pcAddPresetButton = nullptr;
    CButtonControl* m_pcRemovePresetButton = nullptr;
    CButtonControl* m_pcGainControlColourButton = nullptr;
    CDeviceGainListControl* m_pcGainsChangedList = nullptr;
    CDeviceGainTreeviewControl* m_pcGainsAvailableTree = nullptr;
    CButtonControl* m_pcAddGainButton = nullptr;
    CButtonControl* m_pcRemoveGainButton = nullptr;
    CButtonControl* m_pcSourceControlColourButton = nullptr;
    CTextControl* m_pcMinGainText = nullptr;
    CTextControl* m_pcMaxGainText = nullptr;
    CComboBoxControl* m_pcGainIncrementCombo = nullptr;
    CTextControl* m_pcDisplayOffsetText = nullptr;
    CCheckBoxControl* m_pcDisplayAsPercentageCheckBox = nullptr;
    CCheckBoxControl* m_pcMinimumValueMutesCheckBox = nullptr;
    CDeviceGainListControl* m_pcOutputsList = nullptr;
    CDeviceGainListControl* m_pcOutputsAvailableList = nullptr;
    CButtonControl* m_pcAddOutputButton = nullptr;
    CButtonControl* m_pcRemoveOutputButton = nullptr;
    CSourceSelectListControl* m_pcSourceSelectStatesList = nullptr;
    CButtonControl* m_pcAddStateButton = nullptr;
    CButtonControl* m_pcRemoveStateButton = nullptr;
    CDeviceGainListControl* m_pcSourcesEnabledList = nullptr;
    CDeviceGainListControl* m_pcSourcesAvailableList = nullptr;
    CButtonControl* m_pcAddSourceButton = nullptr;
    CButtonControl* m_pcRemoveSourceButton = nullptr;
    CDeviceGainListControl* m_pcMetersVisibleList = nullptr;
    CDeviceGainListControl* m_pcMetersAvailableList = nullptr;
    CButtonControl* m_pcAddMeterButton = nullptr;
    CButtonControl* m_pcRemoveMeterButton = nullptr;
    uint32_t m_ulContentHeight = 650;

    // The add and remove pictures, shared with every other editor that shows them.
    std::shared_ptr<CXPImage> m_pcAddImage;
    std::shared_ptr<CXPImage> m_pcRemoveImage;
    CWallPanelTargetLists m_cTargetLists;
};

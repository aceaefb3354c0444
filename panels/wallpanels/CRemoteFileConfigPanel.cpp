#include "panels/wallpanels/CRemoteFileConfigPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CDeviceGainListControl.h"
#include "controls/CDeviceGainTreeviewControl.h"
#include "controls/CDevicePresetListControl.h"
#include "controls/CLoadProgressControl.h"
#include "controls/CRemoteBasicPageListControl.h"
#include "controls/CRemoteDeviceComboBoxControl.h"
#include "controls/CSourceSelectListControl.h"
#include "controls/CTextControl.h"
#include "controls/CUserListControl.h"
#include "controls/SharedImages.h"
#include "core/CCore.h"
#include "core/CoreMethods.h"
#include "devices/CDevice.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"

#include <algorithm>
#include <memory>
#include <tuple>

namespace
{
constexpr uint32_t PRESET_RECALL = 1;
constexpr uint32_t GAIN_CHANGE = 2;
constexpr uint32_t SOURCE_SELECT = 4;
constexpr uint32_t METERS = 6;
constexpr uint32_t NO_ITEM = 0xFFFFFFFF;

CControlBinding cCoreBinding(int32_t lMethod)
{
    return CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, 0, 0);
}

CXPRect cAt(int32_t lLeft, int32_t lTop, int32_t lWidth, int32_t lHeight)
{
    return CXPRect{ulScale(lLeft), ulScale(lTop), ulScale(lLeft + lWidth), ulScale(lTop + lHeight)};
}

// The editing columns: the chosen list, the add and remove buttons beside it, then the available list.
constexpr int32_t CHOSEN_LEFT = 400;
constexpr int32_t BUTTONS_LEFT = 560;
constexpr int32_t AVAILABLE_LEFT = 610;
constexpr int32_t LIST_WIDTH = 150;
} // namespace

CRemoteFileConfigPanel::CRemoteFileConfigPanel(CCore* pcCore) : CBaseControlPanel(pcCore)
{
    const uint32_t ulAccent = pcCore->ulGetAccentColour();
    constexpr uint32_t NO_UNDO = CButtonControl::STYLE_NO_UNDO;
    pcAddButton(cAt(20, 380, 100, 30), CORE_METHOD_STORE_REMOTE_FILE, "Store Remote File", NO_UNDO);
    pcAddButton(cAt(125, 380, 100, 30), CORE_METHOD_LOAD_REMOTE_FILE, "Load Remote File", NO_UNDO);
    pcAddButton(cAt(230, 380, 100, 30), CORE_METHOD_DELETE_REMOTE_FILE, "Delete Remote File", NO_UNDO);
    m_pcStorageDeviceCombo = pcAddControl(std::make_unique<CRemoteDeviceComboBoxControl>(
        this, cAt(20, 420, 180, 15), cCoreBinding(CORE_METHOD_SELECT_REMOTE_FILE_DEVICE), ulAccent, 0));
    for (const auto& [lMethod, lTop] :
         {std::pair{CORE_METHOD_SET_REMOTE_FILE_NAME, 445}, std::pair{CORE_METHOD_SET_REMOTE_FILE_PIN, 475}})
    {
        auto* pcText = pcAddControl(std::make_unique<CTextControl>(this, cAt(20, lTop, 200, 25), cCoreBinding(lMethod),
                                                                   0, 0, nullptr, 0x460000));
        pcText->m_cFont.lSize = 1200;
        if (lMethod == CORE_METHOD_SET_REMOTE_FILE_PIN)
            pcText->m_lPinDigits = 6;
    }
    pcAddButton(cAt(20, 510, 100, 20), CORE_METHOD_SELECT_LOGO_FILE, "Set Image", NO_UNDO);
    pcAddButton(cAt(125, 510, 100, 20), CORE_METHOD_CLEAR_LOGO, "Delete Image", NO_UNDO);

    m_pcUserList = pcAddControl(
        std::make_unique<CUserListControl>(this, cAt(20, 20, 300, 100), cCoreBinding(CORE_METHOD_SELECT_USER), 0));
    pcAddButton(cAt(325, 20, 20, 20), CORE_METHOD_ADD_USER, "+", 0);
    pcAddButton(cAt(350, 20, 20, 20), CORE_METHOD_DELETE_USER, "-", 0);
    m_pcPageList = pcAddControl(std::make_unique<CRemotePageListControl>(this, cAt(20, 140, 300, 100),
                                                                         cCoreBinding(CORE_METHOD_SELECT_PAGE), 0));
    pcAddButton(cAt(325, 140, 20, 20), CORE_METHOD_ADD_PAGE, "+", 0);
    pcAddButton(cAt(350, 140, 20, 20), CORE_METHOD_DELETE_PAGE, "-", 0);
    m_pcItemList = pcAddControl(std::make_unique<CRemoteBasicPageListControl>(
        this, cAt(20, 260, 300, 100), cCoreBinding(CORE_METHOD_SELECT_PAGE_ITEM), 0));
    pcAddButton(cAt(325, 260, 20, 20), CORE_METHOD_ADD_PAGE_ITEM, "+", 0);
    pcAddButton(cAt(350, 260, 20, 20), CORE_METHOD_DELETE_PAGE_ITEM, "-", 0);
    auto* pcProgress = pcAddControl(std::make_unique<CLoadProgressControl>(
        this, cAt(20, 540, 100, 20), cCoreBinding(CORE_METHOD_SET_STORE_PROGRESS), pcCore->ulGetButtonColour(), 0));
    pcProgress->m_ulFontSize = 8;

    const std::shared_ptr<CXPImage> pcAdd = pcSharedImage("GirButtonAdd");
    const std::shared_ptr<CXPImage> pcRemove = pcSharedImage("GirButtonRemove");
    m_pcAddImage = pcAdd;
    m_pcRemoveImage = pcRemove;
    const auto fnImageButton = [&](int32_t lTop, int32_t lMethod, const CXPImage* pcImage, uint32_t ulItemType)
    {
        const CXPRect cRect{ulScale(BUTTONS_LEFT), ulScale(lTop),
                            ulScale(BUTTONS_LEFT) + static_cast<int32_t>(pcImage->ulGetWidth()),
                            ulScale(lTop) + static_cast<int32_t>(pcImage->ulGetHeight())};
        m_cButtons[lMethod] = pcAddItemControl(
            std::make_unique<CButtonControl>(this, cRect, cCoreBinding(lMethod), pcImage, pcImage, 0, 0), ulItemType);
    };
    const auto fnTextButton = [&](int32_t lTop, int32_t lMethod, const char* pchCaption, uint32_t ulItemType)
    {
        auto* pcButton = pcAddItemControl(std::make_unique<CButtonControl>(this, cAt(BUTTONS_LEFT, lTop, 40, 20),
                                                                           cCoreBinding(lMethod), nullptr, nullptr,
                                                                           pcCore->ulGetButtonColour(), 0),
                                          ulItemType);
        pcButton->m_strText = pchCaption;
        m_cButtons[lMethod] = pcButton;
    };
    const auto fnColourButton = [&](uint32_t ulItemType)
    {
        m_cColourButtons.push_back(
            pcAddItemControl(std::make_unique<CButtonControl>(this, cAt(CHOSEN_LEFT, 500, 30, 20),
                                                              cCoreBinding(CORE_METHOD_SELECT_ITEM_COLOUR), nullptr,
                                                              nullptr, ulGetBrandColour(), 0),
                             ulItemType));
    };
    const auto fnPresetList = [&](int32_t lLeft, int32_t lHeight, int32_t lMethod)
    {
        return pcAddItemControl(std::make_unique<CDevicePresetListControl>(this, cAt(lLeft, 20, LIST_WIDTH, lHeight),
                                                                           cCoreBinding(lMethod), 0),
                                PRESET_RECALL);
    };
    const auto fnGainList =
        [&](int32_t lLeft, int32_t lTop, int32_t lHeight, int32_t lMethod, uint32_t ulStyle, uint32_t ulItemType)
    {
        return pcAddItemControl(std::make_unique<CDeviceGainListControl>(this, cAt(lLeft, lTop, LIST_WIDTH, lHeight),
                                                                         cCoreBinding(lMethod), ulStyle),
                                ulItemType);
    };
    constexpr uint32_t DRAG = CDeviceGainListControl::STYLE_DRAG_TO_MOVE;

    fnColourButton(PRESET_RECALL);
    m_pcPresetsRecalled = fnPresetList(CHOSEN_LEFT, 150, CORE_METHOD_ITEM_PRESET_LIST);
    m_pcPresetsAvailable = fnPresetList(AVAILABLE_LEFT, 350, CORE_METHOD_AVAILABLE_PRESET_LIST);
    fnImageButton(20, CORE_METHOD_ADD_PRESET_TO_ITEM, pcAdd.get(), PRESET_RECALL);
    fnImageButton(50, CORE_METHOD_REMOVE_PRESET_FROM_ITEM, pcRemove.get(), PRESET_RECALL);

    fnColourButton(GAIN_CHANGE);
    m_pcGainsChanged = fnGainList(CHOSEN_LEFT, 20, 100, CORE_METHOD_ITEM_GAIN_LIST, DRAG, GAIN_CHANGE);
    m_pcGainsAvailable =
        pcAddItemControl(std::make_unique<CDeviceGainTreeviewControl>(this, cAt(AVAILABLE_LEFT, 20, LIST_WIDTH, 290),
                                                                      cCoreBinding(CORE_METHOD_AVAILABLE_GAIN_TREE), 0),
                         GAIN_CHANGE);
    fnImageButton(20, CORE_METHOD_ADD_GAIN_TO_ITEM, pcAdd.get(), GAIN_CHANGE);
    fnImageButton(50, CORE_METHOD_REMOVE_GAIN_FROM_ITEM, pcRemove.get(), GAIN_CHANGE);
    fnColourButton(SOURCE_SELECT);
    for (const auto& [lMethod, lTop, lHigh] :
         {std::tuple{CORE_METHOD_SET_GAIN_ITEM_MIN, 130, 1500}, std::tuple{CORE_METHOD_SET_GAIN_ITEM_MAX, 150, 1500},
          std::tuple{CORE_METHOD_SET_GAIN_ITEM_OFFSET, 170, 3000}})
        pcAddItemControl(std::make_unique<CTextControl>(this, cAt(CHOSEN_LEFT, lTop, 50, 15), cCoreBinding(lMethod),
                                                        -3000, lHigh, nullptr, 0x461401),
                         GAIN_CHANGE);
    pcAddItemControl(std::make_unique<CCheckBoxControl>(this, "Display As Percentage",
                                                        cCoreBinding(CORE_METHOD_SET_GAIN_ITEM_PERCENT),
                                                        cAt(CHOSEN_LEFT, 190, 200, 15), 0x440000),
                     GAIN_CHANGE);

    m_pcOutputs = fnGainList(CHOSEN_LEFT, 20, 100, CORE_METHOD_ITEM_OUTPUT_LIST, 0, SOURCE_SELECT);
    m_pcOutputsAvailable = fnGainList(AVAILABLE_LEFT, 20, 100, CORE_METHOD_AVAILABLE_OUTPUT_LIST, 0, SOURCE_SELECT);
    fnTextButton(20, CORE_METHOD_ADD_OUTPUT_TO_ITEM, "<<", SOURCE_SELECT);
    fnTextButton(50, CORE_METHOD_REMOVE_OUTPUT_FROM_ITEM, ">>", SOURCE_SELECT);
    m_pcStates =
        pcAddItemControl(std::make_unique<CSourceSelectListControl>(this, cAt(CHOSEN_LEFT, 140, LIST_WIDTH, 75),
                                                                    cCoreBinding(CORE_METHOD_REFRESH_REMOTE_PANEL), 0),
                         SOURCE_SELECT);
    fnTextButton(140, CORE_METHOD_ADD_STATE_TO_ITEM, "+", SOURCE_SELECT);
    fnTextButton(170, CORE_METHOD_REMOVE_STATE_FROM_ITEM, "-", SOURCE_SELECT);
    m_pcSourcesEnabled = fnGainList(CHOSEN_LEFT, 230, 80, CORE_METHOD_REFRESH_STATE_SOURCES, 0, SOURCE_SELECT);
    m_pcSourcesAvailable =
        fnGainList(AVAILABLE_LEFT, 140, 250, CORE_METHOD_REFRESH_AVAILABLE_SOURCES, 0, SOURCE_SELECT);
    fnImageButton(230, CORE_METHOD_ADD_SOURCE_TO_STATE, pcAdd.get(), SOURCE_SELECT);
    fnImageButton(260, CORE_METHOD_REMOVE_SOURCE_FROM_STATE, pcRemove.get(), SOURCE_SELECT);

    m_pcMetersVisible = fnGainList(CHOSEN_LEFT, 20, 100, CORE_METHOD_ITEM_METER_LIST, DRAG, METERS);
    m_pcMetersAvailable = fnGainList(AVAILABLE_LEFT, 20, 290, CORE_METHOD_AVAILABLE_METER_LIST, 0, METERS);
    fnImageButton(20, CORE_METHOD_ADD_METER_TO_ITEM, pcAdd.get(), METERS);
    fnImageButton(50, CORE_METHOD_REMOVE_METER_FROM_ITEM, pcRemove.get(), METERS);

    for (CBaseControl* pcControl : cGetControls())
        if (auto* pcList = dynamic_cast<CScrollableListControl*>(pcControl))
            pcList->vSetSelectedRowColour(ulAccent);
    vShowItemControls(nullptr);
}

CButtonControl* CRemoteFileConfigPanel::pcAddButton(const CXPRect& cRect, int32_t lMethod, const char* pchCaption,
                                                    uint32_t ulStyle)
{
    auto* pcButton = pcAddControl(std::make_unique<CButtonControl>(this, cRect, cCoreBinding(lMethod), nullptr, nullptr,
                                                                   m_pcCore->ulGetButtonColour(), ulStyle));
    pcButton->m_strText = pchCaption;
    pcButton->m_ulFontSize = ulStyle == CButtonControl::STYLE_NO_UNDO ? 9 : 10;
    m_cButtons[lMethod] = pcButton;
    return pcButton;
}

template <typename T> T* CRemoteFileConfigPanel::pcAddItemControl(std::unique_ptr<T> pcControl, uint32_t ulItemType)
{
    T* pcAdded = pcAddControl(std::move(pcControl));
    m_cItemControls.emplace_back(pcAdded, ulItemType);
    return pcAdded;
}

CButtonControl* CRemoteFileConfigPanel::pcGetButton(int32_t lMethod) const
{
    const auto cFound = m_cButtons.find(lMethod);
    return cFound != m_cButtons.end() ? cFound->second : nullptr;
}

CRemoteControlItemData* CRemoteFileConfigPanel::pcGetSelectedItem()
{
    auto* pcPage = dynamic_cast<CRemoteFileBasicPage*>(m_pcCore->pcGetEditedRemotePage());
    const auto ulItem = static_cast<uint32_t>(
        m_pcCore->cGetControlValue(CControlMessage(cCoreBinding(CORE_METHOD_SELECT_PAGE_ITEM))).m_lValue);
    if (pcPage == nullptr || ulItem >= pcPage->m_vItems.size())
        return nullptr;
    return pcPage->m_vItems[ulItem].get();
}

uint32_t CRemoteFileConfigPanel::ulGetSelectedItemIndex()
{
    if (m_pcItemList->ulGetRowCount() == 0)
        return NO_ITEM;
    return static_cast<uint32_t>(
        m_pcCore->cGetControlValue(CControlMessage(cCoreBinding(CORE_METHOD_SELECT_PAGE_ITEM))).m_lValue);
}

void CRemoteFileConfigPanel::vSetColour(uint32_t ulARGB)
{
    m_pcCore->vSetRemoteItemColour(ulARGB);
}

void CRemoteFileConfigPanel::vSetSize(const CXPRect& cViewRect)
{
    CBaseControlPanel::vSetSize(cViewRect);
    vRefreshControls();
}

void CRemoteFileConfigPanel::vShowItemControls(const CRemoteControlItemData* pcItem)
{
    const uint32_t ulType = pcItem != nullptr ? pcItem->ulGetItemType() : 0;
    for (const auto& [pcControl, ulKind] : m_cItemControls)
        pcControl->vSetVisible(ulKind == ulType);
    for (CButtonControl* pcButton : m_cColourButtons)
        if (pcButton->bIsVisible())
            pcButton->m_cButtonColour = pcItem->m_cColour;
}

void CRemoteFileConfigPanel::vRefreshControls()
{
    std::vector<CDevice*> cStorage;
    m_pcCore->vCollectWallPanelSourceDevices(cStorage);
    m_pcStorageDeviceCombo->vClearItems();
    for (CDevice* pcDevice : cStorage)
        m_pcStorageDeviceCombo->vAddItem(pcDevice->m_strName, static_cast<int32_t>(pcDevice->m_ulDeviceID));

    auto* pcPage = dynamic_cast<CRemoteFileBasicPage*>(m_pcCore->pcGetEditedRemotePage());
    for (CScrollableListControl* pcList :
         {static_cast<CScrollableListControl*>(m_pcUserList), static_cast<CScrollableListControl*>(m_pcPageList),
          static_cast<CScrollableListControl*>(m_pcItemList)})
        pcList->vClampScroll();
    for (CBaseControl* pcControl : std::initializer_list<CBaseControl*>{
             m_pcItemList, pcGetButton(CORE_METHOD_ADD_PAGE_ITEM), pcGetButton(CORE_METHOD_DELETE_PAGE_ITEM)})
        pcControl->vSetVisible(pcPage != nullptr);
    if (pcPage == nullptr)
    {
        vShowItemControls(nullptr);
        return;
    }
    const auto ulCount = static_cast<uint32_t>(pcPage->m_vItems.size());
    const auto ulSelected = static_cast<uint32_t>(
        m_pcCore->cGetControlValue(CControlMessage(cCoreBinding(CORE_METHOD_SELECT_PAGE_ITEM))).m_lValue);
    if (ulSelected >= ulCount && ulSelected != (ulCount == 0 ? 0 : ulCount - 1))
    {
        // Selecting refreshes the editor again, with the selection inside the page.
        CControlMessage cSelect(cCoreBinding(CORE_METHOD_SELECT_PAGE_ITEM));
        cSelect.m_lValueKind = VALUE_MULTIPLE;
        cSelect.m_lValue = ulCount == 0 ? 0 : static_cast<int32_t>(ulCount - 1);
        std::vector<CXPRect> vecRects;
        m_pcCore->vHandleControlMessage(cSelect, vecRects, this, true, false, true);
        return;
    }
    CRemoteControlItemData* pcItem = pcGetSelectedItem();
    vShowItemControls(pcItem);
    switch (pcItem != nullptr ? pcItem->ulGetItemType() : 0)
    {
    case PRESET_RECALL:
        vRefreshPresetLists();
        break;
    case GAIN_CHANGE:
    {
        // The groups the user opened stay open while the tree keeps its size.
        std::vector<bool> cShown;
        for (uint32_t ulNode = 0; ulNode < m_pcGainsAvailable->ulGetNodeCount(); ++ulNode)
            cShown.push_back(m_pcGainsAvailable->bIsNodeVisible(ulNode));
        vRefreshGainLists();
        if (cShown.size() == m_pcGainsAvailable->ulGetNodeCount())
            for (uint32_t ulNode = 0; ulNode < cShown.size(); ++ulNode)
                m_pcGainsAvailable->vSetNodeVisible(ulNode, cShown[ulNode]);
        m_pcGainsAvailable->vClampScroll();
        break;
    }
    case SOURCE_SELECT:
        vRefreshSourceSelectLists();
        break;
    case METERS:
        vRefreshMeterLists();
        break;
    default:
        break;
    }
}

void CRemoteFileConfigPanel::vRemoveDeviceFromGainItems(uint32_t ulDeviceID)
{
    for (const std::unique_ptr<CRemoteFileBasePage>& pcPage : m_pcCore->cGetRemoteFile().m_vPages)
    {
        auto* pcBasic = dynamic_cast<CRemoteFileBasicPage*>(pcPage.get());
        if (pcBasic == nullptr)
            continue;
        for (const std::unique_ptr<CRemoteControlItemData>& pcItem : pcBasic->m_vItems)
            if (auto* pcGains = dynamic_cast<CRemoteGainChangeItemData*>(pcItem.get()))
                std::erase_if(pcGains->m_vGains, [ulDeviceID](const CGainTarget& cTarget)
                              { return bIsMACZero(cTarget.m_cMAC) && cTarget.ulGetDeviceID() == ulDeviceID; });
    }
}

#pragma once

#include "drawing/CXPFont.h"
#include "panels/CBaseControlPanel.h"
#include "panels/wallpanels/CWallPanelTargetLists.h"

#include <cstdint>
#include <functional>
#include <memory>

class CButtonControl;
class CCheckBoxControl;
class CComboBoxControl;
class CGirDevice;
class CGirItemData;
class CGirSourceSelectItemData;
enum class EPairSize;
class CGirPageListControl;
class CImageControl;
class CPanelImageSet;
class CTextControl;

// The editor of one Gir wall panel, made by its device and kept for the device's life: the name, logo and "ID" in
// a header with the firmware, picture and lock buttons; a column with the page list, the display time-outs, the
// network settings and the device information; to its right the editor of the selected page, one group of
// controls per page kind, told apart by visibility alone. Every control is bound to the device with channel -1 and
// its editor code; the device keeps the pages, the selections and the pending network settings, and calls the
// editor back to move targets and to refresh. The target operations ask every device of the core, so they run on
// the main thread without the Gir's mutex, taking it only to read and to write back the edited page.
class CGirControlPanel : public CBaseControlPanel
{
public:
    // The panel's design size, also its smallest.
    static constexpr int32_t PANEL_WIDTH = 840;
    static constexpr int32_t PANEL_HEIGHT = 700;
    // The most states a source select page takes.
    static constexpr size_t MAX_STATES = 4;

    CGirControlPanel(CGirDevice* pcDevice, CCore* pcCore);
    ~CGirControlPanel() override;

    // Nothing on an empty dirty rectangle; else, clipped to it, the background and captions, then every visible
    // control that meets it, in list order.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    // Everything that is not a control: background, mute frame, backdrops, status line, captions, information.
    void vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty);
    // Places every control for the panel size, shows "Upgrade Firmware" only while an update is known and the
    // panel is online, then refreshes.
    void vSetSize(const CXPRect& cViewRect) override;
    // After the usual handling, a secondary press opens the device's copy and paste menu.
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    uint32_t ulGetBrandColour() override { return BRAND_COLOUR; }
    uint32_t ulGetBackgroundColour() override { return BRAND_COLOUR; }
    uint32_t ulGetHighlightColour() override;
    CXPString strGetTitle() override;

    // The lock caption, the network fields that follow "Advanced", and the editor of the selected page's kind with
    // its lists refilled; a gain or mute tree keeps its opened groups while it keeps its size. Main thread.
    void vRefresh();
    // Each pair of lists of a kind refilled from the selected page; nothing when it is of another kind.
    void vRefreshPresetLists();
    void vRefreshGainLists();
    void vRefreshMuteLists();
    void vRefreshSourceSelectLists();
    bool bAreItemTargetsAvailable(uint32_t ulItem);
    // The in-place name editor over the selected row of the page list.
    void vStartPageRename();

    // The selected offered entry into, or the selected chosen entry out of, the selected page. An add that would
    // take the page's record past what the panel stores is refused with the kind's message.
    void vAddPresetToItem();
    void vRemovePresetFromItem();
    void vAddGainToItem();
    void vRemoveGainFromItem();
    void vAddMuteToItem();
    void vRemoveMuteFromItem();
    void vAddOutputToItem();
    void vRemoveOutputFromItem();
    void vAddStateToItem();
    void vRemoveStateFromItem();
    void vAddSourceToState();
    void vRemoveSourceFromState();

    // The row selected in the list of the page's gains, which a drag moves.
    uint32_t ulGetSelectedGainRow() const;
    // The first control bound to the editor code; null for a code no control carries.
    CBaseControl* pcGetControl(int32_t lCode) const;
    CImageControl* pcGetLogo() const { return m_pcLogo; }
    CGirPageListControl* pcGetPageList() const { return m_pcPageList; }
    const CWallPanelTargetLists& cGetTargetLists() const { return m_cTargetLists; }

private:
    static constexpr uint32_t BRAND_COLOUR = 0xFF811B50;
    // The pictures every Gir editor shares, in this order.
    enum EImage : uint32_t
    {
        IMAGE_LOGO,
        IMAGE_ADD,
        IMAGE_REMOVE,
        IMAGE_WARNING
    };
    static CPanelImageSet& cImages();

    // Construction, in the order of the control list.
    void vCreateHeaderControls();
    void vCreatePageControls();
    void vCreateItemEditors();
    void vCreateNetworkControls();
    template <typename T> T* pcAddList(int32_t lCode, int32_t lWidth, int32_t lHeight, uint32_t ulStyle);
    CButtonControl* pcAddTextButton(int32_t lCode, int32_t lWidth, int32_t lHeight, const char* pchCaption,
                                    int32_t lPoints, uint32_t ulStyle = 0);
    CButtonControl* pcAddImageButton(int32_t lCode, uint32_t ulImage);
    CTextControl* pcAddField(int32_t lCode, int32_t lWidth, int32_t lLow, int32_t lHigh, uint32_t ulStyle);
    CCheckBoxControl* pcAddCheckBox(int32_t lCode, const char* pchCaption, int32_t lWidth, int32_t lHeight,
                                    uint32_t ulStyle);

    // Layout, in the order the rules need.
    void vPlaceHeader(const CXPRect& cViewRect);
    void vPlacePageColumn();
    void vPlaceItemEditors(int32_t lRight, int32_t lBottom);
    void vPlaceNetworkControls();
    void vPlace(int32_t lCode, int32_t lLeft, int32_t lTop, int32_t lRight, int32_t lBottom);
    // The pair of buttons under (else beside) the list, the second sized by the rule.
    void vPlacePair(bool bUnder, int32_t lList, int32_t lFirst, int32_t lSecond, EPairSize eSecond);

    // Shows one page kind's group (1 to 4) and hides the others; 0 hides them all.
    void vShowItemEditor(uint32_t ulKind);
    // A copy of the selected page with its slot, taken under the device's mutex; null without one.
    std::unique_ptr<CGirItemData> pcCopySelectedItem(uint32_t& ulSlot) const;
    // Edits a copy of the selected page of kind T outside the device's mutex (the lists ask every device), and puts
    // it in the slot when the slot still holds the page copied; nothing for another kind.
    template <typename T> void vEditItem(const std::function<void(T&)>& fnEdit);
    // The same, refused with the message while the page's record is larger than the panel stores.
    template <typename T> void vGrowItem(const char* pchRefusal, const std::function<void(T&)>& fnEdit);
    template <typename T> void vRefillFromItem(const std::function<void(const T&)>& fnRefill);
    // The source select lists of the page, the state list on the device's selected state.
    void vRefillSourceSelect(const CGirSourceSelectItemData& cItem);

    // Drawing of the parts of vDrawPanel.
    void vDrawStatusLine(CGraphicsContext& cContext);
    void vDrawFieldCaptions(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawDeviceInfo(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawEditorCaptions(CGraphicsContext& cContext, const CXPRect& cDirty);
    // White text in the panel font, where the rectangle meets the dirty one.
    void vDrawLabel(CGraphicsContext& cContext, const CXPRect& cDirty, const CXPRect& cRect, int32_t lPoints,
                    const CXPString& strText, int32_t lFlags);
    // The translucent box behind a value field.
    void vBackdrop(CGraphicsContext& cContext, const CXPRect& cDirty, const CXPRect& cField);
    CXPRect cRectOf(int32_t lCode) const;
    bool bShows(int32_t lCode) const;

    CGirDevice* m_pcDevice;
    CXPFont m_cFont;
    CImageControl* m_pcLogo = nullptr;
    CGirPageListControl* m_pcPageList = nullptr;
    CWallPanelTargetLists m_cTargetLists;
};

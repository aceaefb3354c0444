#pragma once

#include "core/CControlBinding.h"
#include "drawing/CXPFont.h"
#include "panels/CBaseControlPanel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class CButtonControl;
class CDevice;
class CLibraryView;
struct CXPPoint;

// The base of a family editor that shows one page at a time. Every control is made once by the family's
// constructor and joins the page lists named by a mask (bit n = the n-th page of the family's page table); a page
// switch only shows and hides. It keeps the current page and the selected channel, walks the page switch in the
// family's hide order, draws the current page's list over the family's background with the capturing control last,
// and paints captions in one panel font. Main thread only.
class CPagedEditorPanel : public CBaseControlPanel
{
public:
    // One page of the family: its number and the pages whose groups are hidden, in order, before it shows.
    struct CPageRule
    {
        uint32_t ulPage;
        std::vector<uint32_t> vecHideFirst;
        // The strips move with this page, so the layout runs again before it shows.
        bool bRelayout;
    };

    // A family's table for vShowGroup: a page and the editor's member that shows or hides its group.
    template <class TEditor> struct CGroupShow
    {
        uint32_t ulPage;
        void (TEditor::*pfnShow)(bool);
    };

    // ulPanelID: the id the device reserved for its editor before building it.
    CPagedEditorPanel(CDevice* pcDevice, CCore* pcCore, std::vector<CPageRule> vecPages, uint64_t ulPanelID);

    // Builds the page's tab order, makes it current, lays the panel out again where the page asks, hides the other
    // groups and shows the page's own, makes its list current and lets the hosting view rebuild its meter layers.
    // A page the family lacks only changes the number and the meter layers.
    void vSetPage(uint32_t ulPage);
    uint32_t ulGetCurrentPage() const { return m_ulCurrentPage; }
    uint32_t ulGetSelectedChannel() const { return m_ulSelectedChannel; }
    // The page and selected channel of an editor, or those a new one starts with while none is built: the device's
    // queries answer for an editor not built yet.
    static uint32_t ulPageOf(const CPagedEditorPanel* pcPanel, uint32_t ulFirstPage = 0)
    {
        return pcPanel ? pcPanel->m_ulCurrentPage : ulFirstPage;
    }
    static uint32_t ulSelectedChannelOf(const CPagedEditorPanel* pcPanel)
    {
        return pcPanel ? pcPanel->m_ulSelectedChannel : 0;
    }
    // Null for a page the family lacks.
    const std::vector<CBaseControl*>* pcGetPageControls(uint32_t ulPage) const;
    // The page mask bit of a page number; 0 for a page the family lacks.
    uint32_t ulPageBit(uint32_t ulPage) const;

    // Nothing on an empty dirty rectangle; else, clipped to it, the background and then the visible controls of the
    // current page that meet it, the capturing one last.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    // The static background of the current page under the dirty rectangle.
    virtual void vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty) = 0;
    virtual void vBuildTabOrder(uint32_t ulPage) = 0;

    // Takes the control over and puts it into the pages of the mask.
    template <typename T> T* pcAdd(std::unique_ptr<T> pcControl, uint32_t ulPageMask)
    {
        T* pcAdded = pcAddControl(std::move(pcControl));
        vAddToPages(pcAdded, ulPageMask);
        return pcAdded;
    }
    void vAddToPages(CBaseControl* pcControl, uint32_t ulPageMask);
    // A binding whose target is the device.
    CControlBinding cBinding(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex = 0,
                             int32_t lSubIndex = 0) const;

    // The module library: the header button that opens it and its view. The flag alone; the caller shows the
    // current page again.
    void vSetLibraryViewShown(bool bShown) { m_bLibraryViewShown = bShown; }
    bool bIsLibraryViewShown() const { return m_bLibraryViewShown; }
    CButtonControl* m_pcModuleLibraryButton = nullptr;
    CLibraryView* m_pcLibraryView = nullptr;

protected:
    // Shows (true) or hides (false) one page's group.
    virtual void vShowGroup(uint32_t ulPage, bool bShow) = 0;
    // Shows or hides the page's group by the table; false, doing nothing, for a page the table lacks.
    template <class TEditor, size_t N>
    static bool bShowGroupFrom(TEditor& cEditor, const std::array<CGroupShow<TEditor>, N>& aShows, uint32_t ulPage,
                               bool bShow)
    {
        for (const CGroupShow<TEditor>& cShow : aShows)
            if (cShow.ulPage == ulPage)
            {
                (cEditor.*cShow.pfnShow)(bShow);
                return true;
            }
        return false;
    }
    // Sets every control of the page's list to the flag: the first step of most groups.
    void vSetListVisible(uint32_t ulPage, bool bVisible);
    // Lays the panel out again at its stored size.
    void vRelayout();
    // The library view of the edited device, in no page until the family adds it, its selected row in the accent
    // colour; a double click on a module the device can take sends the device-level code.
    void vCreateLibraryView(int32_t lLoadCode = 40);
    // A left press away from the open library view and its button, on one of the pages of the mask, closes the view
    // and redraws the panel.
    void vCloseLibraryOnPressAway(int32_t lType, const CXPPoint& cPoint, uint32_t ulLibraryPages);

    // The panel font at the size (points) for the captions that follow.
    void vSetPanelFontSize(int32_t lPoints);
    void vDrawPanelText(CGraphicsContext& cContext, const CXPRect& cRect, const CXPString& strText, int32_t lFlags);
    // A name a user or a unit gave (a channel's) in the panel font, by the name drawing: inside its box.
    void vDrawPanelName(CGraphicsContext& cContext, const CXPRect& cRect, const CXPString& strName, int32_t lFlags);

    CDevice* m_pcEditedDevice;
    // The switch holds the device's mutex throughout; a family whose groups ask other devices clears it and takes
    // the mutex itself only to read.
    bool m_bPageSwitchHoldsDevice = true;
    uint32_t m_ulCurrentPage = 0;
    uint32_t m_ulSelectedChannel = 0;
    CXPFont m_cPanelFont;
    bool m_bLibraryViewShown = false;

private:
    const CPageRule* pcRuleOf(uint32_t ulPage) const;

    std::vector<CPageRule> m_vecPages;
    std::vector<std::vector<CBaseControl*>> m_vecPageControls;
};

// A wall panel keeps the selected state of the selected source select page itself, and selecting another page puts
// it back on the first state: its editor's state list follows, so the sources shown and a state's removal are those
// of the state the panel has selected, whatever row the list showed on the page before.
#include "controls/CDeviceGainListControl.h"
#include "controls/CSourceSelectListControl.h"
#include "core/CCore.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devices/wallpanels/CVybDevice.h"
#include "drawing/InputCodes.h"
#include "panels/wallpanels/CGirControlPanel.h"
#include "panels/wallpanels/CVybControlPanel.h"
#include "support/CScriptedServices.h"
#include "support/CTargetTestDevice.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <type_traits>
#include <vector>

namespace
{
// The panel's hooks for one kind of wall panel: add a page of a menu tag, a control of the editor by its code, and
// the states of the source select page in a slot.
struct WallPanelRow
{
    const char* pchPanel;
    uint32_t ulType;
    std::function<void(CDevice&, uint32_t)> fnAddPage;
    std::function<CBaseControl*(CDevice&, int32_t)> fnControl;
    std::function<const std::vector<CSourceListEntry>&(CDevice&, size_t)> fnStates;
};

template <class TDevice, class TItem> WallPanelRow cRowOf(const char* pchPanel, uint32_t ulType)
{
    return WallPanelRow{
        pchPanel, ulType, [](CDevice& cDevice, uint32_t ulTag) { dynamic_cast<TDevice&>(cDevice).vAddPage(ulTag); },
        [](CDevice& cDevice, int32_t lCode)
        { return dynamic_cast<TDevice&>(cDevice).pcGetEditor()->pcGetControl(lCode); },
        [](CDevice& cDevice, size_t ulSlot) -> const std::vector<CSourceListEntry>&
        {
            if constexpr (std::is_same_v<TDevice, CGirDevice>)
                return dynamic_cast<const TItem&>(*dynamic_cast<TDevice&>(cDevice).m_apcPages.at(ulSlot)).m_vStates;
            else
                return dynamic_cast<const TItem&>(*dynamic_cast<TDevice&>(cDevice).m_apcPanes.at(ulSlot)).m_vStates;
        }};
}
} // namespace

TEST(SourceSelectStateRowTest, AnotherPageSelectedShowsAndEditsThePanelsFirstState)
{
    constexpr uint32_t SOURCE_SELECT = 35;
    constexpr int32_t PAGE_LIST = 9;
    constexpr int32_t SOURCES_ENABLED = 40;
    constexpr int32_t ADD_SOURCE = 42;
    constexpr int32_t STATES = 44;
    constexpr int32_t ADD_STATE = 45;
    constexpr int32_t REMOVE_STATE = 46;
    constexpr int32_t ADD_OUTPUT = 38;
    for (const WallPanelRow& cRow : {cRowOf<CGirDevice, CGirSourceSelectItemData>("Gir", 401),
                                     cRowOf<CVybDevice, CVybSourceSelectItemData>("Vyb", 405)})
    {
        SCOPED_TRACE(cRow.pchPanel);
        CScopedScriptedServices cServices;
        CCore cCore;
        std::unique_ptr<CDevice> pcOwned = cCore.pcCreateDevice(cRow.ulType, 0, "", "");
        CDevice& cPanelDevice = *pcOwned;
        cCore.vAddDevice(std::move(pcOwned), 0, false);
        cCore.vAddDevice(std::make_unique<CTargetTestDevice>(&cCore, 70, 70), 0, false);
        CBaseControlPanel& cEditor = *cPanelDevice.pcGetControlPanel();
        cEditor.vSetSize(CXPRect{0, 0, 840, 700});
        auto fnEdit = [&](int32_t lCode, int32_t lValue = 1)
        {
            CControlMessage cMessage(CControlBinding(static_cast<int32_t>(cPanelDevice.m_ulDeviceID),
                                                     CControlBinding::CHANNEL_DEVICE, 0, lCode, 0, 0));
            cMessage.m_lValueKind = VALUE_MULTIPLE;
            cMessage.m_lValue = lValue;
            std::vector<CXPRect> vecRects;
            cCore.vHandleControlMessage(cMessage, vecRects, &cEditor, true, false, true);
            cServices.cQueue().ulRunPending();
        };
        auto& cStates = dynamic_cast<CSourceSelectListControl&>(*cRow.fnControl(cPanelDevice, STATES));
        auto& cSources = dynamic_cast<CDeviceGainListControl&>(*cRow.fnControl(cPanelDevice, SOURCES_ENABLED));
        // A press on the state's row, as a user selects it.
        auto fnPressState = [&](uint32_t ulRow)
        {
            const CXPRect cRowRect = cStates.cGetRowRect(ulRow);
            const CXPPoint cPoint{(cRowRect.left + cRowRect.right) / 2, (cRowRect.top + cRowRect.bottom) / 2};
            std::vector<CXPRect> vecRects;
            cEditor.vMouseEvent(MOUSE_LEFT_DOWN, cPoint, 0, vecRects, 0);
            cEditor.vMouseEvent(MOUSE_LEFT_UP, cPoint, 0, vecRects, 0);
            cServices.cQueue().ulRunPending();
        };

        // A page with an output and two states, left on its second state.
        auto fnAddPage = [&]
        {
            cRow.fnAddPage(cPanelDevice, SOURCE_SELECT);
            cServices.cQueue().ulRunPending();
            for (const int32_t lCode : {ADD_OUTPUT, ADD_STATE, ADD_STATE})
                fnEdit(lCode);
            fnPressState(1);
            return cStates.m_ulSelectedRow == 1;
        };
        // The first page with a source in its second state, then a second page; then back to the first page.
        ASSERT_TRUE(fnAddPage());
        fnEdit(ADD_SOURCE);
        ASSERT_EQ(cRow.fnStates(cPanelDevice, 0).size(), 2u);
        ASSERT_EQ(cRow.fnStates(cPanelDevice, 0)[1].m_vGains.size(), 1u);
        ASSERT_TRUE(fnAddPage());
        fnEdit(PAGE_LIST, 0);

        EXPECT_EQ(cStates.m_ulSelectedRow, 0u);
        EXPECT_EQ(cSources.ulGetRowCount(), 0u) << "the first state's sources";
        fnEdit(REMOVE_STATE);
        ASSERT_EQ(cRow.fnStates(cPanelDevice, 0).size(), 1u);
        EXPECT_EQ(cRow.fnStates(cPanelDevice, 0)[0].m_vGains.size(), 1u) << "the first state went";
    }
}

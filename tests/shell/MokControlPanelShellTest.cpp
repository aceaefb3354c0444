#include "ImageDifference.h"
#include "ShellUnitTypes.h"
#include "UnitShellFixture.h"
#include "controls/CButtonControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGEQControl.h"
#include "controls/CLibraryView.h"
#include "controls/CMokPresetControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "core/CoreMethods.h"
#include "devices/mok/CMokDevice.h"
#include "devsim/CSimMokUnit.h"
#include "devsim/CSimRecord.h"
#include "panels/CSidebarView.h"
#include "panels/mok/CMokControlPanel.h"
#include "shell/ControlPanel.h"
#include "shell/MainView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <optional>

namespace
{
// A Mok unit on loopback, found by the running program and opened from the sidebar as a user would.
class MokControlPanelShellTest : public CFamilyUnitShellFixture<CMokDevice, CSimMokUnit>
{
protected:
    MokControlPanelShellTest() : CFamilyUnitShellFixture(MOK_TYPE) {}

    // The unit's editor, opened from the sidebar as a user does; pcView takes the view that hosts it.
    CMokControlPanel* pcOpenEditor(QWidget*& pcView)
    {
        auto* pcPanel = dynamic_cast<CMokControlPanel*>(pcDevice()->pcGetControlPanel());
        pcView = pcPanel != nullptr ? pcOpenEditorFromSidebar(*pcDevice()) : nullptr;
        return pcView != nullptr ? pcPanel : nullptr;
    }
};
} // namespace

TEST_F(MokControlPanelShellTest, TheEditorOpensByDoubleClickWalksItsTabsAndEditsTheUnitWithUndo)
{
    QWidget* pcView = nullptr;
    CMokControlPanel* pcPanel = pcOpenEditor(pcView);
    ASSERT_NE(pcPanel, nullptr);
    QWidget& cView = *pcView;

    // Every tab and view button shows its page.
    const std::vector<std::pair<CButtonControl*, uint32_t>> vecTabs = {
        {pcPanel->m_pcLimitersViewButton, CMokControlPanel::PAGE_MAIN},
        {pcPanel->m_pcEQTabButton, CMokControlPanel::PAGE_EQ},
        {pcPanel->m_pcDEQTabButton, CMokControlPanel::PAGE_DEQ},
        {pcPanel->m_pcGEQTabButton, CMokControlPanel::PAGE_GEQ},
        {pcPanel->m_pcPresetsTabButton, CMokControlPanel::PAGE_PRESETS},
        {pcPanel->m_pcSystemTabButton, CMokControlPanel::PAGE_SYSTEM},
        {pcPanel->m_pcMonitorTabButton, CMokControlPanel::PAGE_MONITOR},
        {pcPanel->m_pcRoutingViewButton, CMokControlPanel::PAGE_MAIN}};
    for (const auto& [pcTab, ulPage] : vecTabs)
    {
        vClick(cView, cMiddle(pcTab->m_cRect));
        ASSERT_TRUE(bProcessEventsUntil([&] { return pcPanel->ulGetCurrentPage() == ulPage; })) << ulPage;
    }
    EXPECT_EQ(pcPanel->ulGetMainPageView(), CMokControlPanel::VIEW_ROUTING);

    // Output 1's thumbnail opens its EQ; its first band's handle dragged on the graph reaches the unit.
    vClick(cView, cMiddle(pcPanel->m_acStrips[4].pcThumb->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcPanel->ulGetCurrentPage() == CMokControlPanel::PAGE_EQ; }));
    ASSERT_EQ(pcPanel->ulGetSelectedChannel(), 4u);
    CPEQControl& cGraph = *pcPanel->m_acEQ[4].pcGraph;
    ASSERT_TRUE(cGraph.bIsVisible());
    const CControlBinding cFrequency = pcPanel->m_acEQ[4].vecBands[0].pcFreq->m_cBinding;
    const int32_t lFrequencyBefore = lValue(cFrequency);
    m_cFleet.cUnit(0).vClearReceived();
    const QPoint cHandle = cMiddle(cGraph.cGetHandleRect(0));
    vMouse(cView, QEvent::MouseMove, cHandle, Qt::NoButton);
    vMouse(cView, QEvent::MouseButtonPress, cHandle, Qt::LeftButton);
    vMouse(cView, QEvent::MouseMove, cHandle + QPoint(30, -30), Qt::LeftButton);
    vMouse(cView, QEvent::MouseButtonRelease, cHandle + QPoint(30, -30), Qt::NoButton);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitReceived(4, CMokDevice::OBJECT_FILTER) && bIdle(); }));
    EXPECT_NE(lValue(cFrequency), lFrequencyBefore);

    // A delay typed into input B's field on the main page reaches the unit; undo takes it back there.
    vClick(cView, cMiddle(pcPanel->m_pcRoutingViewButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcPanel->ulGetCurrentPage() == CMokControlPanel::PAGE_MAIN; }));
    CTextControl& cDelay = *pcPanel->m_acStrips[1].pcDelay;
    const int32_t lDelayBefore = lValue(cDelay.m_cBinding);
    m_cFleet.cUnit(0).vClearReceived();
    const QPoint cField = cMiddle(cDelay.m_cRect);
    vMouse(cView, QEvent::MouseMove, cField, Qt::NoButton);
    vDoubleClick(cView, cField);
    // Three metres of sound are 8736.9 us: the field keeps the whole microseconds.
    vTypeIntoField(cView, "3m");
    ASSERT_TRUE(bProcessEventsUntil(
        [&] { return lValue(cDelay.m_cBinding) == 8736 && bUnitReceived(1, CMokDevice::OBJECT_DELAY) && bIdle(); }));
    m_cFleet.cUnit(0).vClearReceived();
    vClickToolbar(CORE_METHOD_UNDO);
    ASSERT_TRUE(bProcessEventsUntil(
        [&] {
            return lValue(cDelay.m_cBinding) == lDelayBefore && bUnitReceived(1, CMokDevice::OBJECT_DELAY) && bIdle();
        }));
}

TEST_F(MokControlPanelShellTest, BandOnesFaderOnTheGraphicEQPageDraggedUpSendsItsGainToTheUnit)
{
    QWidget* pcView = nullptr;
    CMokControlPanel* pcPanel = pcOpenEditor(pcView);
    ASSERT_NE(pcPanel, nullptr);
    QWidget& cView = *pcView;
    vClick(cView, cMiddle(pcPanel->m_pcGEQTabButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcPanel->ulGetCurrentPage() == CMokControlPanel::PAGE_GEQ; }));

    // The shipped cap gives the fader its width, clear of the scale left of the first band.
    CFaderControl& cFader = *pcPanel->m_pcGEQFaders[0];
    ASSERT_TRUE(cFader.bIsVisible());
    ASSERT_GT(cFader.m_cRect.right - cFader.m_cRect.left, 0);
    const CXPRect cCap = cFader.cGetCapRect();
    ASSERT_GT(cCap.bottom - cCap.top, 0);
    const CControlBinding cBand = cFader.m_cBinding;
    const int32_t lBefore = lValue(cBand);

    m_cFleet.cUnit(0).vClearReceived();
    const QPoint cGrip = cMiddle(cCap);
    vMouse(cView, QEvent::MouseMove, cGrip, Qt::NoButton);
    vMouse(cView, QEvent::MouseButtonPress, cGrip, Qt::LeftButton);
    vMouse(cView, QEvent::MouseMove, cGrip + QPoint(0, -40), Qt::LeftButton);
    vMouse(cView, QEvent::MouseMove, cGrip + QPoint(0, -60), Qt::LeftButton);
    vMouse(cView, QEvent::MouseButtonRelease, cGrip + QPoint(0, -60), Qt::NoButton);

    // The band's last gain record at the unit: {u32 band, i32 gain in hundredths of a dB}, for the selected input.
    const auto fnUnitGain = [&]() -> std::optional<int32_t>
    {
        std::optional<int32_t> lGain;
        for (const CSimDatagram& cDatagram : m_cFleet.cUnit(0).cReceived())
            for (const CSimRecord& cRecord :
                 CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                if (cRecord.m_lChannel == cBand.m_lChannel && cRecord.m_ulBlock == CMokDevice::OBJECT_GEQ &&
                    cRecord.m_ulMessageID == 0 && cRecord.m_achPayload.size() == 8 &&
                    CSimRecord::ulReadWord(cRecord.m_achPayload.data()) == 0)
                    lGain = static_cast<int32_t>(CSimRecord::ulReadWord(cRecord.m_achPayload.data() + 4));
        return lGain;
    };
    ASSERT_TRUE(bProcessEventsUntil([&] { return bIdle() && fnUnitGain() == lValue(cBand); }));
    EXPECT_GT(lValue(cBand), lBefore);
    EXPECT_EQ(cBand.m_lChannel, 0);
}

// What the editor's window shows of the graphic EQ's graph after a fader drag, where only the rectangles the drag
// left are painted again: its frame, its dB and Hz labels on the panel's colour, and its curve, as the whole window
// painted afresh shows them.
TEST_F(MokControlPanelShellTest, AGraphicEQFaderDragLeavesTheGraphShowingWhatAFullRedrawShows)
{
    CMokDevice& cDevice = *pcDevice();
    auto* pcPanel = dynamic_cast<CMokControlPanel*>(cDevice.pcGetControlPanel());
    ASSERT_NE(pcPanel, nullptr);
    auto* pcView = dynamic_cast<CQtPanelView*>(pcOpenEditorFromSidebar(cDevice));
    ASSERT_NE(pcView, nullptr);
    vClick(*pcView, cMiddle(pcPanel->m_pcGEQTabButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcPanel->ulGetCurrentPage() == CMokControlPanel::PAGE_GEQ; }));

    // What the window holds as painted; grab() would paint the view afresh.
    const CXPRect& cGraph = pcPanel->m_pcGEQControl->m_cRect;
    QWidget& cWindow = *pcView->window();
    const QRect cInView(cGraph.left, cGraph.top, cGraph.right - cGraph.left, cGraph.bottom - cGraph.top);
    const QRect cArea = cInView.translated(pcView->mapTo(&cWindow, QPoint()));
    const auto fnShown = [&] { return QGuiApplication::primaryScreen()->grabWindow(cWindow.winId()).toImage(); };
    const auto fnPaintWhole = [&]
    {
        pcView->vRedrawView();
        pcView->repaint();
        return fnShown();
    };
    const QImage cBefore = fnPaintWhole();

    CFaderControl& cFader = *pcPanel->m_pcGEQFaders[3];
    const CControlBinding cBand = cFader.m_cBinding;
    const int32_t lBefore = lValue(cBand);
    const QPoint cGrip = cMiddle(cFader.cGetCapRect());
    vMouse(*pcView, QEvent::MouseMove, cGrip, Qt::NoButton);
    vMouse(*pcView, QEvent::MouseButtonPress, cGrip, Qt::LeftButton);
    vMouse(*pcView, QEvent::MouseMove, cGrip + QPoint(0, -30), Qt::LeftButton);
    vMouse(*pcView, QEvent::MouseMove, cGrip + QPoint(0, -60), Qt::LeftButton);
    vMouse(*pcView, QEvent::MouseButtonRelease, cGrip + QPoint(0, -60), Qt::NoButton);
    ASSERT_TRUE(bProcessEventsUntil([&] { return bIdle() && bUnitReceived(0, CMokDevice::OBJECT_GEQ); }));
    ASSERT_GT(lValue(cBand), lBefore);
    // The graph's rectangle painted now, whether the window has painted what the drag left or not yet.
    pcView->repaint(cInView);
    const QImage cAfterDrag = fnShown();

    const QImage cWhole = fnPaintWhole();
    ASSERT_NE(cWhole.copy(cArea), cBefore.copy(cArea)) << "the curve did not move";
    EXPECT_EQ(strImageDifference(cAfterDrag, cWhole, cArea), "");
}

// "Module Library" opens the library over the main page: the window shows it, and a press on it is its own. Closed
// by a press beside it, the strips under it take the presses again.
TEST_F(MokControlPanelShellTest, TheModuleLibraryShowsOverTheMainPageAndTakesPressesOnlyWhileOpen)
{
    QWidget* pcView = nullptr;
    CMokControlPanel* pcPanel = pcOpenEditor(pcView);
    ASSERT_NE(pcPanel, nullptr);
    QWidget& cView = *pcView;
    ASSERT_EQ(pcPanel->ulGetCurrentPage(), CMokControlPanel::PAGE_MAIN);
    const CXPRect& cLibrary = pcPanel->m_pcLibraryView->m_cRect;
    const QRect cArea(cLibrary.left, cLibrary.top, cLibrary.right - cLibrary.left, cLibrary.bottom - cLibrary.top);
    const QImage cClosed = cView.grab().toImage();

    vClick(cView, cMiddle(pcPanel->m_pcModuleLibraryButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcPanel->bIsLibraryViewShown(); }));
    const QImage cOpen = cView.grab().toImage();
    int iChanged = 0;
    for (int iY = cArea.top(); iY <= cArea.bottom(); ++iY)
        for (int iX = cArea.left(); iX <= cArea.right(); ++iX)
            iChanged += cOpen.pixel(iX, iY) != cClosed.pixel(iX, iY) ? 1 : 0;
    EXPECT_GT(iChanged, cArea.width() * cArea.height() / 2) << "the open library is not drawn";

    const QPoint cOnLibrary = cMiddle(cLibrary);
    auto fnPressTaker = [&]
    {
        vMouse(cView, QEvent::MouseMove, cOnLibrary, Qt::NoButton);
        vMouse(cView, QEvent::MouseButtonPress, cOnLibrary, Qt::LeftButton);
        CBaseControl* pcTaker = pcPanel->pcGetCaptureControl();
        vMouse(cView, QEvent::MouseButtonRelease, cOnLibrary, Qt::NoButton);
        return pcTaker;
    };
    EXPECT_EQ(fnPressTaker(), pcPanel->m_pcLibraryView);
    vClick(cView, QPoint(1, 1));
    ASSERT_TRUE(bProcessEventsUntil([&] { return !pcPanel->bIsLibraryViewShown(); }));
    EXPECT_NE(fnPressTaker(), pcPanel->m_pcLibraryView);
}

// The presets list scrolled to its last preset keeps it at its bottom when the window grows, and once the window is
// tall enough for every preset the list shows them all from the first, without its scroll bar.
TEST_F(MokControlPanelShellTest, ThePresetListFollowsTheWindowGrowingWithoutBlankRowsOrLostPresets)
{
    QWidget* pcView = nullptr;
    CMokControlPanel* pcPanel = pcOpenEditor(pcView);
    ASSERT_NE(pcPanel, nullptr);
    QWidget& cView = *pcView;
    vClick(cView, cMiddle(pcPanel->m_pcPresetsTabButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcPanel->ulGetCurrentPage() == CMokControlPanel::PAGE_PRESETS; }));
    CMokPresetControl& cList = *pcPanel->pcGetPresetList();
    ASSERT_TRUE(cList.bNeedsScrollBar());
    const auto lContent = static_cast<int32_t>(cList.ulGetContentHeight());
    auto fnListHeight = [&] { return cList.m_cRect.bottom - cList.m_cRect.top; };

    // The wheel turned towards the user until the last preset shows.
    const QPoint cOnList = cMiddle(cList.m_cRect);
    ASSERT_TRUE(bProcessEventsUntil(
        [&]
        {
            QWheelEvent cEvent(QPointF(cOnList), QPointF(cView.mapToGlobal(cOnList)), QPoint(), QPoint(0, -120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&cView, &cEvent);
            return cList.m_lScrollOffset == lContent - fnListHeight();
        }));

    auto fnGrowTo = [&](int iHeight)
    {
        QWidget& cWindow = *cView.window();
        cWindow.resize(cWindow.size() + QSize(0, iHeight - cView.height()));
        return bProcessEventsUntil([&] { return pcPanel->lGetHeight() == iHeight && cView.height() == iHeight; });
    };
    ASSERT_TRUE(fnGrowTo(900));
    EXPECT_EQ(cList.m_lScrollOffset, lContent - fnListHeight()) << "blank rows below the last preset";

    ASSERT_TRUE(fnGrowTo(900 + lContent - fnListHeight() + 40));
    EXPECT_FALSE(cList.bNeedsScrollBar());
    EXPECT_EQ(cList.m_lScrollOffset, 0) << "the first presets cannot be reached";
}

#include "UnitShellFixture.h"
#include "controls/CButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CTextControl.h"
#include "core/CoreMethods.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devsim/CSimTarskUnit.h"
#include "panels/CSidebarView.h"
#include "panels/tarsk/CTarskControlPanel.h"
#include "shell/ControlPanel.h"
#include "shell/MainView.h"

#include <QMouseEvent>
#include <cstring>
#include <gtest/gtest.h>

namespace
{
constexpr uint32_t TARSK_TYPE = 502;

// A Tarsk unit on loopback, found by the running program and opened from the sidebar as a user would.
class TarskControlPanelShellTest : public CUnitShellFixture
{
protected:
    TarskControlPanelShellTest() : CUnitShellFixture(TARSK_TYPE) {}

    void SetUp() override
    {
        CUnitShellFixture::SetUp();
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
        m_pcTarsk = std::make_unique<CSimTarskUnit>(m_cFleet.cUnit(0));
        vClickToolbar(CORE_METHOD_GO_ONLINE);
        ASSERT_TRUE(bProcessEventsUntil([this] { return pcDevice() != nullptr && bIdle(); }, 8000));
    }

    CTarskDevice* pcDevice()
    {
        return cCore().cGetDevices().empty() ? nullptr : dynamic_cast<CTarskDevice*>(cCore().cGetDevices()[0].get());
    }
    bool bIdle() { return pcDevice()->m_bOnline && bDeviceIdle(*pcDevice()); }

    // The output gain level the unit holds for an output.
    int32_t lUnitGain(uint32_t ulOutput)
    {
        const CSimTarskImage cImage = m_pcTarsk->cImage();
        const std::vector<uint8_t>& achSection = cImage.cSet(0).m_cSections.at(6 + ulOutput / 4);
        int32_t lLevel = 0;
        std::memcpy(&lLevel,
                    achSection.data() + ulOutput % 4 * CSimTarskImage::OUTPUT_STRIDE + CSimTarskImage::OUTPUT_GAIN, 4);
        return lLevel;
    }

    void vMouse(QWidget& cView, QEvent::Type eType, QPoint cPoint, Qt::MouseButtons eButtons)
    {
        const Qt::MouseButton eButton = eType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent cEvent(eType, QPointF(cPoint), QPointF(cView.mapToGlobal(cPoint)), eButton, eButtons,
                           Qt::NoModifier);
        cEvent.setTimestamp(m_ulTime += 300);
        QApplication::sendEvent(&cView, &cEvent);
    }

    static QPoint cMiddle(const CXPRect& cRect)
    {
        return QPoint((cRect.left + cRect.right) / 2, (cRect.top + cRect.bottom) / 2);
    }

    std::unique_ptr<CSimTarskUnit> m_pcTarsk;
};
} // namespace

TEST_F(TarskControlPanelShellTest, TheEditorOpensByDoubleClickWalksItsTabsAndEditsTheUnitWithUndo)
{
    CTarskDevice& cDevice = *pcDevice();
    auto* pcPanel = dynamic_cast<CTarskControlPanel*>(cDevice.pcGetControlPanel());
    ASSERT_NE(pcPanel, nullptr);
    const CXPRect cRow = cCore().pcGetSidebarView()->cGetDeviceRowRect(&cDevice);
    vDoubleClick(*cWindow().pcGetSideBarView(), QPoint(50, (cRow.top + cRow.bottom) / 2));
    ControlPanel* pcWindow = nullptr;
    ASSERT_TRUE(bProcessEventsUntil(
        [&]
        {
            for (ControlPanel* pcOpen : m_cDelegate.cGetControlPanels())
                if (pcOpen->getPanel() == pcPanel && pcOpen->panelSubView()->isVisible())
                    pcWindow = pcOpen;
            return pcWindow != nullptr;
        }));
    QWidget& cView = *pcWindow->panelSubView();
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcPanel->lGetWidth() == cView.width(); }));

    // Every tab shows its page.
    const std::vector<std::pair<CButtonControl*, uint32_t>> vecTabs = {
        {pcPanel->m_pcOutputs9To16Tab, CTarskControlPanel::PAGE_OUTPUTS_9_TO_16},
        {pcPanel->m_pcEQTab, CTarskControlPanel::PAGE_EQ},
        {pcPanel->m_pcMatrixTab, CTarskControlPanel::PAGE_MATRIX},
        {pcPanel->m_pcPresetsTab, CTarskControlPanel::PAGE_PRESETS},
        {pcPanel->m_pcSystemTab, CTarskControlPanel::PAGE_SYSTEM},
        {pcPanel->m_pcOutputs1To8Tab, CTarskControlPanel::PAGE_MAIN}};
    for (const auto& [pcTab, ulPage] : vecTabs)
    {
        vClick(cView, cMiddle(pcTab->m_cRect));
        ASSERT_TRUE(bProcessEventsUntil([&] { return pcPanel->ulGetCurrentPage() == ulPage; })) << ulPage;
    }

    // A fader dragged upwards raises output 1 at the unit.
    const QPoint cGrab = cMiddle(pcPanel->m_acStrips[0].pcFader->cGetCapRect());
    vMouse(cView, QEvent::MouseMove, cGrab, Qt::NoButton);
    vMouse(cView, QEvent::MouseButtonPress, cGrab, Qt::LeftButton);
    vMouse(cView, QEvent::MouseMove, cGrab - QPoint(0, 40), Qt::LeftButton);
    vMouse(cView, QEvent::MouseButtonRelease, cGrab - QPoint(0, 40), Qt::NoButton);
    ASSERT_TRUE(bProcessEventsUntil([this] { return lUnitGain(0) > 0; }, 5000));

    // A value typed into output 2's gain field reaches the unit; undo takes it back there.
    const int32_t lBefore = lUnitGain(1);
    const QPoint cField = cMiddle(pcPanel->m_acStrips[1].pcGain->m_cRect);
    vMouse(cView, QEvent::MouseMove, cField, Qt::NoButton);
    vDoubleClick(cView, cField);
    vTypeIntoField(cView, "-6");
    ASSERT_TRUE(bProcessEventsUntil([this] { return lUnitGain(1) == -600; }, 5000));
    vClickToolbar(CORE_METHOD_UNDO);
    ASSERT_TRUE(bProcessEventsUntil([&] { return lUnitGain(1) == lBefore; }, 5000));
}

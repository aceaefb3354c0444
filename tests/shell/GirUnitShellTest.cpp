#include "UnitShellFixture.h"
#include "core/CoreMethods.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devsim/CSimGirUnit.h"
#include "panels/CSidebarView.h"
#include "support/TestEnvironment.h"

#include <QImage>

namespace
{
constexpr uint32_t GIR_TYPE = 401;
constexpr int32_t DELETE_PAGE = 6;
constexpr int32_t SET_BITMAP = 27;
constexpr int32_t LOCK = 30;
constexpr int32_t ADD_PAGE = 51;
constexpr int32_t BUTTON_CODES[] = {DELETE_PAGE, SET_BITMAP, LOCK, ADD_PAGE};

// The program online with one simulated Gir panel, worked through its windows and menus as a user would.
class GirUnitShellTest : public CUnitShellFixture
{
protected:
    GirUnitShellTest() : CUnitShellFixture(GIR_TYPE) {}

    void SetUp() override
    {
        CUnitShellFixture::SetUp();
        m_cFleet.cUnit(0).vSetDeviceInfo(CSimGirUnit::achDeviceInfo("Lobby Gir", {0x02, 0, 0, 0, 0, 2}, 10203004));
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
        cCore().vGoOnline(true);
        ASSERT_TRUE(bProcessEventsUntil([this] { return pcDevice() != nullptr && bIdle(); }, 10000));
    }

    CGirDevice* pcDevice()
    {
        return cCore().cGetDevices().empty() ? nullptr : dynamic_cast<CGirDevice*>(cCore().cGetDevices()[0].get());
    }
    bool bIdle()
    {
        CGirDevice* pcGir = pcDevice();
        std::lock_guard cLock(pcGir->m_cMutex);
        return pcGir->m_bOnline && !pcGir->m_pcOutstandingMessage && pcGir->m_cMessageQueue.empty();
    }

    // Shows the panel's buttons in a window of their own; the view that hosts them.
    QWidget& cShowButtons()
    {
        return CUnitShellFixture::cShowButtons(*pcDevice(), {std::begin(BUTTON_CODES), std::end(BUTTON_CODES)});
    }

    CSimGirUnit m_cGirUnit{m_cFleet.cUnit(0)};
};
} // namespace

TEST_F(GirUnitShellTest, TheLockButtonLocksAndUnlocksThePanelWithItsPin)
{
    QWidget& cButtons = cShowButtons();
    vWhenModalsShown({fnTypePin("2468"), fnTypePin("2468")});
    vClick(cButtons, m_pcButtons->cButton(LOCK));
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_cGirUnit.ulLockWord() == 2468 && bIdle(); }, 5000));

    // Locked, a double click on its sidebar row asks the PIN before the editor; a wrong one is refused.
    const CXPRect cRow = cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice());
    QString strRefusal;
    vWhenModalsShown({fnTypePin("1111"), fnEndMessageBox("OK", nullptr, &strRefusal)});
    vDoubleClick(*cWindow().pcGetSideBarView(), QPoint(50, (cRow.top + cRow.bottom) / 2));
    ASSERT_TRUE(bProcessEventsUntil([&] { return !strRefusal.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(strRefusal.toStdString(), "Wrong PIN number");

    // Unlocking clears the PIN on the panel.
    vWhenModalsShown({fnTypePin("2468")});
    vClick(cButtons, m_pcButtons->cButton(LOCK));
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_cGirUnit.ulLockWord() == 0 && bIdle(); }, 5000));
}

TEST_F(GirUnitShellTest, PagesAreAddedFromTheMenuAndDeletedOnThePanel)
{
    QWidget& cButtons = cShowButtons();
    const QStringList cEntries = cPickPopupEntry(
        [&]
        {
            vClick(cButtons, m_pcButtons->cButton(ADD_PAGE));
            bProcessEventsUntil([this] { return !m_cGirUnit.cPages()[0].empty() && bIdle(); }, 5000);
        },
        "Add Gain Change Pane");
    EXPECT_EQ(cEntries, (QStringList{"Add Preset Recall Pane", "Add Gain Change Pane", "Add Routing Change Pane",
                                     "Add Source Select Pane"}));
    ASSERT_FALSE(m_cGirUnit.cPages()[0].empty());
    // The record's kind word: a gain change.
    EXPECT_EQ(m_cGirUnit.cPages()[0][8], 2);

    vClick(cButtons, m_pcButtons->cButton(DELETE_PAGE));
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_cGirUnit.cPages()[0].empty() && bIdle(); }, 5000));
    EXPECT_EQ(pcDevice()->ulGetNumPages(), 0u);
}

TEST_F(GirUnitShellTest, TheChosenPictureGoesToThePanelUnderItsProgressSheet)
{
    const std::string strPath = strMakeTestFolder("girpicture") + "/logo.bmp";
    QImage cPicture(128, 128, QImage::Format_RGB32);
    std::vector<uint32_t> aulExpected(128 * 128);
    for (uint32_t i = 0; i < aulExpected.size(); ++i)
    {
        aulExpected[i] = 0xFF000000u | ((i * 2654435761u) >> 8);
        cPicture.setPixel(static_cast<int>(i % 128), static_cast<int>(i / 128), aulExpected[i]);
    }
    ASSERT_TRUE(cPicture.save(QString::fromStdString(strPath), "BMP"));

    QWidget& cButtons = cShowButtons();
    vWhenModalShown(fnEndFilePanel(strPath));
    vClick(cButtons, m_pcButtons->cButton(SET_BITMAP));
    ASSERT_TRUE(bProcessEventsUntil(
        [&] { return m_cGirUnit.aulPicture() == aulExpected && bIdle() && !QApplication::activeModalWidget(); },
        20000));
}

#include "ShellUnitTypes.h"
#include "UnitShellFixture.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CScrollableListControl.h"
#include "core/CoreMethods.h"
#include "devices/rav/CRavDevice.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devices/wallpanels/GirPageRecord.h"
#include "devsim/CSimGirUnit.h"
#include "panels/CSidebarView.h"
#include "panels/wallpanels/CGirControlPanel.h"
#include "support/TestEnvironment.h"

#include <QImage>

#include <cstring>

namespace
{
constexpr int32_t DELETE_PAGE = 6;
constexpr int32_t SET_BITMAP = 27;
constexpr int32_t GIR_LOCK = 30;
constexpr int32_t ADD_PAGE = 51;
constexpr int32_t BUTTON_CODES[] = {DELETE_PAGE, SET_BITMAP, GIR_LOCK, ADD_PAGE};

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
        ASSERT_TRUE(bProcessEventsUntil([this] { return pcDevice() != nullptr && bIdle(); }));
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

    // The pages as the panel holds them: records without the trailing zero word.
    CSimGirUnit::CPages cDevicePages()
    {
        CGirDevice* pcGir = pcDevice();
        std::lock_guard cLock(pcGir->m_cMutex);
        CSimGirUnit::CPages cPages;
        for (uint32_t ulSlot = 0; ulSlot < CGirDevice::MAX_PAGES; ++ulSlot)
            if (pcGir->m_apcPages[ulSlot] != nullptr)
            {
                cPages[ulSlot] = GirPageRecord::vecBuild(*pcGir->m_apcPages[ulSlot], ulSlot);
                cPages[ulSlot].resize(cPages[ulSlot].size() - 4);
            }
        return cPages;
    }

    // The middle of the editor's control, and of a row of one of its lists.
    QPoint cControl(int32_t lCode)
    {
        const CXPRect& cRect = pcDevice()->pcGetEditor()->pcGetControl(lCode)->m_cRect;
        return QPoint((cRect.left + cRect.right) / 2, (cRect.top + cRect.bottom) / 2);
    }
    QPoint cRow(int32_t lCode, uint32_t ulRow)
    {
        auto& cList = dynamic_cast<CScrollableListControl&>(*pcDevice()->pcGetEditor()->pcGetControl(lCode));
        const CXPRect cRect = cList.cGetRowRect(ulRow);
        return QPoint((cRect.left + cRect.right) / 2, (cRect.top + cRect.bottom) / 2);
    }
    uint32_t ulRows(int32_t lCode)
    {
        return dynamic_cast<CScrollableListControl&>(*pcDevice()->pcGetEditor()->pcGetControl(lCode)).ulGetRowCount();
    }
    // Adds a page of the menu's entry with the editor's "+"; true once the panel holds the new page and the editor
    // shows its offered list.
    bool bAddPage(QWidget& cView, const QString& strEntry, int32_t lOfferedList)
    {
        const uint32_t ulPages = pcDevice()->ulGetNumPages();
        bool bShown = false;
        cPickPopupEntry(
            [&]
            {
                vClick(cView, cControl(ADD_PAGE));
                bShown = bProcessEventsUntil(
                    [&]
                    {
                        return pcDevice()->ulGetNumPages() == ulPages + 1 && ulRows(lOfferedList) != 0 &&
                               pcDevice()->pcGetEditor()->pcGetControl(lOfferedList)->bIsVisible();
                    });
            },
            strEntry);
        return bShown;
    }

    // An offline processor in the document, with its third preset stored, to offer targets.
    CRavDevice& cAddProcessor()
    {
        std::unique_ptr<CDevice> pcProcessor = cCore().pcCreateDevice(201, 0, "", "");
        auto& cRav = dynamic_cast<CRavDevice&>(*pcProcessor);
        cRav.m_cMACAddress = {0x00, 0x1B, 0x50, 0, 0, 0x21};
        cRav.m_abPresetStored[2] = 1;
        cCore().vAddDevice(std::move(pcProcessor), 0, false);
        return cRav;
    }

    // A word of the device information the panel holds.
    uint32_t ulUnitInfoWord(size_t ulOffset)
    {
        const std::vector<uint8_t> achPayload = m_cFleet.cUnit(0).achDeviceInfoPayload();
        uint32_t ulWord = 0;
        std::memcpy(&ulWord, achPayload.data() + 8 + ulOffset, 4);
        return ulWord;
    }

    CSimGirUnit m_cGirUnit{m_cFleet.cUnit(0)};
};
} // namespace

TEST_F(GirUnitShellTest, TheLockButtonLocksAndUnlocksThePanelWithItsPin)
{
    QWidget& cButtons = cShowButtons();
    vWhenModalsShown({fnTypePin("2468"), fnTypePin("2468")});
    vClick(cButtons, m_pcButtons->cButton(GIR_LOCK));
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_cGirUnit.ulLockWord() == 2468 && bIdle(); }));

    // Locked, a double click on its sidebar row asks the PIN before the editor; a wrong one is refused.
    const CXPRect cRow = cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice());
    QString strRefusal;
    vWhenModalsShown({fnTypePin("1111"), fnEndMessageBox("OK", nullptr, &strRefusal)});
    vDoubleClick(*cWindow().pcGetSideBarView(), QPoint(50, (cRow.top + cRow.bottom) / 2));
    ASSERT_TRUE(bProcessEventsUntil([&] { return !strRefusal.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(strRefusal.toStdString(), "Wrong PIN number");

    // Unlocking clears the PIN on the panel.
    vWhenModalsShown({fnTypePin("2468")});
    vClick(cButtons, m_pcButtons->cButton(GIR_LOCK));
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_cGirUnit.ulLockWord() == 0 && bIdle(); }));
}

TEST_F(GirUnitShellTest, PagesAreAddedFromTheMenuAndDeletedOnThePanel)
{
    QWidget& cButtons = cShowButtons();
    const QStringList cEntries = cPickPopupEntry(
        [&]
        {
            vClick(cButtons, m_pcButtons->cButton(ADD_PAGE));
            bProcessEventsUntil([this] { return !m_cGirUnit.cPages()[0].empty() && bIdle(); });
        },
        "Add Gain Change Pane");
    EXPECT_EQ(cEntries, (QStringList{"Add Preset Recall Pane", "Add Gain Change Pane", "Add Routing Change Pane",
                                     "Add Source Select Pane"}));
    ASSERT_FALSE(m_cGirUnit.cPages()[0].empty());
    // The record's kind word: a gain change.
    EXPECT_EQ(m_cGirUnit.cPages()[0][8], 2);

    vClick(cButtons, m_pcButtons->cButton(DELETE_PAGE));
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_cGirUnit.cPages()[0].empty() && bIdle(); }));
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
        [&] { return m_cGirUnit.aulPicture() == aulExpected && bIdle() && !QApplication::activeModalWidget(); }));
}

TEST_F(GirUnitShellTest, TheEditorOpenedAfterThePinBuildsPagesThatThePanelStoresAndGivesBackEqual)
{
    const CRavDevice& cRav = cAddProcessor();
    pcDevice()->vLockDevice(2468);
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_cGirUnit.ulLockWord() == 2468 && bIdle(); }));

    vWhenModalsShown({fnTypePin("2468")});
    QWidget* pcView = pcOpenEditorFromSidebar(*pcDevice());
    ASSERT_NE(pcView, nullptr);

    // A preset recall page recalling the processor's stored preset.
    constexpr int32_t PRESETS_OFFERED = 13;
    ASSERT_TRUE(bAddPage(*pcView, "Add Preset Recall Pane", PRESETS_OFFERED));
    vClick(*pcView, cRow(PRESETS_OFFERED, 0));
    vClick(*pcView, cControl(14));
    ASSERT_TRUE(bProcessEventsUntil([this] { return ulRows(12) == 1 && bIdle(); }));

    // A gain change page with the processor's first input: its device, then its first group, opened in the tree.
    constexpr int32_t GAINS_OFFERED = 17;
    ASSERT_TRUE(bAddPage(*pcView, "Add Gain Change Pane", GAINS_OFFERED));
    for (const uint32_t ulRow : {0u, 1u, 2u})
    {
        vClick(*pcView, cRow(GAINS_OFFERED, ulRow));
        ASSERT_TRUE(bProcessEventsUntil([&] { return ulRows(GAINS_OFFERED) > ulRow + 1; }));
    }
    vClick(*pcView, cControl(18));
    ASSERT_TRUE(bProcessEventsUntil([this] { return ulRows(16) == 1 && bIdle(); }));

    const CSimGirUnit::CPages cStored = cDevicePages();
    EXPECT_EQ(m_cGirUnit.cPages(), cStored);
    {
        std::lock_guard cLock(pcDevice()->m_cMutex);
        const auto& cGains = dynamic_cast<const CGirGainChangeItemData&>(*pcDevice()->m_apcPages[1]);
        ASSERT_EQ(cGains.m_vGains.size(), 1u);
        EXPECT_EQ(cGains.m_vGains[0].m_cMAC, cRav.m_cMACAddress);
        for (std::unique_ptr<CGirItemData>& pcPage : pcDevice()->m_apcPages)
            pcPage.reset();
    }
    // Read back from the panel, the pages are the ones stored.
    pcDevice()->vGoOffline();
    pcDevice()->vGoOnline(cCore().cGetIOContext(), 0);
    ASSERT_TRUE(bProcessEventsUntil([&] { return bIdle() && cDevicePages() == cStored; }));
}

TEST_F(GirUnitShellTest, AnEditByMouseAndOneByKeyboardReachThePanelAndUndoTakesTheLastBack)
{
    cAddProcessor();
    QWidget* pcView = pcOpenEditorFromSidebar(*pcDevice());
    ASSERT_NE(pcView, nullptr);

    // "Display As Percentage" ticked with the mouse on a new gain change page: the panel stores the page with it.
    constexpr int32_t GAINS_OFFERED = 17;
    constexpr int32_t AS_PERCENTAGE = 33;
    ASSERT_TRUE(bAddPage(*pcView, "Add Gain Change Pane", GAINS_OFFERED));
    const auto bPercentage = [this]
    {
        std::lock_guard cLock(pcDevice()->m_cMutex);
        const auto& cPage = dynamic_cast<const CGirGainChangeItemData&>(*pcDevice()->m_apcPages[0]);
        return (cPage.m_cSettings.m_lFlags & CGainChangeSettings::DISPLAY_AS_PERCENTAGE) != 0;
    };
    ASSERT_FALSE(bPercentage());
    const auto& cBox = dynamic_cast<const CCheckBoxControl&>(*pcDevice()->pcGetEditor()->pcGetControl(AS_PERCENTAGE));
    vClick(*pcView, cMiddle(cBox.cGetBoxRect()));
    ASSERT_TRUE(bProcessEventsUntil([&] { return bPercentage() && bIdle() && m_cGirUnit.cPages() == cDevicePages(); }));

    // The screen saver's time-out typed into its field reaches the panel; undo gives it back its 10 s.
    constexpr int32_t SCREENSAVER = 28;
    constexpr size_t SCREENSAVER_WORD = 84;
    ASSERT_EQ(ulUnitInfoWord(SCREENSAVER_WORD), 10u);
    vMouse(*pcView, QEvent::MouseMove, cControl(SCREENSAVER), Qt::NoButton);
    vDoubleClick(*pcView, cControl(SCREENSAVER));
    vTypeIntoField(*pcView, "45");
    ASSERT_TRUE(bProcessEventsUntil([this] { return ulUnitInfoWord(SCREENSAVER_WORD) == 45 && bIdle(); }));
    vClickToolbar(CORE_METHOD_UNDO);
    ASSERT_TRUE(bProcessEventsUntil([this] { return ulUnitInfoWord(SCREENSAVER_WORD) == 10 && bIdle(); }));
    EXPECT_TRUE(bPercentage());
    EXPECT_EQ(m_cGirUnit.cPages(), cDevicePages());
}

// Two source select pages, each left on its second state; back on the first page the panel is on its first state,
// and so is the editor: it lists that state's sources, and "-" takes that state away.
TEST_F(GirUnitShellTest, BackOnAPageTheEditorShowsAndRemovesThePanelsFirstState)
{
    cAddProcessor();
    QWidget* pcView = pcOpenEditorFromSidebar(*pcDevice());
    ASSERT_NE(pcView, nullptr);
    constexpr int32_t PAGES = 9;
    constexpr int32_t OUTPUTS_OFFERED = 37;
    constexpr int32_t ADD_OUTPUT = 38;
    constexpr int32_t SOURCES_ENABLED = 40;
    constexpr int32_t SOURCES_OFFERED = 41;
    constexpr int32_t ADD_SOURCE = 42;
    constexpr int32_t STATES = 44;
    constexpr int32_t ADD_STATE = 45;
    constexpr int32_t REMOVE_STATE = 46;
    auto fnStates = [this]
    {
        std::lock_guard cLock(pcDevice()->m_cMutex);
        return dynamic_cast<const CGirSourceSelectItemData&>(*pcDevice()->m_apcPages[0]).m_vStates;
    };
    auto fnSelectedRow = [this]
    { return dynamic_cast<CScrollableListControl&>(*pcDevice()->pcGetEditor()->pcGetControl(STATES)).m_ulSelectedRow; };
    // A page with an output and two states, the second state selected.
    auto fnAddPage = [&]
    {
        ASSERT_TRUE(bAddPage(*pcView, "Add Source Select Pane", OUTPUTS_OFFERED));
        vClick(*pcView, cRow(OUTPUTS_OFFERED, 0));
        vClick(*pcView, cControl(ADD_OUTPUT));
        for (const uint32_t ulStates : {1u, 2u})
        {
            vClick(*pcView, cControl(ADD_STATE));
            ASSERT_TRUE(bProcessEventsUntil([&] { return ulRows(STATES) == ulStates && bIdle(); }));
        }
        vClick(*pcView, cRow(STATES, 1));
        ASSERT_TRUE(bProcessEventsUntil([&] { return fnSelectedRow() == 1 && bIdle(); }));
    };
    fnAddPage();
    ASSERT_FALSE(HasFatalFailure());
    // The second state of the first page gets a source.
    ASSERT_GT(ulRows(SOURCES_OFFERED), 0u);
    vClick(*pcView, cRow(SOURCES_OFFERED, 0));
    vClick(*pcView, cControl(ADD_SOURCE));
    ASSERT_TRUE(bProcessEventsUntil([&] { return ulRows(SOURCES_ENABLED) == 1 && bIdle(); }));
    fnAddPage();
    ASSERT_FALSE(HasFatalFailure());

    vClick(*pcView, cRow(PAGES, 0));
    ASSERT_TRUE(bProcessEventsUntil(
        [&]
        {
            std::lock_guard cLock(pcDevice()->m_cMutex);
            return pcDevice()->m_lSelectedPage == 0;
        }));
    // The first state and its sources, none; not the second state's source.
    EXPECT_TRUE(bProcessEventsUntil([&] { return fnSelectedRow() == 0 && ulRows(SOURCES_ENABLED) == 0 && bIdle(); }))
        << "row " << fnSelectedRow() << ", " << ulRows(SOURCES_ENABLED) << " sources";
    vClick(*pcView, cControl(REMOVE_STATE));
    ASSERT_TRUE(bProcessEventsUntil([&] { return fnStates().size() == 1 && bIdle(); }));
    EXPECT_EQ(fnStates()[0].m_vGains.size(), 1u) << "the state with the source went";
    EXPECT_EQ(m_cGirUnit.cPages(), cDevicePages());
}

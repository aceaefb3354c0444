#include "shell/AppDelegate.h"

#include "ShellUnitTypes.h"
#include "core/CCore.h"
#include "devices/hul/CHulDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimHulUnit.h"
#include "dialogs/LinkMatrixWindowController.h"
#include "support/TestEnvironment.h"
#include "support/qt/CScopedLoopbackNetwork.h"
#include "support/qt/QtTestHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
// A Hul device of the running program. Its editor panel comes later: its buttons' commands are sent as the panel
// will send them, through the dispatcher, and its channel menu is opened as the panel's right click will open it.
class HulDeviceShellTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_cDelegate.bFinishLaunching()); }

    void TearDown() override
    {
        if (cCore().bIsOnline())
            cCore().vGoOnline(false);
        m_cFleet.vStop();
    }

    CCore& cCore() { return *m_cDelegate.pcGetCore(); }

    CHulDevice& cFromMenu()
    {
        auto* pcHul = dynamic_cast<CHulDevice*>(cCore().pcCreateDeviceFromMenu(HUL_TYPE, ""));
        EXPECT_NE(pcHul, nullptr);
        return *pcHul;
    }

    // The unit of the fleet found, read and online.
    CHulDevice* pcOnline()
    {
        m_cFleet.cUnit(0).vSetDeviceInfo(CSimHulUnit::achDeviceInfo("Hul Hall", {2, 0, 0, 0, 0, 7}, 10203004, 96000));
        std::string strError;
        EXPECT_TRUE(m_cFleet.bStart(strError)) << strError;
        cCore().vGoOnline(true);
        const bool bIdle = bProcessEventsUntil(
            [this]
            {
                if (cCore().cGetDevices().size() != 1 || !cCore().cGetDevices()[0]->m_bOnline)
                    return false;
                CDevice& cDevice = *cCore().cGetDevices()[0];
                CDeviceLock cLock(cDevice.m_cMutex);
                // The read is over once its steps are counted out: the directory that sets them may still be
                // on its way when the queue has emptied.
                return cDevice.m_ulLoadSteps != 0 && cDevice.m_ulLoadStepsDone >= cDevice.m_ulLoadSteps &&
                       !cDevice.m_bLoadingSettings && !cDevice.m_pcOutstandingMessage &&
                       cDevice.m_cMessageQueue.empty();
            });
        EXPECT_TRUE(bIdle);
        return bIdle ? dynamic_cast<CHulDevice*>(cCore().cGetDevices()[0].get()) : nullptr;
    }

    // A command as the panel's button sends it; what it opens shows once the device is released.
    void vCommand(const CHulDevice& cDevice, int32_t lCode)
    {
        CControlMessage cCommand(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, 0, lCode, 0, 0));
        cCommand.m_lValueKind = VALUE_FLAG;
        cCommand.m_lValue = 1;
        std::vector<CXPRect> cRects;
        cCore().vHandleControlMessage(cCommand, cRects, nullptr, true, false, true);
    }

    // Opens the channel's menu and picks the entry, recording every entry's text.
    static QStringList cPick(CHulDevice& cDevice, uint32_t ulChannel, const QString& strEntry)
    {
        return cPickPopupEntry([&] { cDevice.vShowChannelContextMenu(ulChannel, {}); }, strEntry);
    }

    int32_t lGain(const CHulDevice& cDevice, int32_t lChannel)
    {
        return cCore()
            .cGetControlValue(
                CControlMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, 0, 0, 0, 0)))
            .m_lValue2;
    }

    void vSetGain(const CHulDevice& cDevice, int32_t lChannel, int32_t lGain)
    {
        CControlMessage cEdit(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, 0, 0, 0, 0));
        cEdit.m_lValueKind = VALUE_GAIN;
        cEdit.m_lValue2 = lGain;
        std::vector<CXPRect> cRects;
        cCore().vHandleControlMessage(cEdit, cRects, nullptr, true, false, true);
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CScopedLoopbackNetwork m_cNetwork{m_cBlock};
    CSimFleet m_cFleet{m_cBlock, 1, HUL_TYPE};
    AppDelegate m_cDelegate;
    std::string m_strFolder = strMakeTestFolder("hulshell");
};
} // namespace

TEST_F(HulDeviceShellTest, ALibrarySentThroughLostRepliesReachesTheUnitAndLeavesNoProgressSheetOpen)
{
    CSimHulUnit cUnit(m_cFleet.cUnit(0));
    CHulDevice* pcHul = pcOnline();
    ASSERT_NE(pcHul, nullptr);
    const std::string strLibrary = m_strFolder + "/Season.Hullib";
    {
        CDeviceLock cLock(pcHul->m_cMutex);
        pcHul->m_abPresetStored.fill(1);
    }
    vWhenModalShown(fnEndFilePanel(strLibrary));
    vCommand(*pcHul, 16);
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strLibrary); }));
    {
        CDeviceLock cLock(pcHul->m_cMutex);
        pcHul->m_abPresetStored.fill(0);
    }
    // Each tenth datagram lost on its way out: the upload takes its resends and the sheet waits for them.
    m_cFleet.cUnit(0).vInjectFault({ESimFault::Drop, ESimDirection::Outgoing, 0, 10, 0, -1});
    // The sheet may open and close between two looks of a poller, or not open at all when the unit has taken every
    // section before it could: what must hold is that the unit ends with every preset and no window is left open.
    vWhenModalShown(fnEndFilePanel(strLibrary));
    vCommand(*pcHul, 17);
    const auto bUnitHasAll = [&]
    {
        const CSimHulUnit::CImage cNow = cUnit.cImage();
        for (uint32_t ulSlot = 0; ulSlot < CHulDevice::NUM_DEVICE_PRESETS; ++ulSlot)
            if (!cNow[ulSlot + 1].m_bPresent)
                return false;
        return true;
    };
    ASSERT_TRUE(
        bProcessEventsUntil([&] { return bUnitHasAll() && QApplication::activeModalWidget() == nullptr; }, 70000));
}

TEST_F(HulDeviceShellTest, AnOutputIsSavedLoadedCopiedAndPastedThroughItsChannelMenu)
{
    CHulDevice& cHul = cFromMenu();
    vSetGain(cHul, 2, -900);
    const std::string strFile = m_strFolder + "/Fill.qebopc";
    vWhenModalShown(fnEndFilePanel(strFile));
    EXPECT_EQ(cPick(cHul, 2, "Save Output Channel Settings"),
              (QStringList{"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel",
                           "Copy Device"}));
    ASSERT_TRUE(std::filesystem::exists(strFile));
    vWhenModalShown(fnEndFilePanel(strFile));
    cPick(cHul, 4, "Load Output Channel Settings");
    EXPECT_EQ(lGain(cHul, 4), -900);

    vSetGain(cHul, 0, -300);
    cPick(cHul, 0, "Copy Input Channel");
    EXPECT_EQ(cPick(cHul, 1, "Paste Input Channel"),
              (QStringList{"Copy Input Channel", "Paste Input Channel", "Paste Input Channel EQ Only", "Copy Device"}));
    EXPECT_EQ(lGain(cHul, 1), -300);
}

TEST_F(HulDeviceShellTest, AnOutputChannelFileCutShortIsRefusedWithItsMessageAndChangesNothing)
{
    CHulDevice& cHul = cFromMenu();
    vSetGain(cHul, 2, -900);
    const std::string strFile = m_strFolder + "/Whole.qebopc";
    vWhenModalShown(fnEndFilePanel(strFile));
    cPick(cHul, 2, "Save Output Channel Settings");
    ASSERT_TRUE(std::filesystem::exists(strFile));
    const std::string strCut = m_strFolder + "/Cut.qebopc";
    std::filesystem::copy_file(strFile, strCut, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(strCut, std::filesystem::file_size(strFile) - 5);

    QString strText;
    QString strInformative;
    vWhenModalsShown({fnEndFilePanel(strCut), fnEndMessageBox("OK", &strText, &strInformative)});
    cPick(cHul, 4, "Load Output Channel Settings");
    EXPECT_TRUE(strText == "Load Failed - Settings file corrupt" ||
                strInformative == "Load Failed - Settings file corrupt")
        << strText.toStdString() << " / " << strInformative.toStdString();
    EXPECT_EQ(lGain(cHul, 4), 0);
}

TEST_F(HulDeviceShellTest, TheLinkingWindowGroupsTwoOutputsAndTheLowerOnesSettingsReachTheOther)
{
    CHulDevice& cHul = cFromMenu();
    vSetGain(cHul, 3, -450);
    vWhenModalShown(
        [](QWidget* pcWidget)
        {
            auto* pcWindow = qobject_cast<LinkMatrixWindowController*>(pcWidget);
            ASSERT_NE(pcWindow, nullptr);
            // Outputs 2 and 3 (output matrix, rows from 0).
            pcWindow->pcGetBox(1, 1, 2)->click();
            pcFindButton(pcWindow, "OK")->click();
        });
    vCommand(cHul, 19);
    ASSERT_TRUE(bProcessEventsUntil([&] { return cHul.m_cMemoryInfo.ucLinkMasks[5] == 6; }));
    EXPECT_EQ(cHul.m_cMemoryInfo.ucLinkMasks[6], 6);
    EXPECT_EQ(lGain(cHul, 4), -450);
}

TEST_F(HulDeviceShellTest, APresetFileIsSavedAndOpenedThroughTheFilePanels)
{
    CHulDevice& cHul = cFromMenu();
    vSetGain(cHul, 5, -1200);
    const std::string strPreset = m_strFolder + "/Late.wempre";
    vWhenModalShown(fnEndFilePanel(strPreset));
    vCommand(cHul, 20);
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strPreset); }));
    vSetGain(cHul, 5, 0);
    vWhenModalShown(fnEndFilePanel(strPreset));
    vCommand(cHul, 21);
    EXPECT_TRUE(bProcessEventsUntil([&] { return lGain(cHul, 5) == -1200; }));
}

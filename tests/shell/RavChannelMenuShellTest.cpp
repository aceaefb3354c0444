/*
 * Works a device's channel menu and file commands through the running application, without a unit
 * on the network. The fixture launches the application and creates a Rav device; the tests then
 * change values by control message, pick menu entries and answer file panels, and read the values
 * back through the core. Answers to modal panels are set up before the action that opens them,
 * because the panel appears while that action or a later turn of the event loop is running.
 */
#include "shell/AppDelegate.h"

#include "core/CCore.h"
#include "devices/mok/CMokDevice.h"
#include "devices/rav/CRavDevice.h"
#include "support/TestEnvironment.h"
#include "support/qt/QtTestHelpers.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
// A Rav device added through the Device menu's path, its channel menu and file panels worked as a user would.
class RavChannelMenuShellTest : public testing::Test
{
protected:
    // Launching comes first, as the device is created through the core the delegate holds. A menu
    // code that gave another device type would leave the cast null and stop the test here.
    void SetUp() override
    {
        ASSERT_TRUE(m_cDelegate.bFinishLaunching());
        m_pcRav = dynamic_cast<CRavDevice*>(cCore().pcCreateDeviceFromMenu(201, ""));
        ASSERT_NE(m_pcRav, nullptr);
    }

    CCore& cCore() { return *m_cDelegate.pcGetCore(); }

    // Opens the channel's menu and picks the entry, recording every entry's text.
    QStringList cPick(uint32_t ulChannel, const QString& strEntry)
    {
        return cPickPopupEntry([&] { m_pcRav->vShowChannelContextMenu(ulChannel, {}); }, strEntry);
    }

    // Reads a value as a control would, by its address: device, channel, object, parameter and
    // index.
    int32_t lValue(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex = 0)
    {
        return cCore()
            .cGetControlValue(CControlMessage(
                CControlBinding(static_cast<int32_t>(m_pcRav->m_ulDeviceID), lChannel, lObject, lParameter, lIndex, 0)))
            .m_lValue;
    }

    // Sends a changed value down the same message path a control uses, so the program's own
    // handling of the edit runs rather than a direct write to the device.
    void vEdit(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex, int32_t lValue)
    {
        CControlMessage cEdit(
            CControlBinding(static_cast<int32_t>(m_pcRav->m_ulDeviceID), lChannel, lObject, lParameter, lIndex, 0));
        cEdit.m_lValueKind = VALUE_MULTIPLE;
        cEdit.m_lValue = lValue;
        std::vector<CXPRect> cRects;
        cCore().vHandleControlMessage(cEdit, cRects, nullptr, true, false, true);
    }

    AppDelegate m_cDelegate;
    CRavDevice* m_pcRav = nullptr;
    std::string m_strFolder = strMakeTestFolder("ravmenu");
};
} // namespace

TEST_F(RavChannelMenuShellTest, AnOutputIsSavedToAFileLoadedIntoAnotherAndCopiedAndPastedThroughItsMenu)
{
    // Two values in different objects are set, 480 in object 2 and 104 in object 3, so that a
    // later paste of only part of the channel can be told from a full one.
    vEdit(4, 2, 0, 0, 480);
    vEdit(4, 3, 4, 8, 104);
    const std::string strFile = m_strFolder + "/Sub.ravopc";
    vWhenModalShown(fnEndFilePanel(strFile));
    // Without a channel on the clipboard the menu offers no paste entry.
    const QStringList cOutputEntries = cPick(4, "Save Output Channel Settings");
    EXPECT_EQ(cOutputEntries, (QStringList{"Load Output Channel Settings", "Save Output Channel Settings", "",
                                           "Copy Output Channel", "Copy Device"}));
    ASSERT_TRUE(std::filesystem::exists(strFile));

    vWhenModalShown(fnEndFilePanel(strFile));
    cPick(5, "Load Output Channel Settings");
    EXPECT_EQ(lValue(5, 2, 0), 480);
    EXPECT_EQ(lValue(5, 3, 4, 8), 104);

    cPick(4, "Copy Output Channel");
    // The copied channel adds the two paste entries. The restricted paste must bring the 104 of
    // object 3 and leave out the 480 of object 2.
    EXPECT_EQ(cPick(9, "Paste Output Channel EQ + Xover Only"),
              (QStringList{"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel",
                           "Paste Output Channel", "Paste Output Channel EQ + Xover Only", "Copy Device"}));
    EXPECT_EQ(lValue(9, 3, 4, 8), 104);
    EXPECT_NE(lValue(9, 2, 0), 480);
    // An input's menu has neither file entries nor a paste entry, although an output channel is on
    // the clipboard at that moment.
    EXPECT_EQ(cPick(0, "Copy Input Channel"), (QStringList{"Copy Input Channel", "Copy Device"}));
    EXPECT_EQ(cCore().m_cRavClipboard.m_lKind, CLIPBOARD_INPUT_CHANNEL);
}

// The command codes work in pairs: 24 saves a preset and 23 opens it, 27 saves the library and 28
// opens it.
TEST_F(RavChannelMenuShellTest, ThePresetAndLibraryFileCommandsSaveAndOpenThroughTheFilePanels)
{
    // A file command as the panel's button sends it; its panel opens once the device is released.
    const auto fnCommand = [this](int32_t lCode, const std::string& strFile)
    {
        // Captured by reference in the panel callback, so the function waits below for the
        // callback to run before this variable goes out of scope.
        bool bDone = false;
        vWhenModalShown(
            [&bDone, strFile](QWidget* pcPanel)
            {
                fnEndFilePanel(strFile)(pcPanel);
                bDone = true;
            });
        // The command code travels as the binding's parameter, with channel -1 in place of a
        // channel number.
        CControlMessage cCommand(CControlBinding(static_cast<int32_t>(m_pcRav->m_ulDeviceID), -1, 0, lCode, 0, 0));
        cCommand.m_lValueKind = VALUE_FLAG;
        cCommand.m_lValue = 1;
        std::vector<CXPRect> cRects;
        cCore().vHandleControlMessage(cCommand, cRects, nullptr, true, false, true);
        EXPECT_TRUE(bProcessEventsUntil([&bDone] { return bDone; })) << lCode;
    };
    vEdit(6, 2, 0, 0, 960);
    const std::string strPreset = m_strFolder + "/Show.ravpre";
    fnCommand(24, strPreset);
    EXPECT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strPreset); }));
    // Overwrites the saved 960, so that reading 960 again after the load can only come from the
    // file.
    vEdit(6, 2, 0, 0, 10);
    fnCommand(23, strPreset);
    EXPECT_TRUE(bProcessEventsUntil([this] { return lValue(6, 2, 0) == 960; }));

    const std::string strLibrary = m_strFolder + "/Tour.ravlib";
    // Marks a preset as stored and names it directly in the device, which gives the library file
    // something to hold.
    m_pcRav->m_abPresetStored[1] = 1;
    std::strcpy(m_pcRav->m_acPresetMemoryInfo[1].ucName, "Matinee");
    fnCommand(27, strLibrary);
    EXPECT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strLibrary); }));
    // Both the flag and the name are changed after saving, so that the load has to restore the two
    // of them.
    m_pcRav->m_abPresetStored[1] = 0;
    std::strcpy(m_pcRav->m_acPresetMemoryInfo[1].ucName, "Other");
    fnCommand(28, strLibrary);
    EXPECT_TRUE(bProcessEventsUntil([this] { return m_pcRav->m_abPresetStored[1] == 1; }));
    EXPECT_STREQ(m_pcRav->m_acPresetMemoryInfo[1].ucName, "Matinee");
}

TEST_F(RavChannelMenuShellTest, AMokOutputPastedOntoLetteredOutputsKeepsTheLimiterLevelTheUnitGets)
{
    auto* pcMok = dynamic_cast<CMokDevice*>(cCore().pcCreateDeviceFromMenu(301, ""));
    auto* pcLettered = dynamic_cast<CRavDevice*>(cCore().pcCreateDeviceFromMenu(206, ""));
    ASSERT_NE(pcMok, nullptr);
    ASSERT_NE(pcLettered, nullptr);
    // The Mok limiter's threshold at -10 dB as its unit gets it, 12 dB as its editor holds it.
    CControlMessage cThreshold(CControlBinding(static_cast<int32_t>(pcMok->m_ulDeviceID), 4, 4, 0, 0, 0));
    cThreshold.m_lValueKind = VALUE_GAIN;
    // In 1/100 dB, so 1200 is the 12 dB of the editor. Less the Mok's 22 dB offset this is the -10
    // dB its unit gets.
    cThreshold.m_lValue2 = 1200;
    std::vector<CXPRect> cRects;
    cCore().vHandleControlMessage(cThreshold, cRects, nullptr, true, false, true);

    cPickPopupEntry([pcMok] { pcMok->vShowChannelContextMenu(4, {}); }, "Copy Output Channel");
    cPickPopupEntry([pcLettered] { pcLettered->vShowChannelContextMenu(4, {}); }, "Paste Mok Output Channel");
    std::array<uint8_t, CLimiterObj::BLOCK_BYTES> aucSlot{};
    // Limiter 0 belongs to the first output, which is channel 4. The block is what the device
    // would write for its unit, and its first four bytes hold the threshold.
    ASSERT_EQ(pcLettered->m_cProcObjs.m_acLimiter[0].ulWriteBlock(aucSlot.data(), aucSlot.size()), aucSlot.size());
    int32_t lSent = 0;
    std::memcpy(&lSent, aucSlot.data(), 4);
    EXPECT_EQ(lSent, -1000);
    // Its editor shows the level under the lettered outputs' own offset of 14 dB.
    const CControlMessage cShown = cCore().cGetControlValue(
        CControlMessage(CControlBinding(static_cast<int32_t>(pcLettered->m_ulDeviceID), 4, 4, 0, 0, 0)));
    // The level itself is unchanged at -1000; with the 14 dB offset the editor shows -1000 + 1400
    // = 400, not the 1200 of the Mok's editor.
    EXPECT_EQ(cShown.m_lValue2, 400);
}

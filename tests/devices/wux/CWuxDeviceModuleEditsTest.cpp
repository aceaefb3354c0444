/*
 * Sends edits and button commands to an online device as control messages and checks where they
 * land: the live module slots, the staged copies behind the editor page, the edit copy of the
 * output limits, and the message queue. Messages go in through vDispatch; values come back through
 * lValueOf, strTextOf or a direct look at the device's fields. The panel is the state that steers
 * this: its page, selected module and selected channel decide which copy an edit changes, so the
 * tests set them before dispatching. An output's channel number is its index plus 8, so channel 11
 * is output index 3.
 */
#include "devices/wux/CWuxDevice.h"

#include "WuxDeviceFixture.h"
#include "devices/CommsMessageIDs.h"
#include "devices/wallpanels/CGirDevice.h"
#include "panels/wux/CWuxControlPanel.h"

#include <array>
#include <cstring>
#include <string>

namespace
{
constexpr int32_t MODULE = CWuxDevice::MODULE_LEVEL_CHANNEL;

class CWuxDeviceModuleEditsTest : public CWuxDeviceFixture
{
protected:
    // Object 100 of the module channel takes the texts. The parameter picks the text (101 the
    // description, 102 the name, 103 an output's name, 104 m_strText, 105 the notes) and the slot
    // goes in the index place. The string travels in m_strText, so the numeric value stays 0.
    CControlMessage cText(const CWuxDevice& cDevice, int32_t lParameter, int32_t lSlot, const std::string& strText)
    {
        CControlMessage cMessage = cEdit(cDevice, MODULE, 100, lParameter, lSlot, 0, VALUE_STRING, 0);
        cMessage.m_strText = CXPString(strText);
        return cMessage;
    }
    // Reads through the core at the address cText writes to, so the answer comes from the copy the
    // current page works on: once a description is staged, the editor page gives the staged text
    // and not the live one.
    std::string strTextOf(CWuxDevice& cDevice, int32_t lParameter, int32_t lSlot)
    {
        return m_cCore.cGetControlValue(cEdit(cDevice, MODULE, 100, lParameter, lSlot, 0, 0, 0))
            .m_strText.strGetString();
    }
    // Commands use channel -1 and object 0, with the command code in the parameter place. What the
    // value means depends on the code; 46, for one, takes an output index there.
    void vCommand(CWuxDevice& cDevice, int32_t lCode, int32_t lValue = 1, int32_t lIndex = 0)
    {
        vDispatch(cEdit(cDevice, -1, 0, lCode, lIndex, 0, VALUE_FLAG, lValue));
    }
};
} // namespace

TEST_F(CWuxDeviceModuleEditsTest, AUsedSlotsGainAndDelayGoToTheUnitUnderItsGUID)
{
    struct Case
    {
        const char* pchName;
        int32_t lObject, lParameter, lKind, lValue;
        ByteVector vecTail;
    };
    // A gain tail is the level as an int32 and one flag byte, in which mute is 1 and polarity is
    // 2. A delay tail is two int32 delays and a flag byte. The record carries the whole state and
    // not just the edited value, so muting sends level 0 and then 1.
    const Case acCases[] = {
        {"level", 0, 0, VALUE_GAIN, -600, CByteBuilder().cAddInt32(-600).cAddBytes({0})},
        {"mute", 0, 1, VALUE_FLAG, 1, CByteBuilder().cAddInt32(0).cAddBytes({1})},
        {"polarity", 0, 2, VALUE_FLAG, 1, CByteBuilder().cAddInt32(0).cAddBytes({2})},
        {"delay", 2, 0, VALUE_DELAY, 2500, CByteBuilder().cAddInt32(2500).cAddInt32(0).cAddBytes({0})},
        {"second delay", 2, 1, VALUE_DELAY, 40, CByteBuilder().cAddInt32(0).cAddInt32(40).cAddBytes({0})},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        // Going offline and fetching the device anew keeps one case's values and queued record out
        // of the next: the tails expect the unedited values at 0, and the queue check expects a
        // single record.
        m_cCore.vGoOnline(false);
        CWuxDevice& cDevice = cOnlineWux();
        // The default module of slot 3 carries the GUID 0...0 4.
        vDispatch(cEdit(cDevice, MODULE, cCase.lObject, cCase.lParameter, 3, 0, cCase.lKind, cCase.lValue));
        EXPECT_EQ(lValueOf(cDevice, MODULE, cCase.lObject, cCase.lParameter, 3), cCase.lValue);
        ASSERT_EQ(cDevice.m_cMessageQueue.size(), 1u);
        // The payload opens with the 16 GUID bytes and the tail follows: 16 + 5 = 21 bytes for a
        // gain, 16 + 9 = 25 for a delay.
        ByteVector vecPayload(15, 0);
        vecPayload.push_back(4);
        vecPayload.insert(vecPayload.end(), cCase.vecTail.begin(), cCase.vecTail.end());
        EXPECT_EQ(vecBytes(*cDevice.m_cMessageQueue[0]),
                  vecWuxRecord(MODULE, static_cast<uint32_t>(cCase.lObject), static_cast<uint32_t>(cCase.lParameter),
                               vecPayload));
    }
}

TEST_F(CWuxDeviceModuleEditsTest, AnEmptySlotsGainChangesNothingAndAUserLevelEditReportsTheGains)
{
    CWuxDevice& cDevice = cOnlineWux();
    // A GUID of zeros marks the slot as empty. The edit must then be dropped whole: the gain reads
    // 0 instead of -900, and nothing is queued for a module that is not there.
    cDevice.m_acModules[5].m_cGUID.fill(0);
    vDispatch(cEdit(cDevice, MODULE, 0, 0, 5, 0, VALUE_GAIN, -900));
    EXPECT_EQ(lValueOf(cDevice, MODULE, 0, 0, 5), 0);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());

    std::unique_ptr<CDevice> pcPanel = m_cCore.pcCreateDevice(401, 0, "", "");
    // Take the typed pointer before the move: vAddDevice gets the ownership, and pcGir stays
    // usable as long as the core keeps the device.
    auto* pcGir = dynamic_cast<CGirDevice*>(pcPanel.get());
    ASSERT_NE(pcGir, nullptr);
    m_cCore.vAddDevice(std::move(pcPanel), 0, false);
    // A unit's own report is not passed on; the user's edit is.
    vDispatch(cEdit(cDevice, MODULE, 0, 0, 1, 0, VALUE_GAIN, -300), false);
    EXPECT_TRUE(pcGir->m_cMessageQueue.empty());
    vDispatch(cEdit(cDevice, MODULE, 0, 0, 1, 0, VALUE_GAIN, -400));
    // This has to be an ASSERT, since front() on an empty queue is undefined.
    ASSERT_EQ(pcGir->m_cMessageQueue.size(), 1u);
    EXPECT_EQ(pcGir->m_cMessageQueue.front()->m_ulMessageID, static_cast<uint32_t>(CONTROL_PANEL_GET_GAINS));
}

TEST_F(CWuxDeviceModuleEditsTest, TextsGoToTheLiveOrTheEditedSlotAndAreCut)
{
    CWuxDevice& cDevice = cOnlineWux();
    CWuxControlPanel& cPanel = cDevice.cGetPanel();
    // Away from the editor page the text goes straight to the live slot, where 70 characters are
    // cut to 64.
    vDispatch(cText(cDevice, 101, 2, std::string(70, 'd')));
    EXPECT_EQ(cDevice.m_acModules[2].m_strDescription.strGetString(), std::string(64, 'd'));

    // From here the same description edit reaches the staged copy alone, so the live text keeps
    // its 64 letters.
    cPanel.vSetPage(CWuxControlPanel::PAGE_MODULE_EDITOR);
    vDispatch(cText(cDevice, 101, 2, "Staged"));
    EXPECT_EQ(cDevice.m_acStagedModules[2].m_strDescription.strGetString(), "Staged");
    EXPECT_EQ(cDevice.m_acModules[2].m_strDescription.strGetString(), std::string(64, 'd'));
    EXPECT_EQ(strTextOf(cDevice, 101, 2), "Staged");

    // The renamed module goes to the unit at once.
    vDispatch(cText(cDevice, 102, 2, "Tops"));
    EXPECT_EQ(cDevice.m_acModules[2].m_strName.strGetString(), "Tops");
    EXPECT_EQ(vecQueuedIDs(cDevice), std::vector<uint32_t>{CWuxDevice::MSG_SET_MODULE_INFO});

    // Output 10 is not in the list of outputs 2 and 5: entry 0 (output 2) is renamed.
    ModuleInfo& cStaged = cDevice.m_acStagedModules[2];
    // Two ways, on outputs 2 and 5; 255 fills the unused entries of the list.
    cStaged.m_ulNumChannels = 2;
    cStaged.m_aucChannelOutputs = {2, 5, 255, 255, 255, 255};
    cPanel.vSelectModule(2);
    // Parameter 103 names the way that plays on the selected output. Channel 10 is output index 2,
    // found at entry 0 of the list; channel 13 below is index 5, found at entry 1. Names are cut
    // to 12 characters, which turns "Woofer and more" into "Woofer and m".
    cPanel.vSelectChannel(10);
    vDispatch(cText(cDevice, 103, 2, "Woofer and more"));
    EXPECT_EQ(cStaged.m_astrChannelNames[0].strGetString(), "Woofer and m");
    cPanel.vSelectChannel(13);
    vDispatch(cText(cDevice, 103, 2, "Horn"));
    EXPECT_EQ(cStaged.m_astrChannelNames[1].strGetString(), "Horn");
    EXPECT_EQ(cPanel.cGetModuleOutputNames(), (std::vector<std::string>{"Woofer and m", "Horn"}));

    // m_strText is cut at 32 characters and the notes at 256. Parameter 106 reads back as a line
    // composed for display, with the version number in it.
    vDispatch(cText(cDevice, 104, 2, std::string(40, 'p')));
    vDispatch(cText(cDevice, 105, 2, std::string(300, 'n')));
    EXPECT_EQ(cStaged.m_strText.strGetString(), std::string(32, 'p'));
    EXPECT_EQ(cStaged.m_strNotes.strGetString(), std::string(256, 'n'));
    EXPECT_EQ(strTextOf(cDevice, 106, 2), "File version:  0");
}

TEST_F(CWuxDeviceModuleEditsTest, TheLimitsEditorKeepsRangesOrderedAndLockBitsOverReadOnlyBits)
{
    CWuxDevice& cDevice = cOnlineWux();
    CWuxControlPanel& cPanel = cDevice.cGetPanel();
    cPanel.vSelectChannel(11);
    WuxOutputLimits& cLimits = cDevice.m_acLimitsEditCopy[3];
    // The braces give minimum, maximum and lock word.
    cLimits.m_cLevel = {-1000, 600, 0};
    cLimits.m_cHighPass = {20, 2000, 0};

    struct Case
    {
        const char* pchName;
        int32_t lObject, lParameter, lIndex, lKind, lValue;
        int32_t lRead;
    };
    // The cases run in order on one entry and build on one another. A minimum of 900 is held at
    // the maximum, 600, so the range becomes 600 to 600; the maximum of -1200 is then held at that
    // new minimum and reads 600, not -1000. The crossover maximum rises to 5000 first, which is
    // why a minimum of 9000 stops at 5000 and not at 2000.
    const Case acCases[] = {
        {"gain minimum above the maximum", 100, 0, 0, VALUE_GAIN, 900, 600},
        {"gain maximum below the minimum", 100, 1, 0, VALUE_GAIN, -1200, 600},
        {"crossover maximum", 104, 1, 0, VALUE_FREQUENCY, 5000, 5000},
        {"crossover minimum above the maximum", 104, 0, 0, VALUE_FREQUENCY, 9000, 5000},
        {"delay lock", 101, 3, 0, VALUE_FLAG, 1, 1},
        {"delay read-only under its lock", 101, 2, 0, VALUE_FLAG, 1, 1},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        vDispatch(cEdit(cDevice, 4, cCase.lObject, cCase.lParameter, cCase.lIndex, 0, cCase.lKind, cCase.lValue));
        // In the last case the read-only flag reads 1 though its own bit, 0x2, is clear: the lock,
        // 0x4, answers for it as well.
        EXPECT_EQ(lValueOf(cDevice, 4, cCase.lObject, cCase.lParameter, cCase.lIndex), cCase.lRead);
    }
    EXPECT_EQ(cLimits.m_cLevel.m_lMin, 600);
    EXPECT_EQ(cLimits.m_cLevel.m_lMax, 600);
    // The lock came first: the read-only bit did not change under it, nor does clearing it.
    EXPECT_EQ(cLimits.m_cDelay.m_ulLockWord, 0x4u);
    vDispatch(cEdit(cDevice, 4, 101, 2, 0, 0, VALUE_FLAG, 0));
    EXPECT_EQ(cLimits.m_cDelay.m_ulLockWord, 0x4u);
    // Without the lock the read-only bit sets.
    vDispatch(cEdit(cDevice, 4, 101, 3, 0, 0, VALUE_FLAG, 0));
    vDispatch(cEdit(cDevice, 4, 101, 2, 0, 0, VALUE_FLAG, 1));
    EXPECT_EQ(cLimits.m_cDelay.m_ulLockWord, 0x2u);
    // The limits being edited are not sent.
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());

    // An input selected: the editor acts on no output.
    const std::array<WuxOutputLimits, 8> acBefore = cDevice.m_acLimitsEditCopy;
    cPanel.vSelectChannel(2);
    vDispatch(cEdit(cDevice, 2, 100, 1, 0, 0, VALUE_GAIN, 100));
    // Comparing the whole array byte for byte would also show a write that landed on some other
    // output.
    EXPECT_EQ(std::memcmp(&acBefore, &cDevice.m_acLimitsEditCopy.cGet(), sizeof acBefore), 0);
}

TEST_F(CWuxDeviceModuleEditsTest, TheLockPresetsMarkTheSelectedOutputAndCancelRestoresEveryOutput)
{
    CWuxDevice& cDevice = cOnlineWux();
    CWuxControlPanel& cPanel = cDevice.cGetPanel();
    // Output 1 has bands in slots 2 and 3: read-only marks band entries 0 and 1.
    for (const uint32_t ulSlot : {2u, 3u})
    {
        // Slot and position differ here, 2 and 3 against 0 and 1, so marks at entries 0 and 1 show
        // that the preset goes by band position and not by slot.
        cDevice.m_cProcObjs.m_acOutputs[1].m_acEQ[ulSlot].vSetBandStatus(CFilterDynObj::BAND_IN_USE);
        cDevice.m_cProcObjs.m_acOutputs[1].m_acEQ[ulSlot].vSetBandPosition(ulSlot - 2);
    }
    cPanel.vSelectChannel(9);
    vCommand(cDevice, 48);
    const WuxOutputLimits& cLimits = cDevice.m_acLimitsEditCopy[1];
    EXPECT_EQ(cLimits.m_cLevel.m_ulLockWord, 0x0Eu);
    EXPECT_EQ(cLimits.m_cLimiter.m_ulLockWord, 0x7FFCu);
    EXPECT_EQ(cLimits.m_acBands[0].m_ulLockWord, 0xF8u);
    EXPECT_EQ(cLimits.m_acBands[1].m_ulLockWord, 0xF8u);
    EXPECT_EQ(cLimits.m_acBands[2].m_ulLockWord, 0u);

    // Command 49 takes the level word from 0x0E to 0x7E, which adds bits 4 to 6. It also reaches
    // band entry 15, whereas 48 left entry 2 unmarked. Its band bits are 8 to 12 (0x1F00), apart
    // from the bits 3 to 7 (0xF8) of command 48.
    vCommand(cDevice, 49, 2);
    EXPECT_EQ(cLimits.m_cLevel.m_ulLockWord, 0x7Eu);
    EXPECT_EQ(cLimits.m_cLowPass.m_ulLockWord, 0x7Eu);
    EXPECT_EQ(cLimits.m_acBands[15].m_ulLockWord, 0x1F00u);

    vCommand(cDevice, 50, 3);
    EXPECT_EQ(cLimits.m_cLevel.m_ulLockWord, 0u);
    EXPECT_EQ(cLimits.m_cDelay.m_ulLockWord, 0u);
    EXPECT_EQ(cLimits.m_cLimiter.m_ulLockWord, 0u);
    EXPECT_EQ(cLimits.m_acBands[0].m_ulLockWord, 0u);

    // Cancel: every output's limits and the selected module's edited copy are the live ones again, and the
    // module's page shows.
    cDevice.m_acLimitsEditCopy[6].m_cDelay.m_ulMax = 5;
    // With outputs 6 and 1 both changed, restoring the selected output alone would not be enough.
    cDevice.m_acLimitsEditCopy[1].m_cLevel.m_ulLockWord = 0x10;
    cPanel.vSelectModule(4);
    cDevice.m_acStagedModules[4].m_strNotes = "edited";
    vCommand(cDevice, 52, 4);
    // The size is that of the plain array, because m_acLimitsEditCopy is a wrapper whose own size
    // need not match what cGet() returns.
    EXPECT_EQ(std::memcmp(&cDevice.m_acLimitsEditCopy.cGet(), &cDevice.m_acOutputLimits.cGet(),
                          sizeof(std::array<WuxOutputLimits, 8>)),
              0);
    EXPECT_EQ(cDevice.m_acStagedModules[4].m_strNotes.strGetString(), "Module notes");
    EXPECT_EQ(cPanel.ulGetCurrentPage(), CWuxControlPanel::PAGE_OUTPUT_PROC);
    EXPECT_EQ(cPanel.ulGetSelectedModule(), 4u);
}

TEST_F(CWuxDeviceModuleEditsTest, TheEditorPageSelectsItsOutputAndTheSendCommandsQueueTheirRecords)
{
    CWuxDevice& cDevice = cOnlineWux();
    CWuxControlPanel& cPanel = cDevice.cGetPanel();
    // Output 5 has a band in use in slot 0, so opening the editor on it selects band 0; output 6
    // gives -1 for no band.
    cDevice.m_cProcObjs.m_acOutputs[5].m_acEQ[0].vSetBandStatus(CFilterDynObj::BAND_IN_USE);
    vCommand(cDevice, 46, 5);
    EXPECT_EQ(cPanel.ulGetCurrentPage(), CWuxControlPanel::PAGE_MODULE_EDITOR);
    EXPECT_EQ(cPanel.ulGetSelectedChannel(), 13u);
    EXPECT_EQ(cPanel.lGetSelectedEQBand(13), 0);
    vCommand(cDevice, 46, 6);
    EXPECT_EQ(cPanel.lGetSelectedEQBand(14), -1);

    // Shift with the export button opens the editor on the selected module's outputs.
    cPanel.vSetPage(CWuxControlPanel::PAGE_OUTPUT_PROC);
    cPanel.vSelectModule(6);
    m_cServices.cWindow().m_bShiftKeyDown = true;
    vCommand(cDevice, 42);
    EXPECT_EQ(cPanel.ulGetCurrentPage(), CWuxControlPanel::PAGE_MODULE_EDITOR);
    EXPECT_EQ(cPanel.cGetModuleOutputNames(), std::vector<std::string>{"Output 7"});

    // The expected list holds these three records alone, in this order, so opening the editor by
    // 46 or 42 must not leave a record in the queue.
    vCommand(cDevice, 40, 1, 3);
    vCommand(cDevice, 43, 2, 12);
    vCommand(cDevice, 44, 3, 3);
    EXPECT_EQ(vecQueuedIDs(cDevice),
              (std::vector<uint32_t>{CWuxDevice::MSG_SET_MODULE_INFO, CWuxDevice::MSG_SET_CHANNEL_DATA,
                                     CWuxDevice::MSG_SET_MODULE_SOURCES}));
}

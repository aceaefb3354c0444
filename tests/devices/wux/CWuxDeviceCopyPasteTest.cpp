/*
 * Checks copying and pasting of channels and whole devices through the channel menu, along with a
 * few small queries of the Wux device. A copy goes to a clipboard held by the core, so one device
 * can copy and another paste, and a copy stays on offer until the kinds are cleared. cMarked gives
 * the source values that can be told from the defaults. The tests clear the target's message queue
 * just before pasting, then check both the target's blocks and the records the paste queued for
 * its unit.
 */
#include "WuxDeviceFixture.h"
#include "core/CClipboardRecords.h"
#include "core/CLink.h"
#include "devices/ChannelContextMenu.h"
#include "panels/wux/CWuxControlPanel.h"

#include <algorithm>
#include <cstring>

namespace
{
// The frequency has the same index in EQ bands, dynamic-EQ bands and pass filters, so one constant
// serves them all.
constexpr int32_t FREQUENCY = 2;
// A PIN lock whose mode restricts the panel.
constexpr uint16_t PIN = 1234;

class CWuxDeviceCopyPasteTest : public CWuxDeviceFixture
{
protected:
    // A device whose input 2 and output 10 carry marks in every block a paste moves.
    CWuxDevice& cMarked()
    {
        // Channels 0-7 are inputs and 8-15 outputs, so channel 10 is entry 2 of the outputs. The
        // marks differ from block to block, so a value that lands in the wrong block shows.
        CWuxDevice& cDevice = cAddWux();
        WuxInputProcObjs& cInput = cDevice.m_cProcObjs.m_acInputs[2];
        vSetBlockValue(cInput.m_cGain, 0, VALUE_GAIN, -600);
        vSetBlockValue(cInput.m_cDelay, 0, VALUE_DELAY, 300);
        vSetBlockValue(cInput.m_acEQ[0], FREQUENCY, VALUE_FREQUENCY, 5000);
        vSetBlockValue(cInput.m_acDEQ[2], FREQUENCY, VALUE_FREQUENCY, 6000);
        WuxOutputProcObjs& cOutput = cDevice.m_cProcObjs.m_acOutputs[2];
        vSetBlockValue(cOutput.m_cGain, 0, VALUE_GAIN, -200);
        vSetBlockValue(cOutput.m_cDelay, 0, VALUE_DELAY, 40);
        vSetBlockValue(cOutput.m_acEQ[15], FREQUENCY, VALUE_FREQUENCY, 7000);
        vSetBlockValue(cOutput.m_cHighPass, FREQUENCY, VALUE_FREQUENCY, 1500);
        // Field 12 at 1 is what bIsOutputDBLimiterEnabled reports as enabled.
        vSetBlockValue(cOutput.m_cLimiter, 12, VALUE_MULTIPLE, 1);
        cOutput.m_alFIRCoefficients[1023] = 5;
        cDevice.m_cMemoryInfo.ulSampleRate = 96000;
        std::strcpy(cDevice.m_cMemoryInfo.ucName, "Source");
        return cDevice;
    }

    static void vClearQueue(CWuxDevice& cDevice)
    {
        // The device's mutex is held while its queue is emptied.
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vClearMessageQueue();
    }

    // The channel each queued record names, with its id.
    static std::vector<std::pair<uint32_t, uint8_t>> vecQueuedChannels(const CWuxDevice& cDevice)
    {
        std::vector<std::pair<uint32_t, uint8_t>> vecRecords;
        // Reads the first payload byte without checking the size, so each queued record must have
        // a payload. In channel records that byte is the channel number.
        for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
            vecRecords.emplace_back(pcMessage->m_ulMessageID, pcMessage->pchGetPayload()[0]);
        return vecRecords;
    }
};
} // namespace

TEST_F(CWuxDeviceCopyPasteTest, TheMenuOffersWhatTheLockAndTheClipboardsAllow)
{
    enum Copied
    {
        NOTHING,
        WUX_INPUT,
        RAV_OUTPUT,
        WUX_DEVICE
    };
    struct Case
    {
        const char* pchName;
        uint32_t ulLockMode;
        uint32_t ulRestrictions;
        Copied eCopied;
        uint32_t ulChannel;
        std::vector<std::string> vecItems;
    };
    const std::vector<std::string> vecEveryInputItem = {"Copy Input Channel", "Paste Input Channel",
                                                        "Paste Input Channel EQ Only", "Paste Input Channel DEQ Only",
                                                        "Copy Device"};
    // The lists show what each restriction bit takes away. Bit 3 leaves only the DEQ paste of the
    // five input items, bit 12 removes loading and the whole output paste but keeps EQ + Xover,
    // and bit 10 removes only the device paste. The bits count only under the restricted lock
    // mode: with mode 0 and every bit set, the full menu stays.
    const Case acCases[] = {
        {"nothing copied", 0, 0, NOTHING, 2, {"Copy Input Channel", "Copy Device"}},
        {"an input copied", 0, 0, WUX_INPUT, 2, vecEveryInputItem},
        {"a lock that does not restrict", 0, 0xffffffff, WUX_INPUT, 2, vecEveryInputItem},
        {"restriction bit 3",
         WuxDeviceInfo::LOCK_MODE_RESTRICTED,
         1u << 3,
         WUX_INPUT,
         2,
         {"Paste Input Channel DEQ Only"}},
        {"a Rav output copied",
         0,
         0,
         RAV_OUTPUT,
         10,
         {"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel",
          "Paste Output Channel", "Paste Output Channel EQ + Xover Only", "Copy Device"}},
        {"restriction bit 12",
         WuxDeviceInfo::LOCK_MODE_RESTRICTED,
         1u << 12,
         RAV_OUTPUT,
         10,
         {"Save Output Channel Settings", "", "Copy Output Channel", "Paste Output Channel EQ + Xover Only",
          "Copy Device"}},
        {"a device copied",
         0,
         0,
         WUX_DEVICE,
         9,
         {"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel", "Copy Device",
          "Paste Device"}},
        {"restriction bit 10",
         WuxDeviceInfo::LOCK_MODE_RESTRICTED,
         1u << 10,
         WUX_DEVICE,
         9,
         {"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel", "Copy Device"}},
        {"beyond the channels", 0, 0, WUX_DEVICE, 16, {}},
    };
    CWuxDevice& cDevice = cAddWux();
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        // The clipboards belong to the core and outlast a case, so without this a copy from an
        // earlier case would still offer its paste items.
        m_cCore.vClearClipboardKinds();
        if (cCase.eCopied == WUX_INPUT)
            cDevice.vPasteSettings(CWuxDevice::MENU_COPY_INPUT_CHANNEL, 1);
        else if (cCase.eCopied == WUX_DEVICE)
            cDevice.vPasteSettings(CWuxDevice::MENU_COPY_DEVICE, 1);
        else if (cCase.eCopied == RAV_OUTPUT)
            m_cCore.m_cRavClipboard.m_lKind = CLIPBOARD_OUTPUT_CHANNEL;
        // The PIN is set together with the restriction bits, so the case with lock mode 0 has a
        // PIN and all bits and differs from a restricting lock in the mode alone.
        cDevice.m_cDeviceInfo.usPinCode = cCase.ulRestrictions != 0 ? PIN : 0;
        cDevice.m_cDeviceInfo.usLockMode = static_cast<uint16_t>(cCase.ulLockMode);
        cDevice.m_cDeviceInfo.ulRestrictionFlags = cCase.ulRestrictions;
        EXPECT_EQ(vecChannelMenu(m_cServices.cWindow(), cDevice, cCase.ulChannel), cCase.vecItems);
    }
}

TEST_F(CWuxDeviceCopyPasteTest, AnOutputPastedIntoAnotherDeviceTakesItsLimitsAndLeavesTheFIRBehind)
{
    CWuxDevice& cFrom = cMarked();
    CWuxDevice& cTo = cAddWux();
    // The second device's output 12 may not rise above -300.
    cTo.m_acOutputLimits[4].m_cLevel = {-1000, -300, 0};
    // The new limits reach the output's gain block only when they are bound, so this has to follow
    // the change to m_cLevel and come before the paste.
    cTo.vBindOutputLimits();
    // Drops what the setup queued, so that the records compared below come from the paste alone.
    vClearQueue(cTo);
    vChooseFromChannelMenu(m_cServices.cWindow(), cFrom, 10, CWuxDevice::MENU_COPY_OUTPUT_CHANNEL);
    vChooseFromChannelMenu(m_cServices.cWindow(), cTo, 12, CWuxDevice::MENU_PASTE_OUTPUT_CHANNEL);

    const WuxOutputProcObjs& cOutput = cTo.m_cProcObjs.m_acOutputs[4];
    // The pasted level of -2 dB is held within this output's limits.
    EXPECT_EQ(lBlockValue(cOutput.m_cGain, 0), -300);
    EXPECT_EQ(lBlockValue(cOutput.m_cDelay, 0), 40);
    EXPECT_EQ(lBlockValue(cOutput.m_acEQ[15], FREQUENCY), 7000);
    EXPECT_EQ(lBlockValue(cOutput.m_cHighPass, FREQUENCY), 1500);
    EXPECT_TRUE(cTo.bIsOutputDBLimiterEnabled(4));
    EXPECT_EQ(cOutput.m_alFIRCoefficients[1023], 0);
    // Sets the level past the limit once more, after the paste. 500 ends at -300 again, so the
    // gain block still has this output's own range and did not take over that of the source.
    vSetBlockValue(cTo.m_cProcObjs.m_acOutputs[4].m_cGain, 0, VALUE_GAIN, 500);
    EXPECT_EQ(lBlockValue(cOutput.m_cGain, 0), -300);
    // A whole output paste queues three records in this order: the one with id 125, the channel's
    // data and the channel's limits.
    EXPECT_EQ(vecQueuedChannels(cTo),
              (std::vector<std::pair<uint32_t, uint8_t>>{
                  {125, 0}, {CWuxDevice::MSG_SET_CHANNEL_DATA, 12}, {CWuxDevice::MSG_SET_CHANNEL_LIMITS, 12}}));
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative, "FIR coefficients not copied from source channel");

    // EQ and crossover only: the gain stays.
    vClearQueue(cTo);
    // Output 13 is entry 5 and has no narrowed limits. Its gain of -100 differs from the copied
    // -200, so a paste that moved the gain would show.
    vSetBlockValue(cTo.m_cProcObjs.m_acOutputs[5].m_cGain, 0, VALUE_GAIN, -100);
    vChooseFromChannelMenu(m_cServices.cWindow(), cTo, 13, CWuxDevice::MENU_PASTE_OUTPUT_EQ);
    EXPECT_EQ(lBlockValue(cTo.m_cProcObjs.m_acOutputs[5].m_cGain, 0), -100);
    EXPECT_EQ(lBlockValue(cTo.m_cProcObjs.m_acOutputs[5].m_acEQ[15], FREQUENCY), 7000);
    // Neither the 125 record nor the limits go out this time, as only the channel's data changed.
    EXPECT_EQ(vecQueuedChannels(cTo),
              (std::vector<std::pair<uint32_t, uint8_t>>{{CWuxDevice::MSG_SET_CHANNEL_DATA, 13}}));
    // The count includes the alert of the first paste; this paste adds one of its own.
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts.size(), 2u);
}

TEST_F(CWuxDeviceCopyPasteTest, InputPastesTakeTheirBlocksFromAWuxOrARavCopy)
{
    CWuxDevice& cFrom = cMarked();
    CWuxDevice& cTo = cAddWux();
    // A copy of the untouched input, put back before each case so that no case sees the blocks of
    // the one before.
    const WuxInputProcObjs cDefaultInput = cTo.m_cProcObjs.m_acInputs[5];
    const int32_t lDefaultGain = lBlockValue(cTo.m_cProcObjs.m_acInputs[5].m_cGain, 0);
    const int32_t lDefaultBand = lBlockValue(cTo.m_cProcObjs.m_acInputs[5].m_acEQ[0], FREQUENCY);
    const int32_t lDefaultDEQ = lBlockValue(cTo.m_cProcObjs.m_acInputs[5].m_acDEQ[2], FREQUENCY);
    // Rav keeps its blocks in arrays by channel, so entry 1 here matches m_ulInputChannel = 1 set
    // below. In m_acDEQ the first index is the channel and the second the band.
    auto pcRav = std::make_unique<RavProcObjs>();
    vSetBlockValue(pcRav->m_acChannelGain[1], 0, VALUE_GAIN, -900);
    vSetBlockValue(pcRav->m_acInputFilter[1], FREQUENCY, VALUE_FREQUENCY, 2500);
    vSetBlockValue(pcRav->m_acDEQ[1][1], FREQUENCY, VALUE_FREQUENCY, 8000);
    struct Case
    {
        const char* pchName;
        bool bRav;
        uint32_t ulPaste;
        int32_t lGain, lBand, lDEQ2;
    };
    // The defaults stand for blocks that a paste leaves alone or resets. The Rav copy has no mark
    // for EQ band 0 or dynamic-EQ band 2, so both are expected at their defaults after it.
    const Case acCases[] = {
        {"whole input", false, CWuxDevice::MENU_PASTE_INPUT_CHANNEL, -600, 5000, 6000},
        {"EQ only", false, CWuxDevice::MENU_PASTE_INPUT_EQ, lDefaultGain, 5000, lDefaultDEQ},
        {"DEQ only", false, CWuxDevice::MENU_PASTE_INPUT_DEQ, lDefaultGain, lDefaultBand, 6000},
        {"whole Rav input", true, CWuxDevice::MENU_PASTE_INPUT_CHANNEL, -900, lDefaultBand, lDefaultDEQ},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        cTo.m_cProcObjs.m_acInputs[5] = cDefaultInput;
        // 4000 is neither the copied 5000 nor a value from the table, so it tells a band that was
        // left alone from one that was replaced. After the DEQ paste it must still be there; after
        // the whole Rav paste the band is back at its default.
        vSetBlockValue(cTo.m_cProcObjs.m_acInputs[5].m_acEQ[0], FREQUENCY, VALUE_FREQUENCY, 4000);
        if (cCase.bRav)
        {
            m_cCore.vClearClipboardKinds();
            m_cCore.m_cRavClipboard.m_lKind = CLIPBOARD_INPUT_CHANNEL;
            m_cCore.m_cRavClipboard.m_ulInputChannel = 1;
            // The clipboard gets its own copy of the image, and pcRav stays with the test.
            m_cCore.m_cRavClipboard.m_pcImage = std::make_unique<RavProcObjs>(*pcRav);
        }
        else
            cFrom.vPasteSettings(CWuxDevice::MENU_COPY_INPUT_CHANNEL, 2);
        vClearQueue(cTo);
        // Selects a band so that the check at the end of the loop can see the paste drop the
        // selection: -1 means none.
        cTo.cGetPanel().vSelectEQBand(5, 0);
        vChooseFromChannelMenu(m_cServices.cWindow(), cTo, 5, cCase.ulPaste);
        const WuxInputProcObjs& cInput = cTo.m_cProcObjs.m_acInputs[5];
        EXPECT_EQ(lBlockValue(cInput.m_cGain, 0), cCase.lGain);
        EXPECT_EQ(lBlockValue(cInput.m_acEQ[0], FREQUENCY),
                  cCase.ulPaste == CWuxDevice::MENU_PASTE_INPUT_DEQ ? 4000 : cCase.lBand);
        EXPECT_EQ(lBlockValue(cInput.m_acDEQ[2], FREQUENCY), cCase.lDEQ2);
        if (cCase.bRav)
        {
            // The Rav input filter arrives in the input's own filter block, not in an EQ band, and
            // band 1 of its dynamic EQ keeps its number.
            EXPECT_EQ(lBlockValue(cInput.m_cFilter, FREQUENCY), 2500);
            EXPECT_EQ(lBlockValue(cInput.m_acDEQ[1], FREQUENCY), 8000);
        }
        const std::vector<uint32_t> vecIDs = vecQueuedIDs(cTo);
        EXPECT_EQ(vecIDs.back(), CWuxDevice::MSG_SET_CHANNEL_DATA);
        // A whole input queues one more record ahead of the channel data; the EQ and DEQ pastes
        // queue the channel data alone.
        EXPECT_EQ(vecIDs.size(), cCase.ulPaste == CWuxDevice::MENU_PASTE_INPUT_CHANNEL ? 2u : 1u);
        EXPECT_EQ(cTo.cGetPanel().lGetSelectedEQBand(5), -1);
    }
}

TEST_F(CWuxDeviceCopyPasteTest, APastedDeviceKeepsItsRateRoutingAndModuleOrderAndHasNoCurrentPreset)
{
    CWuxDevice& cFrom = cMarked();
    CWuxDevice& cTo = cAddWux();
    // These four differ from what the source brings or from the result expected: the source runs
    // at 96000, and preset 4 has to become 0. The first three must survive the paste.
    cTo.m_cMemoryInfo.ulSampleRate = 48000;
    cTo.m_cMemoryInfo.ucRoutingMode = 3;
    cTo.m_cMemoryInfo.ucModuleOrder[0] = 7;
    cTo.m_cDeviceInfo.ucCurrentPreset = 4;
    vClearQueue(cTo);
    // Channel 3 only decides whose menu opens. The copy takes the whole device, so the marks on
    // input 2 and output 10 come along.
    vChooseFromChannelMenu(m_cServices.cWindow(), cFrom, 3, CWuxDevice::MENU_COPY_DEVICE);
    vChooseFromChannelMenu(m_cServices.cWindow(), cTo, 3, CWuxDevice::MENU_PASTE_DEVICE);
    EXPECT_EQ(std::string(cTo.m_cMemoryInfo.ucName), "Source");
    EXPECT_EQ(lBlockValue(cTo.m_cProcObjs.m_acInputs[2].m_cGain, 0), -600);
    // A device paste does carry the FIR coefficients, unlike the paste of a single output.
    EXPECT_EQ(cTo.m_cProcObjs.m_acOutputs[2].m_alFIRCoefficients[1023], 5);
    EXPECT_EQ(cTo.m_cMemoryInfo.ulSampleRate, 48000u);
    EXPECT_EQ(cTo.m_cMemoryInfo.ucRoutingMode, 3);
    EXPECT_EQ(cTo.m_cMemoryInfo.ucModuleOrder[0], 7);
    EXPECT_EQ(cTo.m_cDeviceInfo.ucCurrentPreset, 0);
    // The record, 16 channels, 8 output limits and the modules' failover sources the image brought; no module goes.
    const std::vector<uint32_t> vecIDs = vecQueuedIDs(cTo);
    EXPECT_EQ(vecIDs.front(), 125u);
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), CWuxDevice::MSG_SET_CHANNEL_DATA), 16);
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), CWuxDevice::MSG_SET_CHANNEL_LIMITS), 8);
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), CWuxDevice::MSG_SET_MODULE_SOURCES), 8);
    // Module order stayed as it was, so no module record may go out.
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), CWuxDevice::MSG_SET_MODULE_INFO), 0);
}

TEST_F(CWuxDeviceCopyPasteTest, APasteIntoALinkedChannelOrDeviceChangesNothingAndSaysSo)
{
    CWuxDevice& cFrom = cMarked();
    CWuxDevice& cTo = cAddWux();
    auto pcLink = std::make_unique<CLink>(CLink::KIND_DEVICE);
    // The member has to be added before the link is moved into the core, because pcLink is empty
    // after the move.
    pcLink->m_cMembers.push_back(CControlBinding(static_cast<int32_t>(cTo.m_ulDeviceID), -1, 0, 0, 0, 0));
    m_cCore.vAddLink(std::move(pcLink));
    vClearQueue(cTo);
    const ByteVector vecBefore = vecStored(cTo);
    // Runs an input paste and a device paste against the same linked device. The snapshot taken
    // before covers both, and each refusal adds one alert, so two are expected.
    for (const uint32_t ulCopy : {CWuxDevice::MENU_COPY_INPUT_CHANNEL, CWuxDevice::MENU_COPY_DEVICE})
    {
        cFrom.vPasteSettings(ulCopy, 2);
        cTo.vPasteSettings(ulCopy == CWuxDevice::MENU_COPY_DEVICE ? CWuxDevice::MENU_PASTE_DEVICE
                                                                  : CWuxDevice::MENU_PASTE_INPUT_CHANNEL,
                           2);
    }
    EXPECT_EQ(vecStored(cTo), vecBefore);
    EXPECT_TRUE(cTo.m_cMessageQueue.empty());
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 2u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[1].strInformative,
              "This paste operation will not paste to channels and devices in link objects");
}

TEST_F(CWuxDeviceCopyPasteTest, SmallQueriesReadTheMaskTheLimiterAndTheWizard)
{
    CWuxDevice& cDevice = cMarked();
    // 0x05 is 101 in binary, which turns on outputs 0 and 2.
    cDevice.m_cMemoryInfo.ucFIROutputMask = 0x05;
    // The loop runs to 8, one past the last output, where both queries must answer false.
    for (uint32_t ulOutput = 0; ulOutput < 9; ++ulOutput)
    {
        EXPECT_EQ(cDevice.bIsOutputFIREnabled(ulOutput), ulOutput == 0 || ulOutput == 2) << ulOutput;
        EXPECT_EQ(cDevice.bIsOutputDBLimiterEnabled(ulOutput), ulOutput == 2) << ulOutput;
    }
    cDevice.m_bRoutingWizardActive = true;
    cDevice.vEndRoutingWizard();
    EXPECT_FALSE(cDevice.m_bRoutingWizardActive);
    // An empty list of channels counts as unlinked.
    EXPECT_TRUE(cDevice.bAreChannelsUnlinked({}));
}

TEST_F(CWuxDeviceCopyPasteTest, AnOfflineDeviceRedrawsItsPanelOnlyWhenItHasAWindowOfItsOwn)
{
    CWuxDevice& cDevice = cAddWux();
    // What the device's editor posts while it is built goes first.
    cDevice.cGetPanel();
    // Runs the posted work now; otherwise it would run after vGoOffline and its events would be
    // counted with the redraw.
    m_cServices.cQueue().ulRunPending();
    for (const bool bOwnWindow : {false, true})
    {
        // Events pile up in the window, so they are cleared for each pass to count only this
        // one's.
        m_cServices.cWindow().vClearEvents();
        cDevice.cGetPanel().m_bOpenInWindow = bOwnWindow;
        cDevice.vGoOffline();
        m_cServices.cQueue().ulRunPending();
        const std::vector<uint32_t> vecCodes = m_cServices.cWindow().cEventCodes();
        EXPECT_EQ(std::count(vecCodes.begin(), vecCodes.end(), 1025u), bOwnWindow ? 1 : 0) << bOwnWindow;
    }
}

TEST_F(CWuxDeviceCopyPasteTest, ThePresetListReadsNamesStoredFlagsAndTheSelection)
{
    CWuxDevice& cDevice = cAddWux();
    // Slot 4 has both a name and the stored flag, slot 5 only a name. The list must therefore show
    // "Show" for 4 but "--" for 5, as the flag decides and not the name.
    cDevice.m_abPresetPresent[4] = 1;
    std::strcpy(cDevice.m_acPresetMemoryInfo[4].ucName, "Show");
    std::strcpy(cDevice.m_acPresetMemoryInfo[5].ucName, "Gone");
    // Index 100 is the selection and not a slot: this edit selects preset 4, and the read at index
    // 100 below returns it.
    vDispatch(cEdit(cDevice, -1, 0, 19, 100, 0, VALUE_MULTIPLE, 4));
    // The index picks the slot; sub-index 0 gives its name as text and sub-index 1 its stored flag
    // as a number.
    const auto fnRead = [&](int32_t lIndex, int32_t lSubIndex)
    { return m_cCore.cGetControlValue(cEdit(cDevice, -1, 0, 19, lIndex, lSubIndex, 0, 0)); };
    EXPECT_EQ(fnRead(4, 0).m_strText.strGetString(), "Show");
    EXPECT_EQ(fnRead(5, 0).m_strText.strGetString(), "--");
    EXPECT_EQ(fnRead(4, 1).m_lValue, 1);
    EXPECT_EQ(fnRead(5, 1).m_lValue, 0);
    EXPECT_EQ(fnRead(100, 0).m_lValue, 4);
    EXPECT_EQ(fnRead(101, 0).m_lValue, 0);
}

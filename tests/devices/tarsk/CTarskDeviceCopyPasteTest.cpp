/*
 * Exercises how a Tarsk device copies settings between outputs and between units: linking, the
 * channel menu, the clipboard and the copies the core asks for. A test marks a source device so
 * that its outputs differ, snapshots the target, runs the action and then compares blocks as the
 * bytes ulWriteBlock gives for them. Copy and paste go through the one clipboard held by the core,
 * so a copy on one device has to come before the paste on another. The message checks rebuild the
 * expected sections from the device after the action, so they test which sections were queued, in
 * what order, and that they carry the final state.
 */
#include "core/CClipboardRecords.h"
#include "core/CCore.h"
#include "devices/ChannelContextMenu.h"
#include "devices/CommsMessageIDs.h"
#include "devices/TarskImageFixture.h"
#include "devices/tarsk/TarskDeviceFixture.h"

#include <cstdio>
#include <initializer_list>

namespace
{
// Bit 17 is 131072, well above 1234, so the two can share the lock word in the menu test without
// touching each other's bits.
constexpr uint32_t RESTRICTED_PANEL = 1u << 17;
// Both core copies below pass this bit together with one flag that names the part to leave alone.
constexpr uint32_t LEAVE_OUT = 1u << 1;
constexpr uint32_t NO_MATRIX = 1u << 7;
constexpr uint32_t NO_DELAY = 1u << 11;

// The length comes from what ulWriteBlock returns, so blocks of different kinds yield vectors of
// different sizes. A block must fit in the 64-byte buffer.
ByteVector vecBlock(const CProcObj& cBlock)
{
    uint8_t achBlock[64] = {};
    return ByteVector(achBlock, achBlock + cBlock.ulWriteBlock(achBlock, sizeof(achBlock)));
}

// Joins the blocks in the order given. Two results can be compared only if both callers list the
// same kinds of block in the same order.
ByteVector vecBlocks(std::initializer_list<const CProcObj*> cBlocks)
{
    ByteVector vecBytes;
    for (const CProcObj* pcBlock : cBlocks)
    {
        const ByteVector vecOne = vecBlock(*pcBlock);
        vecBytes.insert(vecBytes.end(), vecOne.begin(), vecOne.end());
    }
    return vecBytes;
}

// The EQ bands and crossover of one output as the unit gets them.
ByteVector vecEQ(const TarskProcObjs& cImage, uint32_t ulOutput)
{
    const auto& acBands = cImage.m_acEQ[ulOutput];
    // The crossover filters come first and the bands follow. The order is of no importance to the
    // tests as long as both sides of a comparison are built here.
    ByteVector vecBytes = vecBlocks({&cImage.m_acHighPass[ulOutput], &cImage.m_acLowPass[ulOutput]});
    for (const CFilterObj& cBand : acBands)
    {
        const ByteVector vecOne = vecBlock(cBand);
        vecBytes.insert(vecBytes.end(), vecOne.begin(), vecOne.end());
    }
    return vecBytes;
}

// The processing blocks of one output: gains, delay, limiter, EQ bands and crossover.
ByteVector vecOutput(const TarskProcObjs& cImage, uint32_t ulOutput)
{
    // Crosspoints are not part of this, so two outputs can compare equal here while their matrix
    // settings differ. The test of the core copies checks a crosspoint on its own.
    ByteVector vecBytes = vecBlocks({&cImage.m_acOutputGain[ulOutput], &cImage.m_acEQGain[ulOutput],
                                     &cImage.m_acDelay[ulOutput], &cImage.m_acLimiter[ulOutput]});
    const ByteVector vecFilters = vecEQ(cImage, ulOutput);
    vecBytes.insert(vecBytes.end(), vecFilters.begin(), vecFilters.end());
    return vecBytes;
}

class CTarskDeviceCopyPasteTest : public CTarskDeviceFixture
{
protected:
    // A device whose every block carries its own number, so that each output differs from every other.
    CTarskDevice& cMarkedTarsk(const std::string& strName)
    {
        CTarskDevice& cDevice = cAddTarsk();
        // The numbered record goes in through the same vSerialise that an archive read uses. If it
        // failed halfway, outputs could be left alike and later comparisons would prove little,
        // hence the check on the archive.
        const ByteVector vecImage = cTarskRecord(true).vecBytes();
        CXPArchive cArchive(vecImage.data(), static_cast<uint32_t>(vecImage.size()));
        cDevice.m_cProcObjs.vSerialise(cArchive);
        EXPECT_TRUE(cArchive.bIsGood());
        // Names count from 1 while outputs count from 0, so output 2 of "Src" is called "Src 3".
        // snprintf cuts a longer name to 11 characters and a terminator.
        for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
            std::snprintf(cDevice.m_cMemoryInfo.ucChannelNames[ulOutput], 12, "%s %u", strName.c_str(), ulOutput + 1);
        return cDevice;
    }

    static void vLink(CTarskDevice& cDevice, std::initializer_list<uint32_t> cOutputs)
    {
        // The mask has to be complete before it is stored, which is why the list is walked twice.
        // For outputs 6 and 7 both entries become 0xC0, and outputs not listed keep their own
        // masks.
        uint32_t ulMask = 0;
        for (const uint32_t ulOutput : cOutputs)
            ulMask |= 1u << ulOutput;
        for (const uint32_t ulOutput : cOutputs)
            cDevice.m_cMemoryInfo.ulLinkMasks[ulOutput] = ulMask;
    }

    static ByteVector vecSection(const CTarskDevice& cDevice, uint32_t ulSection)
    {
        // Builds the message from what the device holds at the time of the call. It must therefore
        // run after the action under test, or it would describe the old settings.
        return vecBytes(*cDevice.pcBuildPresetDataMessage(0, ulSection));
    }

    static std::vector<ByteVector> vecSections(const CTarskDevice& cDevice, std::initializer_list<uint32_t> cSections)
    {
        std::vector<ByteVector> vecMessages;
        for (const uint32_t ulSection : cSections)
            vecMessages.push_back(vecSection(cDevice, ulSection));
        return vecMessages;
    }
};
} // namespace

TEST_F(CTarskDeviceCopyPasteTest, EachLinkGroupTakesItsLowestOutputAndTheUnitGetsTheMasksAndTheOutputSections)
{
    struct Case
    {
        const char* pchName;
        std::vector<uint32_t> vecGroup;
    };
    // Outputs are listed from 0 and in rising order, because the test takes the first entry as the
    // lowest output of the group.
    const std::vector<Case> vecCases = {{"outputs 2, 5 and 12", {1, 4, 11}},
                                        {"all sixteen", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}};
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CTarskDevice& cDevice = cMarkedTarsk("Out");
        // Linking overwrites the blocks of the group members, so the expected values have to come
        // from a copy made beforehand.
        const auto pcBefore = std::make_unique<TarskProcObjs>(cDevice.m_cProcObjs);
        std::array<uint32_t, 16> aulMasks{};
        uint32_t ulGroup = 0;
        for (const uint32_t ulOutput : cCase.vecGroup)
            ulGroup |= 1u << ulOutput;
        // Members get the mask of the whole group, others just their own bit. For outputs 1, 4 and
        // 11 the group is 2 + 16 + 2048 = 0x812, so entry 4 is 0x812 and entry 5 is 0x20.
        for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
            aulMasks[ulOutput] = (ulGroup >> ulOutput & 1u) != 0 ? ulGroup : 1u << ulOutput;
        cDevice.vSetLinking(aulMasks);

        const uint32_t ulLeader = cCase.vecGroup.front();
        for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
        {
            const bool bMember = (ulGroup >> ulOutput & 1u) != 0;
            // A member must now hold what the leader held before linking, and any other output
            // what it held itself. With the group 1, 4 and 11, output 11 is compared with the old
            // output 1 and output 12 with the old output 12.
            EXPECT_EQ(vecOutput(cDevice.m_cProcObjs, ulOutput), vecOutput(*pcBefore, bMember ? ulLeader : ulOutput))
                << ulOutput;
            EXPECT_EQ(cDevice.m_cMemoryInfo.ulLinkMasks[ulOutput], aulMasks[ulOutput]);
        }
        CByteBuilder cMasks;
        for (const uint32_t ulMask : aulMasks)
            cMasks.cAddInt32(ulMask);
        // The sixteen masks travel in one message ahead of the output sections. The sections are
        // built after vSetLinking, so they already carry the leader's settings.
        std::vector<ByteVector> vecExpected = {vecTarskRecord(-1, 0, SET_LINKS, cMasks)};
        for (ByteVector& vecMessage : vecSections(cDevice, {6, 7, 8, 9}))
            vecExpected.push_back(vecMessage);
        EXPECT_EQ(vecQueued(cDevice), vecExpected);
    }
}

TEST_F(CTarskDeviceCopyPasteTest, TheLinkingCommandRunsTheWindowOnTheOutputMasksAndOnlyOkAppliesThem)
{
    CTarskDevice& cDevice = cAddTarsk();
    std::vector<uint32_t> vecShown;
    // Answer 0 runs first so that the second pass can show whether it left anything behind.
    for (const uint32_t ulAnswer : {0u, 1u})
    {
        m_cServices.cWindow().vAnswerLinkMatrix(
            [&](const CLinkMatrixRequest& cRequest)
            {
                EXPECT_TRUE(cDevice.m_bRoutingWizardActive);
                EXPECT_EQ(cRequest.cMatrices.size(), 1u);
                // The masks are noted before fnApply runs. After the second pass vecShown thus
                // holds what the window was offered once the first answer had been given.
                vecShown = cRequest.cMatrices.at(0).cMasks;
                // The first two entries are both 3, which links outputs 0 and 1. The other
                // fourteen are single bits, so those outputs stay on their own.
                if (ulAnswer == 1)
                    cRequest.fnApply({{3, 3, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768}});
                return ulAnswer;
            });
        vDispatch(cEdit(cDevice, -1, 0, 20, 0, 0, VALUE_FLAG, 1));
        // The window's answer is handled while the pending work runs, so this has to come before
        // the check that the wizard flag is down again.
        m_cServices.cQueue().ulRunPending();
        EXPECT_FALSE(cDevice.m_bRoutingWizardActive);
    }
    // Still single bits on the second pass, 1 for output 0 and 0x8000 for output 15, so the first
    // answer changed no mask here.
    EXPECT_EQ(vecShown.at(0), 1u);
    EXPECT_EQ(vecShown.at(15), 0x8000u);
    EXPECT_EQ(cDevice.m_cMemoryInfo.ulLinkMasks[1], 3u);
    // One message for the masks and four for the output sections, all from the second pass. A
    // fifth section or anything queued by answer 0 would raise the count.
    EXPECT_EQ(vecQueued(cDevice).size(), 5u);
}

TEST_F(CTarskDeviceCopyPasteTest, TheMenuOffersWhatTheRestrictionsAndTheClipboardAllow)
{
    struct Case
    {
        const char* pchName;
        uint32_t ulRestrictions;
        int32_t lClipboard;
        std::vector<std::string> vecEntries;
    };
    const std::vector<std::string> vecCopyItems = {"Save Output Channel Settings", "", "Copy Output Channel"};
    // Bit 5 takes away saving, copying and pasting and leaves the load entry. Bit 2 takes away
    // loading and both output pastes, since these would change the EQ, but leaves saving and
    // copying. Bit 4 takes away just the device paste.
    const std::vector<Case> vecCases = {
        {"nothing copied",
         0,
         CLIPBOARD_EMPTY,
         {"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel", "Copy Device"}},
        {"an output copied",
         0,
         CLIPBOARD_OUTPUT_CHANNEL,
         {"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel",
          "Paste Output Channel", "Paste Output Channel EQ + Xover Only", "Copy Device"}},
        {"a device copied",
         0,
         CLIPBOARD_DEVICE,
         {"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel", "Copy Device",
          "Paste Device"}},
        {"copying restricted", 1u << 5, CLIPBOARD_DEVICE, {"Load Output Channel Settings"}},
        {"EQ restricted",
         1u << 2,
         CLIPBOARD_OUTPUT_CHANNEL,
         {"Save Output Channel Settings", "", "Copy Output Channel", "Copy Device"}},
        {"device paste restricted",
         1u << 4,
         CLIPBOARD_DEVICE,
         {"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel", "Copy Device"}},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CTarskDevice& cDevice = cAddTarsk();
        // The lock word is set in all cases, also in those with no restriction flag, so the
        // shorter menus come from the flags and not from the lock word alone.
        cDevice.m_cDeviceInfo.ulLockWord = RESTRICTED_PANEL | 1234;
        cDevice.m_cDeviceInfo.ulRestrictionFlags = cCase.ulRestrictions;
        // The kind is set without copying anything. The paste entries are thus expected from the
        // kind alone, whether or not an image stands behind it.
        m_cCore.m_cTarskClipboard.m_lKind = cCase.lClipboard;
        EXPECT_EQ(vecChannelMenu(m_cServices.cWindow(), cDevice, 3), cCase.vecEntries);
    }
}

TEST_F(CTarskDeviceCopyPasteTest, AnOutputPastedOnALinkedOutputOfAnotherUnitReachesTheWholeGroupWithItsName)
{
    CTarskDevice& cFrom = cMarkedTarsk("Src");
    CTarskDevice& cTo = cMarkedTarsk("Dst");
    // Output 6 is the one pasted on and output 7 follows by its link. Output 8 lies just outside
    // the group and must not change.
    vLink(cTo, {6, 7});
    vChooseFromChannelMenu(m_cServices.cWindow(), cFrom, 2, CTarskDevice::MENU_COPY_OUTPUT_CHANNEL);
    EXPECT_EQ(m_cCore.m_cTarskClipboard.m_lKind, CLIPBOARD_OUTPUT_CHANNEL);
    const auto pcBefore = std::make_unique<TarskProcObjs>(cTo.m_cProcObjs);
    vChooseFromChannelMenu(m_cServices.cWindow(), cTo, 6, CTarskDevice::MENU_PASTE_OUTPUT_CHANNEL);
    for (const uint32_t ulOutput : {6u, 7u})
    {
        EXPECT_EQ(vecOutput(cTo.m_cProcObjs, ulOutput), vecOutput(cFrom.m_cProcObjs, 2));
        EXPECT_STREQ(cTo.m_cMemoryInfo.ucChannelNames[ulOutput], "Src 3");
    }
    EXPECT_EQ(vecOutput(cTo.m_cProcObjs, 8), vecOutput(*pcBefore, 8));
    // A full paste also changes names, and here sections 125 and 0 are queued around the four
    // output sections. The order is part of the check.
    EXPECT_EQ(vecQueued(cTo), vecSections(cTo, {125, 6, 7, 8, 9, 0}));

    // Without this the messages of the first paste would still be in the queue and the last
    // comparison would fail.
    cTo.m_cMessageQueue.clear();
    vChooseFromChannelMenu(m_cServices.cWindow(), cFrom, 9, CTarskDevice::MENU_COPY_OUTPUT_CHANNEL);
    const ByteVector vecDelay = vecBlock(cTo.m_cProcObjs.m_acDelay[6]);
    // The paste is made on output 7 while the checks look at output 6, so they hold only if the
    // link carries the EQ across.
    vChooseFromChannelMenu(m_cServices.cWindow(), cTo, 7, CTarskDevice::MENU_PASTE_OUTPUT_CHANNEL_EQ);
    EXPECT_EQ(vecEQ(cTo.m_cProcObjs, 6), vecEQ(cFrom.m_cProcObjs, 9));
    EXPECT_EQ(vecBlock(cTo.m_cProcObjs.m_acDelay[6]), vecDelay);
    // The name stays that of the first paste. Had the EQ paste taken names too, it would read "Src
    // 10", and sections 125 and 0 would be missing from the expected list.
    EXPECT_STREQ(cTo.m_cMemoryInfo.ucChannelNames[6], "Src 3");
    EXPECT_EQ(vecQueued(cTo), vecSections(cTo, {6, 7, 8, 9}));
}

TEST_F(CTarskDeviceCopyPasteTest, ADevicePasteTakesEverythingButTheSampleRateAndNamingByteAndEndsTheCurrentPreset)
{
    CTarskDevice& cFrom = cMarkedTarsk("Src");
    CTarskDevice& cTo = cAddTarsk();
    // The two devices get different values for the fields a paste must leave alone, so a value
    // carried over by mistake would show.
    cFrom.m_cMemoryInfo.ulSampleRate = 96000;
    cFrom.m_cMemoryInfo.ucNamingByte = 7;
    cTo.m_cMemoryInfo.ulSampleRate = 48000;
    cTo.m_cDeviceInfo.ucCurrentPreset = 3;
    vLink(cFrom, {0, 1});

    // A paste of the wrong kind, or of a device the clipboard names but never took, changes nothing.
    const ByteVector vecUntouched = vecSettings(cTo);
    CTarskClipboard& cClipboard = cTo.m_pcCore->m_cTarskClipboard;
    ASSERT_FALSE(cClipboard.m_pcImage);
    // Here the kind says a device was copied but m_pcImage is still null. vPasteSettings is called
    // directly and has to return without reading the image.
    cClipboard.m_lKind = CLIPBOARD_DEVICE;
    cTo.vPasteSettings(CTarskDevice::MENU_PASTE_DEVICE, 0);
    EXPECT_EQ(vecSettings(cTo), vecUntouched);
    EXPECT_TRUE(cTo.m_cMessageQueue.empty());
    // Now there is an image, but the clipboard holds an output. The device paste must go by the
    // kind and do nothing.
    vChooseFromChannelMenu(m_cServices.cWindow(), cFrom, 0, CTarskDevice::MENU_COPY_OUTPUT_CHANNEL);
    vChooseFromChannelMenu(m_cServices.cWindow(), cTo, 0, CTarskDevice::MENU_PASTE_DEVICE);
    EXPECT_EQ(vecSettings(cTo), vecUntouched);
    EXPECT_TRUE(cTo.m_cMessageQueue.empty());

    vChooseFromChannelMenu(m_cServices.cWindow(), cFrom, 0, CTarskDevice::MENU_COPY_DEVICE);
    // The menu is opened on output 5, yet the paste covers the unit: each output takes the source
    // output of the same number, with no shift.
    vChooseFromChannelMenu(m_cServices.cWindow(), cTo, 5, CTarskDevice::MENU_PASTE_DEVICE);
    for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
        EXPECT_EQ(vecOutput(cTo.m_cProcObjs, ulOutput), vecOutput(cFrom.m_cProcObjs, ulOutput));
    EXPECT_EQ(cTo.m_cMemoryInfo.ulSampleRate, 48000u);
    // The target keeps 0 and does not take the source's 7, just as it keeps its own 48000 rather
    // than 96000.
    EXPECT_EQ(cTo.m_cMemoryInfo.ucNamingByte, 0);
    // The link masks do come along: outputs 0 and 1 were linked on the source, giving 1 + 2 = 3.
    EXPECT_EQ(cTo.m_cMemoryInfo.ulLinkMasks[1], 3u);
    EXPECT_STREQ(cTo.m_cMemoryInfo.ucChannelNames[4], "Src 5");
    EXPECT_EQ(cTo.m_cDeviceInfo.ucCurrentPreset, 0);
    EXPECT_EQ(vecQueued(cTo), vecSections(cTo, {125, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(CTarskDeviceCopyPasteTest, CoreLinksCopyWhatTheirFlagsKeepAndSendWhatChanged)
{
    CTarskDevice& cFrom = cMarkedTarsk("Src");
    CTarskDevice& cTo = cAddTarsk();
    const auto pcBefore = std::make_unique<TarskProcObjs>(cTo.m_cProcObjs);

    // Source output 1 goes to target output 8. NO_DELAY keeps the target's delay, while gain,
    // limiter, EQ and crossover are taken over.
    cTo.vCopyChannelSettings(&cFrom, 1, 8, LEAVE_OUT | NO_DELAY);
    // A reference and not a copy, so the checks after the second copy below see the new state
    // through the same name.
    const TarskProcObjs& cImage = cTo.m_cProcObjs;
    EXPECT_EQ(vecBlock(cImage.m_acDelay[8]), vecBlock(pcBefore->m_acDelay[8]));
    EXPECT_EQ(vecBlock(cImage.m_acLimiter[8]), vecBlock(cFrom.m_cProcObjs.m_acLimiter[1]));
    EXPECT_EQ(vecBlock(cImage.m_acOutputGain[8]), vecBlock(cFrom.m_cProcObjs.m_acOutputGain[1]));
    EXPECT_EQ(vecEQ(cImage, 8), vecEQ(cFrom.m_cProcObjs, 1));
    // A single section goes out, unlike the menu paste, which queues all four output sections and
    // two more.
    EXPECT_EQ(vecQueued(cTo), vecSections(cTo, {8}));

    cTo.m_cMessageQueue.clear();
    // Gives one crosspoint of the source a value of its own, borrowed from an output gain. Without
    // a difference between the devices, a kept crosspoint could not be told from a copied one.
    cFrom.m_cProcObjs.m_acCrosspoint[4][9] = cFrom.m_cProcObjs.m_acOutputGain[3];
    cTo.vCopyDeviceSettings(&cFrom, LEAVE_OUT | NO_MATRIX);
    EXPECT_EQ(vecOutput(cTo.m_cProcObjs, 15), vecOutput(cFrom.m_cProcObjs, 15));
    const auto fnCrosspoint = [](const TarskProcObjs& cFrom) { return vecBlock(cFrom.m_acCrosspoint[4][9]); };
    EXPECT_EQ(fnCrosspoint(cImage), fnCrosspoint(*pcBefore));
    // Confirms that the two sides differ, so that the equality above really shows the matrix was
    // left out.
    EXPECT_NE(fnCrosspoint(cImage), fnCrosspoint(cFrom.m_cProcObjs));
    EXPECT_STREQ(cTo.m_cMemoryInfo.ucChannelNames[15], "Src 16");
    // NO_MATRIX limits what is copied but not what is sent: all ten numbered sections still follow
    // section 125.
    EXPECT_EQ(vecQueued(cTo), vecSections(cTo, {125, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

/*
 * Copies settings between channels and devices and checks three things each time: the block bytes,
 * the channel names and the messages queued for the unit. Devices are first marked so that a
 * block's values reveal which channel and device it came from. Most copies run through the channel
 * context menu with a prepared answer, while link copies, modules and some file loads call the
 * device directly. The clipboard belongs to the core and outlives a single paste or device, so
 * tests that depend on its contents clear it first. Expected messages are built from the device
 * after the operation, which ties the queue to the final state.
 */
#include "core/CClipboardRecords.h"
#include "devices/ChannelContextMenu.h"
#include "devices/ModuleDataFixture.h"
#include "devices/SettingsImageFixture.h"
#include "devices/jux/JuxDeviceFixture.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>

namespace
{
// Written to the lock word together with the restriction flags; the cases without restrictions
// leave both fields as the new device has them.
constexpr uint32_t LOCKED_RESTRICTED = 0x20000u | 1234u;
// Selects the frequency in equaliser bands and in dynamic EQ bands alike.
constexpr int32_t FILTER_FREQUENCY = 2;

// The block reports how many bytes it wrote, and only those are kept, so two blocks compare equal
// only if their lengths match too.
ByteVector vecBlock(const CProcObj& cBlock)
{
    uint8_t achBlock[64] = {};
    return ByteVector(achBlock, achBlock + cBlock.ulWriteBlock(achBlock, sizeof(achBlock)));
}

// Every block of one channel as the unit gets it, the second gain and the matrix rows of an output included.
ByteVector vecChannel(const JuxProcObjs& cImage, uint32_t ulChannel)
{
    // Names and link masks live in the memory information and are not part of these bytes, so
    // tests check names separately. Inputs and outputs are made of different blocks, so only
    // channels of the same kind can sensibly be compared.
    ByteVector vecBytes;
    const auto fnAdd = [&vecBytes](const CProcObj& cBlock)
    {
        const ByteVector vecOne = vecBlock(cBlock);
        vecBytes.insert(vecBytes.end(), vecOne.begin(), vecOne.end());
    };
    fnAdd(cImage.m_acChannelGain[ulChannel]);
    fnAdd(cImage.m_acDelay[ulChannel]);
    if (ulChannel < 8)
    {
        for (const CFilterObj& cBand : cImage.m_acInputEQ[ulChannel])
            fnAdd(cBand);
        fnAdd(cImage.m_acInputFilter[ulChannel]);
        fnAdd(cImage.m_acCompressor[ulChannel]);
        for (const CDEQObj& cBand : cImage.m_acDEQ[ulChannel])
            fnAdd(cBand);
        return vecBytes;
    }
    const uint32_t ulOutput = ulChannel - 8;
    for (const CFilterObj& cBand : cImage.m_acOutputEQ[ulOutput])
        fnAdd(cBand);
    // The blocks have different types, and a braced list in a range-for needs a single element
    // type, hence the casts to the common base. Pointers also avoid copying a block down to its
    // base part.
    for (const CProcObj* pcBlock : {static_cast<const CProcObj*>(&cImage.m_acHighPass[ulOutput]),
                                    static_cast<const CProcObj*>(&cImage.m_acLowPass[ulOutput]),
                                    static_cast<const CProcObj*>(&cImage.m_acLimiter[ulOutput]),
                                    static_cast<const CProcObj*>(&cImage.m_acOutputGain2[ulOutput])})
        fnAdd(*pcBlock);
    return vecBytes;
}

class CJuxDeviceCopyPasteTest : public CJuxDeviceFixture
{
protected:
    // A device whose channels differ from each other in every block copied, with own-bit link masks.
    CJuxDevice& cMarkedJux(int32_t lBase, uint32_t ulType = JUX_KOB)
    {
        // The mark is the channel number plus the base. With base 20, channel 12 gets mark 32:
        // gain -320, name C32, band 15 at 13200 and second gain -160. Two devices with bases at
        // least 16 apart share no mark. Each link mask holds just the channel's own bit, counted
        // within its group of eight, so no channel starts out linked.
        CJuxDevice& cDevice = cAddJux(ulType);
        JuxProcObjs& cImage = cDevice.m_cProcObjs;
        for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
        {
            const auto lMark = static_cast<int32_t>(ulChannel) + lBase;
            vSetValue(cImage.m_acChannelGain[ulChannel], 0, -10 * lMark);
            vSetValue(cImage.m_acDelay[ulChannel], 0, lMark);
            cDevice.m_cMemoryInfo.ucLinkMasks[ulChannel] = static_cast<uint8_t>(1u << (ulChannel % 8));
            std::snprintf(cDevice.m_cMemoryInfo.ucChannelNames[ulChannel], 12, "C%d", lMark);
            if (ulChannel < 8)
            {
                vSetValue(cImage.m_acInputEQ[ulChannel][0], FILTER_FREQUENCY, 10000 + 100 * lMark);
                vSetValue(cImage.m_acDEQ[ulChannel][1], FILTER_FREQUENCY, 20000 + 100 * lMark);
                vSetValue(cImage.m_acCompressor[ulChannel], 1, lMark);
                continue;
            }
            vSetValue(cImage.m_acOutputEQ[ulChannel - 8][15], FILTER_FREQUENCY, 10000 + 100 * lMark);
            vSetValue(cImage.m_acLimiter[ulChannel - 8], 1, 1000 + 10 * lMark);
            vSetValue(cImage.m_acOutputGain2[ulChannel - 8], 0, -5 * lMark);
        }
        return cDevice;
    }

    // Builds one mask from the whole list, then gives it to each member, as partners must carry
    // the same bits. Channels 8 and 9 both get 0x03. Inputs and outputs use the same bit
    // positions, so a list must stay within one group, and masks of channels outside the list are
    // left as they were.
    static void vLink(CJuxDevice& cDevice, const std::vector<uint32_t>& cChannels)
    {
        uint8_t ucMask = 0;
        for (const uint32_t ulChannel : cChannels)
            ucMask = static_cast<uint8_t>(ucMask | 1u << (ulChannel % 8));
        for (const uint32_t ulChannel : cChannels)
            cDevice.m_cMemoryInfo.ucLinkMasks[ulChannel] = ucMask;
    }

    // Builds the messages from the device as it stands at the call, so it has to run after the
    // operation under test. Comparing the result with the queue checks which sections were sent,
    // their order and their contents.
    static std::vector<ByteVector> vecSections(const CJuxDevice& cDevice, const std::vector<uint32_t>& cSections)
    {
        std::vector<ByteVector> vecMessages;
        for (const uint32_t ulSection : cSections)
            vecMessages.push_back(vecBytes(*cDevice.pcBuildPresetDataMessage(0, ulSection)));
        return vecMessages;
    }
};
} // namespace

// Each case copies from one channel and pastes on another of the same device. Linked partners of
// the target must receive the same blocks, and the remaining channels, the source included, must
// keep their bytes.
TEST_F(CJuxDeviceCopyPasteTest, ChannelPastesWriteTheMenusChannelAndItsPartnersAndQueueTheirSections)
{
    struct Case
    {
        const char* pchName;
        uint32_t ulCopy;
        uint32_t ulFrom;
        uint32_t ulPaste;
        uint32_t ulTo;
        std::vector<uint32_t> vecLinked;
        std::vector<uint32_t> vecSections;
        bool bName;
    };
    // Section 125 is expected just where the name is pasted along with the blocks. The EQ-only and
    // DEQ-only pastes queue two sections and no more.
    const std::vector<Case> vecCases = {
        {"whole input",
         CJuxDevice::MENU_COPY_INPUT_CHANNEL,
         2,
         CJuxDevice::MENU_PASTE_INPUT_CHANNEL,
         5,
         {},
         {125, 0, 1, 2},
         true},
        {"whole output onto a pair",
         CJuxDevice::MENU_COPY_OUTPUT_CHANNEL,
         12,
         CJuxDevice::MENU_PASTE_OUTPUT_CHANNEL,
         8,
         {8, 9},
         {125, 5, 6, 2},
         true},
        {"input EQ", CJuxDevice::MENU_COPY_INPUT_CHANNEL, 1, CJuxDevice::MENU_PASTE_INPUT_EQ, 6, {}, {0, 1}, false},
        {"input DEQ",
         CJuxDevice::MENU_COPY_INPUT_CHANNEL,
         1,
         CJuxDevice::MENU_PASTE_INPUT_DEQ,
         6,
         {6, 7},
         {0, 1},
         false},
        {"output EQ and crossover",
         CJuxDevice::MENU_COPY_OUTPUT_CHANNEL,
         15,
         CJuxDevice::MENU_PASTE_OUTPUT_EQ,
         10,
         {},
         {5, 6},
         false},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CJuxDevice& cDevice = cMarkedJux(0);
        if (!cCase.vecLinked.empty())
            vLink(cDevice, cCase.vecLinked);
        const auto pcBefore = std::make_unique<JuxProcObjs>(cDevice.m_cProcObjs);
        vChooseFromChannelMenu(m_cServices.cWindow(), cDevice, cCase.ulFrom, cCase.ulCopy);
        vChooseFromChannelMenu(m_cServices.cWindow(), cDevice, cCase.ulTo, cCase.ulPaste);

        // Without links the menu's channel is the only target; otherwise the linked list already
        // contains it.
        std::vector<uint32_t> vecTargets =
            cCase.vecLinked.empty() ? std::vector<uint32_t>{cCase.ulTo} : cCase.vecLinked;
        for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
        {
            SCOPED_TRACE(ulChannel);
            const bool bTarget = std::find(vecTargets.begin(), vecTargets.end(), ulChannel) != vecTargets.end();
            const ByteVector vecNow = vecChannel(cDevice.m_cProcObjs, ulChannel);
            if (!bTarget)
            {
                EXPECT_EQ(vecNow, vecChannel(*pcBefore, ulChannel));
                continue;
            }
            const bool bWhole = cCase.bName;
            // Checks both directions at once: a whole paste must make the target equal to the
            // source, and a partial one must leave a difference, which the marked gains guarantee.
            // For the name, the pasted pair 8 and 9 both read C12, while a partial paste onto 6
            // keeps C6.
            EXPECT_EQ(vecNow == vecChannel(*pcBefore, cCase.ulFrom), bWhole);
            EXPECT_EQ(std::string(cDevice.m_cMemoryInfo.ucChannelNames[ulChannel]),
                      'C' + std::to_string(bWhole ? cCase.ulFrom : ulChannel));
        }
        EXPECT_EQ(vecQueued(cDevice), vecSections(cDevice, cCase.vecSections));
    }

    // The partial pastes take exactly their blocks.
    CJuxDevice& cDevice = cMarkedJux(0);
    // One copy feeds both pastes, so the clipboard must survive the first. After the DEQ paste the
    // EQ still has to differ, and after the EQ paste the gain still has to.
    vChooseFromChannelMenu(m_cServices.cWindow(), cDevice, 1, CJuxDevice::MENU_COPY_INPUT_CHANNEL);
    vChooseFromChannelMenu(m_cServices.cWindow(), cDevice, 6, CJuxDevice::MENU_PASTE_INPUT_DEQ);
    EXPECT_EQ(vecBlock(cDevice.m_cProcObjs.m_acDEQ[6][1]), vecBlock(cDevice.m_cProcObjs.m_acDEQ[1][1]));
    EXPECT_NE(vecBlock(cDevice.m_cProcObjs.m_acInputEQ[6][0]), vecBlock(cDevice.m_cProcObjs.m_acInputEQ[1][0]));
    vChooseFromChannelMenu(m_cServices.cWindow(), cDevice, 6, CJuxDevice::MENU_PASTE_INPUT_EQ);
    EXPECT_EQ(vecBlock(cDevice.m_cProcObjs.m_acInputEQ[6][0]), vecBlock(cDevice.m_cProcObjs.m_acInputEQ[1][0]));
    EXPECT_NE(vecBlock(cDevice.m_cProcObjs.m_acChannelGain[6]), vecBlock(cDevice.m_cProcObjs.m_acChannelGain[1]));
}

TEST_F(CJuxDeviceCopyPasteTest, DevicePastesAndLinkCopiesTakeTheSourceByCategoryAndClearTheCurrentPreset)
{
    // Base 20 keeps the source's marks, 20 to 35, clear of the target's 0 to 15. The sample rate
    // and the bypass flag are set apart as well, to tell what a device paste carries over from
    // what it leaves.
    CJuxDevice& cSource = cMarkedJux(20);
    cSource.m_cMemoryInfo.ulSampleRate = 48000;
    cSource.m_bEQBypassAll[3] = 1;
    CJuxDevice& cDevice = cMarkedJux(0);
    cDevice.m_cMemoryInfo.ulSampleRate = 96000;
    cDevice.m_cDeviceInfo.ucCurrentPreset = 4;

    // An empty clipboard pastes nothing and queues nothing, but no preset is current any more.
    m_cCore.vClearClipboardKinds();
    vChooseFromChannelMenu(m_cServices.cWindow(), cDevice, 3, CJuxDevice::MENU_PASTE_DEVICE);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());

    vChooseFromChannelMenu(m_cServices.cWindow(), cSource, 9, CJuxDevice::MENU_COPY_DEVICE);
    vChooseFromChannelMenu(m_cServices.cWindow(), cDevice, 3, CJuxDevice::MENU_PASTE_DEVICE);
    for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
        EXPECT_EQ(vecChannel(cDevice.m_cProcObjs, ulChannel), vecChannel(cSource.m_cProcObjs, ulChannel));
    EXPECT_STREQ(cDevice.m_cMemoryInfo.ucChannelNames[12], "C32");
    // The sample rate and the bypass flag stay with the target in a menu paste, although the
    // blocks and names come over. The link copy further down does take the bypass flag.
    EXPECT_EQ(cDevice.m_cMemoryInfo.ulSampleRate, 96000u);
    EXPECT_EQ(cDevice.m_bEQBypassAll[3], 0);
    EXPECT_EQ(vecQueued(cDevice), vecSet(cDevice, 0));

    // A device link leaving out the output gains keeps this device's and copies everything else.
    CJuxDevice& cLinked = cMarkedJux(0);
    const auto pcBefore = std::make_unique<JuxProcObjs>(cLinked.m_cProcObjs);
    // With this mask both gains of each output stay as they were, while the limiters and whole
    // inputs, their gain included, come from the source.
    cLinked.vCopyDeviceSettings(&cSource, 0x102);
    for (uint32_t ulChannel = 8; ulChannel < 16; ++ulChannel)
    {
        EXPECT_EQ(vecBlock(cLinked.m_cProcObjs.m_acChannelGain[ulChannel]),
                  vecBlock(pcBefore->m_acChannelGain[ulChannel]));
        EXPECT_EQ(vecBlock(cLinked.m_cProcObjs.m_acOutputGain2[ulChannel - 8]),
                  vecBlock(pcBefore->m_acOutputGain2[ulChannel - 8]));
        EXPECT_EQ(vecBlock(cLinked.m_cProcObjs.m_acLimiter[ulChannel - 8]),
                  vecBlock(cSource.m_cProcObjs.m_acLimiter[ulChannel - 8]));
    }
    EXPECT_EQ(vecChannel(cLinked.m_cProcObjs, 2), vecChannel(cSource.m_cProcObjs, 2));
    EXPECT_EQ(cLinked.m_bEQBypassAll[3], 1);
    EXPECT_EQ(vecQueued(cLinked), vecSet(cLinked, 0));

    // A channel link copy from channel 9 to channel 13 queues the section of outputs 5-8; one from beyond the
    // channels copies and queues nothing.
    CJuxDevice& cChannel = cMarkedJux(0);
    cChannel.vCopyChannelSettings(&cSource, 9, 13, 0);
    EXPECT_EQ(vecChannel(cChannel.m_cProcObjs, 13), vecChannel(cSource.m_cProcObjs, 9));
    EXPECT_EQ(vecQueued(cChannel), vecSections(cChannel, {6}));
    // Emptied so that the final check sees only what the copy from channel 16 queues; valid
    // channels end at 15.
    cChannel.m_cMessageQueue.clear();
    cChannel.vCopyChannelSettings(&cSource, 16, 13, 0);
    EXPECT_TRUE(cChannel.m_cMessageQueue.empty());
}

// A Mok image has no second gain to give, so the one already on the Jux output must stay, unlike
// in the file import at the end, which resets it.
TEST_F(CJuxDeviceCopyPasteTest, AMokOutputPastesItsBlocksAndNameButNoSecondGain)
{
    CJuxDevice& cDevice = cMarkedJux(0);
    const auto pcBefore = std::make_unique<JuxProcObjs>(cDevice.m_cProcObjs);
    m_cCore.vClearClipboardKinds();
    CMokClipboard& cMok = m_cCore.m_cMokClipboard;
    cMok.m_lKind = CLIPBOARD_OUTPUT_CHANNEL;
    // Gains and names are indexed by channel, here 5, but the output equaliser by output, here 1,
    // since Mok outputs begin at channel 4. On the Jux side outputs begin at 8, so channel 10
    // takes the bands into index 2.
    cMok.m_ulOutputChannel = 5;
    cMok.m_pcImage = std::make_unique<MokProcObjs>();
    vSetValue(cMok.m_pcImage->m_acChannelGain[5], 0, -1200);
    vSetValue(cMok.m_pcImage->m_acOutputEQ[1][15], FILTER_FREQUENCY, 77700);
    std::strcpy(cMok.m_cMemoryInfo.ucChannelNames[5], "Mok Sub");

    EXPECT_EQ(vecChannelMenu(m_cServices.cWindow(), cDevice, 10),
              (std::vector<std::string>{"Load Output Channel Settings", "Save Output Channel Settings", "",
                                        "Copy Output Channel", "Paste Output Channel", "Copy Device"}));
    vChooseFromChannelMenu(m_cServices.cWindow(), cDevice, 10, CJuxDevice::MENU_PASTE_OUTPUT_CHANNEL);
    EXPECT_EQ(vecBlock(cDevice.m_cProcObjs.m_acChannelGain[10]), vecBlock(cMok.m_pcImage->m_acChannelGain[5]));
    EXPECT_EQ(vecBlock(cDevice.m_cProcObjs.m_acOutputEQ[2][15]), vecBlock(cMok.m_pcImage->m_acOutputEQ[1][15]));
    EXPECT_EQ(vecBlock(cDevice.m_cProcObjs.m_acOutputGain2[2]), vecBlock(pcBefore->m_acOutputGain2[2]));
    EXPECT_EQ(std::string(cDevice.m_cMemoryInfo.ucChannelNames[10]), "Mok Sub");
    EXPECT_EQ(vecQueued(cDevice), vecSections(cDevice, {125, 5, 6, 2}));
}

TEST_F(CJuxDeviceCopyPasteTest, TheMenuOffersWhatTheRestrictionsAndTheClipboardAllow)
{
    struct Case
    {
        const char* pchName;
        uint32_t ulType;
        uint32_t ulRestrictions;
        uint32_t ulChannel;
        std::vector<std::string> vecItems;
    };
    // The same restriction bit 17 is tried on two models, as 508 keeps its device copy where 501
    // loses it. A channel the model lacks, or an output whose EQ is hidden, gets an empty menu.
    // Bit 4 leaves copying alone and shows its effect only on pastes.
    const std::vector<Case> vecCases = {
        {"unlocked input", 501, 0, 2, {"Copy Input Channel", "Copy Device"}},
        {"input the model lacks", 525, 0, 5, {}},
        {"output EQ hidden", 501, 1u << 15, 9, {}},
        {"device copies barred",
         501,
         1u << 17,
         9,
         {"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel"}},
        {"device copies barred but on 508",
         508,
         1u << 17,
         9,
         {"Load Output Channel Settings", "Save Output Channel Settings", "", "Copy Output Channel", "Copy Device"}},
        {"input DEQ edits barred", 501, 1u << 4, 0, {"Copy Input Channel", "Copy Device"}},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.pchName);
        // A channel left on the clipboard would add paste entries to the lists expected here.
        m_cCore.vClearClipboardKinds();
        CJuxDevice& cDevice = cAddJux(cCase.ulType);
        if (cCase.ulRestrictions != 0)
        {
            cDevice.m_cDeviceInfo.ulLockWord = LOCKED_RESTRICTED;
            cDevice.m_cDeviceInfo.ulRestrictionFlags = cCase.ulRestrictions;
        }
        EXPECT_EQ(vecChannelMenu(m_cServices.cWindow(), cDevice, cCase.ulChannel), cCase.vecItems);
    }

    // A copied input offers its pastes on inputs, less those the restrictions bar.
    CJuxDevice& cDevice = cAddJux();
    vChooseFromChannelMenu(m_cServices.cWindow(), cDevice, 1, CJuxDevice::MENU_COPY_INPUT_CHANNEL);
    EXPECT_EQ(vecChannelMenu(m_cServices.cWindow(), cDevice, 3),
              (std::vector<std::string>{"Copy Input Channel", "Paste Input Channel", "Paste Input Channel EQ Only",
                                        "Paste Input Channel DEQ Only", "Copy Device"}));
    cDevice.m_cDeviceInfo.ulLockWord = LOCKED_RESTRICTED;
    cDevice.m_cDeviceInfo.ulRestrictionFlags = 1u << 4;
    // With DEQ edits barred the whole-channel paste goes as well as the DEQ one, because it would
    // write the DEQ too; the EQ paste remains.
    EXPECT_EQ(vecChannelMenu(m_cServices.cWindow(), cDevice, 3),
              (std::vector<std::string>{"Copy Input Channel", "Paste Input Channel EQ Only", "Copy Device"}));
}

// Module loads address outputs counted from zero, so output 1 is channel 9, while the alerts count
// from one and call it Channel 2.
TEST_F(CJuxDeviceCopyPasteTest, ModulesRefuseLinkedOutputsAskForEveryOutputTheyReachAndLoadWithLocksAndNames)
{
    CJuxDevice& cDevice = cAddJux(525);
    for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
        cDevice.m_cMemoryInfo.ucLinkMasks[ulChannel] = static_cast<uint8_t>(1u << (ulChannel % 8));
    vLink(cDevice, {9, 10});
    EXPECT_FALSE(cDevice.bConfirmModuleLoad(alSelect({1, 2})));
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative,
              "Cannot load module as 2 or more of the selected channels are linked together.\n");

    // Output 10 gets its own bit back first. Channel 9 still carries the old shared mask at that
    // point, until the next call replaces it with one for 9 and 13.
    vLink(cDevice, {10});
    vLink(cDevice, {9, 13});
    // The answer must be in place before the load is confirmed. Outputs 1 and 4 are chosen, yet
    // three are listed: Channel 6 is channel 13, reached through its link with channel 9.
    m_cServices.cWindow().vAnswerQuestion(
        "Loading this module will overwrite any changes made to the following output channels:\n"
        "Channel 2\nChannel 5\nChannel 6\n",
        FIRST_BUTTON);
    EXPECT_TRUE(cDevice.bConfirmModuleLoad(alSelect({1, 4})));

    // Output 3 is channel 11 in the gain, delay and name arrays and index 3 in the equaliser. The
    // name keeps 11 characters, leaving room for the terminator in a field of 12.
    const ByteVector vecData = vecModule({{"Low Frequency1", -600, 480, 0x20, 0x1000}});
    cDevice.vLoadModule(vecData.data(), static_cast<uint32_t>(vecData.size()), alSelect({3}), false);
    EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acChannelGain[11], 0), -600);
    EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acDelay[11], 0), 480);
    EXPECT_EQ(cDevice.m_cProcObjs.m_acChannelGain[11].ucGetLockByte(), 0x02);
    EXPECT_EQ(cDevice.m_cProcObjs.m_acOutputEQ[3][3].ucGetLockByte(), 0x80);
    EXPECT_STREQ(cDevice.m_cMemoryInfo.ucChannelNames[11], "Low Frequen");
    EXPECT_EQ(vecQueued(cDevice), vecSections(cDevice, {125, 2, 5, 6}));

    // Onto a linked output its partner follows, the name cut to whole characters; a module cut short loads nothing.
    cDevice.m_cMessageQueue.clear();
    // The last letter takes two bytes, the eleventh and twelfth, so a plain cut after 11 bytes
    // would leave half of it. The whole letter is dropped and ten characters remain, on channel 9
    // and on its partner 13.
    const ByteVector vecHigh = vecModule({{"Tweeter Hi\xC3\xA9", -300, 96, 0, 0}});
    cDevice.vLoadModule(vecHigh.data(), static_cast<uint32_t>(vecHigh.size()), alSelect({1}), false);
    EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acChannelGain[13], 0), -300);
    EXPECT_STREQ(cDevice.m_cMemoryInfo.ucChannelNames[13], "Tweeter Hi");
    EXPECT_STREQ(cDevice.m_cMemoryInfo.ucChannelNames[9], "Tweeter Hi");
    const ByteVector vecBefore = vecSettings(cDevice);
    cDevice.m_cMessageQueue.clear();
    // The buffer stays complete and only the stated size shrinks, so the loader has to go by the
    // size: nothing at all, a few bytes, and one byte short.
    for (const size_t ulSize : {size_t{0}, size_t{7}, vecHigh.size() - 1})
        cDevice.vLoadModule(vecHigh.data(), static_cast<uint32_t>(ulSize), alSelect({0}), false);
    EXPECT_EQ(vecSettings(cDevice), vecBefore);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
}

TEST_F(CJuxDeviceCopyPasteTest, OutputChannelFilesLoadIntoLinkedOutputsAndDamagedOnesAreRefused)
{
    const std::string strFolder = testing::TempDir() + "juxchannels";
    std::filesystem::create_directories(strFolder);
    const std::wstring strFile = std::filesystem::path(strFolder + "/Fill.pelmoopc").wstring();
    CJuxDevice& cSource = cMarkedJux(30);
    // The menu choice and the file name are prepared before the menu is shown, because showing it
    // runs the whole save. The source's channel 12 carries mark 42, which no channel of the
    // loading device has.
    m_cServices.cWindow().vAnswerPopupMenu(static_cast<int32_t>(CJuxDevice::MENU_SAVE_OUTPUT_CHANNEL));
    m_cServices.cWindow().vAnswerSavePanel(strFile);
    cSource.vShowChannelContextMenu(12, {});

    CJuxDevice& cDevice = cMarkedJux(0);
    vLink(cDevice, {10, 13, 14});
    m_cServices.cWindow().vAnswerPopupMenu(static_cast<int32_t>(CJuxDevice::MENU_LOAD_OUTPUT_CHANNEL));
    m_cServices.cWindow().vAnswerOpenPanel(strFile);
    cDevice.vShowChannelContextMenu(10, {});
    for (const uint32_t ulChannel : {10u, 13u, 14u})
        EXPECT_EQ(vecChannel(cDevice.m_cProcObjs, ulChannel), vecChannel(cSource.m_cProcObjs, 12));
    // A newly marked device serves as the reference for an untouched channel between the linked
    // ones.
    EXPECT_EQ(vecChannel(cDevice.m_cProcObjs, 11), vecChannel(cMarkedJux(0).m_cProcObjs, 11));
    // Unlike a whole-channel paste from the clipboard, loading the file queues no section 125.
    EXPECT_EQ(vecQueued(cDevice), vecSections(cDevice, {5, 6, 2}));

    // Cut short, it is refused and changes nothing.
    const std::uintmax_t ulSize = std::filesystem::file_size(strFile);
    std::filesystem::resize_file(strFile, ulSize - 3);
    CJuxDevice& cOther = cMarkedJux(0);
    const ByteVector vecBefore = vecSettings(cOther);
    // Called directly, so no menu or panel answer is needed.
    cOther.vLoadOutputChannelFile(9, strFile);
    EXPECT_EQ(vecSettings(cOther), vecBefore);
    // Has to stop the test on failure, since back() on an empty list is undefined.
    ASSERT_FALSE(m_cServices.cWindow().m_cAlerts.empty());
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts.back().strInformative, "Load Failed - Settings file corrupt");
    EXPECT_TRUE(cOther.m_cMessageQueue.empty());
}

TEST_F(CJuxDeviceCopyPasteTest, AMokOutputChannelFileLoadsWithoutItsFirAndResetsTheSecondGain)
{
    // Version 3: gain, delay, limiter, 16 bands, high-pass, low-pass, 1,024 FIR coefficients, the FIR file name.
    MokProcObjs cMok;
    vSetValue(cMok.m_acChannelGain[6], 0, -900);
    const std::string strPath = testing::TempDir() + "Horn.mokopc";
    {
        // The enclosing braces end the archive's life before the import opens the same file. The
        // writes must keep the order given above, as the fields follow one another without names.
        // Channel 6 is Mok output 2, hence the two indices.
        CXPArchive cArchive(std::filesystem::path(strPath).wstring(), CXPArchive::MODE_STORE);
        int32_t lVersion = 3;
        cArchive.bWrite(lVersion);
        cMok.m_acChannelGain[6].vSerialise(cArchive);
        cMok.m_acDelay[6].vSerialise(cArchive);
        cMok.m_acLimiter[2].vSerialise(cArchive);
        for (CFilterObj& cBand : cMok.m_acOutputEQ[2])
            cBand.vSerialise(cArchive);
        cMok.m_acHighPass[2].vSerialise(cArchive);
        cMok.m_acLowPass[2].vSerialise(cArchive);
        std::vector<int32_t> vecFIR(1024, 7);
        cArchive.bWriteBytes(vecFIR.data(), vecFIR.size() * sizeof(int32_t));
        CXPString strFIR("Horn.fir");
        strFIR.bSerialise(cArchive);
    }

    CJuxDevice& cDevice = cMarkedJux(0);
    cDevice.vImportMokOutputChannelFile(12, std::filesystem::path(strPath).wstring());
    EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acChannelGain[12], 0), -900);
    // The second gain was marked -60 on channel 12, so equality with a default block shows that
    // the import reset it rather than leaving it alone.
    CGainObj cDefault;
    cDefault.vSetDefaults();
    EXPECT_EQ(vecBlock(cDevice.m_cProcObjs.m_acOutputGain2[4]), vecBlock(cDefault));
    // The load goes through and still raises exactly one alert, telling the user that the
    // coefficients were left out.
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative, "FIR coefficients not loaded from file");
    EXPECT_EQ(vecQueued(cDevice), vecSections(cDevice, {5, 6, 2}));
}

/*
 * Checks how settings travel from one Rav device to another by clipboard pastes and link copies,
 * and from a Mok clipboard. SetUp gives the source distinct values, so a part of the target that
 * equals the source's must have been copied. The tests look at two things: which parts of a
 * channel arrived, compared as archive bytes, and which settings sections were queued for the
 * unit. Tests that need a new pair of devices for each case call SetUp again; the menu test keeps
 * one pair and resets what its cases depend on.
 */
#include "RavDeviceFixture.h"
#include "core/CClipboardRecords.h"
#include "devices/CommsMessageIDs.h"
#include "devices/MokProcObjs.h"
#include "support/CTestDevice.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace
{
// The parts of a channel a paste or link copy may take, each read back as archive bytes.
enum class EPart
{
    GAIN,
    DELAY,
    DYNAMICS, // compressor of an input, limiter of an output
    EQ,       // the EQ bands with the input filter, or with both crossover filters
    DEQ,
    NAME,
    CROSSPOINTS,
};
using Parts = std::set<EPart>;
const Parts EVERY_INPUT_PART = {EPart::GAIN, EPart::DELAY, EPart::DYNAMICS, EPart::EQ, EPart::DEQ, EPart::NAME};

// Gives a block's archive bytes, so that blocks can be compared without a comparison operator of
// their own. A copy is serialised, which leaves the device's block untouched.
template <typename T> ByteVector vecStored(const T& tBlock)
{
    T tCopy = tBlock;
    CXPArchive cArchive;
    tCopy.vSerialise(cArchive);
    return vecStoredRecord(cArchive);
}

template <typename T, size_t N> ByteVector vecStoredAll(const std::array<T, N>& acBlocks)
{
    ByteVector vecAll;
    for (const T& tBlock : acBlocks)
    {
        const ByteVector vecOne = vecStored(tBlock);
        vecAll.insert(vecAll.end(), vecOne.begin(), vecOne.end());
    }
    return vecAll;
}

// Collects the bytes of one part of one channel, with channels 0 to 3 as inputs and the rest as
// outputs. Gain, delay, DEQ and names lie in arrays indexed by channel, while dynamics, EQ and
// filters have separate arrays for inputs and outputs, the latter indexed from 0. Channel 6 is
// therefore entry 2 of the output arrays.
ByteVector vecPart(CRavDevice& cDevice, uint32_t ulChannel, EPart ePart)
{
    const RavProcObjs& cImage = cDevice.m_cProcObjs;
    const bool bInput = ulChannel < 4;
    // For an input this unsigned subtraction wraps round to a huge number, so ulOutput may serve
    // as an index on the output paths alone.
    const uint32_t ulOutput = ulChannel - 4;
    switch (ePart)
    {
    case EPart::GAIN:
        return vecStored(cImage.m_acChannelGain[ulChannel]);
    case EPart::DELAY:
        return vecStored(cImage.m_acDelay[ulChannel]);
    case EPart::DYNAMICS:
        return bInput ? vecStored(cImage.m_acCompressor[ulChannel]) : vecStored(cImage.m_acLimiter[ulOutput]);
    case EPart::EQ:
    {
        if (bInput)
        {
            ByteVector vecBytes = vecStoredAll(cImage.m_acInputEQ[ulChannel]);
            const ByteVector vecFilter = vecStored(cImage.m_acInputFilter[ulChannel]);
            vecBytes.insert(vecBytes.end(), vecFilter.begin(), vecFilter.end());
            return vecBytes;
        }
        ByteVector vecBytes = vecStoredAll(cImage.m_acOutputEQ[ulOutput]);
        for (const CFilterObj* pcFilter : {&cImage.m_acHighPass[ulOutput], &cImage.m_acLowPass[ulOutput]})
        {
            const ByteVector vecFilter = vecStored(*pcFilter);
            vecBytes.insert(vecBytes.end(), vecFilter.begin(), vecFilter.end());
        }
        return vecBytes;
    }
    case EPart::DEQ:
        return vecStoredAll(cImage.m_acDEQ[ulChannel]);
    case EPart::NAME:
        // All 12 bytes of the name field count, including those after the terminator.
        return ByteVector(cDevice.m_cMemoryInfo.ucChannelNames[ulChannel],
                          cDevice.m_cMemoryInfo.ucChannelNames[ulChannel] + 12);
    case EPart::CROSSPOINTS:
    {
        ByteVector vecBytes;
        // For an input the loop does not run and the result is empty. Two inputs would then
        // compare equal, which is why cTaken skips this part for channels below 4.
        for (uint32_t ulInput = 0; ulInput < 4 && !bInput; ++ulInput)
        {
            const ByteVector vecOne = vecStored(cImage.m_acMatrixGain[ulInput][ulOutput]);
            vecBytes.insert(vecBytes.end(), vecOne.begin(), vecOne.end());
        }
        return vecBytes;
    }
    }
    return {};
}

class CRavDeviceCopyPasteTest : public CRavDeviceFixture
{
protected:
    // A source whose input C and output 3 differ from the defaults in every part, and a destination with inputs
    // A and B linked and outputs 1 and 2 linked.
    void SetUp() override
    {
        // Each call adds two more devices and moves the pointers to them, so a test may call SetUp
        // again for a new pair. References taken before such a call still mean the old pair.
        m_pcSource = &cAddRav();
        m_pcTarget = &cAddRav();
        CRavDevice& cSource = *m_pcSource;
        const int32_t lID = static_cast<int32_t>(cSource.m_ulDeviceID);
        for (int32_t lChannel : {2, 6})
        {
            vDispatch(cEdit(cSource, lChannel, 0, 0, 0, 0, VALUE_GAIN, 0, -600), false);
            vDispatch(cEdit(cSource, lChannel, 2, 0, 0, 0, VALUE_DELAY, 100), false);
            vDispatch(cEdit(cSource, lChannel, 3, 1, 0, 0, VALUE_GAIN, 0, 300), false);
            vDispatch(cEdit(cSource, lChannel, 6, 2, 0, 0, VALUE_FREQUENCY, 50000), false);
        }
        vDispatch(cEdit(cSource, 2, 5, 0, 0, 0, VALUE_GAIN, 0, -1500), false);
        vDispatch(cEdit(cSource, 6, 4, 0, 0, 0, VALUE_GAIN, 0, 1000), false);
        vDispatch(cEdit(cSource, 6, 3, 4, 8, 0, VALUE_MULTIPLE, 104), false);
        // A crosspoint is addressed by the output channel, the ID of the device and the input,
        // here input 1 into channel 6.
        vDispatch(cEdit(cSource, 6, 1, 0, lID, 1, VALUE_GAIN, 0, -1000), false);
        std::strcpy(cSource.m_cMemoryInfo.ucChannelNames[2], "Vox");
        std::strcpy(cSource.m_cMemoryInfo.ucChannelNames[6], "Sub");
        CRavDevice& cTarget = *m_pcTarget;
        // Each member of a linked group stores the whole group's mask, with bits counted from the
        // first input or the first output. 0x03 therefore ties channels 0 and 1 here and channels
        // 4 and 5 below.
        cTarget.m_cMemoryInfo.ucLinkMasks[0] = cTarget.m_cMemoryInfo.ucLinkMasks[1] = 0x03;
        cTarget.m_cMemoryInfo.ucLinkMasks[4] = cTarget.m_cMemoryInfo.ucLinkMasks[5] = 0x03;
        // Guards the method of these tests: a part that was equal before the copy would be
        // reported as taken.
        for (uint32_t ulChannel : {2u, 6u})
            for (EPart ePart : {EPart::GAIN, EPart::DELAY, EPart::DYNAMICS, EPart::EQ, EPart::DEQ, EPart::NAME})
                EXPECT_NE(vecPart(cSource, ulChannel, ePart), vecPart(cTarget, ulChannel, ePart))
                    << ulChannel << " " << static_cast<int>(ePart);
        EXPECT_NE(vecPart(cSource, 6, EPart::CROSSPOINTS), vecPart(cTarget, 6, EPart::CROSSPOINTS));
    }

    // For each channel, the parts that now equal the source channel's.
    std::map<uint32_t, Parts> cTaken(uint32_t ulSourceChannel, std::initializer_list<uint32_t> cChannels)
    {
        // A channel that took nothing gets no entry, because operator[] is reached on a match
        // alone. Expected maps must leave such channels out.
        std::map<uint32_t, Parts> cResult;
        for (uint32_t ulChannel : cChannels)
            for (EPart ePart :
                 {EPart::GAIN, EPart::DELAY, EPart::DYNAMICS, EPart::EQ, EPart::DEQ, EPart::NAME, EPart::CROSSPOINTS})
                if (ePart != EPart::CROSSPOINTS || ulChannel >= 4)
                    if (vecPart(*m_pcTarget, ulChannel, ePart) == vecPart(*m_pcSource, ulSourceChannel, ePart))
                        cResult[ulChannel].insert(ePart);
        return cResult;
    }

    // Gives one section number per queued message, in queue order, so a position here is also a
    // position in vecQueued. A memory information message is reported as 125 whatever its word at
    // offset 20. Messages must hold at least 24 bytes, since four are read from that offset.
    std::vector<uint32_t> vecQueuedSections() const
    {
        std::vector<uint32_t> vecSections;
        for (const ByteVector& vecMessage : vecQueued(*m_pcTarget))
        {
            uint32_t ulID = 0;
            uint32_t ulSection = 0;
            std::memcpy(&ulID, vecMessage.data() + 8, 4);
            std::memcpy(&ulSection, vecMessage.data() + 20, 4);
            vecSections.push_back(ulID == SET_MEMORY_INFO ? 125 : ulSection);
        }
        return vecSections;
    }

    CRavDevice* m_pcSource = nullptr;
    CRavDevice* m_pcTarget = nullptr;
};
} // namespace

// Each case pastes into one member of a linked pair, sometimes the second, and expects both to
// take the same parts. For example, copying input 2 and running command 9 on channel 1 gives its
// EQ to channels 0 and 1 and queues section 0 once. Pastes that bring the name also queue 125, as
// names belong to the memory information.
TEST_F(CRavDeviceCopyPasteTest, EachPasteWritesItsPartsIntoTheLinkedChannelsAndQueuesTheirSections)
{
    struct Case
    {
        uint32_t ulCopy;
        uint32_t ulSourceChannel;
        uint32_t ulPaste;
        uint32_t ulChannel;
        Parts cParts;
        std::vector<uint32_t> vecSections;
    };
    const Parts OUTPUT_PARTS = {EPart::GAIN, EPart::DELAY, EPart::DYNAMICS, EPart::EQ, EPart::DEQ, EPart::NAME};
    const std::vector<Case> cCases = {
        {3, 2, 6, 0, EVERY_INPUT_PART, {125, 0}}, {3, 2, 9, 1, {EPart::EQ}, {0}},
        {3, 2, 10, 0, {EPart::DEQ}, {0}},         {4, 6, 7, 4, OUTPUT_PARTS, {125, 1, 2, 3}},
        {4, 6, 11, 5, {EPart::EQ}, {1, 2}},       {4, 6, 12, 4, {EPart::DEQ}, {1, 2}},
    };
    for (const Case& cCase : cCases)
    {
        SetUp();
        m_pcSource->vPasteSettings(cCase.ulCopy, cCase.ulSourceChannel);
        EXPECT_TRUE(vecQueued(*m_pcSource).empty());
        m_pcTarget->m_cDeviceInfo.ucCurrentPreset = 3;
        m_pcTarget->vPasteSettings(cCase.ulPaste, cCase.ulChannel);
        const bool bInput = cCase.ulChannel < 4;
        const uint32_t ulFirst = bInput ? 0 : 4;
        std::map<uint32_t, Parts> cExpected{{ulFirst, cCase.cParts}, {ulFirst + 1, cCase.cParts}};
        // Entries without parts are dropped to match cTaken, which reports no empty sets.
        for (auto it = cExpected.begin(); it != cExpected.end();)
            it = it->second.empty() ? cExpected.erase(it) : std::next(it);
        // The third channel lies outside the linked pair and must have taken nothing.
        EXPECT_EQ(cTaken(cCase.ulSourceChannel, {ulFirst, ulFirst + 1, ulFirst + 2}), cExpected) << cCase.ulPaste;
        EXPECT_EQ(vecQueuedSections(), cCase.vecSections) << cCase.ulPaste;
        // A channel paste leaves the current preset number alone, whereas a device paste clears
        // it.
        EXPECT_EQ(m_pcTarget->m_cDeviceInfo.ucCurrentPreset, 3) << cCase.ulPaste;
    }
}

TEST_F(CRavDeviceCopyPasteTest, ADevicePasteTakesEverythingButTheSampleRateAndRoutingMode)
{
    m_pcSource->m_cMemoryInfo.ucRoutingMode = 4;
    m_pcSource->m_cMemoryInfo.ucLinkMasks[8] = 0x30;
    std::strcpy(m_pcSource->m_cMemoryInfo.ucName, "Front fill");
    m_pcSource->vPasteSettings(CRavDevice::MENU_COPY_DEVICE, 0);
    m_pcTarget->m_cMemoryInfo.ulSampleRate = 48000;
    m_pcTarget->m_cDeviceInfo.ucCurrentPreset = 0x85;
    // Channel 7 does not confine the paste: the checks below find the parts of channels 2 and 6 on
    // the target.
    m_pcTarget->vPasteSettings(CRavDevice::MENU_PASTE_DEVICE, 7);
    const Parts OUTPUT_PARTS = {EPart::GAIN, EPart::DELAY, EPart::DYNAMICS,   EPart::EQ,
                                EPart::DEQ,  EPart::NAME,  EPart::CROSSPOINTS};
    EXPECT_EQ(cTaken(2, {2}), (std::map<uint32_t, Parts>{{2, EVERY_INPUT_PART}}));
    EXPECT_EQ(cTaken(6, {6}), (std::map<uint32_t, Parts>{{6, OUTPUT_PARTS}}));
    EXPECT_EQ(std::string(m_pcTarget->m_cMemoryInfo.ucName), "Front fill");
    EXPECT_EQ(m_pcTarget->m_cMemoryInfo.ucLinkMasks[8], 0x30);
    EXPECT_EQ(m_pcTarget->m_cMemoryInfo.ucRoutingMode, 0);
    EXPECT_EQ(m_pcTarget->m_cMemoryInfo.ulSampleRate, 48000u);
    // The settings no longer belong to a preset after a device paste, so the value 0x85 set above
    // must be gone.
    EXPECT_EQ(m_pcTarget->m_cDeviceInfo.ucCurrentPreset, 0);
    EXPECT_EQ(vecQueuedSections(), (std::vector<uint32_t>{125, 0, 1, 2, 3}));
}

// The second copy replaces the first as what the clipboard offers, so the output copied before it
// can no longer be pasted.
TEST_F(CRavDeviceCopyPasteTest, APasteNeedsItsKindOnTheClipboardAndTheLastCopyWins)
{
    m_pcSource->vPasteSettings(CRavDevice::MENU_COPY_OUTPUT_CHANNEL, 6);
    m_pcSource->vPasteSettings(CRavDevice::MENU_COPY_INPUT_CHANNEL, 2);
    EXPECT_EQ(m_cCore.m_cRavClipboard.m_lKind, CLIPBOARD_INPUT_CHANNEL);
    const ByteVector vecBefore = vecSettings(*m_pcTarget);
    // Channel 4 is a valid output, so these refusals come from what the clipboards hold. The Mok
    // paste draws on a clipboard of its own, which this test never fills.
    for (uint32_t ulCommand :
         {CRavDevice::MENU_PASTE_OUTPUT_CHANNEL, CRavDevice::MENU_PASTE_DEVICE, CRavDevice::MENU_PASTE_MOK_OUTPUT})
        m_pcTarget->vPasteSettings(ulCommand, 4);
    // An input paste onto an output channel.
    m_pcTarget->vPasteSettings(CRavDevice::MENU_PASTE_INPUT_CHANNEL, 4);
    EXPECT_EQ(vecSettings(*m_pcTarget), vecBefore);
    EXPECT_TRUE(vecQueued(*m_pcTarget).empty());
}

// Filter types 110 and 210 must come down to 108 and 208 by each of the six routes that write
// them. The queued section is checked as well, because limiting the values after queuing would
// leave the unit with other slopes than the program shows.
TEST_F(CRavDeviceCopyPasteTest, At96kEveryFilterWriteLimitsTheSlopesBeforeTheUnitIsSentThem)
{
    using CRD = CRavDevice;
    struct Case
    {
        const char* pchName;
        std::function<void(CRD& cSource, CRD& cTarget)> fnCopy;
        std::vector<int32_t> vecChannels;
    };
    const auto fnPaste = [](uint32_t ulCopy, uint32_t ulFrom, uint32_t ulPaste, uint32_t ulTo)
    {
        // Captures by value, because the parameters of fnPaste are gone by the time the returned
        // function runs.
        return [=](CRD& cSource, CRD& cTarget)
        {
            cSource.vPasteSettings(ulCopy, ulFrom);
            cTarget.vPasteSettings(ulPaste, ulTo);
        };
    };
    const std::vector<Case> cCases = {
        {"Paste Output Channel", fnPaste(CRD::MENU_COPY_OUTPUT_CHANNEL, 6, CRD::MENU_PASTE_OUTPUT_CHANNEL, 4), {4, 5}},
        {"Paste Output Channel EQ + Xover Only",
         fnPaste(CRD::MENU_COPY_OUTPUT_CHANNEL, 6, CRD::MENU_PASTE_OUTPUT_EQ, 4),
         {4, 5}},
        {"Paste Device", fnPaste(CRD::MENU_COPY_DEVICE, 0, CRD::MENU_PASTE_DEVICE, 0), {6}},
        {"Paste Mok Output Channel",
         [this](CRD&, CRD& cTarget)
         {
             // Fills the Mok clipboard by hand with the source's two crossover filters. Array
             // entry 2 and channel number 6 must name the same output, as 4 + 2 = 6. The source is
             // read when the case runs, after SetUp has replaced it.
             CMokClipboard& cMok = m_cCore.m_cMokClipboard;
             cMok.m_pcImage = std::make_unique<MokProcObjs>();
             cMok.m_pcImage->m_acHighPass[2] = m_pcSource->m_cProcObjs.m_acHighPass[2];
             cMok.m_pcImage->m_acLowPass[2] = m_pcSource->m_cProcObjs.m_acLowPass[2];
             cMok.m_lKind = CLIPBOARD_OUTPUT_CHANNEL;
             cMok.m_ulOutputChannel = 6;
             cTarget.vPasteSettings(CRD::MENU_PASTE_MOK_OUTPUT, 4);
         },
         {4, 5}},
        {"device link copy", [](CRD& cSource, CRD& cTarget) { cTarget.vCopyDeviceSettings(&cSource, 0); }, {6}},
        {"channel link copy", [](CRD& cSource, CRD& cTarget) { cTarget.vCopyChannelSettings(&cSource, 6, 4, 0); }, {4}},
    };
    for (const Case& cCase : cCases)
    {
        SetUp();
        vDispatch(cEdit(*m_pcSource, 6, 3, 4, 8, 0, VALUE_MULTIPLE, 110), false);
        vDispatch(cEdit(*m_pcSource, 6, 3, 4, 9, 0, VALUE_MULTIPLE, 210), false);
        m_pcTarget->m_cMemoryInfo.ulSampleRate = 96000;
        cCase.fnCopy(*m_pcSource, *m_pcTarget);
        for (int32_t lChannel : cCase.vecChannels)
        {
            EXPECT_EQ(m_cCore.cGetControlValue(cQuery(*m_pcTarget, lChannel, 3, 4, 8)).m_lValue, 108) << cCase.pchName;
            EXPECT_EQ(m_cCore.cGetControlValue(cQuery(*m_pcTarget, lChannel, 3, 4, 9)).m_lValue, 208) << cCase.pchName;
        }
        // The last section of outputs 1-4 the unit is sent is the one the program holds now.
        const std::vector<uint32_t> vecSections = vecQueuedSections();
        // Searches from the back, since a later send of section 1 supersedes an earlier one. The
        // reverse iterator is then turned into a forward index: in {125, 1, 2, 3} the match is 2
        // short of rend, and 2 - 1 = 1.
        const auto it = std::find(vecSections.rbegin(), vecSections.rend(), 1u);
        ASSERT_NE(it, vecSections.rend()) << cCase.pchName;
        const ByteVector vecSent = vecQueued(*m_pcTarget)[static_cast<size_t>(vecSections.rend() - it - 1)];
        const ByteVector vecHeld = vecBytes(*m_pcTarget->pcBuildPresetDataMessage(0, 1));
        // The first 20 bytes are left out, so the comparison starts at the section number and
        // covers the data behind it.
        EXPECT_EQ(ByteVector(vecSent.begin() + 20, vecSent.end()), ByteVector(vecHeld.begin() + 20, vecHeld.end()))
            << cCase.pchName;
    }
    // At 48 kHz the pasted slopes stay.
    SetUp();
    vDispatch(cEdit(*m_pcSource, 6, 3, 4, 8, 0, VALUE_MULTIPLE, 110), false);
    // With the target's settings at 48000 the same paste keeps 110, which shows that the limit
    // depends on the rate.
    m_pcTarget->m_cMemoryInfo.ulSampleRate = 48000;
    fnPaste(CRD::MENU_COPY_OUTPUT_CHANNEL, 6, CRD::MENU_PASTE_OUTPUT_EQ, 4)(*m_pcSource, *m_pcTarget);
    EXPECT_EQ(m_cCore.cGetControlValue(cQuery(*m_pcTarget, 4, 3, 4, 8)).m_lValue, 110);
}

TEST_F(CRavDeviceCopyPasteTest, LinkCopiesLeaveOutTheExcludedCategoriesAndRefuseAnotherFamily)
{
    // The last argument is a mask of what to leave out. 0x12 keeps back the EQ and the name; 0x10
    // below lets the EQ through but still not the name.
    m_pcTarget->vCopyChannelSettings(m_pcSource, 2, 3, 0x12);
    EXPECT_EQ(cTaken(2, {3}),
              (std::map<uint32_t, Parts>{{3, {EPart::GAIN, EPart::DELAY, EPart::DYNAMICS, EPart::DEQ}}}));
    m_pcTarget->vCopyChannelSettings(m_pcSource, 2, 3, 0x10);
    EXPECT_EQ(cTaken(2, {3}),
              (std::map<uint32_t, Parts>{{3, {EPart::GAIN, EPart::DELAY, EPart::DYNAMICS, EPart::EQ, EPart::DEQ}}}));

    m_pcSource->m_abEQBypassActive[6] = 1;
    // The bits mean other things here than in a channel copy: 0x2 is set and the EQ still arrives.
    // With these three bits, channel 6 lacks the gain and the crosspoints.
    m_pcTarget->vCopyDeviceSettings(m_pcSource, 0x2 | 0x80 | 0x100);
    const Parts cOutput = cTaken(6, {6})[6];
    EXPECT_EQ(cOutput, (Parts{EPart::DELAY, EPart::DYNAMICS, EPart::EQ, EPart::DEQ, EPart::NAME}));
    EXPECT_EQ(m_pcTarget->m_abEQBypassActive[6], 1);
    // The queue has built up over all three copies: one section 0 from each channel copy, without
    // 125 because no name was taken, then the full set from the device copy.
    EXPECT_EQ(vecQueuedSections(), (std::vector<uint32_t>{0, 0, 125, 0, 1, 2, 3}));

    CTestDevice cOther(&m_cCore, 99);
    // Taken after the copies above, so that it shows just what the two refused copies would
    // change.
    const ByteVector vecBefore = vecSettings(*m_pcTarget);
    m_pcTarget->vCopyDeviceSettings(&cOther, 0);
    m_pcTarget->vCopyChannelSettings(&cOther, 4, 5, 0);
    EXPECT_EQ(vecSettings(*m_pcTarget), vecBefore);
}

// Each case lists the menu's tags in the order shown. After copying an input, an input channel at
// 48000 offers the DEQ paste, tag 10, and at 96000 it does not, while the other pastes stay.
TEST_F(CRavDeviceCopyPasteTest, TheChannelMenuOffersWhatTheClipboardRateAndLocksAllow)
{
    struct Case
    {
        uint32_t ulCopy;
        uint32_t ulChannel;
        uint32_t ulRate;
        uint32_t ulRestrictions;
        std::vector<int32_t> vecTags;
    };
    const std::vector<Case> cCases = {
        {0, 0, 48000, 0, {3, 5}},
        {3, 1, 48000, 0, {3, 6, 9, 10, 5}},
        {3, 1, 96000, 0, {3, 6, 9, 5}},
        {4, 4, 48000, 0, {1, 2, 0, 4, 7, 11, 12, 5}},
        {5, 4, 48000, 0, {1, 2, 0, 4, 5, 8}},
        // Input EQ restricted: no input paste but the DEQ one, no copy of the device.
        {3, 0, 48000, 1u << 3, {10}},
        // Device paste restricted.
        {5, 9, 48000, 1u << 10, {1, 2, 0, 4, 5}},
    };
    for (const Case& cCase : cCases)
    {
        // Without this, a copy made by an earlier case would still add its paste entries to this
        // menu.
        m_cCore.vClearClipboardKinds();
        if (cCase.ulCopy != 0)
            m_pcSource->vPasteSettings(cCase.ulCopy, cCase.ulCopy == 3 ? 2 : 6);
        // The unit's rate decides, not the rate the current settings were made for.
        m_pcTarget->m_cDeviceInfo.ulSampleRate = cCase.ulRate;
        m_pcTarget->m_cMemoryInfo.ulSampleRate = cCase.ulRate == 48000 ? 96000 : 48000;
        // The restricted mode is set in all cases, so it is the lock code of 0 that leaves the
        // cases without restrictions unlocked.
        m_pcTarget->m_cDeviceInfo.usLockCode = cCase.ulRestrictions != 0 ? 1234 : 0;
        m_pcTarget->m_cDeviceInfo.usLockMode = RavDeviceInfo::LOCK_MODE_RESTRICTED_PANEL;
        m_pcTarget->m_cDeviceInfo.ulLockFlags = cCase.ulRestrictions;
        m_cServices.cWindow().m_cPopupMenus.clear();
        // The menu is closed without a choice, so listing the entries carries none of them out.
        m_cServices.cWindow().vAnswerPopupMenu(std::nullopt);
        m_pcTarget->vShowChannelContextMenu(cCase.ulChannel, {});
        // Stops the test before the first menu is indexed below, which would be out of range if
        // none had been shown.
        ASSERT_EQ(m_cServices.cWindow().m_cPopupMenus.size(), 1u);
        std::vector<int32_t> vecTags;
        for (const CPopupMenuItem& cItem : m_cServices.cWindow().m_cPopupMenus[0].cItems)
            vecTags.push_back(cItem.lTag);
        EXPECT_EQ(vecTags, cCase.vecTags) << cCase.ulCopy << " " << cCase.ulChannel << " " << cCase.ulRestrictions;
    }
    // A chosen entry is carried out on the channel.
    m_cServices.cWindow().vAnswerPopupMenu(CRavDevice::MENU_COPY_OUTPUT_CHANNEL);
    // The restriction of the last case is still in force; it takes away the device paste but not
    // the copying of an output.
    m_pcTarget->vShowChannelContextMenu(9, {});
    EXPECT_EQ(m_cCore.m_cRavClipboard.m_lKind, CLIPBOARD_OUTPUT_CHANNEL);
    // The clipboard keeps the channel number, 9, and not the position among the outputs, which
    // would be 5.
    EXPECT_EQ(m_cCore.m_cRavClipboard.m_ulOutputChannel, 9u);
}

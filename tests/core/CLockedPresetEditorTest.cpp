/*
 * Runs the locked preset editor over copies of a device's settings for the Rav, Mok, Jux and Hul
 * families and reads the resulting lock bytes straight from those copies. The editor writes into
 * the copies it was given, so they must outlive it. Inputs and channels are set on the test device
 * before an editor is built, because the number of outputs follows from them. Alerts raised on the
 * way are collected by the scripted services and compared as text.
 */
#include "core/CLockedPresetEditor.h"

#include "devices/HulProcObjs.h"
#include "devices/JuxProcObjs.h"
#include "devices/MokProcObjs.h"
#include "devices/RavProcObjs.h"
#include "devices/hul/HulDeviceMemoryInfo.h"
#include "devices/jux/JuxDeviceMemoryInfo.h"
#include "devices/mok/MokDeviceMemoryInfo.h"
#include "devices/rav/RavDeviceMemoryInfo.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"

#include <gtest/gtest.h>

namespace
{
using ELock = CLockedPresetEditor::ELock;
const char* const MUTE_WARNING = "Disabling mutes may cause problems if presets are recalled with mutes on";

// Copies of a device's settings with every output standing alone, the first two outputs linked.
template <typename TObjs, typename TInfo> struct CCopies
{
    CCopies()
    {
        // Masks for outputs stand behind those of the inputs, and bit n names output n. Output 2,
        // for instance, gets 0x4 and so names only itself.
        for (uint32_t ulOutput = 0; ulOutput < TObjs::NUM_OUTPUTS; ++ulOutput)
            cInfo.ucLinkMasks[TObjs::NUM_INPUTS + ulOutput] = static_cast<uint8_t>(1u << ulOutput);
        // 0x3 holds bits 0 and 1. Both outputs carry the same mask, so the pair is the same
        // whichever of them is selected.
        cInfo.ucLinkMasks[TObjs::NUM_INPUTS + 0] = 0x3;
        cInfo.ucLinkMasks[TObjs::NUM_INPUTS + 1] = 0x3;
    }
    uint8_t ucGain(uint32_t ulOutput) const
    {
        // Counts from the family's number of input slots. The Hul test with two inputs can't use
        // this, since its outputs begin earlier among the channels.
        return cObjs.m_acChannelGain[TObjs::NUM_INPUTS + ulOutput].ucGetLockByte();
    }

    TObjs cObjs;
    TInfo cInfo;
};

class CLockedPresetEditorTest : public testing::Test
{
protected:
    CLockedPresetEditorTest() : m_cDevice(nullptr, 1) {}

    // Hands over the alert texts gathered since the last call and empties the list. Without the
    // clearing, a step that warns would make every later step in a table seem to warn too.
    std::vector<std::string> cAlerts()
    {
        std::vector<std::string> cTexts;
        for (const CQuestion& cAlert : m_cServices.cWindow().m_cAlerts)
            cTexts.push_back(cAlert.strInformative);
        m_cServices.cWindow().m_cAlerts.clear();
        return cTexts;
    }

    // Declared before the device, so the services exist when the device is built and go away after
    // it.
    CScopedScriptedServices m_cServices;
    CTestDevice m_cDevice;
};
} // namespace

TEST_F(CLockedPresetEditorTest, LocksApplyToTheSelectedGroupOnly)
{
    CCopies<RavProcObjs, RavDeviceMemoryInfo> cCopies;
    CLockedPresetEditor cEditor(m_cDevice, cCopies.cObjs, cCopies.cInfo);
    // Nothing has been selected yet: a new editor starts on output 0, whose group is the linked
    // pair 0 and 1.
    EXPECT_EQ(cEditor.ulGetSelectedOutput(), 0u);
    EXPECT_TRUE(cEditor.bIsInSelectedGroup(0));
    EXPECT_TRUE(cEditor.bIsInSelectedGroup(1));
    EXPECT_FALSE(cEditor.bIsInSelectedGroup(2));

    cEditor.vSetLock(ELock::LIMITER, true);
    // 0x80 marks a whole block as locked. Setting the lock once reaches both linked outputs, and
    // output 2 stays untouched.
    EXPECT_EQ(cCopies.cObjs.m_acLimiter[0].ucGetLockByte(), 0x80);
    EXPECT_EQ(cCopies.cObjs.m_acLimiter[1].ucGetLockByte(), 0x80);
    EXPECT_EQ(cCopies.cObjs.m_acLimiter[2].ucGetLockByte(), 0);
    EXPECT_TRUE(cEditor.bIsLocked(ELock::LIMITER));

    // An output standing alone shows only its own button and its own blocks.
    cEditor.vSelectOutput(2);
    for (uint32_t ulOutput = 0; ulOutput < CLockedPresetEditor::CHANNEL_BUTTONS; ++ulOutput)
        EXPECT_EQ(cEditor.bIsInSelectedGroup(ulOutput), ulOutput == 2) << ulOutput;
    // The limiter lock set on outputs 0 and 1 must not show here, because the state is read anew
    // for the selected output.
    EXPECT_FALSE(cEditor.bIsLocked(ELock::LIMITER));
    cEditor.vSetLock(ELock::DELAY, true);
    // Delays are kept per channel with the inputs first, hence the offset. Limiters and filters
    // are kept per output and are indexed without it.
    EXPECT_EQ(cCopies.cObjs.m_acDelay[RavProcObjs::NUM_INPUTS + 2].ucGetLockByte(), 0x80);
    EXPECT_EQ(cCopies.cObjs.m_acDelay[RavProcObjs::NUM_INPUTS + 0].ucGetLockByte(), 0);
    // Filters, by block.
    cEditor.vSetLock(ELock::HIGH_PASS, true);
    cEditor.vSetLock(ELock::LOW_PASS, true);
    // The two filters are separate blocks, so releasing the low-pass must leave the high-pass
    // locked.
    cEditor.vSetLock(ELock::LOW_PASS, false);
    EXPECT_EQ(cCopies.cObjs.m_acHighPass[2].ucGetLockByte(), 0x80);
    EXPECT_EQ(cCopies.cObjs.m_acLowPass[2].ucGetLockByte(), 0);
}

TEST_F(CLockedPresetEditorTest, AnOutputWhoseMaskLacksItsOwnBitIsStillItsOwnGroup)
{
    // Masks as a unit may report them: output 3 names none, output 4 only output 5.
    CCopies<RavProcObjs, RavDeviceMemoryInfo> cCopies;
    cCopies.cInfo.ucLinkMasks[RavProcObjs::NUM_INPUTS + 2] = 0;
    // Bit 4 is the output with index 4, called output 5 above, where counting starts at one. The
    // output with index 3 is missing from its own mask.
    cCopies.cInfo.ucLinkMasks[RavProcObjs::NUM_INPUTS + 3] = 0x10;
    CLockedPresetEditor cEditor(m_cDevice, cCopies.cObjs, cCopies.cInfo);
    cEditor.vSelectOutput(2);
    for (uint32_t ulOutput = 0; ulOutput < CLockedPresetEditor::CHANNEL_BUTTONS; ++ulOutput)
        EXPECT_EQ(cEditor.bIsInSelectedGroup(ulOutput), ulOutput == 2) << ulOutput;
    // With an empty mask a lock could reach no block at all. The selected output has to be added
    // to whatever its mask names.
    cEditor.vSetLock(ELock::LIMITER, true);
    EXPECT_EQ(cCopies.cObjs.m_acLimiter[2].ucGetLockByte(), 0x80);
    EXPECT_TRUE(cEditor.bIsLocked(ELock::LIMITER));
    cEditor.vSelectOutput(3);
    cEditor.vSetLock(ELock::DELAY, true);
    // The group is the mask's output 4 plus the selected output 3 itself, so both delays are
    // locked.
    EXPECT_EQ(cCopies.cObjs.m_acDelay[RavProcObjs::NUM_INPUTS + 3].ucGetLockByte(), 0x80);
    EXPECT_EQ(cCopies.cObjs.m_acDelay[RavProcObjs::NUM_INPUTS + 4].ucGetLockByte(), 0x80);
    EXPECT_EQ(cCopies.cObjs.m_acDelay[RavProcObjs::NUM_INPUTS + 2].ucGetLockByte(), 0);
}

TEST_F(CLockedPresetEditorTest, GainBoxesChangeOneBitAndShowAWholeBlockLock)
{
    CCopies<RavProcObjs, RavDeviceMemoryInfo> cCopies;
    // Locks the whole gain block without setting any of the single bits that the three boxes stand
    // for.
    cCopies.cObjs.m_acChannelGain[RavProcObjs::NUM_INPUTS + 2].vSetLockByte(0x80);
    CLockedPresetEditor cEditor(m_cDevice, cCopies.cObjs, cCopies.cInfo);
    cEditor.vSelectOutput(2);
    // Each box shows locked although its own bit is 0, because 0x80 covers the block.
    for (const ELock eLock : {ELock::GAIN, ELock::MUTE, ELock::PHASE})
        EXPECT_TRUE(cEditor.bIsLocked(eLock));
    cEditor.vSetLock(ELock::GAIN, false);
    // Clearing the gain box removes bit 0x01 only. That bit was not set, so the byte stays 0x80
    // and the block remains locked.
    EXPECT_EQ(cCopies.ucGain(2), 0x80);

    struct Case
    {
        ELock eLock;
        bool bOn;
        uint8_t ucByte;
        bool bWarned;
    };
    // Each step starts from what the one before left.
    const Case acCases[] = {
        {ELock::GAIN, true, 0x01, false},  {ELock::MUTE, true, 0x03, true},   {ELock::PHASE, true, 0x07, false},
        {ELock::MUTE, false, 0x05, false}, {ELock::GAIN, false, 0x04, false}, {ELock::MUTE, true, 0x06, true},
    };
    // Output 3 stands alone and its byte is still 0, which the first step relies on.
    cEditor.vSelectOutput(3);
    for (const Case& cCase : acCases)
    {
        cEditor.vSetLock(cCase.eLock, cCase.bOn);
        EXPECT_EQ(cCopies.ucGain(3), cCase.ucByte);
        EXPECT_EQ(cAlerts(), cCase.bWarned ? std::vector<std::string>{MUTE_WARNING} : std::vector<std::string>());
    }
}

TEST_F(CLockedPresetEditorTest, FamiliesDifferInBandsButtonsAndExtraBoxes)
{
    m_cDevice.m_ulChannels = 8;
    CCopies<RavProcObjs, RavDeviceMemoryInfo> cRav;
    CLockedPresetEditor cRavEditor(m_cDevice, cRav.cObjs, cRav.cInfo);
    EXPECT_EQ(cRavEditor.ulGetNumOutputs(), 4u);
    // Eight channels leave four outputs here, so index 4 lies past the last one.
    EXPECT_FALSE(cRavEditor.bIsInSelectedGroup(4));
    EXPECT_FALSE(cRavEditor.bHasLock(ELock::BAND_GAIN));
    EXPECT_FALSE(cRavEditor.bHasLock(ELock::ALL_FIR_FILTERS));
    cRavEditor.vSetAllBandLocks(true);
    // Band locks spread over the linked group as well: output 1 is checked here although output 0
    // is selected, and output 2 further down must stay at 0.
    for (uint32_t ulBand = 0; ulBand < RavProcObjs::OUTPUT_EQ_BANDS; ++ulBand)
        EXPECT_EQ(cRav.cObjs.m_acOutputEQ[1][ulBand].ucGetLockByte(), 0x80);
    EXPECT_EQ(cRavEditor.ulGetBandCount(), 8u);
    EXPECT_EQ(cRav.cObjs.m_acOutputEQ[2][0].ucGetLockByte(), 0);

    m_cDevice.m_ulChannels = 12;
    CCopies<MokProcObjs, MokDeviceMemoryInfo> cMok;
    // Bits 0 and 2 are set beforehand to show that the FIR lock touches bit 1 alone: 0x5 becomes
    // 0x7 and then returns to 0x5.
    cMok.cInfo.ulFIRConfigFlags = 0x5;
    CLockedPresetEditor cMokEditor(m_cDevice, cMok.cObjs, cMok.cInfo);
    EXPECT_EQ(cMokEditor.ulGetBandCount(), 16u);
    cMokEditor.vSetAllBandLocks(true);
    // Releases one band out of the locked sixteen. Its neighbour 4 and the last band 15 must keep
    // their locks.
    cMokEditor.vSetBandLock(3, false);
    EXPECT_EQ(cMok.cObjs.m_acOutputEQ[0][15].ucGetLockByte(), 0x80);
    EXPECT_FALSE(cMokEditor.bIsBandLocked(3));
    EXPECT_TRUE(cMokEditor.bIsBandLocked(4));
    cMokEditor.vSetLock(ELock::ALL_FIR_FILTERS, true);
    EXPECT_EQ(cMok.cInfo.ulFIRConfigFlags, 0x7u);
    EXPECT_TRUE(cMokEditor.bIsLocked(ELock::ALL_FIR_FILTERS));
    cMokEditor.vSetLock(ELock::ALL_FIR_FILTERS, false);
    EXPECT_EQ(cMok.cInfo.ulFIRConfigFlags, 0x5u);

    m_cDevice.m_ulInputs = 8;
    m_cDevice.m_ulChannels = 16;
    CCopies<JuxProcObjs, JuxDeviceMemoryInfo> cJux;
    // Output 1 starts with its whole block locked, so the test can see the band gain bit being
    // added to other bits and taken away from them.
    cJux.cObjs.m_acOutputGain2[1].vSetLockByte(0x80);
    CLockedPresetEditor cJuxEditor(m_cDevice, cJux.cObjs, cJux.cInfo);
    EXPECT_TRUE(cJuxEditor.bHasLock(ELock::BAND_GAIN));
    EXPECT_FALSE(cJuxEditor.bHasLock(ELock::ALL_FIR_FILTERS));
    cJuxEditor.vSetLock(ELock::BAND_GAIN, true);
    EXPECT_EQ(cJux.cObjs.m_acOutputGain2[0].ucGetLockByte(), 0x01);
    // 0x80 with bit 0x01 added. Clearing the lock below takes the same bit away and leaves 0x80
    // standing.
    EXPECT_EQ(cJux.cObjs.m_acOutputGain2[1].ucGetLockByte(), 0x81);
    EXPECT_EQ(cJux.cObjs.m_acOutputGain2[2].ucGetLockByte(), 0);
    cJuxEditor.vSetLock(ELock::BAND_GAIN, false);
    EXPECT_EQ(cJux.cObjs.m_acOutputGain2[0].ucGetLockByte(), 0);
    EXPECT_EQ(cJux.cObjs.m_acOutputGain2[1].ucGetLockByte(), 0x80);
    // Linked output 1 still holds 0x80, but the selected output 0 holds 0. A lock left on the
    // linked output alone does not make the box show as locked.
    EXPECT_FALSE(cJuxEditor.bIsLocked(ELock::BAND_GAIN));
}

TEST_F(CLockedPresetEditorTest, AHulModelWithTwoInputsLocksItsFirstOutputsOwnGain)
{
    // A Hul model's outputs stand behind its two inputs among the channels (output 1 is channel 2), while their
    // link masks follow all four input slots'.
    m_cDevice.m_ulInputs = 2;
    m_cDevice.m_ulChannels = 6;
    CCopies<HulProcObjs, HulDeviceMemoryInfo> cCopies;
    // Overwrites the pair that CCopies set up, so output 0 stands alone. Output 1's mask still
    // names output 0, which must not matter: the group comes from the selected output's mask.
    cCopies.cInfo.ucLinkMasks[HulProcObjs::NUM_INPUTS] = 0x1;
    CLockedPresetEditor cEditor(m_cDevice, cCopies.cObjs, cCopies.cInfo);
    // Six channels less two inputs.
    EXPECT_EQ(cEditor.ulGetNumOutputs(), 4u);
    EXPECT_EQ(cEditor.ulGetBandCount(), 8u);
    cEditor.vSetLock(ELock::GAIN, true);
    cEditor.vSetLock(ELock::DELAY, true);
    // Sweeps all channels rather than looking at channel 2 alone. A lock placed behind four input
    // slots instead of two would land on channel 4 and be caught here.
    for (uint32_t ulChannel = 0; ulChannel < HulProcObjs::NUM_CHANNELS; ++ulChannel)
    {
        const bool bFirstOutput = ulChannel == 2;
        EXPECT_EQ(cCopies.cObjs.m_acChannelGain[ulChannel].ucGetLockByte(), bFirstOutput ? 0x01 : 0) << ulChannel;
        EXPECT_EQ(cCopies.cObjs.m_acDelay[ulChannel].ucGetLockByte(), bFirstOutput ? 0x80 : 0) << ulChannel;
    }
    EXPECT_TRUE(cEditor.bIsLocked(ELock::GAIN));
    // The locks the editor set are the ones the family finds when it refuses to lock a preset again.
    EXPECT_TRUE(cCopies.cObjs.bHasLockedParameters());
}

namespace
{
// Each lock the window offers the family, set alone on the first output of a fresh copy; the family's image must
// then report locked parameters, which is what refuses to lock a preset again.
template <typename TObjs, typename TInfo> std::vector<std::string> cLocksTheImageMisses(CTestDevice& cDevice)
{
    // Collects names rather than stopping at the first miss, so an empty list means that every
    // lock tried was seen.
    std::vector<std::string> cMissed;
    const std::pair<ELock, const char*> LOCKS[] = {{ELock::LIMITER, "limiter"},     {ELock::DELAY, "delay"},
                                                   {ELock::HIGH_PASS, "high-pass"}, {ELock::LOW_PASS, "low-pass"},
                                                   {ELock::GAIN, "gain"},           {ELock::MUTE, "mute"},
                                                   {ELock::PHASE, "phase"},         {ELock::BAND_GAIN, "band gain"}};
    for (const auto& [eLock, pchName] : LOCKS)
    {
        // Fresh copies for each lock are essential: one lock left over from the round before would
        // satisfy the check for all that follow.
        CCopies<TObjs, TInfo> cCopies;
        CLockedPresetEditor cEditor(cDevice, cCopies.cObjs, cCopies.cInfo);
        // A family without this lock, such as Rav without band gain, has nothing to check.
        if (!cEditor.bHasLock(eLock))
            continue;
        cEditor.vSetLock(eLock, true);
        if (!cCopies.cObjs.bHasLockedParameters())
            cMissed.push_back(pchName);
    }
    CCopies<TObjs, TInfo> cCopies;
    CLockedPresetEditor cEditor(cDevice, cCopies.cObjs, cCopies.cInfo);
    // Band locks go by index and so are tried apart from the table. The highest index shows
    // whether the family's search reaches its last band.
    cEditor.vSetBandLock(cEditor.ulGetBandCount() - 1, true);
    if (!cCopies.cObjs.bHasLockedParameters())
        cMissed.push_back("last band");
    return cMissed;
}
} // namespace

TEST_F(CLockedPresetEditorTest, EveryLockTheWindowSetsMakesTheFamilysSettingsLocked)
{
    struct Case
    {
        const char* pchFamily;
        uint32_t ulInputs;
        uint32_t ulChannels;
        // The settings types differ per family, so each row carries its own instance of the
        // template behind one common signature.
        std::vector<std::string> (*pfnMissed)(CTestDevice&);
    };
    const Case acCases[] = {
        {"Rav", 4, 12, &cLocksTheImageMisses<RavProcObjs, RavDeviceMemoryInfo>},
        {"Mok", 4, 12, &cLocksTheImageMisses<MokProcObjs, MokDeviceMemoryInfo>},
        {"Jux", 8, 16, &cLocksTheImageMisses<JuxProcObjs, JuxDeviceMemoryInfo>},
        {"Hul", 2, 6, &cLocksTheImageMisses<HulProcObjs, HulDeviceMemoryInfo>},
    };
    for (const Case& cCase : acCases)
    {
        // Must be set before the call, since the editors are built inside it from this device.
        m_cDevice.m_ulInputs = cCase.ulInputs;
        m_cDevice.m_ulChannels = cCase.ulChannels;
        EXPECT_EQ(cCase.pfnMissed(m_cDevice), std::vector<std::string>()) << cCase.pchFamily;
    }
}

TEST_F(CLockedPresetEditorTest, AnEmptyPasswordIsRefusedWithAWarning)
{
    CCopies<RavProcObjs, RavDeviceMemoryInfo> cCopies;
    CLockedPresetEditor cEditor(m_cDevice, cCopies.cObjs, cCopies.cInfo);
    EXPECT_FALSE(cEditor.bAcceptPassword(""));
    EXPECT_EQ(cAlerts(), std::vector<std::string>{"Must enter password to save a locked file"});
    // The warning above was already taken out by cAlerts, so the empty list below speaks for this
    // call alone.
    EXPECT_TRUE(cEditor.bAcceptPassword("secret"));
    EXPECT_TRUE(cAlerts().empty());
}

/*
 * Stores, recalls, renames and deletes presets on a simulated unit and compares the unit's image
 * with the device's own copy, section by section. Set 0 is the current settings and sets 1 and up
 * are the presets, while the program's commands and name arrays count presets from 0. SetUp gives
 * the unit an image and reads it, so both sides start equal. Commands run through the main queue
 * and their messages travel asynchronously, so tests wait for the device to be idle before they
 * compare.
 */
#include "RavSimUnitFixture.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "panels/rav/CRavControlPanel.h"

#include <chrono>
#include <cstring>

using namespace std::chrono_literals;

namespace
{
using Bytes = std::vector<uint8_t>;

class CRavDevicePresetsTest : public CRavSimUnitFixture
{
protected:
    CRavDevicePresetsTest() : CRavSimUnitFixture(11) {}

    // The unit holds the device's defaults with output 2 at -3.5 dB as its current settings, and presets 1 and 2:
    // both with output 1 at -1 dB x the preset number and input A at -2 dB x the number, their recall flags 0.
    void SetUp() override
    {
        CRavSimUnitFixture::SetUp();
        CSimRavImage cImage;
        CSimRavImage::CSettingsSet& cCurrent = cImage.cSet(0);
        for (uint32_t ulSection = 0; ulSection < 4; ++ulSection)
            cCurrent.m_cSections[ulSection] = achSection(*m_pcDevice, 0, ulSection);
        const Bytes achInfo = achSection(*m_pcDevice, 0, CRavDevice::SECTION_MEMORY_INFO);
        std::copy(achInfo.begin(), achInfo.end(), cCurrent.m_achMemoryInfo.begin());
        // Levels are in hundredths of a dB, so -3.5 dB is -350, stored as its two's complement
        // bits.
        vPut(cCurrent.m_cSections[3], CSimRavImage::ulLevelOffset(1), static_cast<uint32_t>(-350));
        for (const uint32_t ulPreset : {1U, 2U})
        {
            CSimRavImage::CSettingsSet& cPreset = cImage.cSet(ulPreset);
            // Copies the current settings first, so each preset also holds output 2 at -3.5 dB and
            // differs just by what is written after this.
            cPreset = cCurrent;
            cPreset.m_bStored = true;
            std::snprintf(reinterpret_cast<char*>(cPreset.m_achMemoryInfo.data()), 64, "Unit %u", ulPreset);
            // The product is unsigned and wraps, which leaves the bits of -100 or -200, as wanted.
            vPut(cPreset.m_cSections[3], CSimRavImage::ulLevelOffset(0), static_cast<uint32_t>(-100 * ulPreset));
            vPut(cPreset.m_cSections[0], CSimRavImage::ulInputOffset(0), static_cast<uint32_t>(-200 * ulPreset));
        }
        // The image has to be in place before vRead, or the device would read other settings than
        // the tests expect.
        m_pcRav->vSetImage(cImage);
        vRead();
    }

    void vRead()
    {
        m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
        // Both conditions are needed, since the queue can be empty while a read is still going on.
        ASSERT_TRUE(bEventually([this] { return bIdle() && !bLoading(); }));
    }

    bool bIdle()
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        return m_pcDevice->m_bOnline && !m_pcDevice->m_pcOutstandingMessage && m_pcDevice->m_cMessageQueue.empty();
    }
    bool bLoading()
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        return m_pcDevice->m_bLoadingSettings;
    }

    // Code 17 with index 30 selects a preset by its zero-based number. Codes 12, 13 and 14 then
    // store, recall or delete the selected one, and 16 renames it. A non-empty text turns the edit
    // into a string value.
    void vCommand(int32_t lCode, int32_t lIndex = 0, int32_t lValue = 1, const std::string& strText = "")
    {
        CControlMessage cMessage = cEdit(*m_pcDevice, -1, 0, lCode, lIndex, 0, VALUE_FLAG, lValue);
        if (!strText.empty())
        {
            cMessage.m_lValueKind = VALUE_STRING;
            cMessage.m_strText = CXPString(strText);
        }
        vDispatch(cMessage);
        m_cServices.cQueue().ulRunPending();
    }

    int32_t lLevel(int32_t lChannel)
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        return m_pcDevice->cGetParameter(cQuery(*m_pcDevice, lChannel, 0, 0)).m_lValue2;
    }
    std::string strPresetName(uint32_t ulIndex)
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        // The name is copied into the result while the mutex is held, so the caller can use it
        // after the lock is gone.
        return m_pcDevice->m_acPresetMemoryInfo[ulIndex].ucName;
    }
};
} // namespace

TEST_F(CRavDevicePresetsTest, APresetStoredFromTheProgramAppearsOnTheUnit)
{
    // Selects number 6, which is set 7 on the unit and \"Preset 7\" by name. It is empty, so
    // storing asks no question.
    vCommand(17, 30, 6);
    vCommand(12);
    ASSERT_TRUE(bEventually([this] { return bIdle(); }));

    const CSimRavImage::CSettingsSet cStored = m_pcRav->cImage().cSet(7);
    ASSERT_TRUE(cStored.m_bStored);
    std::lock_guard cLock(m_pcDevice->m_cMutex);
    // Equal sections on both sides show that the device updated its own copy of the preset along
    // with the unit's.
    for (uint32_t ulSection = 0; ulSection < 4; ++ulSection)
        EXPECT_EQ(cStored.m_cSections[ulSection], achSection(*m_pcDevice, 7, ulSection)) << "section " << ulSection;
    const Bytes achInfo = achSection(*m_pcDevice, 7, CRavDevice::SECTION_MEMORY_INFO);
    EXPECT_EQ(Bytes(cStored.m_achMemoryInfo.begin(), cStored.m_achMemoryInfo.end()), achInfo);
    EXPECT_STREQ(m_pcDevice->m_acPresetMemoryInfo[6].ucName, "Preset 7");
    EXPECT_EQ(m_pcDevice->m_cDeviceInfo.ucCurrentPreset, 7);
}

TEST_F(CRavDevicePresetsTest, StoringOverAStoredPresetAsksFirstAndCancelLeavesIt)
{
    vCommand(17, 30, 1);
    // The second button cancels. The unit's set 2 must then still equal the device's copy of that
    // preset and not the current settings.
    m_cServices.cWindow().vAnswerQuestion("This will overwrite the currently stored preset. Continue?",
                                          FIRST_BUTTON + 1);
    vCommand(12);
    EXPECT_EQ(lLevel(5), -350);
    EXPECT_EQ(m_pcRav->cImage().cSet(2).m_cSections[3], achSection(*m_pcDevice, 2, 3));
    m_cServices.cWindow().vAnswerQuestion("This will overwrite the currently stored preset. Continue?", FIRST_BUTTON);
    vCommand(12);
    ASSERT_TRUE(bEventually([this] { return bIdle(); }));
    EXPECT_EQ(m_pcRav->cImage().cSet(2).m_cSections[3], achSection(*m_pcDevice, 0, 3));
    EXPECT_EQ(achSection(*m_pcDevice, 2, 3), achSection(*m_pcDevice, 0, 3));
    // Storing replaces the settings but keeps the name the preset already had.
    EXPECT_EQ(strPresetName(1), "Unit 2");
}

TEST_F(CRavDevicePresetsTest, AFrontPanelRecallUpdatesTheCopyAndTheOpenPanel)
{
    m_cCore.vShowDeviceControlPanel(m_pcDevice->pcGetControlPanel());
    m_cServices.cWindow().vClearEvents();
    const uint64_t ulPanel = m_pcDevice->pcGetControlPanel()->ulGetPanelID();
    const auto bRedrawn = [&]
    {
        bool bFound = false;
        // Looks for a redraw aimed at this panel, as the event carries the panel's ID in its first
        // data word.
        for (const CUIEvent& cEvent : m_cServices.cWindow().cEvents())
            bFound |= cEvent.ulCode == CORE_MESSAGE_REDRAW_PANEL_ALL && cEvent.ulData1 == ulPanel;
        return bFound;
    };
    // Number 1 is the second preset: output 1 at -100 x 2 = -200 and input A at -200 x 2 = -400.
    m_pcRav->vRecallFromFrontPanel(cApplication(), 1);
    // The copy changes first; the panel's redraw follows it.
    ASSERT_TRUE(bEventually([&] { return lLevel(4) == -200 && bRedrawn(); }));
    EXPECT_EQ(lLevel(0), -400);
    std::lock_guard cLock(m_pcDevice->m_cMutex);
    // Recall flags 0: every output is muted after the copy, as on the unit.
    for (uint32_t ulSection = 0; ulSection < 4; ++ulSection)
        EXPECT_EQ(m_pcRav->cImage().cSet(0).m_cSections[ulSection], achSection(*m_pcDevice, 0, ulSection));
    EXPECT_EQ(m_pcDevice->m_cDeviceInfo.ucCurrentPreset, 2);
    EXPECT_STREQ(m_pcDevice->m_cMemoryInfo.ucName, "Unit 2");
}

TEST_F(CRavDevicePresetsTest, RecallFlagsKeepPartsOfTheCurrentSettings)
{
    // Preset 1 keeps the outputs' mutes and the inputs: "Mute On Recall" and "Recall Inputs" unticked.
    for (const int32_t lType : {0, 1})
        vDispatch(cEdit(*m_pcDevice, -1, 0, 18, 0, lType, VALUE_FLAG, 0));
    ASSERT_TRUE(bEventually([this] { return bIdle(); }));
    // Checked on the unit before the recall, because the unit applies the flags it holds itself.
    EXPECT_EQ(CSimRecord::ulReadWord(m_pcRav->cImage().cSet(1).m_achMemoryInfo.data() + 216), 0x3U);
    vCommand(17, 30, 0);
    vCommand(13);
    ASSERT_TRUE(bEventually([this] { return bIdle(); }));
    // Input A keeps its current 0 instead of the preset's -200, while output 1 takes the preset's
    // -100.
    EXPECT_EQ(lLevel(0), 0);
    EXPECT_EQ(lLevel(4), -100);
    std::lock_guard cLock(m_pcDevice->m_cMutex);
    for (uint32_t ulSection = 0; ulSection < 4; ++ulSection)
        EXPECT_EQ(m_pcRav->cImage().cSet(0).m_cSections[ulSection], achSection(*m_pcDevice, 0, ulSection));
}

TEST_F(CRavDevicePresetsTest, ARenamedAndADeletedPresetStaySoAfterAFullReRead)
{
    vCommand(17, 30, 0);
    // Seventy characters do not fit the 64-byte name field; 63 are kept, with room for the
    // terminating zero.
    vCommand(16, 0, 0, std::string(70, 'R'));
    vCommand(17, 30, 1);
    m_cServices.cWindow().vAnswerQuestion("This will permanently delete the currently selected preset. Continue?",
                                          FIRST_BUTTON);
    vCommand(14);
    ASSERT_TRUE(bEventually([this] { return bIdle(); }));
    EXPECT_EQ(strPresetName(0), std::string(63, 'R'));
    // Deleting puts the default name back in place of \"Unit 2\".
    EXPECT_EQ(strPresetName(1), "Preset 2");

    m_pcDevice->vGoOffline();
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        // Makes the local copy wrong on purpose, with presets marked as stored and a false name,
        // so the values checked after the read must come from the unit.
        m_pcDevice->m_abPresetStored.fill(1);
        std::strcpy(m_pcDevice->m_acPresetMemoryInfo[0].ucName, "stale");
    }
    vRead();
    std::lock_guard cLock(m_pcDevice->m_cMutex);
    EXPECT_STREQ(m_pcDevice->m_acPresetMemoryInfo[0].ucName, std::string(63, 'R').c_str());
    EXPECT_EQ(m_pcDevice->m_abPresetStored[0], 1);
    EXPECT_EQ(m_pcDevice->m_abPresetStored[1], 0);
}

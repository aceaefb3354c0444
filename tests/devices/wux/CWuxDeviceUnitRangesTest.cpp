#include "devices/wux/CWuxDevice.h"

#include "WuxDeviceFixture.h"
#include "WuxSimCopy.h"
#include "devices/HeldReportWatch.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devices/wux/WuxChannelRecord.h"
#include "devsim/CSimWuxUnit.h"
#include "panels/wux/CWuxControlPanel.h"
#include "support/DeviceWaits.h"
#include "support/TestEnvironment.h"

#include <boost/asio/ip/address_v4.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
// Where a channel's blocks lie in its channel data, as the unit keeps it and the device sends it: gain {level,
// further levels, flags, lock}, delay, bands of 16 bytes {frequency, gain, Q, type, bypass, position, status}; then an
// input's filter {frequency, type, bypass, lock}, compressor {threshold, attack, release, ratio, knee} and dynamic
// bands of 44 bytes {threshold, attack, release, ratio, ...}, or an output's high-pass and low-pass filters and
// limiter {threshold, attack, release, clip threshold, clip release of each band, crossover, automatic byte}.
constexpr uint32_t LEVEL = 0;
constexpr uint32_t FLAGS = 12;
constexpr uint32_t DELAY = 16;
constexpr uint32_t BAND = 28;
constexpr uint32_t BAND_TYPE = BAND + 12;
constexpr uint32_t BAND_BYPASS = BAND + 13;
constexpr uint32_t INPUT_FILTER = 156;
constexpr uint32_t COMPRESSOR = 164;
constexpr uint32_t DYNAMIC_BAND = 188;
constexpr uint32_t HIGH_PASS = 284;
constexpr uint32_t LOW_PASS = 292;
constexpr uint32_t LIMITER = 300;
constexpr uint32_t LIMITER_SECOND = LIMITER + 20;
constexpr uint32_t LIMITER_AUTOMATIC = 11;
// Of a crossover filter.
constexpr uint32_t FILTER_TYPE = 4;
constexpr uint32_t FILTER_BYPASS = 5;
// The channels whose first band slot the unit has in use, at display position 0.
constexpr uint32_t BANDED_CHANNELS[] = {6, 7, 14, 15};
constexpr uint32_t UNSET = 0xFFFFFFFF;
// The lock word of the level's entry in an output's limits, and the bit that locks the level.
constexpr uint32_t LEVEL_LOCK_WORD = 4;
constexpr uint32_t LEVEL_LOCKED = 0x80000010;

// A value out of its block's range at one place of a channel's data, what the device keeps of it, and a value in range
// that a whole channel the unit reports carries there (UNSET where such a report carries nothing of it).
struct CRangeCase
{
    const char* pchName;
    uint32_t ulChannel;
    uint32_t ulAt;
    bool bByte;
    uint32_t ulReported;
    uint32_t ulHeld;
    uint32_t ulInRange;
};

uint32_t ulWordOf(int32_t lValue)
{
    return static_cast<uint32_t>(lValue);
}

// A word's place is taken through its last byte, so that the whole word is checked to lie in the blocks.
void vPutValue(std::vector<uint8_t>& achBlocks, const CRangeCase& cCase, uint32_t ulValue)
{
    if (cCase.bByte)
        achBlocks.at(cCase.ulAt) = static_cast<uint8_t>(ulValue);
    else
        CSimRecord::vPutWord(&achBlocks.at(cCase.ulAt + 3) - 3, ulValue);
}

// Thresholds travel below the top of their range (22 dB): 0 is the top, -5200 the floor.
const std::vector<CRangeCase> CASES = {
    {"input compressor threshold", 0, COMPRESSOR, false, 1000, 0, ulWordOf(-600)},
    {"input compressor ratio", 1, COMPRESSOR + 12, false, 40, 16, 4},
    {"input compressor attack", 2, COMPRESSOR + 4, false, 200000, 100000, 10000},
    {"input compressor release", 3, COMPRESSOR + 8, false, 900000, 720000, 300000},
    {"input compressor knee", 4, COMPRESSOR + 16, false, 5000, 1200, 600},
    {"input dynamic band threshold", 5, DYNAMIC_BAND, false, ulWordOf(-9000), ulWordOf(-5200), ulWordOf(-600)},
    {"input dynamic band ratio", 6, DYNAMIC_BAND + 44 + 12, false, 99, 16, 4},
    {"input delay", 5, DELAY, false, 2000000, 1300000, 5000},
    {"input level", 2, LEVEL, false, 99999, 1500, ulWordOf(-600)},
    {"input gain flags", 3, FLAGS, true, 5, 1, 2},
    {"input band bypass", 6, BAND_BYPASS, true, 7, 1, 0},
    {"input band type", 7, BAND_TYPE, true, 50, 0, 5},
    {"input filter bypass", 0, INPUT_FILTER + FILTER_BYPASS, true, 3, 1, 0},
    {"input filter type", 1, INPUT_FILTER + FILTER_TYPE, true, 150, 108, 104},
    {"limiter crossover", 8, LIMITER + 40, false, 5000000, 2000000, UNSET},
    {"limiter first threshold", 8, LIMITER, false, 1000, 0, UNSET},
    {"limiter first attack", 9, LIMITER + 4, false, 1, 100, UNSET},
    {"limiter first release", 9, LIMITER + 8, false, 99, 32, UNSET},
    {"limiter first clip threshold", 10, LIMITER + 12, false, 5000, 1200, UNSET},
    {"limiter first clip release", 10, LIMITER + 16, false, 0, 2, UNSET},
    {"limiter second threshold", 11, LIMITER_SECOND, false, ulWordOf(-9000), ulWordOf(-5200), UNSET},
    {"limiter second attack", 11, LIMITER_SECOND + 4, false, 200000, 100000, UNSET},
    {"limiter second release", 12, LIMITER_SECOND + 8, false, 1, 2, UNSET},
    {"limiter second clip threshold", 12, LIMITER_SECOND + 12, false, 100, 200, UNSET},
    {"limiter second clip release", 13, LIMITER_SECOND + 16, false, 40, 32, UNSET},
    {"output delay", 13, DELAY, false, 3000000, 1300000, 5000},
    {"output level", 12, LEVEL, false, 99999, 1500, ulWordOf(-600)},
    {"output gain flags", 13, FLAGS, true, 4, 0, 2},
    {"output band bypass", 14, BAND_BYPASS, true, 2, 1, 0},
    {"output band type", 15, BAND_TYPE, true, 99, 0, 5},
    {"high-pass bypass", 8, HIGH_PASS + FILTER_BYPASS, true, 9, 1, 0},
    {"high-pass type", 9, HIGH_PASS + FILTER_TYPE, true, 112, 108, 104},
    {"low-pass bypass", 10, LOW_PASS + FILTER_BYPASS, true, 200, 1, 0},
    {"low-pass type", 11, LOW_PASS + FILTER_TYPE, true, 255, 208, 204},
    // A type of another kind of slot is held by the slot, not by its number.
    {"input band of a high-pass type", 6, BAND_TYPE, true, 120, 0, 5},
    {"output band of a low-pass type", 14, BAND_TYPE, true, 204, 0, 5},
    {"input filter of an EQ type", 2, INPUT_FILTER + FILTER_TYPE, true, 5, 108, 104},
    {"high-pass of a low-pass type", 10, HIGH_PASS + FILTER_TYPE, true, 204, 108, 104},
    {"low-pass of a high-pass type", 12, LOW_PASS + FILTER_TYPE, true, 104, 208, 204},
};

std::wstring strWide(const std::string& strPath)
{
    return std::wstring(strPath.begin(), strPath.end());
}

// One Wux device of the document pointed at a simulated Wux unit.
class CWuxDeviceUnitRangesTest : public CWuxDeviceFixture
{
protected:
    void SetUp() override
    {
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
        m_pcUnit = std::make_unique<CSimWuxUnit>(m_cFleet.cUnit(0));
        m_pcDevice = &cAddWux();
        m_pcDevice->vSetAddresses(m_cBlock.strUnitAddress(0), m_cBlock.strApplicationAddress());
    }

    void TearDown() override
    {
        m_pcDevice->vGoOffline();
        m_cFleet.vStop();
    }

    // A fresh device's settings with preset 1 stored; the first band of the banded channels in use, and every
    // limiter out of its automatic mode, in both.
    CSimWuxUnit::CImage cUnitImage()
    {
        auto pcSource = std::make_unique<CWuxDevice>(&m_cCore, WUX_TYPE, 100, "Source", MACAddress{});
        {
            CDeviceLock cLock(pcSource->m_cMutex);
            pcSource->m_abPresetPresent[0] = 1;
            for (const uint32_t ulSet : {0U, 1U})
            {
                WuxProcObjs& cImage = pcSource->cGetImage(ulSet);
                for (const uint32_t ulChannel : BANDED_CHANNELS)
                {
                    CFilterDynObj& cBand = ulChannel < 8 ? cImage.m_acInputs[ulChannel].m_acEQ[0]
                                                         : cImage.m_acOutputs[ulChannel - 8].m_acEQ[0];
                    cBand.vSetBandStatus(CFilterDynObj::BAND_IN_USE);
                    cBand.vSetBandPosition(0);
                }
                for (WuxOutputProcObjs& cOutput : cImage.m_acOutputs)
                    vSetBlockValue(cOutput.m_cLimiter, LIMITER_AUTOMATIC, VALUE_FLAG, 0);
            }
        }
        return cExpectedImage(*pcSource);
    }

    // The value at the case's place in channel data set n (0 the current settings) of the device.
    static uint32_t ulValueAt(CWuxDevice& cDevice, uint32_t ulSet, const CRangeCase& cCase)
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        const std::vector<uint8_t> achBlocks = achBody(cDevice.pcBuildChannelDataMessage(cCase.ulChannel, ulSet), 3);
        return cCase.bByte ? achBlocks.at(cCase.ulAt) : CSimRecord::ulReadWord(&achBlocks.at(cCase.ulAt + 3) - 3);
    }

    // The first output's level is locked by its entry in the limits of set n: its block is still bound to them.
    static bool bFirstOutputLevelLocked(CWuxDevice& cDevice, uint32_t ulSet)
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        const CControlMessage cLevel(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), 8, 0, 0, 0, 0));
        return ulSet == 0 ? cDevice.bIsParameterLocked(cLevel)
                          : cDevice.cGetImage(ulSet).m_acOutputs[0].m_cGain.bIsParameterLocked(cLevel);
    }

    bool bEventually(const std::function<bool()>& fnDone) { return m_cServices.cQueue().bRunUntil(fnDone); }

    bool bReadDone()
    {
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        return m_pcDevice->m_bOnline && !m_pcDevice->m_bLoadingSettings && !m_pcDevice->m_pcOutstandingMessage &&
               m_pcDevice->m_cMessageQueue.empty() && m_pcDevice->m_abPresetPresent[0] == 1;
    }

    // The unit reports every channel of the cases whole, each case's place holding the value fnValue gives it;
    // true once the device's current settings hold what fnExpected gives for each case.
    bool bReported(CSimWuxUnit::CImage& cImage, const std::function<uint32_t(const CRangeCase&)>& fnValue,
                   const std::function<uint32_t(const CRangeCase&)>& fnExpected)
    {
        std::set<uint32_t> cChannels;
        for (const CRangeCase& cCase : CASES)
        {
            vPutValue(cImage[0].m_cChannels[cCase.ulChannel], cCase, fnValue(cCase));
            cChannels.insert(cCase.ulChannel);
        }
        m_pcUnit->vSetImage(cImage);
        const boost::asio::ip::udp::endpoint cApplication(
            boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT);
        for (const uint32_t ulChannel : cChannels)
            m_pcUnit->vSendChannelRecord(cApplication, ulChannel);
        return bEventually(
            [&]
            {
                for (const CRangeCase& cCase : CASES)
                    if (ulValueAt(*m_pcDevice, 0, cCase) != fnExpected(cCase))
                        return false;
                return true;
            });
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CSimFleet m_cFleet{m_cBlock, 1, WUX_TYPE, 29};
    std::unique_ptr<CSimWuxUnit> m_pcUnit;
    CWuxDevice* m_pcDevice = nullptr;
};
} // namespace

// What the unit reports out of range is held before the device keeps it: at the read of the current settings and of
// a stored preset, and in a whole channel it reports afterwards; the output blocks stay bound to the limits the unit
// gave. Each held block and preset channel is told once, nothing goes to the unit, which keeps its own values, and a
// report in range is taken silently. Every file the device then saves opens again without a word and
// holds the held values, and its document reads back as it was written.
TEST_F(CWuxDeviceUnitRangesTest, ValuesOutOfRangeFromTheUnitAreHeldAndEverySavedFileOpensAgain)
{
    // The blocks the cases lie in: two of each channel's but one of inputs 5 and 8 and outputs 7 and 8, three of
    // input 3's and of outputs 3, 5 and 6's; each channel's data of the preset.
    constexpr size_t HELD_BLOCKS = 32;
    CHeldReportWatch cWatch(m_cFleet.cUnit(0), SIM_MSG_SET_CHANNEL_DATA);
    CSimWuxUnit::CImage cImage = cUnitImage();
    CSimWuxUnit::CImage cHeld = cImage;
    for (const uint32_t ulSet : {0U, 1U})
    {
        for (const CRangeCase& cCase : CASES)
        {
            vPutValue(cImage[ulSet].m_cChannels[cCase.ulChannel], cCase, cCase.ulReported);
            vPutValue(cHeld[ulSet].m_cChannels[cCase.ulChannel], cCase, cCase.ulHeld);
        }
        for (CSimWuxUnit::CImage* pcImage : {&cImage, &cHeld})
            CSimRecord::vPutWord(&(*pcImage)[ulSet].m_cLimits[0].at(LEVEL_LOCK_WORD), LEVEL_LOCKED);
    }
    m_pcUnit->vSetImage(cImage);
    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
    ASSERT_TRUE(bEventually([this] { return bReadDone(); }));
    for (const CRangeCase& cCase : CASES)
    {
        EXPECT_EQ(ulValueAt(*m_pcDevice, 0, cCase), cCase.ulHeld) << cCase.pchName << ", current settings";
        EXPECT_EQ(ulValueAt(*m_pcDevice, 1, cCase), cCase.ulHeld) << cCase.pchName << ", preset 1";
    }
    EXPECT_TRUE(bFirstOutputLevelLocked(*m_pcDevice, 0));
    EXPECT_TRUE(bFirstOutputLevelLocked(*m_pcDevice, 1));
    EXPECT_EQ(strFirstDifference(m_pcUnit->cImage(), cImage), "none");
    EXPECT_EQ(cWatch.strToldOnce(HELD_BLOCKS, CSimWuxUnit::NUM_CHANNELS,
                                 "\"" + m_pcDevice->m_strName.m_strString + "\" Output 6 limiter"),
              "none");

    // A whole channel reported carries a value in range, then the one out of range again; the limiter's fields are
    // not taken from such a report. Only the second report is told.
    const auto fnInRange = [](const CRangeCase& cCase)
    { return cCase.ulInRange == UNSET ? cCase.ulReported : cCase.ulInRange; };
    const auto fnTaken = [](const CRangeCase& cCase)
    { return cCase.ulInRange == UNSET ? cCase.ulHeld : cCase.ulInRange; };
    EXPECT_TRUE(bReported(cImage, fnInRange, fnTaken));
    EXPECT_TRUE(bEventually([this] { return bReadDone(); }));
    EXPECT_EQ(cWatch.strToldOnce(0, 0), "none");
    EXPECT_TRUE(bReported(
        cImage, [](const CRangeCase& cCase) { return cCase.ulReported; },
        [](const CRangeCase& cCase) { return cCase.ulHeld; }));
    for (const CRangeCase& cCase : CASES)
        EXPECT_EQ(ulValueAt(*m_pcDevice, 0, cCase), cCase.ulHeld) << cCase.pchName << ", reported";
    EXPECT_TRUE(bFirstOutputLevelLocked(*m_pcDevice, 0));
    std::set<uint32_t> cLimiters;
    for (const CRangeCase& cCase : CASES)
        if (cCase.ulInRange == UNSET)
            cLimiters.insert(cCase.ulChannel);
    EXPECT_TRUE(bEventually([this] { return bReadDone(); }));
    EXPECT_EQ(strFirstDifference(m_pcUnit->cImage(), cImage), "none");
    EXPECT_EQ(cWatch.strToldOnce(HELD_BLOCKS - cLimiters.size(), 0), "none");
    m_pcDevice->vGoOffline();
    EXPECT_TRUE(m_cServices.cWindow().vecTakeAlertTexts().empty());

    // Every file the family saves, and the document.
    CWuxDevice& cDevice = *m_pcDevice;
    const std::string strFolder = strMakeTestFolder("wuxranges");
    const auto fnPath = [&strFolder](const std::string& strName) { return strWide(strFolder + "/" + strName); };
    EXPECT_TRUE(cDevice.vSavePresetFile(fnPath("Held.Wuxpre")));
    EXPECT_TRUE(cDevice.vSaveLibraryFile(fnPath("Held.Wuxlib")));
    for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
    {
        const std::string strOutput = std::to_string(ulOutput);
        EXPECT_TRUE(cDevice.vSaveOutputChannelFile(8 + ulOutput, fnPath("Held" + strOutput + ".Wuxopc")));
        cDevice.cGetPanel().vSelectModule(ulOutput);
        EXPECT_TRUE(cDevice.vSaveModuleFile(fnPath("Held" + strOutput + ".KobMod")));
    }
    const ByteVector vecDocument = vecStored(cDevice);

    CWuxDevice& cPreset = cAddWux();
    cPreset.vLoadPresetFile(fnPath("Held.Wuxpre"));
    CWuxDevice& cLibrary = cAddWux();
    EXPECT_TRUE(cLibrary.vLoadLibraryFile(fnPath("Held.Wuxlib")));
    CWuxDevice& cOutputs = cAddWux();
    CWuxDevice& cModules = cAddWux();
    for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
    {
        const std::string strOutput = std::to_string(ulOutput);
        cOutputs.vLoadOutputChannelFile(8 + ulOutput, fnPath("Held" + strOutput + ".Wuxopc"));
        cModules.vLoadModuleFile(fnPath("Held" + strOutput + ".KobMod"),
                                 {static_cast<int32_t>(ulOutput), -1, -1, -1, -1, -1}, true);
    }
    m_cServices.cQueue().ulRunPending();
    EXPECT_TRUE(m_cServices.cWindow().vecTakeAlertTexts().empty());
    for (const CRangeCase& cCase : CASES)
    {
        SCOPED_TRACE(cCase.pchName);
        EXPECT_EQ(ulValueAt(cPreset, 0, cCase), cCase.ulHeld) << "preset file";
        EXPECT_EQ(ulValueAt(cLibrary, 1, cCase), cCase.ulHeld) << "library file";
        if (cCase.ulChannel < 8)
            continue;
        EXPECT_EQ(ulValueAt(cOutputs, 0, cCase), cCase.ulHeld) << "output channel file";
        EXPECT_EQ(ulValueAt(cModules, 0, cCase), cCase.ulHeld) << "module file";
    }

    CWuxDevice& cReopened = cAddWux();
    CLoadArchive cArchive(vecDocument);
    cReopened.vSerialise(*cArchive);
    ASSERT_TRUE(cArchive->bIsGood());
    EXPECT_EQ(vecStored(cReopened), vecDocument);
}

// A damaged band-status word in the unit's record of an output shifts its crossover filters by one slot, so that the
// hold changes them. Nothing goes back on the strength of that record, which the network repeats: the device shows
// the held filter and tells it once, and the next read takes the unit's clean record as it is.
TEST_F(CWuxDeviceUnitRangesTest, ADamagedRecordTheNetworkRepeatsWritesNothing)
{
    constexpr uint32_t DAMAGED_OUTPUT = 8;
    // The block the shift moves out of its place: the low-pass.
    constexpr size_t DAMAGED_HOLDS = 1;
    const CSimWuxUnit::CImage cImage = cUnitImage();
    m_pcUnit->vSetImage(cImage);
    // The unit's first answer for the output's record comes with band 1's status word damaged (one byte inverted).
    const CSimUnit::FSimHandler fnAnswer = m_cFleet.cUnit(0).fnHandler(SIM_MSG_GET_CHANNEL_DATA);
    std::atomic<uint32_t> ulAsked = 0;
    m_cFleet.cUnit(0).vSetHandler(
        SIM_MSG_GET_CHANNEL_DATA,
        [&](const CSimRecord& cRequest)
        {
            std::vector<CSimRecord> vecAnswer = fnAnswer(cRequest);
            if (cRequest.m_achPayload.size() >= 4 && CSimRecord::ulReadWord(cRequest.m_achPayload.data()) ==
                                                         DAMAGED_OUTPUT && ulAsked++ == 0)
                vecAnswer.at(0).m_achPayload.at(WuxChannelRecord::BANDS + WuxChannelRecord::BAND_STATUS) ^= 0xFF;
            return vecAnswer;
        });
    m_cFleet.cUnit(0).vInjectFault(CSimFaultRule{.m_eFault = ESimFault::Duplicate, .m_ulCount = 0});
    CHeldReportWatch cWatch(m_cFleet.cUnit(0), SIM_MSG_SET_CHANNEL_DATA);
    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
    ASSERT_TRUE(bEventually([&] { return bReadDone(); }));
    EXPECT_EQ(ulAsked, 1U);
    EXPECT_NE(strFirstDifference(cExpectedImage(*m_pcDevice), m_pcUnit->cImage()), "none");
    EXPECT_EQ(m_pcUnit->cImage(), cImage);
    EXPECT_EQ(cWatch.strToldOnce(DAMAGED_HOLDS, 0), "none");

    // The next connection reads the unit again, and its clean answer is taken as it is.
    m_pcDevice->vGoOffline();
    m_cFleet.cUnit(0).vClearFaults();
    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
    ASSERT_TRUE(bEventually([&] { return ulAsked == 2 && bReadDone(); }));
    EXPECT_EQ(strFirstDifference(cExpectedImage(*m_pcDevice), m_pcUnit->cImage()), "none");
    EXPECT_EQ(m_pcUnit->cImage(), cImage);
    EXPECT_EQ(cWatch.strToldOnce(0, 0), "none");
}

// A Mok unit that reports values outside their blocks' ranges, at the read (its current settings and a stored preset)
// and in channel records it sends on its own afterwards: the device keeps each value held to its range and tells each
// held block and preset section once, and nothing goes to the unit, which keeps its own values; every file it saves
// opens again without a word and brings the held values back, and its part of the document reads back byte for byte.
#include "MokDeviceFixture.h"
#include "MokSimCopy.h"
#include "devices/HeldReportWatch.h"
#include "devices/TestFileFolder.h"
#include "devices/UnitRangeCases.h"
#include "devices/mok/MokDeviceDialogs.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimMokUnit.h"
#include "support/DeviceWaits.h"

#include <boost/asio/ip/address_v4.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
// The blocks of a channel that a value lies in, in the unit's sections.
enum class EMokRangeBlocks
{
    INPUT_LEVELS, // an input's gain, compressor and dynamic bands (section 0)
    INPUT_EQ,     // an input's bands, high-pass and graphic EQ (section 1)
    OUTPUT,       // an output's bands, crossover filters, gain and limiter (sections 3 and 4)
    OUTPUT_DELAY, // an output's delay (section 2)
};

using MokRangePlace = CUnitRangePlace;
using MokRangeCase = CUnitRangeCase<EMokRangeBlocks>;

constexpr uint32_t MOK_RANGES_COMPRESSOR = CSimMokImage::GAIN_SLOT;
// The second dynamic band.
constexpr uint32_t MOK_RANGES_DYNAMIC_BAND =
    MOK_RANGES_COMPRESSOR + CSimMokImage::COMPRESSOR_SLOT + CSimMokImage::DEQ_SLOT;
constexpr uint32_t MOK_RANGES_INPUT_HIGH_PASS = 8 * CSimMokImage::BAND_SLOT;
constexpr uint32_t MOK_RANGES_LOW_PASS = 16 * CSimMokImage::BAND_SLOT + CSimMokImage::XOVER_SLOT;
constexpr uint32_t MOK_RANGES_LIMITER = CSimMokImage::OUTPUT_GAIN + CSimMokImage::GAIN_SLOT;

uint8_t* pchMokRangeField(CSimMokImage::CSettingsSet& cSet, const MokRangeCase& cCase, const MokRangePlace& cPlace)
{
    switch (cCase.eBlocks)
    {
    case EMokRangeBlocks::INPUT_LEVELS:
        return cSet.m_cSections[0].data() + cPlace.ulInput * CSimMokImage::INPUT_LEVELS_STRIDE + cCase.ulOffset;
    case EMokRangeBlocks::INPUT_EQ:
        return cSet.m_cSections[1].data() + cPlace.ulInput * CSimMokImage::INPUT_EQ_STRIDE + cCase.ulOffset;
    case EMokRangeBlocks::OUTPUT:
        return cSet.m_cSections[3 + cPlace.ulOutput / 4].data() + (cPlace.ulOutput % 4) * CSimMokImage::OUTPUT_STRIDE +
               cCase.ulOffset;
    case EMokRangeBlocks::OUTPUT_DELAY:
        break;
    }
    return cSet.m_cSections[2].data() + CSimMokImage::DELAYS_OFFSET +
           (CSimMokImage::NUM_INPUTS + cPlace.ulOutput) * CSimMokImage::DELAY_SLOT + cCase.ulOffset;
}

void vPutMokRangeValue(CSimMokImage& cImage, const MokRangeCase& cCase, const MokRangePlace& cPlace, uint32_t ulValue)
{
    vPutUnitRangeValue(cImage, cCase, cPlace, ulValue, pchMokRangeField);
}

// The cases whose field at a place differs between two images, to make a failure readable.
std::string strMokRangesUnheld(CSimMokImage cLeft, CSimMokImage cRight, const std::vector<MokRangeCase>& acCases,
                               const std::vector<MokRangePlace>& acPlaces)
{
    return strUnitRangesUnheld(std::move(cLeft), std::move(cRight), acCases, acPlaces, pchMokRangeField);
}

// Every kind of value a Mok block holds to a range, each too high or too low for it, and what it is held to.
// Thresholds travel below the top of the level range: 0 is the top.
const std::vector<MokRangeCase>& acMokRangeCases()
{
    using enum EMokRangeBlocks;
    static const std::vector<MokRangeCase> acCases = []
    {
        std::vector<MokRangeCase> acAll = {
            {"input gain flags", INPUT_LEVELS, 12, true, 7, 3},
            {"input band bypass", INPUT_EQ, 3 * CSimMokImage::BAND_SLOT + 13, true, 5, 1},
            {"input band type", INPUT_EQ, 5 * CSimMokImage::BAND_SLOT + 12, true, 80, 0},
            {"input high-pass type", INPUT_EQ, MOK_RANGES_INPUT_HIGH_PASS + 4, true, 150, 108},
            {"input high-pass bypass", INPUT_EQ, MOK_RANGES_INPUT_HIGH_PASS + 5, true, 9, 1},
            {"output band bypass", OUTPUT, 7 * CSimMokImage::BAND_SLOT + 13, true, 2, 1},
            {"output band type", OUTPUT, 12 * CSimMokImage::BAND_SLOT + 12, true, 99, 0},
            {"output low-pass type", OUTPUT, MOK_RANGES_LOW_PASS + 4, true, 250, 208},
            {"output low-pass bypass", OUTPUT, MOK_RANGES_LOW_PASS + 5, true, 200, 1},
            {"output gain flags", OUTPUT, CSimMokImage::OUTPUT_GAIN + 12, true, 4, 0},
            {"output delay", OUTPUT_DELAY, 0, false, 0x7FFFFFFF, 1300000},
            // A type of another kind of slot is held by the slot, not by its number.
            {"input band of a high-pass type", INPUT_EQ, 6 * CSimMokImage::BAND_SLOT + 12, true, 120, 0},
            {"output band of a low-pass type byte", OUTPUT, 2 * CSimMokImage::BAND_SLOT + 12, true, 212, 0},
            {"output high-pass of a low-pass type", OUTPUT, 16 * CSimMokImage::BAND_SLOT + 4, true, 204, 108},
        };
        vAddDynamicsCases(acAll, INPUT_LEVELS, MOK_RANGES_COMPRESSOR, MOK_RANGES_DYNAMIC_BAND, OUTPUT,
                          MOK_RANGES_LIMITER);
        return acAll;
    }();
    return acCases;
}

using MokRangeFile = CUnitRangeFile<CMokDevice>;
} // namespace

class CMokDeviceUnitRangesTest : public CMokDeviceFixture, protected CTestFileFolder
{
protected:
    static constexpr uint32_t STORED_SET = 3;
    // The output whose channel file is saved; it is reported after the read.
    static constexpr uint32_t REPORTED_OUTPUT = 6;

    CMokDeviceUnitRangesTest() : CTestFileFolder("mok-unit-ranges") {}

    void SetUp() override
    {
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
        m_pcUnit = std::make_unique<CSimMokUnit>(m_cFleet.cUnit(0));
        m_pcDevice = &cAddMok();
        m_pcDevice->vSetAddresses(m_cBlock.strUnitAddress(0), m_cBlock.strApplicationAddress());
    }

    void TearDown() override
    {
        m_pcDevice->vGoOffline();
        m_cFleet.vStop();
    }

    bool bRunUntil(const std::function<bool()>& fnDone) { return m_cServices.cQueue().bRunUntil(fnDone); }

    bool bReadDone()
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        return m_pcDevice->m_bOnline && !m_pcDevice->m_bLoadingSettings && !m_pcDevice->m_pcOutstandingMessage &&
               m_pcDevice->m_cMessageQueue.empty() && m_pcDevice->m_abPresetValid[STORED_SET - 1] == 1;
    }

    // The device forgets its settings, so that what a file brings back shows.
    void vForgetSettings()
    {
        CMokDevice& cDevice = *m_pcDevice;
        std::lock_guard cLock(cDevice.m_cMutex);
        cDevice.vResetToDefaults(cDevice.m_cProcObjs, cDevice.m_cMemoryInfo, "Current Settings");
        for (uint32_t ulPreset = 0; ulPreset < CMokDevice::NUM_PRESETS; ++ulPreset)
            cDevice.vResetToDefaults(cDevice.m_cPresetImages[ulPreset], cDevice.m_acPresetMemoryInfo[ulPreset],
                                     "Preset");
        cDevice.m_abPresetValid.fill(0);
    }

    // Where the copy differs from the held image in what a file of the kind holds; "none" when it does not.
    std::string strFileDifference(EUnitRangeFileHolds eHolds, const CSimMokImage& cHeld)
    {
        const CSimMokImage cCopy = cCopyOf(*m_pcDevice);
        switch (eHolds)
        {
        case EUnitRangeFileHolds::CURRENT:
            return strDifference(cCopy.cSet(0), cHeld.cSet(0));
        case EUnitRangeFileHolds::PRESETS:
        {
            CSimMokImage cPresets = cOffered(cHeld);
            cPresets.cSet(0) = cCopy.cSet(0);
            return strFirstDifference(cCopy, cPresets);
        }
        case EUnitRangeFileHolds::OUTPUT:
            break;
        }
        const auto fnOutput = [](const CSimMokImage& cImage)
        {
            const std::vector<uint8_t>& achSection = cImage.cSet(0).m_cSections[3 + REPORTED_OUTPUT / 4];
            const std::vector<uint8_t>& achDelays = cImage.cSet(0).m_cSections[2];
            const auto itOutput = achSection.begin() + (REPORTED_OUTPUT % 4) * CSimMokImage::OUTPUT_STRIDE;
            const auto itDelay = achDelays.begin() + CSimMokImage::DELAYS_OFFSET +
                                 (CSimMokImage::NUM_INPUTS + REPORTED_OUTPUT) * CSimMokImage::DELAY_SLOT;
            std::vector<uint8_t> achBlocks(itOutput, itOutput + CSimMokImage::OUTPUT_STRIDE);
            achBlocks.insert(achBlocks.end(), itDelay, itDelay + CSimMokImage::DELAY_SLOT);
            return achBlocks;
        };
        return fnOutput(cCopy) == fnOutput(cHeld) ? "none" : "output " + std::to_string(REPORTED_OUTPUT + 1);
    }

    boost::asio::ip::udp::endpoint cApplication() const
    {
        return {boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT};
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CSimFleet m_cFleet{m_cBlock, 1, MOK_KOB, 11};
    std::unique_ptr<CSimMokUnit> m_pcUnit;
    CMokDevice* m_pcDevice = nullptr;
};

TEST_F(CMokDeviceUnitRangesTest, ValuesOutOfRangeAreHeldWhereverTheUnitReportsThemAndEverySavedFileOpensAgain)
{
    const std::vector<MokRangeCase>& acCases = acMokRangeCases();
    // The unit starts from the device's own settings, with one preset stored.
    CSimMokImage cUnit;
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        cUnit.cSet(0) = cSetOf(*m_pcDevice, 0);
    }
    cUnit.cSet(STORED_SET) = cUnit.cSet(0);
    cUnit.cSet(STORED_SET).m_achMemoryInfo[0] = 'P';
    CSimMokImage cHeld = cUnit;
    const auto fnReport = [&](const MokRangePlace& cPlace)
    {
        for (const MokRangeCase& cCase : acCases)
        {
            vPutMokRangeValue(cUnit, cCase, cPlace, cCase.ulReported);
            vPutMokRangeValue(cHeld, cCase, cPlace, cCase.ulHeld);
        }
        m_pcUnit->vSetImage(cUnit);
    };

    // At the read: input 2 and output 3 of the current settings, which come as channel records, and of the stored
    // preset, which comes in sections. After the read: input 4 and output 7 of the current settings.
    const std::vector<MokRangePlace> acPlaces = {{0, 1, 2}, {STORED_SET, 1, 2}, {0, 3, REPORTED_OUTPUT}};
    const auto fnUnheld = [&] { return strMokRangesUnheld(cCopyOf(*m_pcDevice), cHeld, acCases, acPlaces); };
    const auto fnSendRecords = [&](std::initializer_list<uint32_t> cChannels)
    {
        for (const uint32_t ulChannel : cChannels)
            m_cFleet.cUnit(0).vSend(cApplication(),
                                    CSimRecord{static_cast<int32_t>(ulChannel), SIM_ALL_BLOCKS, SIM_MSG_GET_DEVICE_INFO,
                                               cUnit.achChannelRecord(ulChannel)}
                                        .achBytes());
    };
    // The blocks the cases hold at a place: the input's gain, bands 4, 6 and 7, high-pass, compressor and second
    // dynamic band; the output's bands 3, 8 and 13, high-pass, low-pass, gain, limiter and delay. In the stored preset
    // they lie in four sections: the inputs' levels and EQ, the delays and outputs 1 to 4.
    constexpr size_t HELD_BLOCKS = 15;
    CHeldReportWatch cWatch(m_cFleet.cUnit(0), SIM_MSG_SET_PRESET_DATA_BLOCK);
    fnReport(acPlaces[0]);
    fnReport(acPlaces[1]);
    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
    ASSERT_TRUE(bRunUntil([this] { return bReadDone(); }));
    EXPECT_EQ(strFirstDifference(cCopyOf(*m_pcDevice), cOffered(cHeld)), "none") << fnUnheld();
    EXPECT_EQ(strFirstDifference(m_pcUnit->cImage(), cUnit), "none");
    EXPECT_EQ(cWatch.strToldOnce(HELD_BLOCKS, 4, "\"" + m_pcDevice->m_strName.m_strString + "\" Input B compressor"),
              "none");

    // The unit changes the channels of the last place and sends their records on its own.
    fnReport(acPlaces[2]);
    fnSendRecords({3U, CSimMokImage::NUM_INPUTS + REPORTED_OUTPUT});
    EXPECT_TRUE(bRunUntil([&] { return cCopyOf(*m_pcDevice) == cOffered(cHeld); }))
        << strFirstDifference(cCopyOf(*m_pcDevice), cOffered(cHeld)) << ": " << fnUnheld();
    EXPECT_EQ(strFirstDifference(m_pcUnit->cImage(), cUnit), "none");
    EXPECT_EQ(cWatch.strToldOnce(HELD_BLOCKS, 0), "none");

    // Values in range, sent on their own, go nowhere but into the copy.
    cUnit = cHeld;
    for (CSimMokImage* pcImage : {&cUnit, &cHeld})
        CSimRecord::vPutWord(pcImage->cSet(0).m_cSections[0].data() + 3 * CSimMokImage::INPUT_LEVELS_STRIDE,
                             static_cast<uint32_t>(-700));
    fnSendRecords({3U, CSimMokImage::NUM_INPUTS + REPORTED_OUTPUT});
    EXPECT_TRUE(bRunUntil([&] { return bReadDone() && cCopyOf(*m_pcDevice) == cOffered(cHeld); }))
        << strFirstDifference(cCopyOf(*m_pcDevice), cOffered(cHeld));
    EXPECT_EQ(cWatch.strToldOnce(0, 0), "none");
    m_pcDevice->vGoOffline();

    const ByteVector vecDocument = vecStored(*m_pcDevice);
    CMokDevice& cReopened = cAddMok();
    CXPArchive cLoad(vecDocument.data(), static_cast<uint32_t>(vecDocument.size()));
    cReopened.vSerialise(cLoad);
    EXPECT_TRUE(cLoad.bIsGood());
    EXPECT_EQ(vecStored(cReopened), vecDocument);

    const std::vector<MokRangeFile> acFiles = {
        {"held.mokpre", EUnitRangeFileHolds::CURRENT, false, bSaveMokPresetFile,
         [](CMokDevice& cDevice) { bLoadMokPresetFile(cDevice); }},
        {"held.moklpre", EUnitRangeFileHolds::CURRENT, true, bSaveMokLockedPresetFile,
         [](CMokDevice& cDevice) { bLoadMokPresetFile(cDevice); }},
        {"held.moklib", EUnitRangeFileHolds::PRESETS, false, bSaveMokLibraryFile,
         [](CMokDevice& cDevice) { bLoadMokLibraryFile(cDevice); }},
        {"held.mokopc", EUnitRangeFileHolds::OUTPUT, false,
         [](CMokDevice& cDevice)
         { return vSaveMokOutputChannelFile(cDevice, CSimMokImage::NUM_INPUTS + REPORTED_OUTPUT); },
         [](CMokDevice& cDevice) { vLoadMokOutputChannelFile(cDevice, CSimMokImage::NUM_INPUTS + REPORTED_OUTPUT); }},
    };
    // Every file is saved from what the unit reported, then opened into a device that forgot its settings.
    for (const MokRangeFile& cFile : acFiles)
    {
        if (cFile.bLocked)
            m_cServices.cWindow().vAnswerLockedPresetDialog(
                [](CLockedPresetEditor&) {
                    return CLockedPresetAnswer{true, "secret"};
                });
        m_cServices.cWindow().vAnswerSavePanel(strPath(cFile.pchName));
        EXPECT_TRUE(cFile.fnSave(*m_pcDevice)) << cFile.pchName;
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{}) << cFile.pchName;
    }
    for (const MokRangeFile& cFile : acFiles)
    {
        vForgetSettings();
        m_cServices.cWindow().vAnswerOpenPanel(strPath(cFile.pchName));
        cFile.fnOpen(*m_pcDevice);
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{}) << cFile.pchName;
        EXPECT_EQ(strFileDifference(cFile.eHolds, cHeld), "none") << cFile.pchName << ": " << fnUnheld();
    }
}

// A Jux unit that reports values outside their blocks' ranges, at the read (its current settings and a stored preset,
// both in sections) and in the channel records it answers after telling of a change on its own: the device keeps each
// value held to its range and tells each held block and preset section once, and nothing goes to the unit, which keeps
// its own values; every file it saves opens again without a word and brings the held values back, and its part of the
// document reads back byte for byte.
#include "JuxDeviceFixture.h"
#include "JuxSimCopy.h"
#include "devices/HeldReportWatch.h"
#include "devices/TestFileFolder.h"
#include "devices/UnitRangeCases.h"
#include "devices/jux/JuxDeviceDialogs.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimJuxUnit.h"
#include "support/DeviceWaits.h"

#include <boost/asio/ip/address_v4.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using namespace std::chrono_literals;

namespace
{
// The blocks of a channel that a value lies in, in the unit's sections.
enum class EJuxRangeBlocks
{
    INPUT,        // an input's gain, bands, high-pass, compressor and dynamic bands (sections 0 and 1)
    OUTPUT,       // an output's bands, crossover filters, second gain, gain and limiter (sections 5 and 6)
    OUTPUT_DELAY, // an output's delay (section 2)
};

using JuxRangePlace = CUnitRangePlace;
using JuxRangeCase = CUnitRangeCase<EJuxRangeBlocks>;

constexpr uint32_t JUX_RANGES_INPUT_BAND = CSimJuxUnit::GAIN_SLOT;
constexpr uint32_t JUX_RANGES_INPUT_HIGH_PASS = JUX_RANGES_INPUT_BAND + 8 * CSimJuxUnit::BAND_SLOT;
constexpr uint32_t JUX_RANGES_COMPRESSOR = JUX_RANGES_INPUT_HIGH_PASS + CSimJuxUnit::XOVER_SLOT;
// The second dynamic band.
constexpr uint32_t JUX_RANGES_DYNAMIC_BAND =
    JUX_RANGES_COMPRESSOR + CSimJuxUnit::COMPRESSOR_SLOT + CSimJuxUnit::DEQ_SLOT;
constexpr uint32_t JUX_RANGES_LOW_PASS = 16 * CSimJuxUnit::BAND_SLOT + CSimJuxUnit::XOVER_SLOT;
constexpr uint32_t JUX_RANGES_SECOND_GAIN = JUX_RANGES_LOW_PASS + CSimJuxUnit::XOVER_SLOT;
constexpr uint32_t JUX_RANGES_LIMITER = CSimJuxUnit::OUTPUT_GAIN + CSimJuxUnit::GAIN_SLOT;
constexpr uint32_t JUX_RANGES_INPUTS = 8;

uint8_t* pchJuxRangeField(CSimSectionedImage::CSettingsSet& cSet, const JuxRangeCase& cCase,
                          const JuxRangePlace& cPlace)
{
    switch (cCase.eBlocks)
    {
    case EJuxRangeBlocks::INPUT:
        return cSet.m_cSections[cPlace.ulInput / 4].data() + (cPlace.ulInput % 4) * CSimJuxUnit::INPUT_STRIDE +
               cCase.ulOffset;
    case EJuxRangeBlocks::OUTPUT:
        return cSet.m_cSections[5 + cPlace.ulOutput / 4].data() + (cPlace.ulOutput % 4) * CSimJuxUnit::OUTPUT_STRIDE +
               cCase.ulOffset;
    case EJuxRangeBlocks::OUTPUT_DELAY:
        break;
    }
    return cSet.m_cSections[2].data() + (JUX_RANGES_INPUTS + cPlace.ulOutput) * CSimJuxUnit::DELAY_SLOT +
           cCase.ulOffset;
}

void vPutJuxRangeValue(CSimSectionedImage& cImage, const JuxRangeCase& cCase, const JuxRangePlace& cPlace,
                       uint32_t ulValue)
{
    vPutUnitRangeValue(cImage, cCase, cPlace, ulValue, pchJuxRangeField);
}

// The cases whose field at a place differs between two images, to make a failure readable.
std::string strJuxRangesUnheld(CSimSectionedImage cLeft, CSimSectionedImage cRight,
                               const std::vector<JuxRangeCase>& acCases, const std::vector<JuxRangePlace>& acPlaces)
{
    return strUnitRangesUnheld(std::move(cLeft), std::move(cRight), acCases, acPlaces, pchJuxRangeField);
}

// Every kind of value a Jux block holds to a range, each too high or too low for it, and what it is held to.
// Thresholds travel below the top of the level range: 0 is the top.
const std::vector<JuxRangeCase>& acJuxRangeCases()
{
    using enum EJuxRangeBlocks;
    static const std::vector<JuxRangeCase> acCases = []
    {
        std::vector<JuxRangeCase> acAll = {
            {"input gain flags", INPUT, 12, true, 7, 3},
            {"input band bypass", INPUT, JUX_RANGES_INPUT_BAND + 3 * CSimJuxUnit::BAND_SLOT + 13, true, 5, 1},
            {"input band type", INPUT, JUX_RANGES_INPUT_BAND + 5 * CSimJuxUnit::BAND_SLOT + 12, true, 80, 0},
            {"input high-pass type", INPUT, JUX_RANGES_INPUT_HIGH_PASS + 4, true, 150, 108},
            {"input high-pass bypass", INPUT, JUX_RANGES_INPUT_HIGH_PASS + 5, true, 9, 1},
            {"output band bypass", OUTPUT, 7 * CSimJuxUnit::BAND_SLOT + 13, true, 2, 1},
            {"output band type", OUTPUT, 12 * CSimJuxUnit::BAND_SLOT + 12, true, 99, 0},
            {"output low-pass type", OUTPUT, JUX_RANGES_LOW_PASS + 4, true, 250, 208},
            {"output low-pass bypass", OUTPUT, JUX_RANGES_LOW_PASS + 5, true, 200, 1},
            {"second gain flags", OUTPUT, JUX_RANGES_SECOND_GAIN + 12, true, 4, 0},
            {"output gain flags", OUTPUT, CSimJuxUnit::OUTPUT_GAIN + 12, true, 6, 2},
            {"output delay", OUTPUT_DELAY, 0, false, 0x7FFFFFFF, 1300000},
            // A type of another kind of slot is held by the slot, not by its number.
            {"input band of a high-pass type", INPUT, JUX_RANGES_INPUT_BAND + 6 * CSimJuxUnit::BAND_SLOT + 12, true,
             120, 0},
            {"output band of a low-pass type byte", OUTPUT, 2 * CSimJuxUnit::BAND_SLOT + 12, true, 212, 0},
            {"output high-pass of an EQ type", OUTPUT, 16 * CSimJuxUnit::BAND_SLOT + 4, true, 5, 108},
        };
        vAddDynamicsCases(acAll, INPUT, JUX_RANGES_COMPRESSOR, JUX_RANGES_DYNAMIC_BAND, OUTPUT, JUX_RANGES_LIMITER);
        return acAll;
    }();
    return acCases;
}

using JuxRangeFile = CUnitRangeFile<CJuxDevice>;
} // namespace

class CJuxDeviceUnitRangesTest : public CJuxDeviceFixture, protected CTestFileFolder
{
protected:
    static constexpr uint32_t STORED_SET = 42;
    // The output whose channel file is saved; it is reported after the read.
    static constexpr uint32_t REPORTED_OUTPUT = 6;

    CJuxDeviceUnitRangesTest() : CTestFileFolder("jux-unit-ranges") {}

    void SetUp() override
    {
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
        m_pcDevice = &cAddJux();
        m_pcDevice->vSetAddresses(m_cBlock.strUnitAddress(0), m_cBlock.strApplicationAddress());
    }

    void TearDown() override
    {
        m_pcDevice->vGoOffline();
        m_cFleet.vStop();
    }

    bool bRunUntil(const std::function<bool()>& fnDone) { return m_cServices.cQueue().bRunUntil(fnDone); }

    bool bIdle() { return bDeviceIdle(*m_pcDevice); }

    // The device forgets its settings, so that what a file brings back shows.
    void vForgetSettings()
    {
        CJuxDevice& cDevice = *m_pcDevice;
        std::lock_guard cLock(cDevice.m_cMutex);
        cDevice.vSetDefaultSettings(cDevice.m_cProcObjs, cDevice.m_cMemoryInfo, "Current Settings");
        for (uint32_t ulPreset = 0; ulPreset < CJuxDevice::NUM_PRESETS; ++ulPreset)
            cDevice.vSetDefaultSettings(cDevice.m_cPresetImages[ulPreset], cDevice.m_cPresetMemoryInfo[ulPreset],
                                        "Preset");
        cDevice.m_bPresetPresent.fill(0);
    }

    // Where the copy differs from the held image in what a file of the kind holds; "none" when it does not.
    std::string strFileDifference(EUnitRangeFileHolds eHolds, const CSimSectionedImage& cHeld)
    {
        const CSimSectionedImage cCopy = cCopyOf(*m_pcDevice);
        CSimSectionedImage cExpected = cOffered(cHeld);
        switch (eHolds)
        {
        case EUnitRangeFileHolds::CURRENT:
            for (uint32_t ulSet = 1; ulSet <= CJuxDevice::NUM_PRESETS; ++ulSet)
                cExpected.cSet(ulSet) = cCopy.cSet(ulSet);
            return strFirstDifference(cCopy, cExpected);
        case EUnitRangeFileHolds::PRESETS:
            cExpected.cSet(0) = cCopy.cSet(0);
            return strFirstDifference(cCopy, cExpected);
        case EUnitRangeFileHolds::OUTPUT:
            break;
        }
        const auto fnOutput = [](const CSimSectionedImage& cImage)
        {
            const std::vector<uint8_t>& achSection = cImage.cSet(0).m_cSections[5 + REPORTED_OUTPUT / 4];
            const std::vector<uint8_t>& achDelays = cImage.cSet(0).m_cSections[2];
            const auto itOutput = achSection.begin() + (REPORTED_OUTPUT % 4) * CSimJuxUnit::OUTPUT_STRIDE;
            const auto itDelay = achDelays.begin() + (JUX_RANGES_INPUTS + REPORTED_OUTPUT) * CSimJuxUnit::DELAY_SLOT;
            std::vector<uint8_t> achBlocks(itOutput, itOutput + CSimJuxUnit::OUTPUT_STRIDE);
            achBlocks.insert(achBlocks.end(), itDelay, itDelay + CSimJuxUnit::DELAY_SLOT);
            return achBlocks;
        };
        return fnOutput(cCopy) == fnOutput(cHeld) ? "none" : "output " + std::to_string(REPORTED_OUTPUT + 1);
    }

    // The device's part of a document.
    static ByteVector vecDocumentOf(CJuxDevice& cDevice)
    {
        CXPArchive cArchive;
        cDevice.vSerialise(cArchive);
        return vecArchiveContents(cArchive);
    }

    boost::asio::ip::udp::endpoint cApplication() const
    {
        return {boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT};
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CSimFleet m_cFleet{m_cBlock, 1, JUX_KOB, 13};
    CJuxDevice* m_pcDevice = nullptr;
};

TEST_F(CJuxDeviceUnitRangesTest, ValuesOutOfRangeAreHeldWhereverTheUnitReportsThemAndEverySavedFileOpensAgain)
{
    const std::vector<JuxRangeCase>& acCases = acJuxRangeCases();
    CSimJuxUnit& cJux = m_cFleet.cJuxUnit(0);
    // The unit starts from the device's own settings, with one preset stored.
    CSimSectionedImage cUnit = cCopyOf(*m_pcDevice);
    cUnit.cSet(STORED_SET) = cUnit.cSet(0);
    cUnit.cSet(STORED_SET).m_achMemoryInfo[0] = 'P';
    CSimSectionedImage cHeld = cUnit;
    const auto fnReport = [&](const JuxRangePlace& cPlace)
    {
        for (const JuxRangeCase& cCase : acCases)
        {
            vPutJuxRangeValue(cUnit, cCase, cPlace, cCase.ulReported);
            vPutJuxRangeValue(cHeld, cCase, cPlace, cCase.ulHeld);
        }
        cJux.vSetImage(cUnit);
    };

    // At the read: input 2 and output 3 of the current settings and of the stored preset. After the read: input 6 and
    // output 7 of the current settings.
    const std::vector<JuxRangePlace> acPlaces = {{0, 1, 2}, {STORED_SET, 1, 2}, {0, 5, REPORTED_OUTPUT}};
    const auto fnUnheld = [&] { return strJuxRangesUnheld(cCopyOf(*m_pcDevice), cHeld, acCases, acPlaces); };
    // The blocks the cases hold at a place: the input's gain, bands 4, 6 and 7, high-pass, compressor and second
    // dynamic band; the output's bands 3, 8 and 13, high-pass, low-pass, second gain, gain, limiter and delay. In the
    // stored preset they lie in three sections: inputs 1 to 4, the delays and outputs 1 to 4.
    constexpr size_t HELD_BLOCKS = 16;
    CHeldReportWatch cWatch(m_cFleet.cUnit(0), SIM_MSG_SET_PRESET_DATA_BLOCK);
    fnReport(acPlaces[0]);
    fnReport(acPlaces[1]);
    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
    ASSERT_TRUE(bRunUntil(
        [this]
        {
            std::lock_guard cLock(m_pcDevice->m_cMutex);
            return m_pcDevice->m_bPresetPresent[STORED_SET - 1] == 1;
        }));
    ASSERT_TRUE(bRunUntil([this] { return bIdle(); }));
    EXPECT_EQ(strFirstDifference(cCopyOf(*m_pcDevice), cOffered(cHeld)), "none") << fnUnheld();
    EXPECT_EQ(strFirstDifference(cJux.cImage(), cUnit), "none");
    EXPECT_EQ(cWatch.strToldOnce(HELD_BLOCKS, 3, "\"" + m_pcDevice->m_strName.m_strString + "\" Output 3 offset gain"),
              "none");

    // The unit changes the channels of the last place, tells of a change on its own and answers the channel requests
    // that follow with its records. An output's record leaves out its second gain, which the unit keeps as it is.
    fnReport(acPlaces[2]);
    cJux.vSendNewCrossover(cApplication());
    EXPECT_TRUE(bRunUntil([&] { return bIdle() && cCopyOf(*m_pcDevice) == cOffered(cHeld); }))
        << strFirstDifference(cCopyOf(*m_pcDevice), cOffered(cHeld)) << ": " << fnUnheld();
    // The first place's channels, asked for too, report their values as the read did, held silently; but output 3's
    // band 3, whose type the section read carries in a byte (widened with its sign) and the record in a word, comes
    // as another value and is told again.
    EXPECT_EQ(strFirstDifference(cJux.cImage(), cUnit), "none");
    EXPECT_EQ(cWatch.strToldOnce(HELD_BLOCKS - 1 + 1, 0), "none");

    // Records in range, one with a new level of input 6, go nowhere but into the copy.
    CSimSectionedImage cInRange = cHeld;
    for (CSimSectionedImage* pcImage : {&cInRange, &cHeld})
        CSimRecord::vPutWord(pcImage->cSet(0).m_cSections[1].data() + CSimJuxUnit::INPUT_STRIDE,
                             static_cast<uint32_t>(-800));
    cJux.vSetImage(cInRange);
    cJux.vSendNewCrossover(cApplication());
    EXPECT_TRUE(bRunUntil([&] { return bIdle() && cCopyOf(*m_pcDevice) == cOffered(cHeld); }))
        << strFirstDifference(cCopyOf(*m_pcDevice), cOffered(cHeld));
    EXPECT_EQ(cWatch.strToldOnce(0, 0), "none");
    m_pcDevice->vGoOffline();

    const ByteVector vecDocument = vecDocumentOf(*m_pcDevice);
    CJuxDevice& cReopened = cAddJux();
    CXPArchive cLoad(vecDocument.data(), static_cast<uint32_t>(vecDocument.size()));
    cReopened.vSerialise(cLoad);
    EXPECT_TRUE(cLoad.bIsGood());
    EXPECT_EQ(vecDocumentOf(cReopened), vecDocument);

    constexpr uint32_t ulChannel = JUX_RANGES_INPUTS + REPORTED_OUTPUT;
    const std::vector<JuxRangeFile> acFiles = {
        {"held.pelmopre", EUnitRangeFileHolds::CURRENT, false, bSaveJuxPresetFileAs,
         [](CJuxDevice& cDevice) { bOpenJuxPresetFile(cDevice, false); }},
        {"held.pelmolpre", EUnitRangeFileHolds::CURRENT, true, bSaveJuxLockedPresetFileAs,
         [](CJuxDevice& cDevice) { bOpenJuxPresetFile(cDevice, false); }},
        {"held.pelmolib", EUnitRangeFileHolds::PRESETS, false, bSaveJuxLibraryFileAs,
         [](CJuxDevice& cDevice) { bOpenJuxLibraryFile(cDevice); }},
        {"held.pelmoopc", EUnitRangeFileHolds::OUTPUT, false,
         [](CJuxDevice& cDevice) { return vSaveJuxOutputChannelFileAs(cDevice, ulChannel); },
         [](CJuxDevice& cDevice) { vOpenJuxOutputChannelFile(cDevice, ulChannel); }},
    };
    // Every file is saved from what the unit reported, then opened into a device that forgot its settings.
    for (const JuxRangeFile& cFile : acFiles)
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
    for (const JuxRangeFile& cFile : acFiles)
    {
        vForgetSettings();
        m_cServices.cWindow().vAnswerOpenPanel(strPath(cFile.pchName));
        cFile.fnOpen(*m_pcDevice);
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{}) << cFile.pchName;
        EXPECT_EQ(strFileDifference(cFile.eHolds, cHeld), "none") << cFile.pchName << ": " << fnUnheld();
    }
}

// What a Tarsk unit reports out of its blocks' ranges is held before the device keeps it, at the read and after it, and
// told once per block or preset section; nothing goes to the unit, which keeps its own values. Every settings file the
// device then saves opens again, and its part of the document comes back as it was.
#include "TarskDeviceFixture.h"
#include "TarskSimCopy.h"
#include "core/CFileSystemPath.h"
#include "devices/HeldReportWatch.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimIOThread.h"
#include "devsim/CSimTarskUnit.h"
#include "support/DeviceWaits.h"
#include "support/TestEnvironment.h"

#include <boost/asio/ip/address_v4.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
class CTarskDeviceUnitRangesTest : public CTarskDeviceFixture
{
protected:
    using Bytes = std::vector<uint8_t>;
    static constexpr uint32_t UNIT_TYPE = TARSK_KOB;

    // Where an output's blocks lie in its section of a settings set: sixteen EQ bands, the high-pass and low-pass,
    // the EQ gain, the output gain and the limiter; the delays have section 0.
    static uint32_t ulSectionOf(uint32_t ulOutput) { return CSimTarskImage::ulOutputSection(ulOutput); }
    static uint32_t ulOutput(uint32_t ulOutput) { return CSimTarskImage::ulOutputOffset(ulOutput); }
    static constexpr uint32_t HIGH_PASS = 16 * CSimTarskImage::BAND_SLOT;
    static constexpr uint32_t LOW_PASS = HIGH_PASS + CSimTarskImage::XOVER_SLOT;
    static constexpr uint32_t GAIN = CSimTarskImage::OUTPUT_GAIN;
    static constexpr uint32_t LIMITER = GAIN + CSimTarskImage::GAIN_SLOT;
    // Fields inside the blocks.
    static constexpr uint32_t GAIN_FLAGS = 12;
    static constexpr uint32_t BAND_TYPE = 12;
    static constexpr uint32_t BAND_BYPASS = 13;
    static constexpr uint32_t XOVER_TYPE = 4;
    static constexpr uint32_t XOVER_BYPASS = 5;
    static constexpr uint32_t THRESHOLD = 0;
    static constexpr uint32_t ATTACK = 4;
    static constexpr uint32_t RELEASE = 8;
    static constexpr uint32_t CLIP_THRESHOLD = 12;
    static constexpr uint32_t CLIP_RELEASE = 16;

    static void vPutWord(Bytes& achBytes, size_t ulOffset, uint32_t ulWord)
    {
        for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
            achBytes.at(ulOffset + ulByte) = static_cast<uint8_t>(ulWord >> (8 * ulByte));
    }

    // One value out of its block's range: where it lies in a settings set, a word or a byte, what the unit reports
    // and what the block holds it to. Each lies in a block of its own.
    struct OutOfRange
    {
        const char* pchName;
        uint32_t ulSection;
        uint32_t ulOffset;
        bool bByte;
        uint32_t ulReported;
        uint32_t ulHeld;
    };

    static void vPutValue(CSimTarskImage::CSettingsSet& cSet, const OutOfRange& cValue, uint32_t ulValue)
    {
        Bytes& achSection = cSet.m_cSections[cValue.ulSection];
        if (cValue.bByte)
            achSection.at(cValue.ulOffset) = static_cast<uint8_t>(ulValue);
        else
            vPutWord(achSection, cValue.ulOffset, ulValue);
    }

    // A settings file saved from one device and opened in a fresh one, and the part of the settings it carries.
    struct SettingsFile
    {
        const char* pchName;
        std::function<bool(CTarskDevice&, const std::string&)> fnSave;
        std::function<void(CTarskDevice&, const std::string&)> fnOpen;
        std::function<CSimTarskImage(const CSimTarskImage&)> fnCarried;
    };

    void SetUp() override
    {
        m_pcUnit = std::make_unique<CSimUnit>(m_cSimThread, CSimFleet::cUnitConfig(m_cBlock, 0, UNIT_TYPE, 23));
        std::string strError;
        ASSERT_TRUE(m_pcUnit->bStart(strError)) << strError;
        m_pcTarsk = std::make_unique<CSimTarskUnit>(*m_pcUnit);
        m_pcDevice = &cAddTarsk(UNIT_TYPE);
        // As a document of a unit seen before holds it: firmware that names its network inputs.
        m_pcDevice->m_cDeviceInfo.ulFirmwareVersion = CTarskDevice::FIRMWARE_NETWORK_NAMES;
        m_pcDevice->vSetAddresses(m_cBlock.strUnitAddress(0), m_cBlock.strApplicationAddress());
    }

    void TearDown() override
    {
        m_pcDevice->vGoOffline();
        m_pcUnit->vStop();
    }

    bool bEventually(const std::function<bool()>& fnDone) { return m_cServices.cQueue().bRunUntil(fnDone); }

    // Online with nothing left to send or to wait for.
    bool bIdle() { return bDeviceIdle(*m_pcDevice); }

    static Bytes achStored(CTarskDevice& cDevice)
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        return vecStored(cDevice);
    }

    boost::asio::ip::udp::endpoint cApplication() const
    {
        return {boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT};
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CSimIOThread m_cSimThread;
    std::unique_ptr<CSimUnit> m_pcUnit;
    std::unique_ptr<CSimTarskUnit> m_pcTarsk;
    CTarskDevice* m_pcDevice = nullptr;
};
} // namespace

TEST_F(CTarskDeviceUnitRangesTest, WhatTheUnitReportsOutOfRangeIsHeldAndEverySavedFileOpensAgain)
{
    const std::vector<OutOfRange> cValues = {
        {"limiter attack", ulSectionOf(0), ulOutput(0) + LIMITER + ATTACK, false, 1, 100},
        {"limiter release", ulSectionOf(1), ulOutput(1) + LIMITER + RELEASE, false, 40, 32},
        {"limiter clip threshold", ulSectionOf(2), ulOutput(2) + LIMITER + CLIP_THRESHOLD, false, 0, 200},
        {"limiter clip release", ulSectionOf(3), ulOutput(3) + LIMITER + CLIP_RELEASE, false, 0, 2},
        {"limiter threshold", ulSectionOf(4), ulOutput(4) + LIMITER + THRESHOLD, false, 50000, 0},
        {"delay", 0, 5 * CSimTarskImage::DELAY_SLOT, false, 2000000, 1300000},
        {"EQ band bypass byte", ulSectionOf(6), ulOutput(6) + 3 * CSimTarskImage::BAND_SLOT + BAND_BYPASS, true, 5, 1},
        {"crossover bypass byte", ulSectionOf(7), ulOutput(7) + HIGH_PASS + XOVER_BYPASS, true, 9, 1},
        {"EQ band of an unknown type", ulSectionOf(8), ulOutput(8) + 2 * CSimTarskImage::BAND_SLOT + BAND_TYPE, true,
         50, 0},
        {"high-pass of an unknown type", ulSectionOf(9), ulOutput(9) + HIGH_PASS + XOVER_TYPE, true, 150, 108},
        {"low-pass of an unknown type", ulSectionOf(10), ulOutput(10) + LOW_PASS + XOVER_TYPE, true, 230, 208},
        {"gain flags byte", ulSectionOf(11), ulOutput(11) + GAIN + GAIN_FLAGS, true, 7, 3},
        {"output level", ulSectionOf(12), ulOutput(12) + GAIN, false, 99999, 1500},
        // A type of another kind of slot is held by the slot, not by its number.
        {"EQ band of a high-pass type", ulSectionOf(13), ulOutput(13) + 4 * CSimTarskImage::BAND_SLOT + BAND_TYPE, true,
         120, 0},
        {"EQ band of a low-pass type byte", ulSectionOf(14), ulOutput(14) + 9 * CSimTarskImage::BAND_SLOT + BAND_TYPE,
         true, 212, 0},
        {"high-pass of an EQ type", ulSectionOf(15), ulOutput(15) + HIGH_PASS + XOVER_TYPE, true, 5, 108},
        {"low-pass of a high-pass type", ulSectionOf(13), ulOutput(13) + LOW_PASS + XOVER_TYPE, true, 104, 208},
    };
    // The device's own defaults, with every value out of range in the current settings and in stored preset 2.
    constexpr uint32_t PRESET = 2;
    CSimTarskImage cUnit;
    CSimTarskImage::CSettingsSet& cCurrent = cUnit.cSet(0);
    for (uint32_t ulSection = 0; ulSection < CSimTarskImage::NUM_SECTIONS; ++ulSection)
        cCurrent.m_cSections[ulSection] = achSection(*m_pcDevice, 0, ulSection);
    const Bytes achInfo = achSection(*m_pcDevice, 0, CTarskDevice::SECTION_MEMORY_INFO);
    std::copy(achInfo.begin(), achInfo.end(), cCurrent.m_achMemoryInfo.begin());
    cUnit.cSet(PRESET) = cCurrent;
    cUnit.cSet(PRESET).m_achMemoryInfo[0] = 'P';
    CSimTarskImage cHeld = cUnit;
    for (const uint32_t ulSet : {0U, PRESET})
        for (const OutOfRange& cValue : cValues)
        {
            vPutValue(cUnit.cSet(ulSet), cValue, cValue.ulReported);
            vPutValue(cHeld.cSet(ulSet), cValue, cValue.ulHeld);
        }

    // Every value lies in a block of its own; in the preset they lie in five sections.
    const size_t ulHeldBlocks = cValues.size();
    CHeldReportWatch cWatch(*m_pcUnit, SIM_MSG_SET_PRESET_DATA_BLOCK);

    // The read: the current settings and the preset, section by section. What was held is told; nothing goes back.
    m_pcTarsk->vSetImage(cUnit);
    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
    ASSERT_TRUE(bEventually([&] { return bIdle() && cCopyOf(*m_pcDevice) == cOffered(cHeld); }))
        << strFirstDifference(cCopyOf(*m_pcDevice), cOffered(cHeld));
    EXPECT_TRUE(m_pcTarsk->cImage() == cUnit) << strFirstDifference(m_pcTarsk->cImage(), cUnit);
    EXPECT_EQ(cWatch.strToldOnce(ulHeldBlocks, 5, "\"Sim Unit 1\" Output 8 high-pass filter"), "none");

    // Reported again after the read: the unit tells of a change made on its panel and sends each output's settings
    // when asked, the last output with a new level, so that once the level is in every output before it has been
    // handled.
    const uint32_t ulLast = CTarskDevice::NUM_OUTPUTS - 1;
    // First the unit reports values in range with a level of its own: that ends each block's episode, silently.
    vPutWord(cHeld.cSet(0).m_cSections[ulSectionOf(ulLast)], ulOutput(ulLast) + GAIN, static_cast<uint32_t>(-600));
    m_pcTarsk->vSetImage(cHeld);
    m_pcTarsk->vSendNewCrossover(cApplication());
    ASSERT_TRUE(bEventually([&] { return bIdle() && cCopyOf(*m_pcDevice).cSet(0) == cHeld.cSet(0); }))
        << strFirstDifference(cCopyOf(*m_pcDevice), cOffered(cHeld));
    EXPECT_EQ(cWatch.strToldOnce(0, 0), "none");
    // Then the values out of range again: a new episode, told again.
    vPutWord(cUnit.cSet(0).m_cSections[ulSectionOf(ulLast)], ulOutput(ulLast) + GAIN, static_cast<uint32_t>(-700));
    vPutWord(cHeld.cSet(0).m_cSections[ulSectionOf(ulLast)], ulOutput(ulLast) + GAIN, static_cast<uint32_t>(-700));
    m_pcTarsk->vSetImage(cUnit);
    m_pcTarsk->vSendNewCrossover(cApplication());
    ASSERT_TRUE(bEventually([&] { return bIdle() && cCopyOf(*m_pcDevice).cSet(0) == cHeld.cSet(0); }))
        << strFirstDifference(cCopyOf(*m_pcDevice), cOffered(cHeld));
    EXPECT_TRUE(m_pcTarsk->cImage().cSet(0) == cUnit.cSet(0)) << strFirstDifference(m_pcTarsk->cImage(), cUnit);
    EXPECT_EQ(cWatch.strToldOnce(ulHeldBlocks, 0), "none");

    // The same again, now in range with another level of the last output: nothing is told.
    vPutWord(cHeld.cSet(0).m_cSections[ulSectionOf(ulLast)], ulOutput(ulLast) + GAIN, static_cast<uint32_t>(-800));
    m_pcTarsk->vSetImage(cHeld);
    m_pcTarsk->vSendNewCrossover(cApplication());
    EXPECT_TRUE(bEventually([&] { return bIdle() && cCopyOf(*m_pcDevice).cSet(0) == cHeld.cSet(0); }));
    EXPECT_EQ(cWatch.strToldOnce(0, 0), "none");

    // Every file the device saves opens in a fresh device without a word and brings the held values with it.
    const std::string strFolder = strMakeTestFolder("tarsk-unit-ranges");
    const std::vector<SettingsFile> cFiles = {
        {"preset",
         [](CTarskDevice& cDevice, const std::string& strPath)
         { return cDevice.vWritePresetFile(strUtf8ToWide(strPath)); },
         [](CTarskDevice& cDevice, const std::string& strPath) { cDevice.vReadPresetFile(strUtf8ToWide(strPath)); },
         [](const CSimTarskImage& cImage)
         {
             CSimTarskImage cPart;
             cPart.cSet(0) = cImage.cSet(0);
             return cPart;
         }},
        {"library",
         [](CTarskDevice& cDevice, const std::string& strPath)
         { return cDevice.vWriteLibraryFile(strUtf8ToWide(strPath)); },
         [](CTarskDevice& cDevice, const std::string& strPath)
         { EXPECT_TRUE(cDevice.bReadLibraryFile(strUtf8ToWide(strPath))); },
         [](const CSimTarskImage& cImage)
         {
             CSimTarskImage cPart;
             for (uint32_t ulSet = 1; ulSet <= CTarskDevice::NUM_USER_PRESETS; ++ulSet)
                 cPart.cSet(ulSet) = cImage.cSet(ulSet);
             return cPart;
         }},
        {"output channels",
         [](CTarskDevice& cDevice, const std::string& strPath)
         {
             bool bSaved = true;
             for (uint32_t ulOutput = 0; ulOutput < CTarskDevice::NUM_OUTPUTS; ++ulOutput)
                 bSaved =
                     cDevice.vWriteOutputChannelFile(ulOutput, strUtf8ToWide(strPath + std::to_string(ulOutput))) &&
                     bSaved;
             return bSaved;
         },
         [](CTarskDevice& cDevice, const std::string& strPath)
         {
             for (uint32_t ulOutput = 0; ulOutput < CTarskDevice::NUM_OUTPUTS; ++ulOutput)
                 cDevice.vReadOutputChannelFile(ulOutput, strUtf8ToWide(strPath + std::to_string(ulOutput)));
         },
         [](const CSimTarskImage& cImage)
         {
             CSimTarskImage cPart;
             cPart.cSet(0).m_cSections[0] = cImage.cSet(0).m_cSections[0];
             for (uint32_t ulOutput = 0; ulOutput < CTarskDevice::NUM_OUTPUTS; ++ulOutput)
                 cPart.cSet(0).m_cSections[ulSectionOf(ulOutput)] = cImage.cSet(0).m_cSections[ulSectionOf(ulOutput)];
             return cPart;
         }},
    };
    for (const SettingsFile& cFile : cFiles)
    {
        SCOPED_TRACE(cFile.pchName);
        const std::string strPath = strFolder + "/" + cFile.pchName;
        ASSERT_TRUE(cFile.fnSave(*m_pcDevice, strPath));
        CTarskDevice& cOpened = cAddTarsk(UNIT_TYPE);
        cFile.fnOpen(cOpened, strPath);
        m_cServices.cQueue().ulRunPending();
        EXPECT_TRUE(m_cServices.cWindow().vecTakeAlertTexts().empty());
        const CSimTarskImage cCarried = cFile.fnCarried(cCopyOf(cOpened));
        EXPECT_TRUE(cCarried == cFile.fnCarried(cOffered(cHeld)))
            << strFirstDifference(cCarried, cFile.fnCarried(cOffered(cHeld)));
    }

    // The device's part of the document comes back byte for byte, with the held values.
    const Bytes achDocument = achStored(*m_pcDevice);
    CTarskDevice& cReopened = cAddTarsk(UNIT_TYPE);
    CLoadArchive cLoad(achDocument);
    cReopened.vSerialise(*cLoad);
    ASSERT_TRUE(cLoad->bIsGood());
    EXPECT_EQ(achStored(cReopened), achDocument);
    const CSimTarskImage cReopenedCopy = cCopyOf(cReopened);
    for (uint32_t ulSet = 0; ulSet <= CTarskDevice::NUM_USER_PRESETS; ++ulSet)
        EXPECT_TRUE(cReopenedCopy.cSet(ulSet) == cHeld.cSet(ulSet)) << "set " << ulSet;
}

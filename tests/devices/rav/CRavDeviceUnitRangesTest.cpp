// What a Rav unit reports out of its blocks' ranges is held before the device keeps it, at the read and after it, and
// goes back to the unit once per block or preset section, so that the unit ends with it; every settings file the
// device then saves opens again, and its part of the document comes back as it was.
#include "RavSimUnitFixture.h"
#include "core/CFileSystemPath.h"
#include "devices/HeldReportWatch.h"
#include "support/ArchiveBytes.h"
#include "support/TestEnvironment.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
class CRavDeviceUnitRangesTest : public CRavSimUnitFixture
{
protected:
    using Bytes = std::vector<uint8_t>;

    CRavDeviceUnitRangesTest() : CRavSimUnitFixture(19) {}

    // Where blocks lie in a settings set of the unit: per input in section 0, per output in sections 1 and 2
    // (outputs 1-4, 5-8), per output's levels in section 3.
    static uint32_t ulInput(uint32_t ulInput) { return CSimRavImage::ulInputOffset(ulInput); }
    static uint32_t ulOutput(uint32_t ulOutput) { return CSimRavImage::ulOutputOffset(ulOutput); }
    static uint32_t ulLevels(uint32_t ulOutput) { return CSimRavImage::ulLevelOffset(ulOutput); }
    static constexpr uint32_t INPUT_BAND = 16;
    static constexpr uint32_t INPUT_COMPRESSOR = 112;
    static constexpr uint32_t INPUT_DELAY = 136;
    static constexpr uint32_t INPUT_HIGH_PASS = 148;
    static constexpr uint32_t INPUT_DYNAMIC_BAND = 156;
    static constexpr uint32_t OUTPUT_BAND = 64;
    static constexpr uint32_t OUTPUT_HIGH_PASS = 192;
    static constexpr uint32_t OUTPUT_LOW_PASS = 200;
    static constexpr uint32_t OUTPUT_DYNAMIC_BAND = 208;
    static constexpr uint32_t LEVELS_LIMITER = 16;
    static constexpr uint32_t LEVELS_DELAY = 44;
    // Fields inside the blocks.
    static constexpr uint32_t GAIN_FLAGS = 12;
    static constexpr uint32_t BAND_TYPE = 12;
    static constexpr uint32_t BAND_BYPASS = 13;
    static constexpr uint32_t XOVER_TYPE = 4;
    static constexpr uint32_t XOVER_BYPASS = 5;
    static constexpr uint32_t THRESHOLD = 0;
    static constexpr uint32_t ATTACK = 4;
    static constexpr uint32_t RELEASE = 8;
    static constexpr uint32_t COMPRESSOR_RATIO = 12;
    static constexpr uint32_t COMPRESSOR_KNEE = 16;
    static constexpr uint32_t CLIP_THRESHOLD = 12;
    static constexpr uint32_t CLIP_RELEASE = 16;
    static constexpr uint32_t DYNAMIC_RATIO = 12;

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

    static void vPutValue(CSimRavImage::CSettingsSet& cSet, const OutOfRange& cValue, uint32_t ulValue)
    {
        Bytes& achSection = cSet.m_cSections[cValue.ulSection];
        if (cValue.bByte)
            achSection.at(cValue.ulOffset) = static_cast<uint8_t>(ulValue);
        else
            vPut(achSection, cValue.ulOffset, ulValue);
    }

    // A settings file saved from one device and opened in a fresh one, and the part of the settings it carries.
    struct SettingsFile
    {
        const char* pchName;
        std::function<bool(CRavDevice&, const std::string&)> fnSave;
        std::function<void(CRavDevice&, const std::string&)> fnOpen;
        std::function<CSimRavImage(const CSimRavImage&)> fnCarried;
    };

    static CSimRavImage cCurrentOnly(const CSimRavImage& cImage)
    {
        CSimRavImage cPart;
        cPart.cSet(0) = cImage.cSet(0);
        return cPart;
    }

    // Online with nothing left to send or to wait for, and the preset read.
    bool bReadDone(uint32_t ulPreset)
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        return m_pcDevice->m_bOnline && !m_pcDevice->m_bLoadingSettings && !m_pcDevice->m_pcOutstandingMessage &&
               m_pcDevice->m_cMessageQueue.empty() && m_pcDevice->m_abPresetStored[ulPreset - 1] != 0;
    }

    static Bytes achStored(CRavDevice& cDevice)
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        CXPArchive cArchive;
        cDevice.vSerialise(cArchive);
        return vecArchiveContents(cArchive);
    }
};
} // namespace

TEST_F(CRavDeviceUnitRangesTest, WhatTheUnitReportsOutOfRangeIsHeldAndEverySavedFileOpensAgain)
{
    const std::vector<OutOfRange> cValues = {
        {"compressor ratio", 0, ulInput(0) + INPUT_COMPRESSOR + COMPRESSOR_RATIO, false, 40, 16},
        {"compressor knee", 0, ulInput(0) + INPUT_COMPRESSOR + COMPRESSOR_KNEE, false, 5000, 1200},
        {"compressor attack", 0, ulInput(1) + INPUT_COMPRESSOR + ATTACK, false, 1, 100},
        {"compressor release", 0, ulInput(2) + INPUT_COMPRESSOR + RELEASE, false, 800000, 720000},
        {"compressor threshold", 0, ulInput(3) + INPUT_COMPRESSOR + THRESHOLD, false, 50000, 0},
        {"limiter attack", 3, ulLevels(0) + LEVELS_LIMITER + ATTACK, false, 1, 100},
        {"limiter release", 3, ulLevels(1) + LEVELS_LIMITER + RELEASE, false, 40, 32},
        {"limiter clip threshold", 3, ulLevels(2) + LEVELS_LIMITER + CLIP_THRESHOLD, false, 0, 200},
        {"limiter clip release", 3, ulLevels(3) + LEVELS_LIMITER + CLIP_RELEASE, false, 0, 2},
        {"limiter threshold", 3, ulLevels(4) + LEVELS_LIMITER + THRESHOLD, false, 50000, 0},
        {"output delay", 3, ulLevels(5) + LEVELS_DELAY, false, 2000000, 1300000},
        {"input delay", 0, ulInput(1) + INPUT_DELAY, false, 0xFFFFFFFF, 1300000},
        {"output level", 3, ulLevels(6), false, 99999, 1500},
        {"EQ band bypass byte", 0, ulInput(0) + INPUT_BAND + 16 + BAND_BYPASS, true, 5, 1},
        {"crossover bypass byte", 1, ulOutput(1) + OUTPUT_HIGH_PASS + XOVER_BYPASS, true, 9, 1},
        {"EQ band of an unknown type", 1, ulOutput(0) + OUTPUT_BAND + 2 * 16 + BAND_TYPE, true, 50, 0},
        {"high-pass of an unknown type", 1, ulOutput(2) + OUTPUT_HIGH_PASS + XOVER_TYPE, true, 150, 108},
        {"low-pass of an unknown type", 2, ulOutput(5) + OUTPUT_LOW_PASS + XOVER_TYPE, true, 230, 208},
        // A type of another kind of slot is held by the slot, not by its number.
        {"EQ band of a high-pass type", 1, ulOutput(1) + OUTPUT_BAND + 3 * 16 + BAND_TYPE, true, 120, 0},
        {"EQ band of a low-pass type byte", 2, ulOutput(4) + OUTPUT_BAND + 16 + BAND_TYPE, true, 212, 0},
        {"input EQ band of a high-pass type", 0, ulInput(1) + INPUT_BAND + 2 * 16 + BAND_TYPE, true, 144, 0},
        {"input high-pass of a low-pass type", 0, ulInput(2) + INPUT_HIGH_PASS + XOVER_TYPE, true, 208, 108},
        {"high-pass of an EQ type", 1, ulOutput(3) + OUTPUT_HIGH_PASS + XOVER_TYPE, true, 5, 108},
        {"low-pass of a high-pass type", 2, ulOutput(6) + OUTPUT_LOW_PASS + XOVER_TYPE, true, 104, 208},
        {"gain flags byte", 0, ulInput(2) + GAIN_FLAGS, true, 7, 3},
        {"dynamic band ratio", 0, ulInput(3) + INPUT_DYNAMIC_BAND + DYNAMIC_RATIO, false, 40, 16},
        {"dynamic band attack", 2, ulOutput(6) + OUTPUT_DYNAMIC_BAND + ATTACK, false, 1, 100},
    };
    // The device's own defaults, with every value out of range in the current settings and in stored preset 2.
    constexpr uint32_t PRESET = 2;
    CSimRavImage cUnit;
    CSimRavImage::CSettingsSet& cCurrent = cUnit.cSet(0);
    for (uint32_t ulSection = 0; ulSection < CSimRavImage::NUM_SECTIONS; ++ulSection)
        cCurrent.m_cSections[ulSection] = achSection(*m_pcDevice, 0, ulSection);
    const Bytes achInfo = achSection(*m_pcDevice, 0, CRavDevice::SECTION_MEMORY_INFO);
    std::copy(achInfo.begin(), achInfo.end(), cCurrent.m_achMemoryInfo.begin());
    cUnit.cSet(PRESET) = cCurrent;
    cUnit.cSet(PRESET).m_achMemoryInfo[0] = 'P';
    CSimRavImage cHeld = cUnit;
    for (const uint32_t ulSet : {0U, PRESET})
        for (const OutOfRange& cValue : cValues)
        {
            vPutValue(cUnit.cSet(ulSet), cValue, cValue.ulReported);
            vPutValue(cHeld.cSet(ulSet), cValue, cValue.ulHeld);
        }

    // Every value lies in a block of its own but the compressor ratio and knee of input A: 26 blocks, and four
    // sections of the preset.
    constexpr size_t HELD_BLOCKS = 26;
    CHeldReportWatch cWatch(*m_pcUnit, SIM_MSG_SET_PRESET_DATA_BLOCK);

    // The read: the current settings as channel records, the preset as sections. What was held is told, and nothing
    // goes to the unit, which keeps running its own values.
    m_pcRav->vSetImage(cUnit);
    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
    ASSERT_TRUE(bEventually([this] { return bReadDone(PRESET); }));
    ASSERT_TRUE(cCopyOf(*m_pcDevice) == cOffered(cHeld)) << strFirstDifference(cCopyOf(*m_pcDevice), cOffered(cHeld));
    EXPECT_TRUE(m_pcRav->cImage() == cUnit) << strFirstDifference(m_pcRav->cImage(), cUnit);
    EXPECT_EQ(cWatch.strToldOnce(HELD_BLOCKS, 4, "\"Sim Unit 1\" Input A compressor"), "none");

    // Reported again after the read, channel by channel; input A's record comes last with a new level, so that once
    // the level is in every record before it has been handled. First the unit reports values in range: that ends
    // each block's episode, silently.
    const auto fnSendRecords = [this]
    {
        for (uint32_t ulChannel = 1; ulChannel <= CRavDevice::MAX_CHANNELS; ++ulChannel)
            m_pcRav->vSendChannelRecord(cApplication(), ulChannel % CRavDevice::MAX_CHANNELS);
    };
    vPut(cHeld.cSet(0).m_cSections[0], ulInput(0), static_cast<uint32_t>(-600));
    m_pcRav->vSetImage(cHeld);
    fnSendRecords();
    ASSERT_TRUE(bEventually([&] { return bReadDone(PRESET) && cCopyOf(*m_pcDevice).cSet(0) == cHeld.cSet(0); }))
        << strFirstDifference(cCopyOf(*m_pcDevice), cOffered(cHeld));
    EXPECT_EQ(cWatch.strToldOnce(0, 0), "none");
    // Then the values out of range again: a new episode, told again.
    vPut(cUnit.cSet(0).m_cSections[0], ulInput(0), static_cast<uint32_t>(-700));
    vPut(cHeld.cSet(0).m_cSections[0], ulInput(0), static_cast<uint32_t>(-700));
    m_pcRav->vSetImage(cUnit);
    fnSendRecords();
    ASSERT_TRUE(bEventually([&] { return cCopyOf(*m_pcDevice).cSet(0) == cHeld.cSet(0); }))
        << strFirstDifference(cCopyOf(*m_pcDevice), cOffered(cHeld));
    EXPECT_TRUE(m_pcRav->cImage().cSet(0) == cUnit.cSet(0)) << strFirstDifference(m_pcRav->cImage(), cUnit);
    EXPECT_EQ(cWatch.strToldOnce(HELD_BLOCKS, 0), "none");

    // The same records again, now in range with a new level of input A: nothing is told.
    vPut(cHeld.cSet(0).m_cSections[0], ulInput(0), static_cast<uint32_t>(-800));
    m_pcRav->vSetImage(cHeld);
    fnSendRecords();
    EXPECT_TRUE(bEventually([&] { return bReadDone(PRESET) && cCopyOf(*m_pcDevice).cSet(0) == cHeld.cSet(0); }));
    EXPECT_EQ(cWatch.strToldOnce(0, 0), "none");

    // Every file the device saves opens in a fresh device without a word and brings the held values with it.
    const std::string strFolder = strMakeTestFolder("rav-unit-ranges");
    const std::vector<SettingsFile> cFiles = {
        {"preset",
         [](CRavDevice& cDevice, const std::string& strPath)
         { return cDevice.vWritePresetFile(strUtf8ToWide(strPath)); },
         [](CRavDevice& cDevice, const std::string& strPath) { cDevice.vReadPresetFile(strUtf8ToWide(strPath)); },
         cCurrentOnly},
        {"locked preset",
         [](CRavDevice& cDevice, const std::string& strPath)
         {
             auto pcImage = std::make_unique<RavProcObjs>();
             RavDeviceMemoryInfo cInfo{};
             {
                 std::lock_guard cLock(cDevice.m_cMutex);
                 *pcImage = cDevice.m_cProcObjs;
                 cInfo = cDevice.m_cMemoryInfo;
             }
             return cDevice.vWriteLockedPresetFile(strUtf8ToWide(strPath), *pcImage, cInfo, "secret");
         },
         [](CRavDevice& cDevice, const std::string& strPath) { cDevice.vReadLockedPresetFile(strUtf8ToWide(strPath)); },
         cCurrentOnly},
        {"library",
         [](CRavDevice& cDevice, const std::string& strPath)
         { return cDevice.vWriteLibraryFile(strUtf8ToWide(strPath)); },
         [](CRavDevice& cDevice, const std::string& strPath)
         { EXPECT_TRUE(cDevice.bReadLibraryFile(strUtf8ToWide(strPath))); },
         [](const CSimRavImage& cImage)
         {
             CSimRavImage cPart = cImage;
             cPart.cSet(0) = CSimRavImage().cSet(0);
             return cPart;
         }},
        {"output channels",
         [](CRavDevice& cDevice, const std::string& strPath)
         {
             bool bSaved = true;
             for (uint32_t ulChannel = CRavDevice::NUM_INPUTS; ulChannel < CRavDevice::MAX_CHANNELS; ++ulChannel)
                 bSaved =
                     cDevice.vWriteOutputChannelFile(ulChannel, strUtf8ToWide(strPath + std::to_string(ulChannel))) &&
                     bSaved;
             return bSaved;
         },
         [](CRavDevice& cDevice, const std::string& strPath)
         {
             for (uint32_t ulChannel = CRavDevice::NUM_INPUTS; ulChannel < CRavDevice::MAX_CHANNELS; ++ulChannel)
                 cDevice.vReadOutputChannelFile(ulChannel, strUtf8ToWide(strPath + std::to_string(ulChannel)));
         },
         [](const CSimRavImage& cImage)
         {
             CSimRavImage cPart;
             for (uint32_t ulSection = 1; ulSection < CSimRavImage::NUM_SECTIONS; ++ulSection)
                 cPart.cSet(0).m_cSections[ulSection] = cImage.cSet(0).m_cSections[ulSection];
             return cPart;
         }},
    };
    for (const SettingsFile& cFile : cFiles)
    {
        SCOPED_TRACE(cFile.pchName);
        const std::string strPath = strFolder + "/" + cFile.pchName;
        ASSERT_TRUE(cFile.fnSave(*m_pcDevice, strPath));
        CRavDevice& cOpened = cAddRav();
        cFile.fnOpen(cOpened, strPath);
        m_cServices.cQueue().ulRunPending();
        EXPECT_TRUE(m_cServices.cWindow().vecTakeAlertTexts().empty());
        const CSimRavImage cCarried = cFile.fnCarried(cCopyOf(cOpened));
        EXPECT_TRUE(cCarried == cFile.fnCarried(cOffered(cHeld)))
            << strFirstDifference(cCarried, cFile.fnCarried(cOffered(cHeld)));
    }

    // The device's part of the document comes back byte for byte, with the held values.
    const Bytes achDocument = achStored(*m_pcDevice);
    CRavDevice& cReopened = cAddRav();
    CLoadArchive cLoad(achDocument);
    cReopened.vSerialise(*cLoad);
    ASSERT_TRUE(cLoad->bIsGood());
    EXPECT_EQ(achStored(cReopened), achDocument);
    EXPECT_TRUE(cCopyOf(cReopened) == cOffered(cHeld)) << strFirstDifference(cCopyOf(cReopened), cOffered(cHeld));
}

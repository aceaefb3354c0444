// An output-channel file loaded onto linked outputs whose limiters sit under different level offsets (outputs 1-4
// and 5-8 of the lettered models): every linked output's unit is sent the limiter level the file carries, and the
// document saved and opened again sends the units the same. So does every output of a Mok preset or library.
#include "JuxDeviceFixture.h"
#include "JuxSimCopy.h"
#include "devices/FleetSync.h"
#include "devices/SettingsImageFixture.h"
#include "devices/TestFileFolder.h"
#include "devices/mok/CMokDevice.h"
#include "devsim/CSimFleet.h"

#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
constexpr std::array<uint32_t, 10> LETTERED_MODELS = {511, 512, 513, 514, 521, 522, 523, 524, 525, 526};
// Outputs 1-4 lie in the first section of outputs, 5-8 in the next.
constexpr uint32_t FIRST_OUTPUT_SECTION = 5;
constexpr uint32_t LIMITER_AT = CSimJuxUnit::OUTPUT_GAIN + CSimJuxUnit::GAIN_SLOT;
// Going online, the device sends the unit its own settings.
constexpr uint32_t SEND_DOCUMENT = 1;

// Who wrote the file: a Jux output, the one it is loaded on, or a Mok output.
enum class EWriter
{
    OWN,
    MOK,
};

struct CLinkedCase
{
    const char* pchName;
    EWriter eWriter;
    // Loaded on the output under the lower offset, linked with one under the higher; else the other way round.
    bool bOnLower;
};

// A Mok file of settings and where the unit keeps what it brings: the current settings, or a stored preset.
struct CMokSettingsCase
{
    const char* pchName;
    bool bLibrary;
};

// The limiter threshold the unit holds for an output in a settings set (0 the current settings, n preset n), as
// it was sent: without the offset.
int32_t lUnitThreshold(const CSimSectionedImage& cImage, uint32_t ulOutput, uint32_t ulSet = 0)
{
    const std::vector<uint8_t>& achSection = cImage.cSet(ulSet).m_cSections.at(FIRST_OUTPUT_SECTION + ulOutput / 4);
    int32_t lThreshold = 0;
    std::memcpy(&lThreshold, achSection.data() + (ulOutput % 4) * CSimJuxUnit::OUTPUT_STRIDE + LIMITER_AT, 4);
    return lThreshold;
}

// Where the sections of a settings set first differ; "none" when they do not.
std::string strSectionDifference(const CSimSectionedImage& cSent, const CSimSectionedImage& cUnit, uint32_t ulSet = 0)
{
    for (uint32_t ulSection = 0; ulSection < CJuxDevice::NUM_SECTIONS; ++ulSection)
        if (cSent.cSet(ulSet).m_cSections[ulSection] != cUnit.cSet(ulSet).m_cSections[ulSection])
            return "section " + std::to_string(ulSection);
    return "none";
}
} // namespace

class CJuxDeviceLinkedOutputFilesTest : public CJuxDeviceFixture, protected CTestFileFolder
{
protected:
    CJuxDeviceLinkedOutputFilesTest() : CTestFileFolder("jux-linked-offsets") {}

    void SetUp() override
    {
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    }

    void TearDown() override
    {
        for (CJuxDevice* pcDevice : m_vecDevices)
            pcDevice->vGoOffline();
        m_cFleet.vStop();
    }

    static std::vector<CSimFleetGroup> vecOnePerModel()
    {
        std::vector<CSimFleetGroup> vecGroups;
        for (const uint32_t ulModel : LETTERED_MODELS)
            vecGroups.push_back({1, ulModel});
        return vecGroups;
    }

    // Runs until every device given is online with all it queued sent and answered; whether each got there.
    std::vector<bool> vecSettle(const std::vector<CJuxDevice*>& vecDevices)
    {
        return vecRunUntilEveryDeviceFinished<CJuxDevice>(
            m_cServices, m_cCore.cGetIOContext(), vecDevices, [](uint32_t) { return SEND_DOCUMENT; },
            [](uint32_t) { return true; });
    }

    // A device of every lettered model, online with its unit and settled.
    void vGoOnlineWithEveryModel()
    {
        for (size_t ulUnit = 0; ulUnit < LETTERED_MODELS.size(); ++ulUnit)
        {
            CJuxDevice& cDevice = cAddJux(LETTERED_MODELS[ulUnit]);
            m_vecDevices.push_back(&cDevice);
            cDevice.vSetAddresses(m_cBlock.strUnitAddress(static_cast<uint32_t>(ulUnit)),
                                  m_cBlock.strApplicationAddress());
            cDevice.vGoOnline(m_cCore.cGetIOContext(), SEND_DOCUMENT);
        }
        ASSERT_EQ(vecSettle(m_vecDevices), std::vector<bool>(m_vecDevices.size(), true));
    }

    // What the device's part of the document, saved and opened again, would send a unit.
    CSimSectionedImage cReopened(CJuxDevice& cDevice, uint32_t ulModel)
    {
        CXPArchive cStore;
        cDevice.vSerialise(cStore);
        const ByteVector vecDocument = vecArchiveContents(cStore);
        const std::unique_ptr<CDevice> pcReopened = m_cCore.pcCreateDevice(ulModel, 0, "", "");
        auto& cReopenedDevice = dynamic_cast<CJuxDevice&>(*pcReopened);
        CXPArchive cLoad(vecDocument.data(), static_cast<uint32_t>(vecDocument.size()));
        cReopenedDevice.vSerialise(cLoad);
        return cCopyOf(cReopenedDevice);
    }

    // Outputs ulA and ulB linked with each other, every other output with itself alone.
    static void vLinkOutputs(CJuxDevice& cDevice, uint32_t ulA, uint32_t ulB)
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        for (uint32_t ulOutput = 0; ulOutput < JuxProcObjs::NUM_OUTPUTS; ++ulOutput)
            cDevice.m_cMemoryInfo.ucLinkMasks[JuxProcObjs::NUM_INPUTS + ulOutput] =
                static_cast<uint8_t>(ulOutput == ulA || ulOutput == ulB ? (1u << ulA) | (1u << ulB) : 1u << ulOutput);
    }

    // A file whose limiter sends the unit lLevel, written as its family writes it: from the Jux output, or from a
    // Mok output.
    std::wstring strFileAt(CJuxDevice& cDevice, EWriter eWriter, uint32_t ulOutput, int32_t lLevel)
    {
        if (eWriter == EWriter::MOK)
        {
            const std::unique_ptr<CDevice> pcMok = m_cCore.pcCreateDevice(301, 0, "", "");
            auto& cMok = dynamic_cast<CMokDevice&>(*pcMok);
            vSetValue(cMok.m_cProcObjs.m_acLimiter[2], 0, lLevel + CMokDevice::MAX_LEVEL);
            const std::wstring strFile = strPath("limit.mokopc");
            EXPECT_TRUE(cMok.vWriteOutputChannelFile(MokProcObjs::NUM_INPUTS + 2, strFile));
            return strFile;
        }
        const uint32_t ulChannel = JuxProcObjs::NUM_INPUTS + ulOutput;
        const auto fnSetLevel = [&](int32_t lSent)
        {
            std::lock_guard cLock(cDevice.m_cMutex);
            vSetValue(cDevice.m_cProcObjs.m_acLimiter[ulOutput], 0, lSent + cDevice.lGetMaxLevel(ulChannel));
        };
        fnSetLevel(lLevel);
        const std::wstring strFile = strPath("limit.pelmoopc");
        EXPECT_TRUE(cDevice.vSaveOutputChannelFile(ulChannel, strFile));
        // The output forgets the level: only the file brings it back.
        fnSetLevel(0);
        return strFile;
    }

    // A Mok preset, or a Mok library whose preset ulSlot alone is stored, as a Mok unit's settings whose output o
    // limits at alLevels[o] are saved.
    std::wstring strMokSettingsFile(bool bLibrary, uint32_t ulSlot,
                                    const std::array<int32_t, MokProcObjs::NUM_OUTPUTS>& alLevels)
    {
        const std::unique_ptr<CDevice> pcMok = m_cCore.pcCreateDevice(301, 0, "", "");
        auto& cMok = dynamic_cast<CMokDevice&>(*pcMok);
        MokProcObjs& cImage = bLibrary ? cMok.m_cPresetImages[ulSlot] : cMok.m_cProcObjs;
        for (uint32_t ulOutput = 0; ulOutput < MokProcObjs::NUM_OUTPUTS; ++ulOutput)
            vSetValue(cImage.m_acLimiter[ulOutput], 0, alLevels[ulOutput] + CMokDevice::MAX_LEVEL);
        if (!bLibrary)
        {
            const std::wstring strFile = strPath("levels.mokpre");
            EXPECT_TRUE(cMok.vWritePresetFile(strFile));
            return strFile;
        }
        cMok.m_abPresetValid.fill(0);
        cMok.m_abPresetValid[ulSlot] = 1;
        const std::wstring strFile = strPath("levels.moklib");
        EXPECT_TRUE(cMok.vWriteLibraryFile(strFile));
        return strFile;
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CSimFleet m_cFleet{m_cBlock, vecOnePerModel()};
    std::vector<CJuxDevice*> m_vecDevices;
};

TEST_F(CJuxDeviceLinkedOutputFilesTest, EveryLinkedOutputSendsTheFilesLimiterLevelUnderItsOwnOffsetAndKeepsItReopened)
{
    const CLinkedCase CASES[] = {
        {"its own file on an output of the lower offset", EWriter::OWN, true},
        {"its own file on an output of the higher offset", EWriter::OWN, false},
        {"a Mok file on an output of the lower offset", EWriter::MOK, true},
        {"a Mok file on an output of the higher offset", EWriter::MOK, false},
    };
    vGoOnlineWithEveryModel();
    if (HasFatalFailure())
        return;

    int32_t lLevel = -600;
    for (size_t ulUnit = 0; ulUnit < LETTERED_MODELS.size(); ++ulUnit)
    {
        CJuxDevice& cDevice = *m_vecDevices[ulUnit];
        CSimJuxUnit& cUnit = m_cFleet.cJuxUnit(ulUnit);
        // Each model links another pair of outputs, one of 1-4 with one of 5-8.
        const auto ulLower = static_cast<uint32_t>(ulUnit % 4);
        const auto ulHigher = static_cast<uint32_t>(4 + (ulUnit + 1) % 4);
        for (const CLinkedCase& cCase : CASES)
        {
            SCOPED_TRACE(std::to_string(LETTERED_MODELS[ulUnit]) + ": " + cCase.pchName);
            lLevel -= 50;
            const uint32_t ulOn = cCase.bOnLower ? ulLower : ulHigher;
            const uint32_t ulOther = cCase.bOnLower ? ulHigher : ulLower;
            ASSERT_NE(cDevice.lGetMaxLevel(JuxProcObjs::NUM_INPUTS + ulOn),
                      cDevice.lGetMaxLevel(JuxProcObjs::NUM_INPUTS + ulOther));
            const std::wstring strFile = strFileAt(cDevice, cCase.eWriter, ulOn, lLevel);
            vLinkOutputs(cDevice, ulOn, ulOther);
            if (cCase.eWriter == EWriter::MOK)
                cDevice.vImportMokOutputChannelFile(JuxProcObjs::NUM_INPUTS + ulOn, strFile);
            else
                cDevice.vLoadOutputChannelFile(JuxProcObjs::NUM_INPUTS + ulOn, strFile);
            ASSERT_EQ(vecSettle({&cDevice}), std::vector<bool>{true});
            const CSimSectionedImage cHeld = cUnit.cImage();
            EXPECT_EQ(lUnitThreshold(cHeld, ulOn), lLevel);
            EXPECT_EQ(lUnitThreshold(cHeld, ulOther), lLevel);
            EXPECT_EQ(strSectionDifference(cReopened(cDevice, LETTERED_MODELS[ulUnit]), cHeld), "none");
        }
    }
}

TEST_F(CJuxDeviceLinkedOutputFilesTest, EveryOutputSendsTheLimiterLevelAMokSavedAndKeepsItReopened)
{
    const CMokSettingsCase CASES[] = {
        {"a Mok preset", false},
        {"a Mok library", true},
    };
    vGoOnlineWithEveryModel();
    if (HasFatalFailure())
        return;

    // Every output, model and file a level of its own; every model a preset of its own in the library.
    const auto fnLevels = [](size_t ulUnit, const CMokSettingsCase& cCase)
    {
        std::array<int32_t, MokProcObjs::NUM_OUTPUTS> alLevels{};
        for (uint32_t ulOutput = 0; ulOutput < MokProcObjs::NUM_OUTPUTS; ++ulOutput)
            alLevels[ulOutput] = -300 - 100 * static_cast<int32_t>(ulOutput) - 40 * static_cast<int32_t>(ulUnit) -
                                 (cCase.bLibrary ? 20 : 0);
        return alLevels;
    };
    const auto fnSlot = [](size_t ulUnit) { return static_cast<uint32_t>(ulUnit * 11); };
    for (const CMokSettingsCase& cCase : CASES)
    {
        SCOPED_TRACE(cCase.pchName);
        // Every unit takes its file at once: a library sends a hundred records to each.
        for (size_t ulUnit = 0; ulUnit < LETTERED_MODELS.size(); ++ulUnit)
        {
            const std::wstring strFile = strMokSettingsFile(cCase.bLibrary, fnSlot(ulUnit), fnLevels(ulUnit, cCase));
            if (cCase.bLibrary)
                EXPECT_TRUE(m_vecDevices[ulUnit]->vImportMokLibraryFile(strFile));
            else
                m_vecDevices[ulUnit]->vImportMokPresetFile(strFile);
        }
        ASSERT_EQ(vecSettle(m_vecDevices), std::vector<bool>(m_vecDevices.size(), true));
        for (size_t ulUnit = 0; ulUnit < LETTERED_MODELS.size(); ++ulUnit)
        {
            SCOPED_TRACE(LETTERED_MODELS[ulUnit]);
            const uint32_t ulSet = cCase.bLibrary ? fnSlot(ulUnit) + 1 : 0;
            const CSimSectionedImage cHeld = m_cFleet.cJuxUnit(ulUnit).cImage();
            const std::array<int32_t, MokProcObjs::NUM_OUTPUTS> alLevels = fnLevels(ulUnit, cCase);
            for (uint32_t ulOutput = 0; ulOutput < MokProcObjs::NUM_OUTPUTS; ++ulOutput)
                EXPECT_EQ(lUnitThreshold(cHeld, ulOutput, ulSet), alLevels[ulOutput]) << "output " << ulOutput + 1;
            EXPECT_EQ(strSectionDifference(cReopened(*m_vecDevices[ulUnit], LETTERED_MODELS[ulUnit]), cHeld, ulSet),
                      "none");
        }
    }
}

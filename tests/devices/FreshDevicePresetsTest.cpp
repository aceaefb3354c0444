/*
 * Creates one device each of types 301, 502, 501, 511 and 319 through the core and compares its
 * stored settings with defaults built by that same device's own reset methods. A table pairs each
 * type number with a family function, which casts the device and hands its preset table, current
 * image and memory information to two shared templates. Memory information is compared as raw
 * bytes, images by their serialised form. The defaults are taken as given; the test asks whether a
 * new device holds them.
 */
#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/CMokDevice.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/wux/CWuxDevice.h"
#include "support/ArchiveBytes.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

// A device fresh from the factory holds what the family's own defaults give each settings set: every preset's
// memory information under the preset's own name, byte for byte, and the current settings' image.
namespace
{
template <typename TImage> ByteVector vecImage(const TImage& cImage)
{
    // vSerialise runs on a copy, so comparing leaves the device's own image untouched.
    TImage cCopy = cImage;
    CXPArchive cArchive;
    cCopy.vSerialise(cArchive);
    return vecArchiveContents(cArchive);
}

// The first ulNamed presets hold fnDefault's memory information under "Preset N"; the rest stay as cBlank.
template <typename TInfos, typename TInfo, typename F>
void vExpectPresets(const TInfos& acInfo, size_t ulNamed, const TInfo& cBlank, F fnDefault)
{
    for (size_t ulPreset = 0; ulPreset < acInfo.size(); ++ulPreset)
    {
        // memcmp counts padding too, so the expected entry starts as a copy of cBlank and
        // fnDefault writes over it. Index 0 is named "Preset 1"; with ulNamed 2, index 2 must
        // still equal cBlank.
        TInfo cExpected = cBlank;
        if (ulPreset < ulNamed)
            fnDefault(cExpected, "Preset " + std::to_string(ulPreset + 1));
        EXPECT_EQ(std::memcmp(&acInfo[ulPreset], &cExpected, sizeof(TInfo)), 0) << "preset " << ulPreset + 1;
    }
}

template <typename TImage, typename TInfo, typename FImage, typename FInfo>
void vExpectCurrent(const TImage& cImage, const TInfo& cInfo, FImage fnImage, FInfo fnInfo)
{
    auto pcExpected = std::make_unique<TImage>();
    fnImage(*pcExpected);
    EXPECT_EQ(vecImage(cImage), vecImage(*pcExpected));
    // Starts value-initialised for every family, so a field that fnInfo leaves alone is expected
    // at its initial value.
    TInfo cExpectedInfo{};
    fnInfo(cExpectedInfo, "Current Settings");
    EXPECT_EQ(std::memcmp(&cInfo, &cExpectedInfo, sizeof(TInfo)), 0);
}

void vExpectMok(CDevice& cDevice)
{
    // The reference cast throws std::bad_cast on another family's device, so a wrong pairing in
    // the case table fails the test.
    auto& cMok = dynamic_cast<CMokDevice&>(cDevice);
    auto fnInfo = [&](MokDeviceMemoryInfo& cInfo, const std::string& strName)
    { cMok.vResetMemoryInfo(cInfo, strName); };
    vExpectPresets(cMok.m_acPresetMemoryInfo, CMokDevice::NUM_PRESETS, MokDeviceMemoryInfo{}, fnInfo);
    vExpectCurrent(
        cMok.m_cProcObjs, cMok.m_cMemoryInfo, [&](MokProcObjs& cImage) { cMok.vResetImage(cImage); }, fnInfo);
}

void vExpectTarsk(CDevice& cDevice)
{
    auto& cTarsk = dynamic_cast<CTarskDevice&>(cDevice);
    auto fnInfo = [&](TarskDeviceMemoryInfo& cInfo, const std::string& strName)
    { cTarsk.vInitMemoryInfo(cInfo, strName); };
    TarskDeviceMemoryInfo cBlank{};
    // Presets from NUM_USER_PRESETS on are compared with this blank, which differs from a
    // value-initialised one by its sample rate.
    cBlank.ulSampleRate = TarskDeviceInfo::DEFAULT_SAMPLE_RATE;
    vExpectPresets(cTarsk.m_acPresetMemoryInfo, CTarskDevice::NUM_USER_PRESETS, cBlank, fnInfo);
    vExpectCurrent(
        cTarsk.m_cProcObjs, cTarsk.m_cMemoryInfo, [&](TarskProcObjs& cImage) { cTarsk.vInitImage(cImage); }, fnInfo);
}

void vExpectJux(CDevice& cDevice)
{
    auto& cJux = dynamic_cast<CJuxDevice&>(cDevice);
    // The names come from the device under test, so one function serves both 501 and 511 although
    // their output names differ.
    auto fnInfo = [&](JuxDeviceMemoryInfo& cInfo, const std::string& strName)
    { cJux.vSetDefaultMemoryInfo(cInfo, strName); };
    vExpectPresets(cJux.m_cPresetMemoryInfo, CJuxDevice::NUM_PRESETS, JuxDeviceMemoryInfo{}, fnInfo);
    vExpectCurrent(
        cJux.m_cProcObjs, cJux.m_cMemoryInfo, [&](JuxProcObjs& cImage) { cJux.vSetDefaultImage(cImage); }, fnInfo);
}

void vExpectWux(CDevice& cDevice)
{
    auto& cWux = dynamic_cast<CWuxDevice&>(cDevice);
    auto fnInfo = [&](WuxDeviceMemoryInfo& cInfo, const std::string& strName)
    { cWux.vSetDefaultMemoryInfo(cInfo, strName); };
    vExpectPresets(cWux.m_acPresetMemoryInfo, CWuxDevice::NUM_PRESETS, WuxDeviceMemoryInfo{}, fnInfo);
    vExpectCurrent(
        cWux.m_cProcObjs, cWux.m_cMemoryInfo, [&](WuxProcObjs& cImage) { cWux.vSetDefaultBlocks(cImage); }, fnInfo);
}

struct FreshDeviceCase
{
    uint32_t ulType;
    std::function<void(CDevice&)> fnExpect;
};
} // namespace

TEST(FreshDevicePresetsTest, EverySettingsSetHoldsTheFamilysDefaults)
{
    // Declared before the core and therefore destroyed after it, so the scripted services last for
    // the core's whole life.
    CScopedScriptedServices cServices;
    CCore cCore;
    // Jux 511 names its outputs with letters, the others with numbers.
    const FreshDeviceCase acCases[] = {
        {301, vExpectMok}, {502, vExpectTarsk}, {501, vExpectJux}, {511, vExpectJux}, {319, vExpectWux}};
    for (const FreshDeviceCase& cCase : acCases)
    {
        SCOPED_TRACE("type " + std::to_string(cCase.ulType));
        std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(cCase.ulType, 0, "", "");
        // The next line dereferences the pointer, so a type the core cannot create ends the test
        // here and later cases do not run.
        ASSERT_NE(pcDevice, nullptr);
        cCase.fnExpect(*pcDevice);
    }
}

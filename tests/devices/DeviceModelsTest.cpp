/*
 * Checks the offered model list against the device factory, and the text a rack tile draws against
 * fixed names. The first test sweeps the type codes for those that have a family, gathers the
 * codes and names of the offered groups, then compares the two code sets, so a model left out and
 * a model without a family both fail. The second makes devices through one core and looks for each
 * model line in the texts a recording context took.
 */
#include "devices/DeviceModels.h"

#include "core/CCore.h"
#include "devices/CDevice.h"
#include "devices/DeviceTypeCodes.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// Every type code the factory turns into a device.
std::set<uint32_t> cFactoryCodes()
{
    std::set<uint32_t> cCodes;
    // The sweep ends at 999, so an offered model with a higher code would fail the comparison of
    // the two sets.
    for (uint32_t ulType = 0; ulType < 1000; ++ulType)
        if (eGetDeviceFamily(ulType) != EDeviceFamily::None)
            cCodes.insert(ulType);
    return cCodes;
}
} // namespace

TEST(DeviceModelsTest, EveryModelOfTheFactoryIsOfferedOnceInItsFamilysGroupOrderedByName)
{
    struct Group
    {
        const char* pchTitle;
        std::set<EDeviceFamily> cFamilies;
    };
    // Groups are compared by position, so their order counts as well as their titles.
    const Group GROUPS[] = {{"Rav", {EDeviceFamily::Rav}},
                            {"Tarsk", {EDeviceFamily::Tarsk}},
                            {"Mok", {EDeviceFamily::Mok}},
                            {"Jux", {EDeviceFamily::Jux}},
                            {"Wux", {EDeviceFamily::Wux}},
                            {"Hul", {EDeviceFamily::Hul}},
                            {"Wall Panels", {EDeviceFamily::Gir, EDeviceFamily::Vyb}}};
    const std::vector<CDeviceModelGroup>& vecGroups = vecGetDeviceModelGroups();
    // The loop indexes GROUPS by the position in vecGroups, so a longer list must stop the test
    // here.
    ASSERT_EQ(vecGroups.size(), std::size(GROUPS));
    // Both sets live across the groups, which catches a code or name repeated in another group
    // too.
    std::set<uint32_t> cOffered;
    std::set<std::string> cNames;
    for (size_t i = 0; i < vecGroups.size(); ++i)
    {
        EXPECT_STREQ(vecGroups[i].pchTitle, GROUPS[i].pchTitle);
        // Starts empty for each group, so the first model passes the order check unless its name
        // is empty.
        std::string strPrevious;
        for (const CDeviceModel& cModel : vecGroups[i].vecModels)
        {
            EXPECT_EQ(GROUPS[i].cFamilies.count(eGetDeviceFamily(cModel.ulTypeCode)), 1u) << cModel.ulTypeCode;
            EXPECT_TRUE(cOffered.insert(cModel.ulTypeCode).second) << cModel.ulTypeCode << " offered twice";
            EXPECT_TRUE(cNames.insert(cModel.strName).second) << cModel.strName << " names two models";
            // The sidebar's line for the model leads the entry; a model whose row has none goes by its name.
            const std::string strLine = pchGetModelLine(cModel.ulTypeCode);
            if (strLine.empty())
                EXPECT_EQ(cModel.strName, pchGetModelName(cModel.ulTypeCode));
            else
                EXPECT_TRUE(cModel.strName.starts_with(strLine)) << cModel.strName;
            EXPECT_LT(strPrevious, cModel.strName) << GROUPS[i].pchTitle;
            strPrevious = cModel.strName;
        }
    }
    EXPECT_EQ(cOffered, cFactoryCodes());
    // These codes must give an empty string and not a null pointer, which EXPECT_STREQ tells
    // apart.
    for (const uint32_t ulType : {0u, 200u, 212u, 300u, 402u, 504u, 527u})
        EXPECT_STREQ(pchGetModelName(ulType), "") << ulType;
}

// The sidebar's model line carries the same name, but where the family's unit shows a fixed word or its own name.
TEST(DeviceModelsTest, TheSidebarShowsEachProcessorsModelName)
{
    struct Case
    {
        uint32_t ulType;
        const char* pchModelLine;
    };
    const Case CASES[] = {{202, "Qov Rav 202"}, {216, "Mappel Rav 216"}, {502, "Tarsk"},     {505, "Nuv NX-16"},
                          {313, "Qov QM-48i"},  {241, "Nuv NM-48"},      {521, "Qov 48D-E"}, {526, "Device 1"},
                          {319, "Wux 88"},      {203, "Qov Hul 203"},    {205, "Device 1"},  {401, "Jeb"},
                          {406, "Vyb"}};
    // Declared before the core, so it outlives the core and the devices made below.
    CScopedScriptedServices cServices;
    CCore cCore;
    for (const Case& cCase : CASES)
    {
        const std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(cCase.ulType, 0, "", "");
        ASSERT_NE(pcDevice, nullptr) << cCase.ulType;
        // A fresh context for each case keeps a text drawn by an earlier tile from matching.
        CRecordingGraphicsContext cContext;
        pcDevice->vDrawRackTile(&cContext, {0, 0, 240, 40});
        EXPECT_NE(cContext.pcFindText(cCase.pchModelLine), nullptr) << cCase.ulType;
    }
}

/*
 * Checks which logo name pchBrandLogo picks for a device type out of a list of brands, and that it
 * returns null when the list holds no brand for that type.
 */
#include "devices/RackLogos.h"

#include "support/CTestDevice.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string strRackLogoOf(uint32_t ulDeviceType, std::initializer_list<ERackBrand> cBrands)
{
    const CTestDevice cDevice(nullptr, 1, {}, ulDeviceType);
    const char* pchLogo = pchBrandLogo(cDevice, cBrands);
    // A null answer becomes the text "none", because building a std::string from a null pointer is
    // undefined.
    return pchLogo != nullptr ? pchLogo : "none";
}
} // namespace

TEST(RackLogosTest, TheFirstListedBrandOfTheUnitGivesItsLogoAndAnUnlistedBrandNone)
{
    using enum ERackBrand;
    EXPECT_EQ(strRackLogoOf(202, {QOV, NUV}), "QovLogoSmall");
    EXPECT_EQ(strRackLogoOf(204, {QOV, BRELLIN}), "ZovLogoSmall");
    EXPECT_EQ(strRackLogoOf(213, {OSKER}), "OskerLogoSmall");
    EXPECT_EQ(strRackLogoOf(241, {QOV, BRELLIN, NUV}), "NuvLogoRack");
    EXPECT_EQ(strRackLogoOf(220, {TANDREL}), "TandrelLogoRack");
    EXPECT_EQ(strRackLogoOf(239, {FUM}), "FumLogoRack");
    EXPECT_EQ(strRackLogoOf(320, {PILSK}), "PilskLogo");
    // A brand the family leaves out of its list shows the maker's own logo, which the family picks.
    EXPECT_EQ(strRackLogoOf(241, {QOV, BRELLIN, OSKER}), "none");
    // Type 201 gets no logo even from this long list, so null does not only mean a short list.
    EXPECT_EQ(strRackLogoOf(201, {QOV, BRELLIN, OSKER, NUV, TANDREL, FUM, DRU, PILSK, GRAVEN, OSSIN}), "none");
}

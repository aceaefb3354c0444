/*
 * Checks the brand predicates, the lettered-outputs predicate and the family lookup against one
 * table of type codes. The first test walks the table and compares the three answers for each row.
 * The second sweeps the codes from 0 to 1999, skips those in the table and expects the empty
 * answers for the rest. Both get the brand through one helper that asks each predicate in a list,
 * so a code claimed by two brands fails instead of passing on the first match.
 */
#include "devices/DeviceTypeCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using PFBrandPredicate = bool (*)(uint32_t);

// Ties a predicate to the text that the table uses for its brand; the two spellings must match
// exactly, as they are compared as strings.
struct SBrand
{
    const char* pchName;
    PFBrandPredicate pfPredicate;
};

// A brand predicate is tested only if it has an entry here. The order matters just for joined
// names: they come out in list order.
const SBrand ACBRANDS[] = {
    {"Kob", bIsKobDevice}, {"Qov", bIsQovDevice},         {"Brellin", bIsBrellinDevice}, {"Osker", bIsOskerDevice},
    {"Nuv", bIsNuvDevice}, {"Tandrel", bIsTandrelDevice}, {"Fum", bIsFumDevice},         {"Pilsk", bIsPilskDevice},
    {"Dru", bIsDruDevice}, {"Graven", bIsGravenDevice},   {"Ossin", bIsOssinDevice},
};

// The brands whose predicate holds, joined by '+'; empty for none.
std::string strBrandsOf(uint32_t ulType)
{
    std::string strBrands;
    // The loop goes on after a hit so that overlaps show. If the Kob and Qov predicates both held
    // for 201, the result would be "Kob+Qov", which differs from the "Kob" in the table.
    for (const SBrand& cBrand : ACBRANDS)
        if (cBrand.pfPredicate(ulType))
        {
            // The separator goes in only before a second or later name, so a single brand stays
            // bare and can equal its table entry.
            if (!strBrands.empty())
                strBrands += '+';
            strBrands += cBrand.pchName;
        }
    return strBrands;
}

// The three expected answers are independent of each other, so a row states them all: 216 has a
// family but no brand, and 503 has a brand but no family.
struct SType
{
    uint32_t ulType;
    const char* pchBrand;
    // Follows from neither brand nor family: 214 and 215 are both Osker and Rav, yet only 214 is
    // lettered.
    bool bLettered;
    EDeviceFamily eFamily;
};

// Every code the brand, lettering and family tables name, and codes around and between them.
const SType ACTYPES[] = {
    {0, "", false, EDeviceFamily::None},          {200, "", false, EDeviceFamily::None},
    {201, "Kob", false, EDeviceFamily::Rav},      {202, "Qov", false, EDeviceFamily::Rav},
    {203, "Qov", false, EDeviceFamily::Hul},      {204, "Brellin", false, EDeviceFamily::Rav},
    {205, "Brellin", false, EDeviceFamily::Hul},  {206, "Qov", true, EDeviceFamily::Rav},
    {207, "Qov", true, EDeviceFamily::Rav},       {208, "Kob", false, EDeviceFamily::Hul},
    {209, "Kob", false, EDeviceFamily::Rav},      {210, "Brellin", true, EDeviceFamily::Rav},
    {211, "Brellin", true, EDeviceFamily::Rav},   {212, "", false, EDeviceFamily::None},
    {213, "Osker", true, EDeviceFamily::Rav},     {214, "Osker", true, EDeviceFamily::Rav},
    {215, "Osker", false, EDeviceFamily::Rav},    {216, "", false, EDeviceFamily::Rav},
    {217, "Qov", false, EDeviceFamily::Rav},      {218, "Osker", false, EDeviceFamily::Rav},
    {219, "Kob", false, EDeviceFamily::Hul},      {220, "Tandrel", false, EDeviceFamily::Rav},
    {221, "Tandrel", true, EDeviceFamily::Rav},   {222, "Tandrel", true, EDeviceFamily::Rav},
    {223, "Kob", false, EDeviceFamily::Hul},      {224, "", false, EDeviceFamily::Rav},
    {225, "Qov", true, EDeviceFamily::Rav},       {226, "Kob", false, EDeviceFamily::Hul},
    {227, "Brellin", false, EDeviceFamily::Hul},  {228, "Qov", true, EDeviceFamily::Rav},
    {229, "", false, EDeviceFamily::Hul},         {230, "Brellin", true, EDeviceFamily::Rav},
    {231, "Brellin", true, EDeviceFamily::Rav},   {232, "Osker", true, EDeviceFamily::Rav},
    {233, "Osker", true, EDeviceFamily::Rav},     {234, "Osker", false, EDeviceFamily::Hul},
    {235, "Dru", false, EDeviceFamily::Mok},      {236, "Tandrel", true, EDeviceFamily::Rav},
    {237, "Tandrel", true, EDeviceFamily::Rav},   {238, "Tandrel", false, EDeviceFamily::Hul},
    {239, "Fum", false, EDeviceFamily::Rav},      {240, "Fum", false, EDeviceFamily::Mok},
    {241, "Nuv", false, EDeviceFamily::Mok},      {242, "Nuv", true, EDeviceFamily::Rav},
    {243, "Nuv", true, EDeviceFamily::Rav},       {244, "", false, EDeviceFamily::None},
    {300, "", false, EDeviceFamily::None},        {301, "Kob", false, EDeviceFamily::Mok},
    {302, "Kob", false, EDeviceFamily::Mok},      {303, "Osker", false, EDeviceFamily::Mok},
    {304, "Osker", false, EDeviceFamily::Mok},    {305, "Qov", false, EDeviceFamily::Mok},
    {306, "Qov", false, EDeviceFamily::Mok},      {307, "", false, EDeviceFamily::None},
    {310, "", false, EDeviceFamily::None},        {311, "Kob", false, EDeviceFamily::Mok},
    {312, "Kob", false, EDeviceFamily::Mok},      {313, "Qov", false, EDeviceFamily::Mok},
    {314, "Qov", false, EDeviceFamily::Mok},      {315, "Brellin", false, EDeviceFamily::Mok},
    {316, "Brellin", false, EDeviceFamily::Mok},  {317, "Fum", false, EDeviceFamily::Mok},
    {318, "Tandrel", false, EDeviceFamily::Mok},  {319, "Kob", false, EDeviceFamily::Wux},
    {320, "Pilsk", false, EDeviceFamily::Mok},    {321, "Graven", false, EDeviceFamily::Mok},
    {322, "Ossin", false, EDeviceFamily::Mok},    {323, "", false, EDeviceFamily::None},
    {400, "", false, EDeviceFamily::None},        {401, "Kob", false, EDeviceFamily::Gir},
    {402, "", false, EDeviceFamily::None},        {404, "", false, EDeviceFamily::None},
    {405, "Kob", false, EDeviceFamily::Vyb},      {406, "", false, EDeviceFamily::Vyb},
    {407, "Qov", false, EDeviceFamily::Vyb},      {408, "", false, EDeviceFamily::None},
    {500, "", false, EDeviceFamily::None},        {501, "Kob", false, EDeviceFamily::Jux},
    {502, "Kob", false, EDeviceFamily::Tarsk},    {503, "Kob", false, EDeviceFamily::None},
    {504, "Kob", false, EDeviceFamily::None},     {505, "Nuv", false, EDeviceFamily::Tarsk},
    {506, "Nuv", false, EDeviceFamily::Jux},      {507, "Nuv", false, EDeviceFamily::Tarsk},
    {508, "Kob", false, EDeviceFamily::Jux},      {509, "", false, EDeviceFamily::None},
    {510, "", false, EDeviceFamily::None},        {511, "Qov", true, EDeviceFamily::Jux},
    {512, "Qov", true, EDeviceFamily::Jux},       {513, "Qov", true, EDeviceFamily::Jux},
    {514, "Qov", true, EDeviceFamily::Jux},       {515, "", false, EDeviceFamily::None},
    {520, "", false, EDeviceFamily::None},        {521, "Qov", true, EDeviceFamily::Jux},
    {522, "Qov", true, EDeviceFamily::Jux},       {523, "Qov", true, EDeviceFamily::Jux},
    {524, "Qov", true, EDeviceFamily::Jux},       {525, "Nuv", true, EDeviceFamily::Jux},
    {526, "Nuv", true, EDeviceFamily::Jux},       {527, "", false, EDeviceFamily::None},
    {0xFFFFFFFF, "", false, EDeviceFamily::None},
};
} // namespace

TEST(DeviceTypeCodes, BrandLetteringAndFamilyOfEachCode)
{
    // EXPECT rather than ASSERT lets the loop run on, so one run reports each wrong row.
    for (const SType& cType : ACTYPES)
    {
        // The code is streamed into the message because all rows fail on the same source lines.
        EXPECT_EQ(strBrandsOf(cType.ulType), cType.pchBrand) << cType.ulType;
        EXPECT_EQ(bHasLetteredOutputs(cType.ulType), cType.bLettered) << cType.ulType;
        EXPECT_EQ(eGetDeviceFamily(cType.ulType), cType.eFamily) << cType.ulType;
    }
}

TEST(DeviceTypeCodes, NoCodeOutsideTheTablesAnswersAnything)
{
    // The bound lies well above 527, the highest listed code but one. The last row, 0xFFFFFFFF, is
    // out of reach here and is covered by the first test alone.
    for (uint32_t ulType = 0; ulType < 2000; ++ulType)
    {
        bool bListed = false;
        // A plain scan of the whole table, so the rows need not be sorted.
        for (const SType& cType : ACTYPES)
            bListed = bListed || cType.ulType == ulType;
        // Listed codes may have real answers, and the first test already checks them. A code
        // dropped from the table falls through to the checks below and fails there if it still has
        // a brand, lettering or a family.
        if (bListed)
            continue;
        // Reached by the gaps between rows, for example 245 to 299 and 403.
        EXPECT_EQ(strBrandsOf(ulType), "") << ulType;
        EXPECT_FALSE(bHasLetteredOutputs(ulType)) << ulType;
        EXPECT_EQ(eGetDeviceFamily(ulType), EDeviceFamily::None) << ulType;
    }
}

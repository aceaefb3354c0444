/*
 * Turns a device type code into the texts a user sees, using constant tables keyed by code and a
 * linear search over them. The sidebar line falls back on the model's name, and the menu name is
 * built from that line plus a note in brackets, so changing a line's text changes the menu too.
 * The menu groups take their codes from the device families, are sorted by those menu names and
 * stay as built on the first request. A code without an entry yields an empty text, not a null
 * pointer.
 */
#include "devices/DeviceModels.h"

#include "devices/DeviceTypeCodes.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

namespace
{
// One name per type code the factory takes, brand first where the model is sold under one.
constexpr std::pair<uint32_t, const char*> MODEL_NAMES_BY_CODE[] = {
    {201, "Kob Rav 201"},     {202, "Qov Rav 202"},     {203, "Qov Hul 203"},     {204, "Brellin Rav 204"},
    {205, "Brellin Hul 205"}, {206, "Qov Rav 206"},     {207, "Qov Rav 207"},     {208, "Kob Hul 208"},
    {209, "Kob Rav 209"},     {210, "Brellin Rav 210"}, {211, "Brellin Rav 211"}, {213, "Osker Rav 213"},
    {214, "Osker Rav 214"},   {215, "Osker Rav 215"},   {216, "Mappel Rav 216"},  {217, "Qov Rav 217"},
    {218, "Osker Rav 218"},   {219, "Kob Hul 219"},     {220, "Tandrel Rav 220"}, {221, "Tandrel Rav 221"},
    {222, "Tandrel Rav 222"}, {223, "Kob Hul 223"},     {224, "Yod Rav 224"},     {225, "Qov Rav 225"},
    {226, "Kob Hul 226"},     {227, "Brellin Hul 227"}, {228, "Qov Rav 228"},     {229, "Hul 229"},
    {230, "Brellin Rav 230"}, {231, "Brellin Rav 231"}, {232, "Osker Rav 232"},   {233, "Osker Rav 233"},
    {234, "Osker Hul 234"},   {235, "Dru DM-48"},       {236, "Tandrel Rav 236"}, {237, "Tandrel Rav 237"},
    {238, "Tandrel Hul 238"}, {239, "Fum Rav 239"},     {240, "Fum FM-48"},       {241, "Nuv NM-48"},
    {242, "Nuv Rav 242"},     {243, "Nuv Rav 243"},     {301, "Kob Mok 48"},      {302, "Kob Mok 48D"},
    {303, "Osker OM-48"},     {304, "Osker OM-48D"},    {305, "Qov QM-48"},       {306, "Qov QM-48D"},
    {311, "Kob Mok 48i"},     {312, "Kob Mok 48Di"},    {313, "Qov QM-48i"},      {314, "Qov QM-48Di"},
    {315, "Brellin One 48"},  {316, "Brellin One 48D"}, {317, "Fum FM-48i"},      {318, "Tandrel TM-48"},
    {319, "Wux 88"},          {320, "Pilsk PM-48"},     {321, "Graven GA48"},     {322, "Ossin Rack48"},
    {401, "Kob Audio Jeb"},   {405, "Kob Vyb 405"},     {406, "Vek Vyb 406"},     {407, "Qov Vyb 407"},
    {501, "Jux 88D"},         {502, "Kob Tarsk"},       {505, "Nuv NX-16"},       {506, "Nuv 88D"},
    {507, "Nuv NX-16M"},      {508, "Jux 88"},          {511, "Qov 48D-A"},       {512, "Qov 48D-B"},
    {513, "Qov 48D-C"},       {514, "Qov 48D-D"},       {521, "Qov 48D-E"},       {522, "Qov 48D-F"},
    {523, "Qov 48D-G"},       {524, "Qov 48D-H"},       {525, "Nuv 48D"},         {526, "Nuv 48D-L"}};

// The models whose sidebar row shows something else under the unit's name than the model's name: a fixed word, or
// nothing that names the model (empty).
constexpr std::pair<uint32_t, const char*> MODEL_LINES_BY_CODE[] = {
    {205, ""}, {401, "Jeb"}, {405, "Vyb"}, {406, "Vyb"}, {407, "Vyb"}, {502, "Tarsk"}, {526, ""}};

// What the Device menu adds to a row's word, in brackets, where the word alone does not tell the model: the Gir
// panel's row says only "Jeb", and the three Vyb rows tell their editions apart by their logos alone.
constexpr std::pair<uint32_t, const char*> MENU_NOTES_BY_CODE[] = {
    {401, "Gir"}, {405, "Kob"}, {406, "Vek"}, {407, "Qov"}};

// A null pointer means the table has no row for the code, which differs from a row whose text is
// empty: in the sidebar table 205 gives "" and 202 gives null. N is deduced from the array, so a
// new row needs no count changed.
template <size_t N> const char* pchFind(const std::pair<uint32_t, const char*> (&aTable)[N], uint32_t ulType)
{
    const auto* itEntry = std::find_if(std::begin(aTable), std::end(aTable),
                                       [ulType](const auto& cEntry) { return cEntry.first == ulType; });
    return itEntry != std::end(aTable) ? itEntry->second : nullptr;
}

// Three cases: 407 has the line "Vyb" and a note, giving "Vyb (Qov)"; 502 has a line but no note,
// giving "Tarsk"; 205 has an empty line and gives "Brellin Hul 205".
std::string strMenuName(uint32_t ulType)
{
    const std::string strLine = pchGetModelLine(ulType);
    // The sidebar may leave the line empty because the unit's own name stands there, but a menu
    // row has nothing else to show.
    if (strLine.empty())
        return pchGetModelName(ulType);
    const char* pchNote = pchFind(MENU_NOTES_BY_CODE, ulType);
    return pchNote != nullptr ? strLine + " (" + pchNote + ")" : strLine;
}

// The families' codes go into one list before sorting, so models of different families are mixed
// by name instead of following the order of cFamilies.
CDeviceModelGroup cModelGroup(const char* pchTitle, std::initializer_list<EDeviceFamily> cFamilies)
{
    CDeviceModelGroup cGroup{pchTitle, {}};
    for (const EDeviceFamily eFamily : cFamilies)
        for (const uint32_t ulType : vecGetFamilyTypeCodes(eFamily))
            cGroup.vecModels.push_back({ulType, strMenuName(ulType)});
    // The comparison is by character code, not by type code: "Kob Mok 48Di" (312) comes before
    // "Kob Mok 48i" (311), since capitals sort before small letters.
    std::sort(cGroup.vecModels.begin(), cGroup.vecModels.end(),
              [](const CDeviceModel& cA, const CDeviceModel& cB) { return cA.strName < cB.strName; });
    return cGroup;
}
} // namespace

const char* pchGetModelName(uint32_t ulType)
{
    const char* pchName = pchFind(MODEL_NAMES_BY_CODE, ulType);
    return pchName != nullptr ? pchName : "";
}

const char* pchGetModelLine(uint32_t ulType)
{
    const char* pchLine = pchFind(MODEL_LINES_BY_CODE, ulType);
    // The pointer is tested, not the text, so a row with "" stays empty and does not fall back on
    // the model's name.
    return pchLine != nullptr ? pchLine : pchGetModelName(ulType);
}

// A code without a name still gives a title, which then begins with the " - ".
CXPString strGetModelTitle(uint32_t ulType, const CXPString& strName)
{
    return CXPString(std::string(pchGetModelName(ulType)) + " - " + strName.strGetString());
}

const std::vector<CDeviceModelGroup>& vecGetDeviceModelGroups()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // reference. A family has to be listed here to appear in the menu; its codes then follow from
    // the family tables.
    static const std::vector<CDeviceModelGroup> GROUPS = {
        cModelGroup("Rav", {EDeviceFamily::Rav}),
        cModelGroup("Tarsk", {EDeviceFamily::Tarsk}),
        cModelGroup("Mok", {EDeviceFamily::Mok}),
        cModelGroup("Jux", {EDeviceFamily::Jux}),
        cModelGroup("Wux", {EDeviceFamily::Wux}),
        cModelGroup("Hul", {EDeviceFamily::Hul}),
        cModelGroup("Wall Panels", {EDeviceFamily::Gir, EDeviceFamily::Vyb})};
    return GROUPS;
}

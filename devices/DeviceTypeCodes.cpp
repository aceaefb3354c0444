/*
 * Answers questions about a type code (brand, lettered outputs, family) by testing one bit in a
 * constant mask. The sets are written as ranges and turned into masks at compile time, so a lookup
 * at run time is a limit check, a shift and a test. Brand and output questions each use their own
 * set, while the family question tries the family masks in turn. Listing a family's codes runs
 * that same question over the whole code range, so both directions rest on one table.
 */
#include "devices/DeviceTypeCodes.h"

#include <array>
#include <span>
#include <utility>

namespace
{
// Inclusive ranges of type codes; a single code is a range of one.
struct CCodeRange
{
    // Must not exceed m_ulLast; a range the wrong way round adds no codes and raises no error.
    uint32_t m_ulFirst;
    uint32_t m_ulLast;
};

using CCodeSet = std::span<const CCodeRange>;

// Brand sets and family sets are kept separately and need not agree. 503 and 504 belong to this
// brand though no family takes them, while 216, 224, 229 and 406 have a family but are in no brand
// set.
constexpr CCodeRange KOB_CODES[] = {{201, 201}, {208, 208}, {209, 209}, {219, 219}, {223, 223},
                                    {226, 226}, {301, 301}, {302, 302}, {311, 311}, {312, 312},
                                    {319, 319}, {401, 401}, {405, 405}, {501, 504}, {508, 508}};
constexpr CCodeRange QOV_CODES[] = {{202, 202}, {203, 203}, {206, 206}, {207, 207}, {217, 217}, {225, 225}, {228, 228},
                                    {305, 305}, {306, 306}, {313, 313}, {314, 314}, {407, 407}, {511, 514}, {521, 524}};
constexpr CCodeRange BRELLIN_CODES[] = {{204, 204}, {205, 205}, {210, 210}, {211, 211}, {227, 227},
                                        {230, 230}, {231, 231}, {315, 315}, {316, 316}};
constexpr CCodeRange OSKER_CODES[] = {{213, 213}, {214, 214}, {215, 215}, {218, 218}, {232, 232},
                                      {233, 233}, {234, 234}, {303, 303}, {304, 304}};
constexpr CCodeRange NUV_CODES[] = {{241, 241}, {242, 242}, {243, 243}, {505, 505},
                                    {506, 506}, {507, 507}, {525, 525}, {526, 526}};
constexpr CCodeRange TANDREL_CODES[] = {{220, 220}, {221, 221}, {222, 222}, {236, 236},
                                        {237, 237}, {238, 238}, {318, 318}};
constexpr CCodeRange FUM_CODES[] = {{239, 239}, {240, 240}, {317, 317}};
constexpr CCodeRange PILSK_CODES[] = {{320, 320}};
constexpr CCodeRange DRU_CODES[] = {{235, 235}};
constexpr CCodeRange GRAVEN_CODES[] = {{321, 321}};
constexpr CCodeRange OSSIN_CODES[] = {{322, 322}};
// Ranges here may cross brands: 230 to 233 covers two Brellin and two Osker codes.
constexpr CCodeRange LETTERED_OUTPUT_CODES[] = {{206, 206}, {207, 207}, {210, 210}, {211, 211}, {213, 213}, {214, 214},
                                                {221, 221}, {222, 222}, {225, 225}, {228, 228}, {230, 233}, {236, 236},
                                                {237, 237}, {242, 242}, {243, 243}, {511, 514}, {521, 526}};

// The family sets from here on share no code. Keep them so, because the family lookup answers the
// first set that matches.
constexpr CCodeRange RAV_CODES[] = {{201, 201}, {202, 202}, {204, 204}, {206, 206}, {207, 207}, {209, 211},
                                    {213, 218}, {220, 222}, {224, 224}, {225, 225}, {228, 228}, {230, 233},
                                    {236, 236}, {237, 237}, {239, 239}, {242, 242}, {243, 243}};
constexpr CCodeRange HUL_CODES[] = {{203, 203}, {205, 205}, {208, 208}, {219, 219}, {223, 223},
                                    {226, 226}, {227, 227}, {229, 229}, {234, 234}, {238, 238}};
constexpr CCodeRange MOK_CODES[] = {{235, 235}, {240, 240}, {241, 241}, {301, 306}, {311, 318}, {320, 322}};
constexpr CCodeRange WUX_CODES[] = {{319, 319}};
constexpr CCodeRange GIR_CODES[] = {{401, 401}};
constexpr CCodeRange VYB_CODES[] = {{405, 407}};
constexpr CCodeRange JUX_CODES[] = {{501, 501}, {506, 506}, {508, 508}, {511, 514}, {521, 526}};
constexpr CCodeRange TARSK_CODES[] = {{502, 502}, {505, 505}, {507, 507}};

// Type codes stay below this limit. Each set is looked up as a bit mask: a control panel asks for its brand with
// every control it makes.
constexpr uint32_t CODE_LIMIT = 576;
using CCodeMask = std::array<uint64_t, CODE_LIMIT / 64>;

// Code 202 sets bit 10 of word 3, as 202 = 3 * 64 + 10. The checked at() matters: a code of 576 or
// more would address word 9 of an array of nine, and the exception it raises cannot happen in a
// constant expression, so the build stops until CODE_LIMIT is raised.
constexpr CCodeMask cMaskOf(CCodeSet cSet)
{
    CCodeMask cMask{};
    for (const CCodeRange& cRange : cSet)
        for (uint32_t ulCode = cRange.m_ulFirst; ulCode <= cRange.m_ulLast; ++ulCode)
            cMask.at(ulCode / 64) |= uint64_t{1} << (ulCode % 64);
    return cMask;
}

// The limit is tested first because operator[] does not check its index; codes from CODE_LIMIT up
// are simply in no set. The shift binds tighter than the &, so the code's bit is moved to the
// bottom before it is masked.
bool bIsInMask(uint32_t ulType, const CCodeMask& cMask)
{
    return ulType < CODE_LIMIT && (cMask[ulType / 64] >> (ulType % 64) & 1) != 0;
}

// Takes the set as a template argument so that each set gets its own instance, with its own mask
// computed at compile time.
template <const auto& CODES> bool bIsInSet(uint32_t ulType)
{
    static constexpr CCodeMask MASK = cMaskOf(CODES);
    return bIsInMask(ulType, MASK);
}

// A new family needs a row here as well as its set; without one its codes answer None and its list
// of codes stays empty.
constexpr std::pair<EDeviceFamily, CCodeMask> FAMILY_CODES[] = {
    {EDeviceFamily::Rav, cMaskOf(RAV_CODES)}, {EDeviceFamily::Hul, cMaskOf(HUL_CODES)},
    {EDeviceFamily::Mok, cMaskOf(MOK_CODES)}, {EDeviceFamily::Wux, cMaskOf(WUX_CODES)},
    {EDeviceFamily::Gir, cMaskOf(GIR_CODES)}, {EDeviceFamily::Vyb, cMaskOf(VYB_CODES)},
    {EDeviceFamily::Jux, cMaskOf(JUX_CODES)}, {EDeviceFamily::Tarsk, cMaskOf(TARSK_CODES)}};
} // namespace

bool bIsKobDevice(uint32_t ulType)
{
    return bIsInSet<KOB_CODES>(ulType);
}

bool bIsQovDevice(uint32_t ulType)
{
    return bIsInSet<QOV_CODES>(ulType);
}

bool bIsBrellinDevice(uint32_t ulType)
{
    return bIsInSet<BRELLIN_CODES>(ulType);
}

bool bIsOskerDevice(uint32_t ulType)
{
    return bIsInSet<OSKER_CODES>(ulType);
}

bool bIsNuvDevice(uint32_t ulType)
{
    return bIsInSet<NUV_CODES>(ulType);
}

bool bIsTandrelDevice(uint32_t ulType)
{
    return bIsInSet<TANDREL_CODES>(ulType);
}

bool bIsFumDevice(uint32_t ulType)
{
    return bIsInSet<FUM_CODES>(ulType);
}

bool bIsPilskDevice(uint32_t ulType)
{
    return bIsInSet<PILSK_CODES>(ulType);
}

bool bIsDruDevice(uint32_t ulType)
{
    return bIsInSet<DRU_CODES>(ulType);
}

bool bIsGravenDevice(uint32_t ulType)
{
    return bIsInSet<GRAVEN_CODES>(ulType);
}

bool bIsOssinDevice(uint32_t ulType)
{
    return bIsInSet<OSSIN_CODES>(ulType);
}

bool bHasLetteredOutputs(uint32_t ulType)
{
    return bIsInSet<LETTERED_OUTPUT_CODES>(ulType);
}

EDeviceFamily eGetDeviceFamily(uint32_t ulType)
{
    // At most eight masks are tested. Code 212 lies in a gap between the ranges, matches none of
    // them and ends up as None.
    for (const auto& [eFamily, cCodes] : FAMILY_CODES)
        if (bIsInMask(ulType, cCodes))
            return eFamily;
    return EDeviceFamily::None;
}

std::vector<uint32_t> vecGetFamilyTypeCodes(EDeviceFamily eFamily)
{
    std::vector<uint32_t> vecCodes;
    // Without this exit the loop below would collect the codes that no family takes, since those
    // answer None too.
    if (eFamily == EDeviceFamily::None)
        return vecCodes;
    // Counting upwards gives the ascending order the header promises.
    for (uint32_t ulCode = 0; ulCode < CODE_LIMIT; ++ulCode)
        if (eGetDeviceFamily(ulCode) == eFamily)
            vecCodes.push_back(ulCode);
    return vecCodes;
}

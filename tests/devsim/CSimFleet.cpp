/*
 * Builds a set of simulated units on one loopback block and attaches to each the object that
 * answers as its device family. The constructor makes the units from cUnitConfig and gives Jux
 * units their side at once; vServeFamilies fills in the rest, and both go through vServe, which
 * skips units already served. Sides are held as shared_ptr<void>, matched to the units by index,
 * so the type code alone tells what a side really is. Discovery relays and family sides have to be
 * set before bStart.
 */
#include "devsim/CSimFleet.h"

#include "devsim/CSimGirUnit.h"
#include "devsim/CSimHulUnit.h"
#include "devsim/CSimJuxDeviceInfo.h"
#include "devsim/CSimJuxUnit.h"
#include "devsim/CSimMokDeviceInfo.h"
#include "devsim/CSimMokUnit.h"
#include "devsim/CSimRavDeviceInfo.h"
#include "devsim/CSimRavUnit.h"
#include "devsim/CSimTarskDeviceInfo.h"
#include "devsim/CSimTarskUnit.h"
#include "devsim/CSimVybUnit.h"
#include "devsim/CSimWuxUnit.h"

#include <algorithm>
#include <stdexcept>

namespace
{
constexpr uint32_t WUX_TYPE_CODE = 319;

// A family's side of the unit, holding the settings given, if any.
template <typename TSide, typename... TImage> std::shared_ptr<void> pcSide(CSimUnit& cUnit, const TImage&... cImage)
{
    // make_shared records how to destroy a TSide, so dropping the shared_ptr<void> still runs the
    // right destructor. The fold below calls vSetImage once per image passed; with none, as for
    // Gir and Vyb, the side keeps what its constructor gave it.
    auto pcFamily = std::make_shared<TSide>(cUnit);
    (pcFamily->vSetImage(cImage), ...);
    return pcFamily;
}

// Tests the type codes in the same order as cUnitConfig. The two chains have to agree, or a unit
// would announce one family's information and answer as another. Rav takes any code no test
// claims, so a new family needs its branch ahead of it in both.
std::shared_ptr<void> pcFamilySide(CSimUnit& cUnit)
{
    const uint32_t ulTypeCode = cUnit.ulTypeCode();
    if (ulTypeCode == WUX_TYPE_CODE)
        return pcSide<CSimWuxUnit>(cUnit, CSimWuxUnit::cFactorySettings());
    if (CSimGirUnit::bIsGirType(ulTypeCode))
        return pcSide<CSimGirUnit>(cUnit);
    if (CSimVybUnit::bIsVybType(ulTypeCode))
        return pcSide<CSimVybUnit>(cUnit);
    if (CSimHulUnit::bIsHulType(ulTypeCode))
        return pcSide<CSimHulUnit>(cUnit, CSimHulUnit::cFactorySettings());
    if (CSimTarskDeviceInfo::bIsTarskType(ulTypeCode))
        return pcSide<CSimTarskUnit>(cUnit, CSimTarskImage::cFactorySettings());
    if (CSimJuxDeviceInfo::bIsJuxType(ulTypeCode))
        return pcSide<CSimJuxUnit>(cUnit, CSimJuxUnit::cFactorySettings(ulTypeCode));
    if (CSimMokDeviceInfo::bIsMokType(ulTypeCode))
        return pcSide<CSimMokUnit>(cUnit, CSimMokImage::cFactorySettings());
    return pcSide<CSimRavUnit>(cUnit, CSimRavImage::cFactorySettings(ulTypeCode));
}
} // namespace

CSimFleet::CSimFleet(const CSimLoopbackBlock& cBlock, uint32_t ulCount, uint32_t ulTypeCode, uint32_t ulSeed)
    : CSimFleet(cBlock, {{ulCount, ulTypeCode}}, ulSeed)
{
}

CSimFleet::CSimFleet(const CSimLoopbackBlock& cBlock, const std::vector<CSimFleetGroup>& cGroups, uint32_t ulSeed)
    : m_cBlock(cBlock)
{
    // The index runs on across groups: {2, A} and {3, B} give units 0-1 of type A and 2-4 of type
    // B. Once MAX_UNITS is reached, the inner loop ends at once for each further group.
    for (const CSimFleetGroup& cGroup : cGroups)
        for (uint32_t ulMade = 0; ulMade < cGroup.ulCount && m_cUnits.size() < CSimLoopbackBlock::MAX_UNITS; ++ulMade)
        {
            const auto ulIndex = static_cast<uint32_t>(m_cUnits.size());
            m_cUnits.push_back(
                std::make_unique<CSimUnit>(m_cThread, cUnitConfig(cBlock, ulIndex, cGroup.ulTypeCode, ulSeed)));
        }
    // One null entry per unit, since vServe tests and fills by index.
    m_cFamilySides.resize(m_cUnits.size());
    vServe(false);
}

void CSimFleet::vServe(bool bAll)
{
    for (size_t ulIndex = 0; ulIndex < m_cUnits.size(); ++ulIndex)
    {
        CSimUnit& cEach = *m_cUnits[ulIndex];
        // A side already there is kept, so vServeFamilies leaves the Jux units, and settings a
        // test has put in them, untouched.
        if (!m_cFamilySides[ulIndex] && (bAll || CSimJuxDeviceInfo::bIsJuxType(cEach.ulTypeCode())))
            m_cFamilySides[ulIndex] = pcFamilySide(cEach);
    }
}

CSimJuxUnit& CSimFleet::cJuxUnit(size_t ulIndex)
{
    // at() throws for an index past the end; the unchecked m_cUnits[ulIndex] below relies on that,
    // both vectors being equally long.
    const std::shared_ptr<void>& pcJux = m_cFamilySides.at(ulIndex);
    // The void pointer carries no type, so this check is what makes the cast below valid.
    if (!pcJux || !CSimJuxDeviceInfo::bIsJuxType(m_cUnits[ulIndex]->ulTypeCode()))
        throw std::logic_error("unit " + std::to_string(ulIndex) + " is no Jux unit");
    // The side of a Jux unit was made as a CSimJuxUnit.
    return *static_cast<CSimJuxUnit*>(pcJux.get());
}

void CSimFleet::vAnswerDiscoveryTogether()
{
    // Each relay walks all units, its own included. It holds the fleet's this pointer, which stays
    // good because the fleet can be neither copied nor moved.
    for (const auto& pcUnit : m_cUnits)
        pcUnit->vSetDiscoveryRelay(
            [this](const boost::asio::ip::udp::endpoint& cSender, uint32_t ulBlock)
            {
                for (const auto& pcListener : m_cUnits)
                    pcListener->vAnswerDiscovery(cSender, ulBlock);
            });
}

void CSimFleet::vServeFamilies()
{
    vServe(true);
}

CSimFleet::~CSimFleet()
{
    // Stopped first: no handler of a family side runs once the sides go.
    vStop();
    // A side refers to its unit, and CSimHulUnit's destructor still calls it, so the units must
    // exist here.
    m_cFamilySides.clear();
}

bool CSimFleet::bStart(std::string& strError)
{
    for (const auto& pcUnit : m_cUnits)
    {
        if (!pcUnit->bStart(strError))
        {
            // Also reaches units that were never started, so a unit's vStop has to bear that; the
            // destructor relies on the same.
            vStop();
            return false;
        }
    }
    return true;
}

void CSimFleet::vStop()
{
    for (const auto& pcUnit : m_cUnits)
        pcUnit->vStop();
}

void CSimFleet::vSpoilATenthBothWays()
{
    constexpr uint32_t HELD_BACK_MS = 400;
    for (const auto& pcUnit : m_cUnits)
        for (const ESimDirection eDirection : {ESimDirection::Incoming, ESimDirection::Outgoing})
        {
            // The shares add up to 3 + 2 + 2 + 3 x 1 = 10 percent; as a datagram takes only the
            // first fault that hits it, about 9.6 in 100 are spoiled.
            pcUnit->vInjectFault({ESimFault::Drop, eDirection, 0, 3, 0, -1});
            pcUnit->vInjectFault({ESimFault::Duplicate, eDirection, 0, 2, 0, -1});
            pcUnit->vInjectFault({ESimFault::Delay, eDirection, 0, 2, HELD_BACK_MS, -1});
            for (const int32_t lOffset : {0, 8, 13})
                pcUnit->vInjectFault({ESimFault::Corrupt, eDirection, 0, 1, 0, lOffset});
        }
}

void CSimFleet::vLoseRepeatAndDelayBothWays()
{
    constexpr uint32_t LATE_MS = 600;
    // A datagram takes the first fault that hits it, so each rule asks for its share of what the earlier ones left.
    for (const auto& pcUnit : m_cUnits)
        for (const ESimDirection eDirection : {ESimDirection::Incoming, ESimDirection::Outgoing})
        {
            // Of 100 datagrams 10 are dropped; 33 percent of the other 90 is about 30 duplicated;
            // half of the remaining 60 is 30 delayed. Another order of these calls would need
            // other numbers.
            pcUnit->vInjectFault({ESimFault::Drop, eDirection, 0, 10, 0, -1});
            pcUnit->vInjectFault({ESimFault::Duplicate, eDirection, 0, 33, 0, -1});
            pcUnit->vInjectFault({ESimFault::Delay, eDirection, 0, 50, LATE_MS, -1});
        }
}

CSimUnitConfig CSimFleet::cUnitConfig(const CSimLoopbackBlock& cBlock, uint32_t ulIndex, uint32_t ulTypeCode,
                                      uint32_t ulSeed)
{
    const std::string strName = "Sim Unit " + std::to_string(ulIndex + 1);
    // The leading 0x02 marks a locally administered address, which keeps clear of vendors' MACs.
    const std::array<uint8_t, 6> aucMAC = {
        0x02, 0x00, cBlock.m_ucSecond, cBlock.m_ucThird, 0x00, static_cast<uint8_t>(2 + ulIndex)};
    const uint32_t ulFirmware = CSimRavDeviceInfo::ulPackFirmwareVersion(1, 2, 3, 4);
    // Takes a default-built object by value, so the family's other defaults stay. It captures
    // locals by reference and must not outlive this call.
    auto fnInfo = [&strName, &aucMAC, ulFirmware](auto cInfo)
    {
        cInfo.m_strName = strName;
        cInfo.m_aucMAC = aucMAC;
        cInfo.m_ulFirmwareVersion = ulFirmware;
        return cInfo.achBytes();
    };
    CSimUnitConfig cConfig;
    if (ulTypeCode == WUX_TYPE_CODE)
        cConfig.m_achDeviceInfo = CSimWuxUnit::achDeviceInfo(strName, aucMAC, ulFirmware, 96000);
    else if (CSimGirUnit::bIsGirType(ulTypeCode))
        cConfig.m_achDeviceInfo = CSimGirUnit::achDeviceInfo(strName, aucMAC, ulFirmware);
    else if (CSimVybUnit::bIsVybType(ulTypeCode))
        cConfig.m_achDeviceInfo = CSimVybUnit::achDeviceInfo(strName, aucMAC, ulFirmware);
    else if (CSimHulUnit::bIsHulType(ulTypeCode))
        cConfig.m_achDeviceInfo = CSimHulUnit::achDeviceInfo(strName, aucMAC, ulFirmware, 96000);
    else if (CSimTarskDeviceInfo::bIsTarskType(ulTypeCode))
        cConfig.m_achDeviceInfo = fnInfo(CSimTarskDeviceInfo{});
    else if (CSimJuxDeviceInfo::bIsJuxType(ulTypeCode))
        cConfig.m_achDeviceInfo = fnInfo(CSimJuxDeviceInfo{});
    else if (CSimMokDeviceInfo::bIsMokType(ulTypeCode))
        cConfig.m_achDeviceInfo = fnInfo(CSimMokDeviceInfo{});
    else
        cConfig.m_achDeviceInfo = fnInfo(CSimRavDeviceInfo{});
    // Outside loopback the units sit on a namespace's network, where the application's discovery is a broadcast.
    cConfig.m_bDiscoveryOnAnyAddress = cBlock.m_ucFirst != 127;
    cConfig.m_strAddress = cBlock.strUnitAddress(ulIndex);
    cConfig.m_ulTypeCode = ulTypeCode;
    // Gives each unit a seed of its own: a fleet seed of 1 gives unit 2 the seed 3.
    cConfig.m_ulSeed = ulSeed + ulIndex;
    return cConfig;
}

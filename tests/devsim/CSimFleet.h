#pragma once

#include "devsim/CSimIOThread.h"
#include "devsim/CSimJuxUnit.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimUnit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// So many units of one type code.
struct CSimFleetGroup
{
    uint32_t ulCount = 0;
    uint32_t ulTypeCode = 0;
};

// A few units on one loopback block, unit i on 127.X.Y.(2 + i), all on one network thread. Unit i is named
// "Sim Unit <i + 1>" and has the MAC 02:00:X:Y:00:(2 + i). Every Jux unit answers as one (CSimJuxUnit), from the
// family's factory settings: its settings, presets and names, a firmware upload and the wall-panel remote file.
class CSimFleet
{
public:
    // At most CSimLoopbackBlock::MAX_UNITS units; the rest are not made.
    CSimFleet(const CSimLoopbackBlock& cBlock, uint32_t ulCount, uint32_t ulTypeCode, uint32_t ulSeed = 1);
    // The groups' units in the order given, of several families at once.
    CSimFleet(const CSimLoopbackBlock& cBlock, const std::vector<CSimFleetGroup>& cGroups, uint32_t ulSeed = 1);
    ~CSimFleet();
    CSimFleet(const CSimFleet&) = delete;
    CSimFleet& operator=(const CSimFleet&) = delete;

    // Starts every unit; when one fails, stops those already started and gives its reason.
    bool bStart(std::string& strError);
    void vStop();

    // Spoils a tenth of every unit's datagrams both ways: 3 % dropped, 2 % duplicated, 2 % held back past the
    // application's resend, 3 % with a header byte inverted.
    void vSpoilATenthBothWays();
    // A busy network both ways: of every unit's datagrams 10 % are lost, 30 % arrive twice and 30 % arrive 600 ms
    // late.
    void vLoseRepeatAndDelayBothWays();

    // Every unit answers a discovery request that reaches any of them, as every unit hears a broadcast. On loopback
    // discovery goes to one address. Call before bStart.
    void vAnswerDiscoveryTogether();
    // Gives every other unit its family's side too (Tarsk, Mok, Hul, Gir or Vyb for their type codes, Wux for 319, Rav
    // otherwise), so that it serves and takes settings as a unit of that family does, starting from the family's
    // factory settings. Call before bStart; the sides live as long as the fleet.
    void vServeFamilies();

    const CSimLoopbackBlock& cBlock() const { return m_cBlock; }
    size_t ulSize() const { return m_cUnits.size(); }
    CSimUnit& cUnit(size_t ulIndex) { return *m_cUnits.at(ulIndex); }
    // The Jux side of unit i; throws when it is no Jux unit.
    CSimJuxUnit& cJuxUnit(size_t ulIndex);

    // The configuration the fleet gives unit i: the device information of its family (Tarsk, Jux, Mok, Hul, Gir or
    // Vyb for their type codes, Wux for 319, Rav otherwise) with the name and MAC above, firmware 1.2.3.4, the
    // family's default sample rate, the seed plus i.
    static CSimUnitConfig cUnitConfig(const CSimLoopbackBlock& cBlock, uint32_t ulIndex, uint32_t ulTypeCode,
                                      uint32_t ulSeed);

private:
    // Gives the units that have none their family's side, only the Jux units' when bAll is false.
    void vServe(bool bAll);

    CSimLoopbackBlock m_cBlock;
    CSimIOThread m_cThread;
    std::vector<std::unique_ptr<CSimUnit>> m_cUnits;
    // The family side of each unit, null while not served; each refers to its unit and goes before it.
    std::vector<std::shared_ptr<void>> m_cFamilySides;
};

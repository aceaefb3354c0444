#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

enum class ESimDirection
{
    Incoming, // datagrams the unit receives, before it handles them
    Outgoing, // datagrams the unit sends, before they leave
};

enum class ESimFault
{
    None,
    Drop,      // the datagram is lost
    Delay,     // the datagram is held for a while, then goes on
    Duplicate, // the datagram goes on twice
    Corrupt,   // one byte of the datagram is inverted
};

// One fault to inject. It looks at the next m_ulCount datagrams of its direction (0: every datagram until the
// faults are cleared) and hits each of them with a chance of m_ulPercent in 100.
struct CSimFaultRule
{
    ESimFault m_eFault = ESimFault::Drop;
    ESimDirection m_eDirection = ESimDirection::Outgoing;
    uint32_t m_ulCount = 1;
    uint32_t m_ulPercent = 100;
    uint32_t m_ulDelayMs = 0;
    // Byte a corruption inverts; a negative offset or one past the end picks a byte at random.
    int32_t m_lCorruptOffset = -1;
};

struct CSimFaultDecision
{
    ESimFault m_eFault = ESimFault::None;
    uint32_t m_ulDelayMs = 0;
    size_t m_ulCorruptOffset = 0;
};

// The rules in force, in the order they were added, with the seeded random source that makes percentages and
// random offsets reproducible. Not thread-safe: the unit guards it.
class CSimFaultPlan
{
public:
    explicit CSimFaultPlan(uint32_t ulSeed) : m_cRandom(ulSeed) {}

    void vAdd(const CSimFaultRule& cRule);
    void vClear() { m_cRules.clear(); }

    // The fault for the next datagram of that direction: the first rule that hits it. Every rule of that
    // direction the datagram reaches counts it; a rule whose count runs out is removed.
    CSimFaultDecision cDecide(ESimDirection eDirection, size_t ulSize);

    // Inverts the chosen byte; a datagram too short for it is left as it is.
    static void vCorrupt(std::vector<uint8_t>& achBytes, size_t ulOffset);

private:
    struct CActiveRule
    {
        CSimFaultRule m_cRule;
        uint32_t m_ulRemaining = 0;
    };

    std::mt19937 m_cRandom;
    std::vector<CActiveRule> m_cRules;
};

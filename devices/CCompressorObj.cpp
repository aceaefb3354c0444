/*
 * Keeps a compressor's settings and turns them into edit records, unit blocks and archive records.
 * The table gives the codes, value kinds, members and ranges, while bStoreOwn handles attack and
 * release itself because each can move the other. The threshold is converted on every way to or
 * from the unit; the archive keeps it in the held form.
 */
#include "devices/CCompressorObj.h"

#include "core/CXPArchive.h"

#include <algorithm>

namespace
{
// The parameters' codes, in order from 0.
enum : int32_t
{
    COMPRESSOR_THRESHOLD,
    COMPRESSOR_RATIO,
    COMPRESSOR_ATTACK,
    COMPRESSOR_RELEASE,
    COMPRESSOR_KNEE,
};

constexpr uint32_t COMPRESSOR_ATTACK_MIN = 100;
constexpr uint32_t COMPRESSOR_ATTACK_MAX = 100000;
constexpr uint32_t COMPRESSOR_RELEASE_MIN = 200;
constexpr uint32_t COMPRESSOR_RELEASE_MAX = 720000;
constexpr int32_t COMPRESSOR_RATIO_MIN = 1;
constexpr int32_t COMPRESSOR_RATIO_MAX = 16;
constexpr int32_t COMPRESSOR_KNEE_MIN = 0;
constexpr int32_t COMPRESSOR_KNEE_MAX = 1200;
} // namespace

CProcObj::Parameters<CCompressorObj> CCompressorObj::cParameters() const
{
    static constexpr Parameter<CCompressorObj> ROWS[] = {
        {COMPRESSOR_THRESHOLD, VALUE_GAIN, &CCompressorObj::m_lThreshold, ERange::THRESHOLD},
        {COMPRESSOR_RATIO, VALUE_INTEGER, &CCompressorObj::m_lRatio, ERange::HELD, COMPRESSOR_RATIO_MIN,
         COMPRESSOR_RATIO_MAX},
        {COMPRESSOR_ATTACK, VALUE_TIME, &CCompressorObj::m_ulAttack, ERange::HELD, COMPRESSOR_ATTACK_MIN,
         COMPRESSOR_ATTACK_MAX},
        {COMPRESSOR_RELEASE, VALUE_TIME, &CCompressorObj::m_ulRelease, ERange::HELD, COMPRESSOR_RELEASE_MIN,
         COMPRESSOR_RELEASE_MAX},
        {COMPRESSOR_KNEE, VALUE_GAIN, &CCompressorObj::m_lKnee, ERange::HELD, COMPRESSOR_KNEE_MIN, COMPRESSOR_KNEE_MAX},
    };
    return ROWS;
}

// The attack stays below half the release: a longer attack drags the release up to twice its length, at most
// the longest release, and the attack then takes half of that.
void CCompressorObj::vSetAttack(const CControlMessage& cChange, uint32_t ulAttack)
{
    if (2 * uint64_t{ulAttack} < m_ulRelease)
    {
        m_ulAttack = ulAttack;
        return;
    }
    // With a release of 50000, an attack of 30000 fails the test above and moves the release to
    // 60000, leaving the pair at exactly two to one.
    m_ulRelease = static_cast<uint32_t>(std::min<uint64_t>(2 * uint64_t{ulAttack}, COMPRESSOR_RELEASE_MAX));
    m_ulAttack = m_ulRelease / 2;
    // The change named only the attack, so panels showing the release have to be told that it
    // moved.
    vRefreshPanels(cChange, COMPRESSOR_RELEASE);
}

// The release stays above twice the attack: a shorter release pulls the attack down to half of it, at least
// the shortest attack, and the release then takes twice that.
void CCompressorObj::vSetRelease(const CControlMessage& cChange, uint32_t ulRelease)
{
    if (ulRelease > 2 * uint64_t{m_ulAttack})
    {
        m_ulRelease = ulRelease;
        return;
    }
    // With an attack of 1000, a release of 1500 gives 750 and 1500. A release of 150 gives 100 and
    // 200, and an odd one loses its last unit: 1501 gives 750 and 1500.
    m_ulAttack = std::max(ulRelease / 2, COMPRESSOR_ATTACK_MIN);
    m_ulRelease = 2 * m_ulAttack;
    vRefreshPanels(cChange, COMPRESSOR_ATTACK);
}

bool CCompressorObj::bStoreOwn(const CControlMessage& cChange)
{
    if (cChange.m_lParameter == COMPRESSOR_ATTACK)
        vSetAttack(cChange, ulValue(cChange));
    else if (cChange.m_lParameter == COMPRESSOR_RELEASE)
        vSetRelease(cChange, ulValue(cChange));
    else
        return false;
    return true;
}

std::unique_ptr<CCommsMessage> CCompressorObj::pcMakeEditRecord(const CControlMessage& cChange) const
{
    // The ratio comes second here but after the release in the unit's block, so the two field
    // lists are not interchangeable.
    return pcMakeRecord(
        cChange, BLOCK_RECORD_ID,
        vecPack(lToUnit(m_lThreshold), m_lRatio, m_ulAttack, m_ulRelease, m_lKnee, static_cast<uint8_t>(m_lFlag)));
}

uint32_t CCompressorObj::ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    // The threshold and flag are read into locals, so a read that returns 0 leaves both members as
    // they were.
    int32_t lDeviceThreshold = 0;
    // Signed, so a byte of 0xFF is held as -1; the cast to uint8_t on the way out makes it 0xFF
    // again.
    int8_t cFlag = 0;
    const uint32_t ulBytes = ulReadSlot(pchBlock, ulLength, BLOCK_BYTES, lDeviceThreshold, m_ulAttack, m_ulRelease,
                                        m_lRatio, m_lKnee, cFlag);
    if (ulBytes != 0)
    {
        m_lThreshold = lFromUnit(lDeviceThreshold);
        m_lFlag = cFlag;
    }
    return ulBytes;
}

uint32_t CCompressorObj::ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    return ulWriteSlot(pchBlock, ulLength, BLOCK_BYTES, lToUnit(m_lThreshold), m_ulAttack, m_ulRelease, m_lRatio,
                       m_lKnee, static_cast<uint8_t>(m_lFlag));
}

void CCompressorObj::vSerialise(CXPArchive& cArchive)
{
    // The argument order is the stored format: reordering it would load existing archives into the
    // wrong members.
    bSerialiseRecord(cArchive, m_lThreshold, m_lRatio, m_ulAttack, m_ulRelease, m_lKnee, m_lFlag);
    if (cArchive.bIsLoading())
        vHoldLoadedThresholds();
}

/*
 * Resets, stores and loads the limits of one output. The record's version guards the whole, and
 * one template then handles each entry behind a version word of its own.
 */
#include "devices/WuxOutputLimits.h"

#include "core/CXPArchive.h"
#include "devices/ProcObjsArchive.h"

#include <type_traits>

namespace
{
constexpr uint32_t WUX_OUTPUT_LIMITS_VERSION = 1;

// Reads or writes one entry: its version word, then its words as they lie in memory.
template <typename T> void vSerialiseEntry(T& cEntry, CXPArchive& cArchive)
{
    // The entry is archived as raw memory, which works only for trivially copyable types made of
    // whole words.
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(uint32_t) == 0);
    uint32_t ulVersion = WUX_OUTPUT_LIMITS_VERSION;
    if (!cArchive.bSerialise(ulVersion))
        return;
    // Checking the room before the raw read leaves the entry as it was when the archive is too
    // short.
    if (cArchive.bIsLoading() && (ulVersion != WUX_OUTPUT_LIMITS_VERSION || !cArchive.bEnsureRemaining(sizeof(T))))
        return;
    cArchive.bSerialise(cEntry);
}
} // namespace

void WuxOutputLimits::vSetDefaults()
{
    *this = WuxOutputLimits();
}

void WuxOutputLimits::vSerialise(CXPArchive& cArchive)
{
    if (!bSerialisePartVersion(cArchive, WUX_OUTPUT_LIMITS_VERSION))
        return;
    vSerialiseEntry(m_cLevel, cArchive);
    vSerialiseEntry(m_cDelay, cArchive);
    for (BandLimitsEntry& cBand : m_acBands)
        vSerialiseEntry(cBand, cArchive);
    vSerialiseEntry(m_cHighPass, cArchive);
    vSerialiseEntry(m_cLowPass, cArchive);
    vSerialiseEntry(m_cLimiter, cArchive);
}

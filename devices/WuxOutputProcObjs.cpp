/*
 * Resets, archives and range-limits the processing of one output. The blocks go through shared
 * helpers, while the coefficients and the channel name are archived separately behind them.
 */
#include "devices/WuxOutputProcObjs.h"

#include "core/CXPArchive.h"
#include "devices/HoldToRanges.h"
#include "devices/ProcObjsArchive.h"

namespace
{
constexpr uint32_t WUX_OUTPUT_VERSION = 1;
constexpr int32_t DEFAULT_METER_LEVEL = -6000;
} // namespace

void WuxOutputProcObjs::vSetDefaults()
{
    m_cLimiter.vSetDefaults();
    for (CFilterDynObj& cBand : m_acEQ)
        cBand.vSetDefaults();
    m_cHighPass.vSetDefaults();
    // Applied after the general defaults so that the crossover settings have the last word; the
    // low-pass filter follows the same order.
    m_cHighPass.vSetHighPassDefaults();
    m_cLowPass.vSetDefaults();
    m_cLowPass.vSetLowPassDefaults();
    m_cGain.vSetDefaults();
    m_cDelay.vSetDefaults();
    for (CGainObj& cGain : m_acMixerGain)
        cGain.vSetDefaults();
    for (CSourceSelectObj& cSelect : m_acSourceSelect)
        cSelect.vSetDefaults();
    CControlMessage cLevel;
    // The meter is set like any other block, through a message whose value 2 carries the level;
    // -6000 stands for -60 dB.
    cLevel.m_lValue2 = DEFAULT_METER_LEVEL;
    m_cLevelMeter.pcSetParameter(cLevel, false);
}

void WuxOutputProcObjs::vSerialise(CXPArchive& cArchive)
{
    if (!bSerialisePartVersion(cArchive, WUX_OUTPUT_VERSION))
        return;
    vSerialiseEach(cArchive, m_acEQ, m_cHighPass, m_cLowPass, m_cLimiter, m_cGain, m_cDelay, m_acMixerGain,
                   m_acSourceSelect);
    // The room is asked about only when loading. If it is too small, the coefficients already held
    // stay.
    if (cArchive.bIsStoring() || cArchive.bEnsureRemaining(m_alFIRCoefficients.BYTES))
        m_alFIRCoefficients.bSerialise(cArchive);
    m_strChannelName.bSerialise(cArchive);
}

bool WuxOutputProcObjs::bHoldToRanges(HeldBlockNotes* pvecNotes)
{
    return bHoldBlocksNoting(pvecNotes, m_cLimiter, m_acEQ, m_cHighPass, m_cLowPass, m_cGain, m_cDelay, m_acMixerGain);
}

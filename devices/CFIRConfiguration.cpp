/*
 * Keeps an editable FIR set-up for eight outputs consistent. The mode fixes how many outputs may
 * use FIR and how many taps each gets; enabling, disabling and loading then act on an output
 * together with the outputs its link mask names. A mode has to be chosen first, because at mode 0
 * a request to enable ends up disabling. The delays are worked out on demand from the mode, the
 * used bits, the compensation flag and the coefficients, and are not stored.
 */
#include "devices/CFIRConfiguration.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

uint32_t CFIRConfiguration::ulGetChannelCount(uint8_t ucMode)
{
    static constexpr uint32_t CHANNELS[4] = {0, 8, 4, 2};
    return ucMode < 4 ? CHANNELS[ucMode] : 0;
}

uint32_t CFIRConfiguration::ulGetTapCount(uint8_t ucMode)
{
    static constexpr uint32_t TAPS[4] = {0, 256, 512, 1024};
    return ucMode < 4 ? TAPS[ucMode] : 0;
}

CFIRConfiguration::EModeChange CFIRConfiguration::eRequestMode(uint32_t ulMode)
{
    // An out-of-range mode counts as mode 0. The test comes before the narrowing, so 257 becomes 0
    // and not 1.
    const uint8_t ucMode = ulMode < 4 ? static_cast<uint8_t>(ulMode) : 0;
    if (ucMode == m_ucMode)
        return EModeChange::Unchanged;
    if (m_ucMode != 0)
        return EModeChange::NeedsConfirmation;
    m_ucMode = ucMode;
    m_ucUsedChannels = 0;
    m_ucLoadedChannels = 0;
    if (ucMode != 0)
        m_ulFlags |= DELAY_COMPENSATION_FLAG;
    return EModeChange::Changed;
}

void CFIRConfiguration::vSetMode(uint8_t ucMode)
{
    m_ucMode = ucMode < 4 ? ucMode : 0;
    m_ucUsedChannels = 0;
    m_ucLoadedChannels = 0;
    // The flag is ORed in, so the other bits of the word survive; a change to mode 0 leaves the
    // whole word as it was.
    if (m_ucMode != 0)
        m_ulFlags |= DELAY_COMPENSATION_FLAG;
    for (auto& cCoefficients : m_cCoefficients)
        cCoefficients.fill(0);
    for (auto& strName : m_cFileNames)
        strName.clear();
}

uint8_t CFIRConfiguration::ucGetGroup(uint32_t ulOutput) const
{
    // The output's own bit is added even if its link mask lacks it, so a valid output never has an
    // empty group.
    return ulOutput < NUM_OUTPUTS ? static_cast<uint8_t>(m_ucLinkMasks[ulOutput] | (1u << ulOutput)) : 0;
}

uint32_t CFIRConfiguration::ulGetEnabledCount() const
{
    return static_cast<uint32_t>(std::popcount(m_ucUsedChannels));
}

uint32_t CFIRConfiguration::ulGetLoadedCount() const
{
    return static_cast<uint32_t>(std::popcount(m_ucLoadedChannels));
}

CFIRConfiguration::EEnable CFIRConfiguration::eSetEnabled(uint32_t ulOutput, bool bOn)
{
    if (ulOutput >= NUM_OUTPUTS)
        return EEnable::Disabled;
    const uint8_t ucGroup = ucGetGroup(ulOutput);
    if (bOn && m_ucMode != 0)
    {
        // The clicked output counts once among the enabled ones and once in its group.
        const uint32_t ulEnabled = static_cast<uint32_t>(std::popcount(static_cast<uint8_t>(m_ucUsedChannels | (1u << ulOutput))));
        const uint32_t ulGroup = static_cast<uint32_t>(std::popcount(ucGroup));
        // In mode 2 with three other outputs enabled, clicking a fourth that is linked to a fifth
        // gives 2 + 4 - 1 = 5, over the limit of 4, so it is refused before any bit changes.
        if (ulGroup + ulEnabled - 1 > ulGetChannelCount(m_ucMode))
            return EEnable::TooManyChannels;
        m_ucUsedChannels |= ucGroup;
        return EEnable::Enabled;
    }
    // Reached at mode 0 as well as when switching off. The loaded bits go with the used bits, so
    // both counts fall together; the coefficients and file names stay in place.
    m_ucUsedChannels &= static_cast<uint8_t>(~ucGroup);
    m_ucLoadedChannels &= static_cast<uint8_t>(~ucGroup);
    return EEnable::Disabled;
}

bool CFIRConfiguration::bLoadCoefficients(uint32_t ulOutput, const std::string& strPath, std::string& strError)
{
    if (ulOutput >= NUM_OUTPUTS)
        return false;
    const uint32_t ulTaps = ulGetTapCount(m_ucMode);
    if (!bReadFIRCoefficientsFile(strPath, ulTaps, m_cCoefficients[ulOutput], strError))
        return false;
    const size_t ulSlash = strPath.find_last_of('/');
    const std::string strName = ulSlash == std::string::npos ? strPath : strPath.substr(ulSlash + 1);
    const uint8_t ucGroup = ucGetGroup(ulOutput);
    for (uint32_t ulOther = 0; ulOther < NUM_OUTPUTS; ++ulOther)
    {
        if (!(ucGroup & (1u << ulOther)))
            continue;
        if (ulOther != ulOutput)
        {
            // Clearing first leaves zeros past ulTaps, where the tail of an earlier, longer set
            // could otherwise remain.
            m_cCoefficients[ulOther].fill(0);
            std::copy_n(m_cCoefficients[ulOutput].begin(), ulTaps, m_cCoefficients[ulOther].begin());
        }
        m_ucLoadedChannels |= static_cast<uint8_t>(1u << ulOther);
        m_cFileNames[ulOther] = strName;
    }
    return true;
}

void CFIRConfiguration::vSetDelayCompensation(bool bOn)
{
    if (bOn)
        m_ulFlags |= DELAY_COMPENSATION_FLAG;
    else
        m_ulFlags &= ~DELAY_COMPENSATION_FLAG;
}

std::array<uint16_t, CFIRConfiguration::NUM_OUTPUTS> CFIRConfiguration::cComputeDelayCompensation() const
{
    std::array<uint16_t, NUM_OUTPUTS> cResult{};
    const uint32_t ulTaps = ulGetTapCount(m_ucMode);
    if (bDelayCompensation() && ulTaps > 0)
    {
        std::array<uint32_t, NUM_OUTPUTS> cPeaks{};
        uint32_t ulLatest = 0;
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
        {
            if (!(m_ucUsedChannels & (1u << ulOutput)))
                continue;
            // Starting at -1 lets tap 0 win even when all coefficients are zero, and the strict
            // comparison keeps the earliest of equal peaks.
            int64_t llLargest = -1;
            for (uint32_t ulTap = 0; ulTap < ulTaps; ++ulTap)
                if (std::llabs(m_cCoefficients[ulOutput][ulTap]) > llLargest)
                    llLargest = std::llabs(m_cCoefficients[ulOutput][ulTap]), cPeaks[ulOutput] = ulTap;
            ulLatest = std::max(ulLatest, cPeaks[ulOutput]);
        }
        // Each output is delayed to meet the latest peak: peaks at taps 100 and 140 give 40 and 0.
        // Unused outputs still have peak 0 and so get the full 140.
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
            cResult[ulOutput] = static_cast<uint16_t>(ulLatest - cPeaks[ulOutput]);
    }
    if (m_ucMode != 0)
    {
        // Half the mode's channel count. That many used outputs, lowest index first, get one
        // extra, later used ones get none and unused ones get two, even with compensation off. In
        // mode 3 with outputs 0 and 1 used and peaks at 100 and 140, the results are 41, 0 and 142
        // for the rest.
        uint32_t ulFirstUsed = m_ucMode == 1 ? 4 : m_ucMode == 2 ? 2 : m_ucMode == 3 ? 1 : 0;
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
        {
            if (!(m_ucUsedChannels & (1u << ulOutput)))
                cResult[ulOutput] = static_cast<uint16_t>(cResult[ulOutput] + 2);
            else if (ulFirstUsed > 0)
                cResult[ulOutput] = static_cast<uint16_t>(cResult[ulOutput] + 1), --ulFirstUsed;
        }
    }
    return cResult;
}

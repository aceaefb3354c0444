/*
 * Computes the magnitude and phase of one EQ band for a small response curve. The band's type,
 * frequency, Q and gain become one to four s-domain sections, each a ratio of two quadratics; the
 * crossover types take theirs from CROSSOVER_CHAINS. The sections are then evaluated column by
 * column on a logarithmic grid, their decibels and phases added up as for filters in series. The
 * curve is zeroed first, so an early return leaves it flat.
 */
#include "controls/EQThumbnailResponse.h"

#include "controls/CResponseCurve.h"
#include "controls/CrossoverChains.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace
{
// (a s^2 + b s + c) / (d s^2 + e s + f) at s = j f / (fc x factor).
struct CSection
{
    double a, b, c, d, e, f;
    // Stays 1 for types 0 to 12, whose single section sits at the band's own frequency.
    double dFactor = 1.0;
};

bool bIsKnown(uint32_t ulType)
{
    // The crossover ranges end at 111 and 211 because CROSSOVER_CHAINS has 12 entries; a higher
    // number would index past it.
    return ulType <= 12 || (ulType >= 100 && ulType <= 111) || (ulType >= 200 && ulType <= 211);
}

bool bUsesQ(uint32_t ulType)
{
    // Type 6 is first order, 11 and 12 have a fixed damping and the crossovers bring their own, so
    // a Q of 0 does not stop them.
    return ulType <= 12 && ulType != 6 && ulType != 11 && ulType != 12;
}
} // namespace

void vCalcThumbnailResponse(CResponseCurve& cCurve, const CThumbnailBand& cBand, uint32_t ulMinFrequency,
                            uint32_t ulMaxFrequency)
{
    const uint32_t ulCount = cCurve.m_ulCount;
    std::fill_n(cCurve.m_pdMagnitude.get(), ulCount, 0.0);
    std::fill_n(cCurve.m_pdPhase, ulCount, 0.0);
    const uint32_t ulType = cBand.ulType;
    if (cBand.bBypassed || !bIsKnown(ulType) || (ulType < 3 && cBand.lGain == 0) ||
        (ulType >= 100 && cBand.ulFrequency <= 1000))
        return;
    // No logarithm of a zero grid end and no division by a zero frequency or Q.
    if (ulCount == 0 || ulMinFrequency == 0 || ulMaxFrequency <= ulMinFrequency || cBand.ulFrequency == 0 ||
        (bUsesQ(ulType) && cBand.ulQ == 0))
        return;

    const double dFc = cBand.ulFrequency / 100.0;
    const double dQ = cBand.ulQ / 100.0;
    const double dGain = cBand.lGain / 100.0;
    // The bell has this factor once above and once below the line, so its peak is A squared: 6 dB
    // gives A = 1.4125 and a peak of 1.995.
    const double dA = std::pow(10.0, dGain / 40.0);
    const double dRootA = std::sqrt(dA);
    std::array<CSection, 4> acSections{};
    size_t ulSections = 1;
    switch (ulType)
    {
    case 0:
        acSections[0] = {1, dA / dQ, 1, 1, 1 / (dA * dQ), 1};
        break;
    case 1:
        acSections[0] = {dA, dA * dRootA / dQ, dA * dA, dA, dRootA / dQ, 1};
        break;
    case 2:
        acSections[0] = {dA * dA, dA * dRootA / dQ, dA, 1, dRootA / dQ, dA};
        break;
    case 3:
    case 10:
        acSections[0] = {1, 0, 0, 1, 1 / dQ, 1};
        break;
    case 4:
    case 9:
        acSections[0] = {0, 0, 1, 1, 1 / dQ, 1};
        break;
    case 5:
        acSections[0] = {1, 0, 1, 1, 1 / dQ, 1};
        break;
    case 6:
        acSections[0] = {0, -1, 1, 0, 1, 1};
        break;
    case 7:
        acSections[0] = {1, -1 / dQ, 1, 1, 1 / dQ, 1};
        break;
    case 8:
        acSections[0] = {0, 1 / dQ, 0, 1, 1 / dQ, 1};
        break;
    case 11:
        acSections[0] = {0.25, 0, 1, 1, 1.074709263010234, 1};
        break;
    case 12:
        acSections[0] = {1, 0, 0.25, 1, 1.074709263010234, 1};
        break;
    default:
    {
        const bool bHighPass = ulType < 200;
        // Types 104 and 204 both take entry 4; only the numerators and the direction of the
        // frequency factor differ.
        const CCrossoverChain& cChain = CROSSOVER_CHAINS[ulType % 100];
        ulSections = cChain.ulCount;
        for (size_t i = 0; i < ulSections; ++i)
        {
            // With k = 1.2736, a 1000 Hz filter has this stage at 785.2 Hz as a high-pass and at
            // 1273.6 Hz as a low-pass.
            const CCrossoverSection& cStage = cChain.acSections[i];
            // A frequency factor raises a low-pass stage and lowers a high-pass one.
            const double dFactor = bHighPass ? 1.0 / cStage.dK : cStage.dK;
            if (cStage.dA1 == 0.0)
                acSections[i] = bHighPass ? CSection{0, 1, 0, 0, 1, 1, dFactor} : CSection{0, 0, 1, 0, 1, 1, dFactor};
            else
                acSections[i] = bHighPass ? CSection{1, 0, 0, 1, cStage.dA1, 1, dFactor}
                                          : CSection{0, 0, 1, 1, cStage.dA1, 1, dFactor};
        }
        break;
    }
    }

    const double dLogMin = std::log10(ulMinFrequency / 100.0);
    // Divided by the count, so the last column lies one step short of ulMaxFrequency.
    const double dStep = (std::log10(ulMaxFrequency / 100.0) - dLogMin) / ulCount;
    double dPrevious = 0.0;
    for (uint32_t k = 0; k < ulCount; ++k)
    {
        const double dFrequency = std::pow(10.0, dLogMin + k * dStep);
        for (size_t i = 0; i < ulSections; ++i)
        {
            const CSection& s = acSections[i];
            const std::complex<double> cS(0.0, dFrequency / (dFc * s.dFactor));
            const std::complex<double> cH = (s.a * cS * cS + s.b * cS + s.c) / (s.d * cS * cS + s.e * cS + s.f);
            // A zero of the response (a notch's centre) would have no logarithm: it is held at -300 dB.
            cCurve.m_pdMagnitude[k] += 20.0 * std::log10(std::max(std::abs(cH), 1e-15));
            // Each section's angle lies within ±pi, but the sum may go beyond it and is not
            // wrapped.
            cCurve.m_pdPhase[k] += std::atan2(cH.imag(), cH.real());
        }
        // The bell reaches its gain exactly at the column that passes its centre.
        if (ulType == 0 && k >= 1 && dPrevious < dFc && dFc < dFrequency)
            cCurve.m_pdMagnitude[k] = dGain;
        dPrevious = dFrequency;
    }
}

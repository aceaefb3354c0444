/*
 * Evaluates analogue filter formulas along the imaginary axis, s = j f / fc, to get a block's
 * magnitude in dB and phase in radians at each pixel column. vCalcFilterCurve turns the settings
 * into polynomial coefficients by filter type, and vAddSectionResponse adds each section's result
 * to the two arrays; crossover types go through vAddCrossover, which adds one section after
 * another. Sections in series multiply, so their decibels and phases simply add, which is also how
 * several blocks accumulate into one curve. vSetSize has to run first, since no columns are filled
 * without arrays.
 */
#include "controls/CResponseCurve.h"

#include "controls/CrossoverChains.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace
{
// The smallest magnitude a column shows, -300 dB: a zero of the response (a notch's centre) has no logarithm.
constexpr double MIN_MAGNITUDE = 1e-15;

// EQ types whose coefficients divide by Q.
bool bDividesByQ(uint32_t ulType)
{
    // Type 6 reads the Q field as an angle, so zero is a legal value there, and the types above 10
    // use no Q.
    return ulType <= 10 && ulType != 6;
}
} // namespace

void CResponseCurve::vSetSize(uint32_t ulCount)
{
    // One block holds both arrays: a panel sizes hundreds of curves.
    m_pdMagnitude = ulCount != 0 ? std::make_unique<double[]>(size_t{2} * ulCount) : nullptr;
    // Points into the new block, so it must be set again whenever the magnitude array is replaced.
    m_pdPhase = m_pdMagnitude.get() + ulCount;
    m_ulCount = ulCount;
}

uint32_t CResponseCurve::ulColumns(const CCurveAxis& cAxis) const
{
    return std::min(cAxis.ulWidth, m_ulCount);
}

double CResponseCurve::dColumnFrequency(const CCurveAxis& cAxis, uint32_t ulColumn)
{
    // Columns are spaced evenly in log frequency: for 10 Hz to 20 kHz the middle column lies at
    // the geometric mean, about 447 Hz. vAddSectionResponse repeats this formula, and the two must
    // stay alike or markers and curve drift apart.
    const double dL0 = std::log10(cAxis.ulMinFrequency / 100.0);
    const double dL1 = std::log10(cAxis.ulMaxFrequency / 100.0);
    const double dStep = (dL1 - dL0) / cAxis.ulWidth;
    return std::pow(10.0, dL0 + ulColumn * dStep);
}

void CResponseCurve::vZero()
{
    std::fill_n(m_pdMagnitude.get(), m_ulCount, 0.0);
    std::fill_n(m_pdPhase, m_ulCount, 0.0);
}

void CResponseCurve::vAddSectionResponse(const CCurveAxis& cAxis, const CFilterSettings& cSettings, double dB2,
                                         double dB1, double dB0, double dA2, double dA1, double dA0, double dFc)
{
    const uint32_t ulWidth = ulColumns(cAxis);
    // Also keeps the step below from dividing by a zero width.
    if (ulWidth == 0)
        return;
    const double dCentre = cSettings.ulFrequency / 100.0;
    const double dL0 = std::log10(cAxis.ulMinFrequency / 100.0);
    const double dStep = (std::log10(cAxis.ulMaxFrequency / 100.0) - dL0) / cAxis.ulWidth;
    double dPrevious = 0.0;
    for (uint32_t i = 0; i < ulWidth; ++i)
    {
        const double dFrequency = std::pow(10.0, dL0 + i * dStep);
        const std::complex<double> cS(0.0, dFrequency / dFc);
        const std::complex<double> cH = (dB2 * cS * cS + dB1 * cS + dB0) / (dA2 * cS * cS + dA1 * cS + dA0);
        // The order of the arguments to std::max matters: a NaN in first place is returned as it
        // is and reaches the finite check in vCalcFilterCurve, while in second place it would turn
        // into -300 dB.
        double dMagnitude = 20.0 * std::log10(std::max(std::hypot(cH.real(), cH.imag()), MIN_MAGNITUDE));
        // The column holding the centre frequency shows the exact peak or dip, whatever the sampling.
        const bool bCentreColumn = i >= 1 && dPrevious < dCentre && dCentre < dFrequency;
        // The override lands on the first column past the centre. With type 0 and a gain of 600 it
        // writes 6.0 dB; a centre exactly on a column needs no help, as the formula gives the full
        // gain there.
        if (bCentreColumn && cSettings.ulType == 0)
            dMagnitude = cSettings.lGain / 100.0;
        else if (bCentreColumn && cSettings.ulType == 5 && cAxis.bParametric)
            dMagnitude = cAxis.lMinGain / 100.0;
        m_pdMagnitude[i] += dMagnitude;

        const double dPhase = std::atan2(cH.imag(), cH.real());
        // The all-pass's jump from -pi to +pi is drawn as a clean vertical step.
        if (cAxis.bParametric && cSettings.ulType == 7 && i >= 1 && i + 1 < ulWidth && m_pdPhase[i - 1] < 0.0 &&
            dPhase > 0.0)
        {
            m_pdPhase[i - 1] = -PI;
            m_pdPhase[i] = PI;
        }
        else
            m_pdPhase[i] += dPhase;
        dPrevious = dFrequency;
    }
}

void CResponseCurve::vAddCrossover(const CCurveAxis& cAxis, const CFilterSettings& cSettings)
{
    const bool bHighPass = cSettings.ulType >= 100 && cSettings.ulType <= 111;
    const bool bLowPass = cSettings.ulType >= 200 && cSettings.ulType <= 211;
    if (!bHighPass && !bLowPass)
        return;
    // The last two digits pick the chain, so 103 and 203 share chain 3 as high-pass and low-pass.
    const CCrossoverChain& cChain = CROSSOVER_CHAINS[cSettings.ulType % 100];
    const double dFc = cSettings.ulFrequency / 100.0;
    const double dLimit = cAxis.ulSampleRate == 48000 ? 22000.0 : 44000.0;
    for (uint32_t ulSection = 0; ulSection < cChain.ulCount; ++ulSection)
    {
        const CCrossoverSection& cSection = cChain.acSections[ulSection];
        // A high-pass mirrors the low-pass around fc, so the scale factor is inverted: with dK
        // 1.25 and fc 1000 Hz the section sits at 1250 Hz for the low-pass and 800 Hz for the
        // high-pass.
        double dSectionFc = bHighPass ? dFc / cSection.dK : dFc * cSection.dK;
        if (cAxis.bParametric && cSection.dK != 1.0)
            dSectionFc = std::clamp(dSectionFc, 10.0, dLimit);
        // A zero dA1 marks a first-order section, which is built without the s^2 terms.
        const bool bSecondOrder = cSection.dA1 != 0.0;
        if (bHighPass && bSecondOrder)
            vAddSectionResponse(cAxis, cSettings, 1, 0, 0, 1, cSection.dA1, 1, dSectionFc);
        else if (bHighPass)
            vAddSectionResponse(cAxis, cSettings, 0, 1, 0, 0, 1, 1, dSectionFc);
        else if (bSecondOrder)
            vAddSectionResponse(cAxis, cSettings, 0, 0, 1, 1, cSection.dA1, 1, dSectionFc);
        else
            vAddSectionResponse(cAxis, cSettings, 0, 0, 1, 0, 1, 1, dSectionFc);
    }
}

void CResponseCurve::vCalcFilterCurve(const CCurveAxis& cAxis, const CFilterSettings& cSettings, bool bAccumulate)
{
    // When accumulating, earlier sums and an earlier not-drawable mark both survive, so the first
    // block of a sum is computed without it.
    if (!bAccumulate)
    {
        vZero();
        m_bDrawable = true;
    }
    const uint32_t ulType = cSettings.ulType;
    // Types 0 to 2 at zero gain have a response of exactly one, so adding nothing is correct and
    // the curve stays drawable. The frequency limit leaves 1000 (10.00 Hz) flat and computes 1001.
    if (cSettings.bBypassed || (ulType < 3 && cSettings.lGain == 0) ||
        (cAxis.bParametric && ulType >= 100 && cSettings.ulFrequency < 1001))
        return;
    // No logarithm of a zero axis end, no division by a zero Q or frequency.
    const bool bUsesQ = bDividesByQ(ulType);
    if (cAxis.ulMinFrequency == 0 || cAxis.ulMaxFrequency <= cAxis.ulMinFrequency || cSettings.ulFrequency == 0 ||
        (bUsesQ && cSettings.ulQ == 0))
    {
        m_bDrawable = false;
        return;
    }

    const double dQ = cSettings.ulQ / 100.0;
    const double dGain = cSettings.lGain / 100.0;
    const double dFc = cSettings.ulFrequency / 100.0;
    // dA is the square root of the linear gain and dB the same for the gain's absolute value, so
    // dB is at least 1. In type 0 this makes a cut the exact inverse of a boost: at Q 1, +12 dB
    // gives middle terms of about 3.98 over 1, and -12 dB gives 1 over 3.98.
    const double dA = std::pow(10.0, dGain / 40.0);
    const double dB = std::pow(10.0, std::fabs(dGain) / 40.0);
    const double dRootA = std::sqrt(dA);
    switch (ulType)
    {
    case 0:
        vAddSectionResponse(cAxis, cSettings, 1, dA * dB / dQ, 1, 1, dB / (dA * dQ), 1, dFc);
        break;
    case 1:
        // Low shelf: the ratio is dA squared, the full gain, at low frequencies and one at high
        // frequencies. Type 2 is its mirror image.
        vAddSectionResponse(cAxis, cSettings, dA, dA * dRootA / dQ, dA * dA, dA, dRootA / dQ, 1, dFc);
        break;
    case 2:
        vAddSectionResponse(cAxis, cSettings, dA * dA, dA * dRootA / dQ, dA, 1, dRootA / dQ, dA, dFc);
        break;
    case 3:
    case 10:
        vAddSectionResponse(cAxis, cSettings, 1, 0, 0, 1, 1 / dQ, 1, dFc);
        break;
    case 4:
    case 9:
        vAddSectionResponse(cAxis, cSettings, 0, 0, 1, 1, 1 / dQ, 1, dFc);
        break;
    case 5:
        vAddSectionResponse(cAxis, cSettings, 1, 0, 1, 1, 1 / dQ, 1, dFc);
        break;
    case 6:
    {
        // A first-order all-pass whose phase at fc is minus the Q field in degrees; 0 degrees is no shift.
        const double dT = std::tan(-static_cast<double>(cSettings.ulQ) * PI / 360.0);
        // The section turns the phase by twice the arctangent of dT, hence the half angle. A field
        // of 90 gives dT = -1 and the section (s - 1) / (-s - 1), which is -90 degrees at fc with
        // magnitude one.
        if (dT != 0.0)
            vAddSectionResponse(cAxis, cSettings, 0, 1, 1 / dT, 0, -1, 1 / dT, dFc);
        break;
    }
    case 7:
        // On the imaginary axis the numerator is the conjugate of the denominator, so the
        // magnitude stays at 0 dB and just the phase moves, reaching half a turn at fc.
        vAddSectionResponse(cAxis, cSettings, 1, -1 / dQ, 1, 1, 1 / dQ, 1, dFc);
        break;
    case 8:
        vAddSectionResponse(cAxis, cSettings, 0, 1 / dQ, 0, 1, 1 / dQ, 1, dFc);
        break;
    case 11:
        // The numerator vanishes at s = 2j, so fc 1000 Hz puts the null at 2000 Hz; far above it
        // the level settles near -12 dB. Type 12 mirrors this, with its null at 500 Hz.
        vAddSectionResponse(cAxis, cSettings, 0.25, 0, 1, 1, 1.074709263010234, 1, dFc);
        break;
    case 12:
        vAddSectionResponse(cAxis, cSettings, 1, 0, 0.25, 1, 1.074709263010234, 1, dFc);
        break;
    default:
        vAddCrossover(cAxis, cSettings);
        break;
    }

    // One bad column discards the whole curve, including what earlier blocks accumulated, because
    // the sums cannot be taken apart again.
    const uint32_t ulWidth = ulColumns(cAxis);
    for (uint32_t i = 0; i < ulWidth; ++i)
        if (!std::isfinite(m_pdMagnitude[i]) || !std::isfinite(m_pdPhase[i]))
        {
            vZero();
            m_bDrawable = false;
            return;
        }
}

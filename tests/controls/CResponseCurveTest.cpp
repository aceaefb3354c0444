/*
 * Compares the magnitude and phase that filter settings give a response curve with closed-form
 * values, column by column. Settings and a frequency axis go through cCompute, which sizes a fresh
 * curve, computes it once and returns it for reading. One-column axes probe a single exact
 * frequency, while the 360-column graph axis shows what depends on neighbouring columns. A curve
 * has to be sized before it is computed, and the calculation's last argument decides whether it
 * replaces or adds to what is there.
 */
#include "controls/CResponseCurve.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{
// For comparisons within a tolerance; the exact ones below take CResponseCurve::PI.
constexpr double PI = 3.14159265358979;
// Both the magnitude (dB) and the phase (rad) of a row hold to this.
constexpr double TOLERANCE = 1e-5;

// An axis whose column 0 lies exactly at the frequency (Hz), one column wide.
CCurveAxis cAxisAt(double dHz, uint32_t ulSampleRate = 96000)
{
    // The axis counts in hundredths of a hertz: 1000 Hz becomes 100000. Column 0 sits at the
    // minimum whatever the maximum is, so the doubled end merely gives the axis a span.
    CCurveAxis cAxis;
    cAxis.ulMinFrequency = static_cast<uint32_t>(std::lround(dHz * 100));
    cAxis.ulMaxFrequency = cAxis.ulMinFrequency * 2;
    cAxis.ulWidth = 1;
    cAxis.ulSampleRate = ulSampleRate;
    return cAxis;
}

// The graphs' own axis: 10 Hz to 20 kHz over 360 columns.
CCurveAxis cGraphAxis(bool bParametric = true)
{
    CCurveAxis cAxis;
    cAxis.ulWidth = 360;
    cAxis.bParametric = bParametric;
    return cAxis;
}

// Sizes the curve one larger than the width, 361 for 360 columns, so that the column at the axis's
// upper end has a place too.
CResponseCurve cCompute(const CCurveAxis& cAxis, const CFilterSettings& cSettings)
{
    CResponseCurve cCurve(nullptr);
    cCurve.vSetSize(cAxis.ulWidth + 1);
    cCurve.vCalcFilterCurve(cAxis, cSettings, false);
    return cCurve;
}
} // namespace

// Each row: the filter, the frequency it is evaluated at, and the analogue prototype's magnitude and phase there
// (for chains the sum of the sections' phases). Frequencies in Hz, Q and gain in the block's hundredths.
TEST(CResponseCurveTest, EveryFilterTypeMatchesItsClosedFormResponse)
{
    struct Row
    {
        const char* pcName;
        // Type, frequency, Q, gain and, where given, bypass. The phase type takes the third number
        // as whole degrees: 90 gives -PI / 2 at its frequency, 45 gives -PI / 4.
        CFilterSettings cFilter;
        double dAtHz;
        double dMagnitude;
        double dPhase;
        // Matters to the last two rows: 20 kHz scaled to 25472 Hz lies above half of 48 kHz but
        // below half of 96 kHz.
        uint32_t ulSampleRate = 96000;
    };
    // Half the power, 10 x log10(0.5). The Linkwitz-Riley rows expect twice that, being two equal
    // Butterworth filters in series, each 3.01 dB down at the corner.
    const double dHalfPower = -3.0102999566;
    // The bell an octave up, worked with s = 2j: a gain of 6 dB is 1.995, so (s^2 + 1.995s + 1) /
    // (s^2 + s + 1) has the magnitude 4.992 / 3.606, or 2.827 dB. The -6 dB bell is the
    // reciprocal, which flips both signs. Phases of chains are summed without wrapping, so the 48
    // dB Butterworth low-pass stands at -2 x PI at its corner.
    const Row aRows[] = {
        {"bell +6 at its centre", {0, 100000, 100, 600}, 1000, 6.0, 0.0},
        {"bell +6 an octave up", {0, 100000, 100, 600}, 2000, 2.826794, -0.338154},
        {"bell -6 an octave up", {0, 100000, 100, -600}, 2000, -2.826794, 0.338154},
        {"low shelf +6 at its corner", {1, 100000, 71, 600}, 1000, 3.0, -0.483262},
        {"low shelf +6 far below", {1, 100000, 71, 600}, 10, 6.000005, -0.004889},
        {"high shelf +6 at its corner", {2, 100000, 71, 600}, 1000, 3.0, 0.483262},
        {"high shelf +6 far above", {2, 100000, 71, 600}, 20000, 6.000084, 0.024509},
        {"high-pass at its corner", {3, 100000, 71, 0}, 1000, 20 * std::log10(0.71), PI / 2},
        {"type 10 as high-pass", {10, 100000, 71, 0}, 1000, 20 * std::log10(0.71), PI / 2},
        {"low-pass at its corner", {4, 100000, 71, 0}, 1000, 20 * std::log10(0.71), -PI / 2},
        {"type 9 as low-pass", {9, 100000, 71, 0}, 1000, 20 * std::log10(0.71), -PI / 2},
        {"notch an octave up", {5, 100000, 100, 0}, 2000, -1.597008, 0.588003},
        {"phase 90 degrees at fc", {6, 100000, 90, 0}, 1000, 0.0, -PI / 2},
        {"phase 45 degrees at fc", {6, 100000, 45, 0}, 1000, 0.0, -PI / 4},
        {"all-pass an octave up", {7, 100000, 100, 0}, 2000, 0.0, 1.176005},
        {"band-pass at its centre", {8, 100000, 100, 0}, 1000, 0.0, 0.0},
        {"band-pass an octave up", {8, 100000, 100, 0}, 2000, -5.118834, -0.982794},
        {"fixed low shape at fc", {11, 100000, 0, 0}, 1000, -3.124595, -PI / 2},
        {"fixed high shape at fc", {12, 100000, 0, 0}, 1000, -3.124595, PI / 2},
        {"6dB high-pass", {100, 100000, 0, 0}, 1000, dHalfPower, PI / 4},
        {"6dB low-pass", {200, 100000, 0, 0}, 1000, dHalfPower, -PI / 4},
        {"12dB Bessel high-pass", {101, 100000, 0, 0}, 1000, -3.002856, 1.295942},
        {"12dB Bessel low-pass", {201, 100000, 0, 0}, 1000, -3.002856, -1.295942},
        {"12dB Butterworth high-pass", {102, 100000, 0, 0}, 1000, dHalfPower, PI / 2},
        {"12dB Butterworth low-pass", {202, 100000, 0, 0}, 1000, dHalfPower, -PI / 2},
        {"12dB Linkwitz-Riley high-pass", {103, 100000, 0, 0}, 1000, 2 * dHalfPower, PI / 2},
        {"12dB Linkwitz-Riley low-pass", {203, 100000, 0, 0}, 1000, 2 * dHalfPower, -PI / 2},
        {"18dB Bessel high-pass", {104, 100000, 0, 0}, 1000, -2.988426, 1.730860},
        {"18dB Bessel low-pass", {204, 100000, 0, 0}, 1000, -2.988426, -1.730860},
        {"18dB Butterworth high-pass", {105, 100000, 0, 0}, 1000, dHalfPower, 3 * PI / 4},
        {"18dB Butterworth low-pass", {205, 100000, 0, 0}, 1000, dHalfPower, -3 * PI / 4},
        {"24dB Bessel high-pass", {106, 100000, 0, 0}, 1000, -3.059752, 2.124820},
        {"24dB Bessel low-pass", {206, 100000, 0, 0}, 1000, -3.059752, -2.124820},
        {"24dB Butterworth high-pass", {107, 100000, 0, 0}, 1000, dHalfPower, PI},
        {"24dB Butterworth low-pass", {207, 100000, 0, 0}, 1000, dHalfPower, -PI},
        {"24dB Linkwitz-Riley high-pass", {108, 100000, 0, 0}, 1000, 2 * dHalfPower, PI},
        {"24dB Linkwitz-Riley low-pass", {208, 100000, 0, 0}, 1000, 2 * dHalfPower, -PI},
        {"48dB Bessel high-pass", {109, 100000, 0, 0}, 1000, -2.991689, 3.170072},
        {"48dB Bessel low-pass", {209, 100000, 0, 0}, 1000, -2.991689, -3.170072},
        {"48dB Butterworth high-pass", {110, 100000, 0, 0}, 1000, dHalfPower, 2 * PI},
        {"48dB Butterworth low-pass", {210, 100000, 0, 0}, 1000, dHalfPower, -2 * PI},
        {"48dB Linkwitz-Riley high-pass", {111, 100000, 0, 0}, 1000, 2 * dHalfPower, 2 * PI},
        {"48dB Linkwitz-Riley low-pass", {211, 100000, 0, 0}, 1000, 2 * dHalfPower, -2 * PI},
        {"48dB Linkwitz-Riley low-pass 3 octaves up", {211, 100000, 0, 0}, 8000, -144.494398, -11.911666},
        {"48dB Linkwitz-Riley low-pass 4 octaves up", {211, 100000, 0, 0}, 16000, -192.659197, -12.239553},
        // A scaled section held at 22 kHz at 48 kHz, unheld (25472 Hz) otherwise: each is at its corner there.
        {"12dB Bessel low-pass held at 48 kHz", {201, 2000000, 0, 0}, 22000, -4.771213, -PI / 2, 48000},
        {"12dB Bessel low-pass unheld at 96 kHz", {201, 2000000, 0, 0}, 25472, -4.771213, -PI / 2, 96000},
    };
    // An axis of its own puts column 0 exactly on each row's frequency, so the column spacing adds
    // no error.
    for (const Row& cRow : aRows)
    {
        const CResponseCurve cCurve = cCompute(cAxisAt(cRow.dAtHz, cRow.ulSampleRate), cRow.cFilter);
        EXPECT_TRUE(cCurve.bIsDrawable()) << cRow.pcName;
        EXPECT_NEAR(cCurve.dMagnitude(0), cRow.dMagnitude, TOLERANCE) << cRow.pcName;
        EXPECT_NEAR(cCurve.dPhase(0), cRow.dPhase, TOLERANCE) << cRow.pcName;
    }
}

TEST(CResponseCurveTest, ColumnsSpanTheAxisLogarithmicallyFromItsLowerEnd)
{
    const CCurveAxis cAxis = cGraphAxis();
    EXPECT_DOUBLE_EQ(CResponseCurve::dColumnFrequency(cAxis, 0), 10.0);
    // Halfway along a logarithmic axis lies the geometric mean of its ends, about 447.2 Hz, not
    // the arithmetic mean of 10005 Hz.
    EXPECT_NEAR(CResponseCurve::dColumnFrequency(cAxis, 180), std::sqrt(10.0 * 20000.0), 1e-9);
    EXPECT_NEAR(CResponseCurve::dColumnFrequency(cAxis, 360), 20000.0, 1e-9);
}

// The bell's and the notch's centre columns, the crossover cut-off at 10 Hz and the all-pass's phase step.
TEST(CResponseCurveTest, CentreColumnsAndBandEdges)
{
    const CCurveAxis cAxis = cGraphAxis();
    uint32_t ulCentre = 0;
    // Finds the first column not below 1 kHz. Column 218 lies at about 997.6 Hz and 219 at about
    // 1018.9 Hz, so it stops at 219; the checks below rely on the centre falling between two
    // columns.
    while (CResponseCurve::dColumnFrequency(cAxis, ulCentre) < 1000.0)
        ++ulCentre;
    ASSERT_GT(CResponseCurve::dColumnFrequency(cAxis, ulCentre), 1000.0) << "no column lies exactly at 1 kHz";

    const CResponseCurve cBell = cCompute(cAxis, {0, 100000, 100, 600});
    // Exactly 6.0 although column 219 lies some 19 Hz above the bell's centre, where the plain
    // response would fall just short of the full gain.
    EXPECT_EQ(cBell.dMagnitude(ulCentre), 6.0);
    EXPECT_LT(cBell.dMagnitude(ulCentre - 1), 6.0);
    EXPECT_LT(cBell.dMagnitude(ulCentre + 1), 6.0);

    const CResponseCurve cNotch = cCompute(cAxis, {5, 100000, 100, 0});
    // The closed form gives about -28.5 dB at 1018.9 Hz; the parametric graph puts its centre
    // column at -18 dB instead, the other graph does not.
    EXPECT_EQ(cNotch.dMagnitude(ulCentre), -18.0);
    CCurveAxis cDynamicAxis = cGraphAxis(false);
    EXPECT_NE(cCompute(cDynamicAxis, {5, 100000, 100, 0}).dMagnitude(ulCentre), -18.0);

    // A crossover filter at 10 Hz is off; at 10.01 Hz it cuts at the axis's lower end.
    const CResponseCurve cOff = cCompute(cAxis, {100, 1000, 0, 0});
    // 1001 is 10.01 Hz, so column 0 at 10 Hz lies almost on the corner, at about -3.015 dB.
    const CResponseCurve cOn = cCompute(cAxis, {100, 1001, 0, 0});
    EXPECT_EQ(cOff.dMagnitude(0), 0.0);
    EXPECT_NEAR(cOn.dMagnitude(0), -3.01, 0.01);

    // The all-pass's phase wraps from -pi to +pi as one clean step in the parametric graph.
    const CResponseCurve cAllPass = cCompute(cAxis, {7, 100000, 100, 0});
    uint32_t ulSteps = 0;
    // Both neighbours must equal the class's constant exactly, so a wrap that is smeared over
    // several columns or stops just short of pi is not counted.
    for (uint32_t i = 1; i < cAxis.ulWidth; ++i)
        if (cAllPass.dPhase(i - 1) == -CResponseCurve::PI && cAllPass.dPhase(i) == CResponseCurve::PI)
            ++ulSteps;
    EXPECT_EQ(ulSteps, 1u);
}

TEST(CResponseCurveTest, FlatCurvesStayZero)
{
    struct Row
    {
        const char* pcName;
        CFilterSettings cFilter;
        uint32_t ulWidth = 360;
    };
    const Row aRows[] = {
        {"bell of 0 dB", {0, 100000, 100, 0}},          {"shelf of 0 dB", {1, 100000, 100, 0}},
        {"bypassed bell", {0, 100000, 100, 600, true}}, {"bypassed crossover", {102, 100000, 0, 0, true}},
        {"unknown type", {50, 100000, 100, 600}},       {"phase shift of 0 degrees", {6, 100000, 0, 0}},
        {"plot width 0", {0, 100000, 100, 600}, 0},
    };
    for (const Row& cRow : aRows)
    {
        CCurveAxis cAxis = cGraphAxis();
        cAxis.ulWidth = cRow.ulWidth;
        CResponseCurve cCurve(nullptr);
        cCurve.vSetSize(361);
        // Magnitudes of 1.0 beforehand prove that the zeros are really written: a calculation that
        // returned early, say for the plot of width 0, would leave them standing.
        std::fill_n(cCurve.m_pdMagnitude.get(), 361, 1.0);
        cCurve.vCalcFilterCurve(cAxis, cRow.cFilter, false);
        // Flat by its settings still counts as drawable, unlike the curves of the next test.
        EXPECT_TRUE(cCurve.bIsDrawable()) << cRow.pcName;
        for (uint32_t i = 0; i < 361; ++i)
        {
            ASSERT_EQ(cCurve.dMagnitude(i), 0.0) << cRow.pcName << " column " << i;
            ASSERT_EQ(cCurve.dPhase(i), 0.0) << cRow.pcName << " column " << i;
        }
    }
}

// A zero Q, frequency or axis end would divide by zero or take the logarithm of zero: such a curve is flat and
// not drawn. A zero of the response itself is only very deep.
TEST(CResponseCurveTest, CurvesThatCannotBeComputedAreNotDrawn)
{
    struct Row
    {
        const char* pcName;
        CFilterSettings cFilter;
        uint32_t ulMinFrequency = 1000;
    };
    const Row aRows[] = {
        {"bell of Q 0", {0, 100000, 0, 600}},         {"high-pass of Q 0", {3, 100000, 0, 0}},
        {"all-pass of Q 0", {7, 100000, 0, 0}},       {"bell at 0 Hz", {0, 0, 100, 600}},
        {"axis from 0 Hz", {0, 100000, 100, 600}, 0},
    };
    for (const Row& cRow : aRows)
    {
        CCurveAxis cAxis = cGraphAxis();
        cAxis.ulMinFrequency = cRow.ulMinFrequency;
        const CResponseCurve cCurve = cCompute(cAxis, cRow.cFilter);
        EXPECT_FALSE(cCurve.bIsDrawable()) << cRow.pcName;
        for (uint32_t i = 0; i < cAxis.ulWidth; ++i)
            ASSERT_EQ(cCurve.dMagnitude(i), 0.0) << cRow.pcName;
    }

    const CResponseCurve cNotch = cCompute(cAxisAt(1000), {5, 100000, 100, 0});
    EXPECT_TRUE(cNotch.bIsDrawable());
    // -240 dB is a factor of 1e-12. At its exact centre a notch lets nothing through, and the
    // logarithm of zero must not reach the curve as minus infinity.
    EXPECT_LE(cNotch.dMagnitude(0), -240.0);
    EXPECT_TRUE(std::isfinite(cNotch.dMagnitude(0)));
}

TEST(CResponseCurveTest, AccumulatingAddsSectionsOfSeveralBlocks)
{
    const CCurveAxis cAxis = cAxisAt(1000);
    CResponseCurve cCurve(nullptr);
    cCurve.vSetSize(1);
    cCurve.vCalcFilterCurve(cAxis, {102, 100000, 0, 0}, false);
    // Adds to the first call's result: 2 x -3.0103 dB and 2 x PI / 2. With false here the curve
    // would stay at -3.01 dB.
    cCurve.vCalcFilterCurve(cAxis, {102, 100000, 0, 0}, true);
    EXPECT_NEAR(cCurve.dMagnitude(0), -6.0206, 1e-4);
    EXPECT_NEAR(cCurve.dPhase(0), PI, 1e-9);
}

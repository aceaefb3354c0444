#pragma once

#include <cstdint>
#include <memory>

class CProcObj;

// The frequency axis a curve is computed over and the graph's rules for it.
struct CCurveAxis
{
    uint32_t ulMinFrequency = 1000;    // 1/100 Hz: column 0
    uint32_t ulMaxFrequency = 2000000; // 1/100 Hz: column W, which no curve computes
    uint32_t ulWidth = 0;              // W, the plot width in pixels
    int32_t lMinGain = -1800;          // 1/100 dB: what a notch shows at its centre column
    uint32_t ulSampleRate = 96000;     // Hz
    // The parametric graph's own rules: the notch's centre column, the all-pass phase step, crossover filters at
    // 10 Hz and below left flat, and scaled crossover sections held below the Nyquist band.
    bool bParametric = true;
};

// What a computation reads of one filter block.
struct CFilterSettings
{
    uint32_t ulType = 0;
    uint32_t ulFrequency = 0; // 1/100 Hz
    uint32_t ulQ = 0;         // 1/100; whole degrees for the phase type
    int32_t lGain = 0;        // 1/100 dB
    bool bBypassed = false;
};

// The frequency response of one filter block at every pixel column of an EQ graph: magnitude in dB and phase in
// radians (not wrapped). The owning graph sizes it, marks it dirty when a parameter of the block changes and
// recomputes it before drawing.
class CResponseCurve
{
public:
    static constexpr double PI = 3.1415926535;

    explicit CResponseCurve(const CProcObj* pcBlock) : m_pcBlock(pcBlock) {}

    // Fresh arrays of n entries, contents undefined until computed; the dirty flag stays as it was.
    void vSetSize(uint32_t ulCount);

    // The block's curve, from zero unless accumulating. A curve that cannot be computed (no axis, a zero Q,
    // bandwidth or frequency) or that comes out with a point that is not a finite number is left flat and
    // marked not drawable.
    void vCalcFilterCurve(const CCurveAxis& cAxis, const CFilterSettings& cSettings, bool bAccumulate);
    // Adds one section (b2 s^2 + b1 s + b0) / (a2 s^2 + a1 s + a0) at s = j f / fc, fc in Hz.
    void vAddSectionResponse(const CCurveAxis& cAxis, const CFilterSettings& cSettings, double dB2, double dB1,
                             double dB0, double dA2, double dA1, double dA0, double dFc);

    // Frequency of column i in Hz.
    static double dColumnFrequency(const CCurveAxis& cAxis, uint32_t ulColumn);

    bool bIsDrawable() const { return m_bDrawable; }
    double dMagnitude(uint32_t ulColumn) const { return m_pdMagnitude[ulColumn]; }
    double dPhase(uint32_t ulColumn) const { return m_pdPhase[ulColumn]; }

    bool m_bDirty = true;
    std::unique_ptr<double[]> m_pdMagnitude;
    // The second half of the magnitude's block.
    double* m_pdPhase = nullptr;
    uint32_t m_ulCount = 0;
    // The block whose response the curve shows; owned by the device model.
    const CProcObj* m_pcBlock;

private:
    // The columns a computation fills: W, but never past the arrays.
    uint32_t ulColumns(const CCurveAxis& cAxis) const;
    void vZero();
    void vAddCrossover(const CCurveAxis& cAxis, const CFilterSettings& cSettings);

    bool m_bDrawable = true;
};

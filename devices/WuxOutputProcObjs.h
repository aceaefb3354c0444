#pragma once

#include "core/CXPString.h"
#include "devices/CDBLimiterObj.h"
#include "devices/CDelayObj.h"
#include "devices/CFilterDynObj.h"
#include "devices/CFilterObj.h"
#include "devices/CGainObj.h"
#include "devices/CMeterObj.h"
#include "devices/CSourceSelectObj.h"
#include "devices/FIRTaps.h"
#include "devices/HeldValueText.h"

#include <array>
#include <cstdint>

class CXPArchive;

// Every block of one Wux output: the layout of a loudspeaker module's channels too.
class WuxOutputProcObjs
{
public:
    static constexpr uint32_t NUM_BANDS = 16;
    static constexpr uint32_t NUM_MIXER_INPUTS = 8;
    static constexpr uint32_t FIR_COEFFICIENTS = 1024;

    // Resets the output's processing: the limiter, the bands, the crossover filters at their crossover
    // defaults, the gain and delay, the mixer gains and source selects, and the level meter to -60 dB. The
    // FIR coefficients, the channel name and the limiter's meter stay.
    void vSetDefaults();
    // Archive form: uint32 version 1; the bands, high-pass, low-pass, limiter, gain, delay, mixer gains and
    // source selects each in its own form; the FIR coefficients as int32; the channel name. Meters are not
    // written. Loading any other version reads nothing more.
    void vSerialise(CXPArchive& cArchive);
    // Brings every block but the meters and source selects into its ranges, as the output must be before it is kept
    // from a unit or a file, within the limits entries the blocks are bound to. True when that changed one, which
    // pvecNotes, where given, notes.
    bool bHoldToRanges(HeldBlockNotes* pvecNotes = nullptr);

    CDBLimiterObj m_cLimiter;
    CMeterObj m_cLimiterMeter;
    std::array<CFilterDynObj, NUM_BANDS> m_acEQ;
    CFilterObj m_cHighPass{EFilterSlot::HIGH_PASS};
    CFilterObj m_cLowPass{EFilterSlot::LOW_PASS};
    CFIRTaps<FIR_COEFFICIENTS> m_alFIRCoefficients;
    CXPString m_strChannelName;
    CGainObj m_cGain;
    CDelayObj m_cDelay;
    CMeterObj m_cLevelMeter;
    std::array<CGainObj, NUM_MIXER_INPUTS> m_acMixerGain;
    std::array<CSourceSelectObj, NUM_MIXER_INPUTS> m_acSourceSelect;
};

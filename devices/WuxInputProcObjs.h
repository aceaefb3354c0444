#pragma once

#include "devices/CCompressorObj.h"
#include "devices/CDEQObj.h"
#include "devices/CDelayObj.h"
#include "devices/CFilterDynObj.h"
#include "devices/CFilterObj.h"
#include "devices/CGainObj.h"
#include "devices/CMeterObj.h"
#include "devices/CSourceSelectObj.h"
#include "devices/HeldValueText.h"

#include <array>
#include <cstdint>

class CXPArchive;

// Every block of one Wux input.
class WuxInputProcObjs
{
public:
    static constexpr uint32_t NUM_BANDS = 8;
    static constexpr uint32_t DEQ_BANDS = 3;
    static constexpr uint32_t NUM_MIXER_INPUTS = 8;

    // Archive form: uint32 version 1; the bands, input filter, dynamic EQ bands, compressor, gain, delay,
    // mixer gains and source selects, each in its own form. Meters are not written. Loading any other version
    // reads nothing more.
    void vSerialise(CXPArchive& cArchive);
    // Brings every block but the meters and source selects into its ranges, as the input must be before it is kept
    // from a unit or a file; true when that changed one, which pvecNotes, where given, notes.
    bool bHoldToRanges(HeldBlockNotes* pvecNotes = nullptr);

    CCompressorObj m_cCompressor;
    CMeterObj m_cCompressorMeter;
    std::array<CFilterDynObj, NUM_BANDS> m_acEQ;
    CFilterObj m_cFilter{EFilterSlot::HIGH_PASS};
    std::array<CDEQObj, DEQ_BANDS> m_acDEQ;
    std::array<CMeterObj, DEQ_BANDS> m_acDEQMeter;
    CGainObj m_cGain;
    CDelayObj m_cDelay;
    CMeterObj m_cLevelMeter;
    std::array<CGainObj, NUM_MIXER_INPUTS> m_acMixerGain;
    std::array<CSourceSelectObj, NUM_MIXER_INPUTS> m_acSourceSelect;
};

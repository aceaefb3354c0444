/*
 * Copies chosen blocks and header words from Rav settings into their Wux counterparts, field by
 * field, so whatever is not assigned here keeps its value.
 */
#include "devices/wux/WuxRavSettings.h"

#include "devices/RavProcObjs.h"
#include "devices/WuxOutputProcObjs.h"
#include "devices/rav/RavDeviceMemoryInfo.h"
#include "devices/wux/WuxDeviceMemoryInfo.h"

void vTakeRavOutput(WuxOutputProcObjs& cOutput, const RavProcObjs& cRavImage, uint32_t ulOutput)
{
    // Rav gains and delays are indexed by channel with the inputs first, while the crossover
    // arrays are indexed by output alone.
    const uint32_t ulRavChannel = RavProcObjs::NUM_INPUTS + ulOutput;
    cOutput.m_cHighPass = cRavImage.m_acHighPass[ulOutput];
    cOutput.m_cLowPass = cRavImage.m_acLowPass[ulOutput];
    cOutput.m_cGain = cRavImage.m_acChannelGain[ulRavChannel];
    cOutput.m_cDelay = cRavImage.m_acDelay[ulRavChannel];
    // Mixer inputs from RavProcObjs::NUM_INPUTS upwards keep their gains.
    for (uint32_t ulInput = 0; ulInput < RavProcObjs::NUM_INPUTS; ++ulInput)
        cOutput.m_acMixerGain[ulInput] = cRavImage.m_acMatrixGain[ulInput][ulOutput];
}

void vTakeRavInfoWords(WuxDeviceMemoryInfo& cInfo, const RavDeviceMemoryInfo& cRavInfo)
{
    cInfo.ulSecondWord = cRavInfo.ulReserved1;
    cInfo.ulRecallFlags = cRavInfo.ulRecallFlags;
    cInfo.ucFirstByte = cRavInfo.ucMemVersion;
    cInfo.ulFIRFlags = 0;
    cInfo.ucFIRMode = 0;
    cInfo.ucFIROutputMask = 0;
}

#pragma once

#include <cstdint>

class RavProcObjs;
class WuxOutputProcObjs;
struct RavDeviceMemoryInfo;
struct WuxDeviceMemoryInfo;

// What a Wux unit takes from Rav settings, by a paste or from a Rav file.

// The Rav output's crossover, gain and delay, and the crosspoints from the Rav inputs into the first mixer inputs;
// the output's other blocks stay.
void vTakeRavOutput(WuxOutputProcObjs& cOutput, const RavProcObjs& cRavImage, uint32_t ulOutput);
// The second word, the recall flags and the first byte; the FIR set-up is off.
void vTakeRavInfoWords(WuxDeviceMemoryInfo& cInfo, const RavDeviceMemoryInfo& cRavInfo);

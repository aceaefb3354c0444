#include "devices/mok/MokDeviceMemoryInfo.h"

#include "devices/MemoryInfoArchive.h"

// Version 1 ended before the link masks; versions 2 and 3 held the whole record but no FIR configuration this
// family can use.
void vSerialiseMokDeviceMemoryInfo(MokDeviceMemoryInfo& cInfo, CXPArchive& cArchive)
{
    const uint32_t ulVersion = ulSerialiseMemoryInfoRecord(
        cInfo, cArchive, {cTailFrom<MokDeviceMemoryInfo>(offsetof(MokDeviceMemoryInfo, ucLinkMasks)), {}, {}});
    if (ulVersion == 1)
        vLinkEachChannelAlone(cInfo);
    if (ulVersion != 0 && ulVersion != 4)
        vZeroFields(cInfo.ulFIRConfigFlags, cInfo.ucFIRMode, cInfo.ucFIRUsedChannels, cInfo.sFIRDelayCompensation);
}

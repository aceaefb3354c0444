#include "devices/wux/WuxDeviceMemoryInfo.h"

#include "devices/MemoryInfoArchive.h"

// Version 1 ended before the FIR output words, versions 2 and 3 before the module order; none carried a FIR
// configuration this family can use.
void vSerialiseWuxDeviceMemoryInfo(WuxDeviceMemoryInfo& cInfo, CXPArchive& cArchive)
{
    constexpr MemoryInfoGap WITHOUT_MODULE_ORDER =
        cTailFrom<WuxDeviceMemoryInfo>(offsetof(WuxDeviceMemoryInfo, ucModuleOrder));
    const uint32_t ulVersion =
        ulSerialiseMemoryInfoRecord(cInfo, cArchive,
                                    {cTailFrom<WuxDeviceMemoryInfo>(offsetof(WuxDeviceMemoryInfo, usFIROutputWords)),
                                     WITHOUT_MODULE_ORDER, WITHOUT_MODULE_ORDER});
    if (ulVersion != 0 && ulVersion != 4)
        vZeroFields(cInfo.ulFIRFlags, cInfo.ucFIRMode, cInfo.ucFIROutputMask, cInfo.usFIROutputWords);
}

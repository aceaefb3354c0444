#pragma once

#include "devices/CDeviceMutex.h"

#include <cstdint>
#include <memory>

// A copy into a family's clipboard record, once the core has cleared every record's kind: the kind, then the
// device's whole image and memory information, read under its mutex (the unit's reports change them on the
// communications thread).
template <typename Clipboard, typename Image, typename MemoryInfo>
void vFillClipboard(Clipboard& cClipboard, int32_t lKind, CDeviceMutex& cMutex, const Image& cImage,
                    const MemoryInfo& cInfo)
{
    cClipboard.m_lKind = lKind;
    if (!cClipboard.m_pcImage)
        cClipboard.m_pcImage = std::make_unique<Image>();
    CDeviceLock cLock(cMutex);
    *cClipboard.m_pcImage = cImage;
    cClipboard.m_cMemoryInfo = cInfo;
}

#pragma once

#include "platform/CPlatformImage.h"

#include <cstdint>
#include <string>

// Images, text measurement and the screen's pixel density.
class CGraphicsServices
{
public:
    virtual ~CGraphicsServices() = default;

    // The image of that name in the resources' "images" folder; null when there is none.
    virtual CImageHandle pcLoadNamedImage(const std::string& strName) = 0;
    // An image decoded from a file (UTF-8 path); null when it cannot be read.
    virtual CImageHandle pcLoadImageFile(const std::string& strPath) = 0;
    // Pixels per point of the main screen.
    virtual float fGetBackingScaleFactor() = 0;
    // The height, rounded up to whole points, of the frame that CGraphicsContext::vDrawText lays the text out
    // in for a box of the width (only TEXT_SINGLE_LINE and TEXT_WORD_WRAP matter).
    virtual int32_t lMeasureTextHeight(double dBoxWidth, const std::string& strFace, uint32_t ulSize,
                                       const std::string& strText, int32_t lFlags) = 0;
};

#pragma once

#include "platform/CGraphicsServices.h"

#include <map>
#include <mutex>

// Images from the resources' "images" folder (SVG at its own width and height, or PNG, JPEG, BMP), text
// measured with Qt's layout, the primary screen's pixel ratio.
class CQtGraphicsServices : public CGraphicsServices
{
public:
    CImageHandle pcLoadNamedImage(const std::string& strName) override;
    CImageHandle pcLoadImageFile(const std::string& strPath) override;
    float fGetBackingScaleFactor() override;
    int32_t lMeasureTextHeight(double dBoxWidth, const std::string& strFace, uint32_t ulSize,
                               const std::string& strText, int32_t lFlags) override;

private:
    // Named images are shared, as the named lookup hands one image to every record that asks for it.
    std::mutex m_cMutex;
    std::map<std::string, CImageHandle> m_cNamedImages;
};

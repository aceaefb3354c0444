#pragma once

#include "platform/CGraphicsServices.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// An image of a known size whose pixels a test sets (all 0 at the start).
class CScriptedImage : public CPlatformImage
{
public:
    CScriptedImage(std::string strName, uint32_t ulWidth, uint32_t ulHeight);

    uint32_t ulGetWidth() const override { return m_ulWidth; }
    uint32_t ulGetHeight() const override { return m_ulHeight; }
    uint32_t ulGetPixel(uint32_t ulX, uint32_t ulY) const override;

    void vSetPixel(uint32_t ulX, uint32_t ulY, uint32_t ulARGB);
    const std::string& strGetName() const { return m_strName; }

private:
    std::string m_strName;
    uint32_t m_ulWidth;
    uint32_t m_ulHeight;
    std::vector<uint32_t> m_vecPixels;
};

// Graphics services that know only the images a test adds, with text metrics simple enough to work out by
// hand: every byte is half the point size wide, every line the point size + 1 high, lines break between
// characters only (and at line breaks), and a box with no width holds no text unless TEXT_SINGLE_LINE is set.
class CScriptedGraphics : public CGraphicsServices
{
public:
    std::shared_ptr<CScriptedImage> pcAddNamedImage(const std::string& strName, uint32_t ulWidth, uint32_t ulHeight);
    std::shared_ptr<CScriptedImage> pcAddImageFile(const std::string& strPath, uint32_t ulWidth, uint32_t ulHeight);
    // The picture of that name as the program ships it, at the pixel size its SVG file gives; null when the
    // resources hold no such SVG.
    std::shared_ptr<CScriptedImage> pcAddShippedImage(const std::string& strName);
    void vSetBackingScaleFactor(float fScale) { m_fBackingScale = fScale; }

    CImageHandle pcLoadNamedImage(const std::string& strName) override;
    CImageHandle pcLoadImageFile(const std::string& strPath) override;
    float fGetBackingScaleFactor() override { return m_fBackingScale; }
    int32_t lMeasureTextHeight(double dBoxWidth, const std::string& strFace, uint32_t ulSize,
                               const std::string& strText, int32_t lFlags) override;

private:
    std::mutex m_cMutex;
    std::map<std::string, std::shared_ptr<CScriptedImage>> m_cNamedImages;
    std::map<std::string, std::shared_ptr<CScriptedImage>> m_cImageFiles;
    float m_fBackingScale = 1.0f;
};

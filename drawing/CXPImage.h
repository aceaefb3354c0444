#pragma once

#include "core/CXPRect.h"
#include "core/CXPString.h"
#include "platform/CPlatformImage.h"

#include <cstdint>
#include <string>

class CGraphicsContext;

// A named image: loaded by resource name from the platform's images, or read from a file. Copies share the
// (immutable) image.
class CXPImage
{
public:
    // The image of that resource name; a null or unknown name leaves the record without an image.
    explicit CXPImage(const char* pchName);
    // The image in the file; its UTF-8 path becomes the record's name.
    explicit CXPImage(const std::wstring& strPath);

    // Scaled into the rectangle; nothing without a name or without an image.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cRect) const;
    void vDrawAlpha(CGraphicsContext& cContext, const CXPRect& cRect, float fAlpha) const;

    // Pixel size; 0 without an image.
    uint32_t ulGetWidth() const;
    uint32_t ulGetHeight() const;
    // The pixel of column ulX, row 128 - ulY from the top (rows counted from the bottom of a 128-row picture),
    // as 0xAARRGGBB; 0 without an image and for every position outside it.
    uint32_t ulGetPixel(uint32_t ulX, uint32_t ulY) const;

    const CXPString& strGetName() const { return m_strName; }
    bool bIsLoaded() const { return m_pcImage != nullptr; }

private:
    CXPString m_strName;
    CImageHandle m_pcImage;
};

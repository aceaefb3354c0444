/*
 * Loads a picture once, at construction, by resource name or file path, and later draws it or
 * answers questions about its pixels. A record without an image holds a null handle, which is
 * tested before each use, so it draws nothing and reports zeros.
 */
#include "drawing/CXPImage.h"

#include "core/CFileSystemPath.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"
#include "platform/CPlatformServices.h"

CXPImage::CXPImage(const char* pchName) : m_strName(pchName != nullptr ? pchName : "")
{
    if (!m_strName.bIsEmpty())
        m_pcImage = cGraphics().pcLoadNamedImage(m_strName.m_strString);
}

CXPImage::CXPImage(const std::wstring& strPath) : m_strName(strWideToUtf8(strPath))
{
    if (!m_strName.bIsEmpty())
        m_pcImage = cGraphics().pcLoadImageFile(m_strName.m_strString);
}

void CXPImage::vDraw(CGraphicsContext& cContext, const CXPRect& cRect) const
{
    vDrawAlpha(cContext, cRect, 1.0f);
}

void CXPImage::vDrawAlpha(CGraphicsContext& cContext, const CXPRect& cRect, float fAlpha) const
{
    if (m_strName.bIsEmpty() || m_pcImage == nullptr)
        return;
    cContext.vDrawImage(*m_pcImage, cToDrawRect(cRect), fAlpha);
}

uint32_t CXPImage::ulGetWidth() const
{
    return m_pcImage != nullptr ? m_pcImage->ulGetWidth() : 0;
}

uint32_t CXPImage::ulGetHeight() const
{
    return m_pcImage != nullptr ? m_pcImage->ulGetHeight() : 0;
}

uint32_t CXPImage::ulGetPixel(uint32_t ulX, uint32_t ulY) const
{
    // Row 128 - y: y = 0 names the row just below a 128-row picture, which holds nothing.
    if (m_pcImage == nullptr || ulY > 128)
        return 0;
    // Rows count upwards: ulY 1 reads row 127 and ulY 128 reads row 0. The check above keeps this
    // unsigned subtraction from wrapping.
    return m_pcImage->ulGetPixel(ulX, 128 - ulY);
}

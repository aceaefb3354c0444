/*
 * Sets up a pixel surface with a painter and a context active on it, and hands out snapshots of
 * the drawing.
 */
#include "platform/qt/CQtOffscreenBitmap.h"

#include "platform/qt/CQtImage.h"

namespace
{
bool bUsableSize(uint32_t ulWidth, uint32_t ulHeight)
{
    return ulWidth > 0 && ulHeight > 0 && ulWidth <= CQtOffscreenBitmap::kulLargestSide &&
           ulHeight <= CQtOffscreenBitmap::kulLargestSide;
}

QImage cMakeSurface(uint32_t ulWidth, uint32_t ulHeight)
{
    // An unusable size still gets one pixel to draw on, so the painter is always active.
    const bool bUsable = bUsableSize(ulWidth, ulHeight);
    QImage cImage(bUsable ? static_cast<int>(ulWidth) : 1, bUsable ? static_cast<int>(ulHeight) : 1,
                  QImage::Format_ARGB32_Premultiplied);
    cImage.fill(Qt::transparent);
    return cImage;
}
} // namespace

// Members are initialised in the order of their declaration: the painter needs the finished image
// and the context needs the painter, so that order must stay.
CQtOffscreenBitmap::CQtOffscreenBitmap(uint32_t ulWidth, uint32_t ulHeight)
    : m_bEmpty(!bUsableSize(ulWidth, ulHeight)), m_cImage(cMakeSurface(ulWidth, ulHeight)), m_cPainter(&m_cImage),
      m_cContext(m_cPainter)
{
}

CImageHandle CQtOffscreenBitmap::pcCreateImage()
{
    // A deep copy, so that later drawing does not alter an image already handed out.
    return std::make_shared<CQtImage>(m_bEmpty ? QImage() : m_cImage.copy());
}

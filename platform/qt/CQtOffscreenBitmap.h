#pragma once

#include "platform/CGraphicsContext.h"
#include "platform/qt/CQtGraphicsContext.h"

#include <QImage>
#include <QPainter>

// A bitmap of 32-bit premultiplied ARGB pixels, transparent at the start. A size with no pixels, or one too
// large to allocate sensibly, gives a bitmap that takes drawing and yields an image of 0 x 0 pixels.
class CQtOffscreenBitmap : public COffscreenBitmap
{
public:
    CQtOffscreenBitmap(uint32_t ulWidth, uint32_t ulHeight);

    CGraphicsContext& cGetContext() override { return m_cContext; }
    CImageHandle pcCreateImage() override;

    static constexpr uint32_t kulLargestSide = 16384;

private:
    bool m_bEmpty;
    QImage m_cImage;
    QPainter m_cPainter;
    CQtGraphicsContext m_cContext;
};

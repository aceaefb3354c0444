/*
 * Hands a QImage's size and pixels to code that knows only the platform interface.
 */
#pragma once

#include "platform/CPlatformImage.h"

#include <QImage>

// A platform image held as a QImage.
class CQtImage : public CPlatformImage
{
public:
    explicit CQtImage(QImage cImage) : m_cImage(std::move(cImage)) {}

    // A null QImage gives 0 x 0, leaving no pixel in range.
    uint32_t ulGetWidth() const override { return static_cast<uint32_t>(m_cImage.width()); }
    uint32_t ulGetHeight() const override { return static_cast<uint32_t>(m_cImage.height()); }
    uint32_t ulGetPixel(uint32_t ulX, uint32_t ulY) const override;

    const QImage& cGetImage() const { return m_cImage; }

private:
    QImage m_cImage;
};

/*
 * Reads single pixels of the held image, giving 0 outside it.
 */
#include "platform/qt/CQtImage.h"

uint32_t CQtImage::ulGetPixel(uint32_t ulX, uint32_t ulY) const
{
    if (ulX >= ulGetWidth() || ulY >= ulGetHeight())
        return 0;
    return m_cImage.pixel(static_cast<int>(ulX), static_cast<int>(ulY));
}

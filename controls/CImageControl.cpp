/*
 * Paints an image into the control's rectangle while the control is visible, and paints nothing
 * when it has no image.
 */
#include "controls/CImageControl.h"

#include "drawing/CXPImage.h"

CImageControl::CImageControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                             const CXPImage* pcImage, uint32_t ulStyle)
    : CBaseControl(pcOwner, cRect, cBinding, ulStyle), m_pcImage(pcImage)
{
}

void CImageControl::vDraw(CGraphicsContext& cContext, const CXPRect&)
{
    if (m_bVisible && m_pcImage != nullptr)
        m_pcImage->vDraw(cContext, m_cRect);
}

#pragma once

#include "controls/CBaseControl.h"

class CXPImage;

// A static picture with no behaviour.
class CImageControl : public CBaseControl
{
public:
    // The image is not owned and may be null.
    CImageControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                  const CXPImage* pcImage, uint32_t ulStyle);

    // The image scaled into the rectangle.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t, const CXPPoint&, int32_t, std::vector<CXPRect>&, int32_t) override {}
    // Its rectangle, shown or not.
    CXPRect cParameterChanged(const CControlMessage&) override { return cGetDrawRect(); }
    CXPString strGetClassName() override { return "CImageControl"; }
    // A picture shows no hover.
    CXPRect cMouseLeave() override { return CXPRect{}; }
    CXPRect cMouseEnter() override { return CXPRect{}; }

    const CXPImage* m_pcImage;
};

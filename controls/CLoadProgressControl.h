#pragma once

#include "controls/CBaseControl.h"
#include "drawing/CXPColour.h"

// A thin progress bar in the lower third of the control with a caption above it, shown while a device load or
// a file store runs. It reads the percentage from the core and shows nothing at 0 and from 99 on.
class CLoadProgressControl : public CBaseControl
{
public:
    // The bar colour is 0xAARRGGBB; the style is not read.
    CLoadProgressControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                         uint32_t ulBarColour, uint32_t ulStyle);

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t, const CXPPoint&, int32_t, std::vector<CXPRect>&, int32_t) override {}
    CXPRect cParameterChanged(const CControlMessage& cMessage) override;
    CXPString strGetClassName() override { return "CLoadProgressControl"; }
    CXPRect cMouseLeave() override;
    // Any parameter of the bound block and index: the parameter and sub-index words are not compared.
    bool bIsBoundTo(const CControlMessage& cMessage) override;

    CXPColour m_cBarColour;
    CXPColour m_cTextColour{255, 255, 255, 255};
    CXPString m_strText;
    int32_t m_ulFontSize = 10;
};

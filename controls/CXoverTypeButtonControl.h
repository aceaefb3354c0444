#pragma once

#include "controls/CPopupButtonControl.h"

#include <memory>
#include <vector>

class CXPImage;

// The crossover filter-type button of an output strip: a high-pass or low-pass icon over the short name of
// the filter's type. A click opens a list of the offered types above the button; a press on a name sets it,
// with an undo step. The 48 dB types are offered only while the panel shows them.
class CXoverTypeButtonControl : public CPopupButtonControl
{
public:
    static constexpr uint32_t STYLE_GLOW_QOV = 0x1000;
    static constexpr uint32_t STYLE_HIGH_PASS = 0x2000;
    static constexpr uint32_t STYLE_LOW_PASS = 0x4000;
    static constexpr uint32_t STYLE_GLOW_BLUE = 0x8000;

    // The icons of both kinds in the button's glow colour; buttons of one colour share them.
    struct CIcons
    {
        std::shared_ptr<CXPImage> pcHighPass;
        std::shared_ptr<CXPImage> pcLowPass;
        std::shared_ptr<CXPImage> pcHighPassGlow;
        std::shared_ptr<CXPImage> pcLowPassGlow;
    };

    struct CFilterTypeEntry
    {
        int32_t lTypeId = 0;
        // Where it lies in the open list.
        CXPRect cRect;
        CXPString strLongName;
        CXPString strShortName;
    };

    CXoverTypeButtonControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                            const CXPImage* pcOffImage, const CXPImage* pcOnImage, uint32_t ulButtonColour,
                            uint32_t ulStyle);

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;

    // Adds the three 48 dB types at the end, or takes them out.
    void vShow48dBTypes(bool bShow);
    // 220 wide, 20 a type plus 27 high, 7 above the button, within the panel.
    CXPRect cGetPopupRect() const override;
    const std::vector<CFilterTypeEntry>& cGetEntries() const { return m_cEntries; }

    bool m_b48dBTypes = false;

protected:
    size_t ulGetItemCount() const override { return m_cEntries.size(); }
    CXPRect cGetItemRect(size_t ulItem) const override { return m_cEntries[ulItem].cRect; }
    int32_t lGetItemValue(size_t ulItem) const override { return m_cEntries[ulItem].lTypeId; }
    void vLayoutItems(const CXPRect& cPopup) override;

private:
    int32_t lBaseId() const;
    void vAppendRows(size_t ulFirst, size_t ulEnd);

    std::vector<CFilterTypeEntry> m_cEntries;
    std::shared_ptr<const CIcons> m_pcIcons;
};

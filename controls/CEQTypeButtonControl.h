#pragma once

#include "controls/CPopupButtonControl.h"

#include <array>
#include <memory>
#include <span>

class CXPImage;

// The filter-type button of an EQ band: the icon of the band's type; a click opens a row of type icons above
// it, and a press on one sets the band's type with an undo step. A type is taken only while the band is
// bypassed: otherwise the popup says so. STYLE_THREE_TYPES offers the bell and the shelves alone.
class CEQTypeButtonControl : public CPopupButtonControl
{
public:
    static constexpr uint32_t STYLE_GLOW_QOV = 0x1000;
    static constexpr uint32_t STYLE_GLOW_BLUE = 0x2000;
    static constexpr uint32_t STYLE_THREE_TYPES = 0x4000;
    static constexpr size_t MAX_ITEMS = 9;

    struct EQTypeItem
    {
        int32_t lType = 0;
        // Where its icon lies in the open popup.
        CXPRect cRect;
        // Held by the button's icon set.
        const CXPImage* pcIcon = nullptr;
        const CXPImage* pcGlowIcon = nullptr;
        const char* pchName = "";
    };

    CEQTypeButtonControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                         const CXPImage* pcOffImage, const CXPImage* pcOnImage, uint32_t ulButtonColour,
                         uint32_t ulStyle);

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;

    // 50 per icon plus 10 wide, 70 high, 7 above the button, within the panel.
    CXPRect cGetPopupRect() const override;
    // The band is bypassed, so its type may change.
    virtual bool bIsBandBypassed() const;
    std::span<const EQTypeItem> cGetItems() const { return {m_acItems.data(), m_ulItemCount}; }

protected:
    size_t ulGetItemCount() const override { return m_ulItemCount; }
    CXPRect cGetItemRect(size_t ulItem) const override { return m_acItems[ulItem].cRect; }
    int32_t lGetItemValue(size_t ulItem) const override { return m_acItems[ulItem].lType; }
    void vLayoutItems(const CXPRect& cPopup) override;
    bool bIsPopupUsable() const override { return m_bPopupOpen && bIsBandBypassed(); }
    // The popup's icons, and the hovered one's name, or the hint when the band is not bypassed.
    void vDrawPopup(CGraphicsContext& cContext, bool bUsable);
    const EQTypeItem* pcCurrentItem() const;

private:
    // The first m_ulItemCount rows are offered; a panel makes one button per band, so they live in the button.
    std::array<EQTypeItem, MAX_ITEMS> m_acItems;
    size_t m_ulItemCount = 0;
    // Keeps the colour's icon set found for the next button: a panel makes one button per band.
    std::shared_ptr<const void> m_pcIconSet;
};

// The popup of filter types that chooses the type of a band to add; a plain-looking button without the bypass
// condition.
class CEQAddBandButtonControl : public CEQTypeButtonControl
{
public:
    using CEQTypeButtonControl::CEQTypeButtonControl;

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    bool bIsBandBypassed() const override { return true; }
};

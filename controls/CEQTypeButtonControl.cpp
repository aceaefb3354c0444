/*
 * Offers the filter types of an EQ band as a row of icons in a popup and paints the button that
 * opens it. One table gives each type's value, name and icon name; the constructor copies all its
 * rows or the first three into the button's items, whose image pointers stay valid through a
 * shared icon set. vLayoutItems places the items inside the popup rectangle and vDrawPopup paints
 * them where they were placed. The current type and the bypass state are not stored here but read
 * through cGetValue when drawing.
 */
#include "controls/CEQTypeButtonControl.h"

#include "controls/EQCodes.h"
#include "controls/PopupBubble.h"
#include "controls/SharedImages.h"
#include "core/CControlMessage.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <array>
#include <string>

namespace
{
struct CEQTypeRow
{
    // The value matched against the band's type parameter. It is not the row's index: row 3 holds
    // type 8.
    int32_t lType;
    const char* pchName;
    // Also the stem of the glow image's name: "PEQButtonIcon" with the suffix "_Glow" asks for
    // "PEQButtonIcon_Glow".
    const char* pchIcon;
};

// In popup order.
constexpr std::array<CEQTypeRow, 9> EQ_TYPE_ROWS = {{
    {0, "Parametric", "PEQButtonIcon"},
    {1, "Low Shelf", "LowShelfButtonIcon"},
    {2, "High Shelf", "HighShelfButtonIcon"},
    {8, "Band Pass", "BandPassButtonIcon"},
    {5, "Notch", "NotchButtonIcon"},
    {6, "Phase", "PhaseButtonIcon"},
    {7, "Allpass", "AllPassButtonIcon"},
    {4, "Low Pass Filter", "LPFButtonIcon"},
    {3, "High Pass Filter", "HPFButtonIcon"},
}};

// The constructor fills a fixed array of MAX_ITEMS from this table, so a row added here without
// raising MAX_ITEMS has to stop the build.
static_assert(EQ_TYPE_ROWS.size() == CEQTypeButtonControl::MAX_ITEMS);

const CXPColour TEXT_WHITE{255, 255, 255, 255};

// The icons of every type row in one glow colour. A panel builds a button per band, so the set is looked up once
// per colour while any button holds it, not once per button.
struct CTypeIcons
{
    // Both arrays run parallel to EQ_TYPE_ROWS, so index i is the same type in each.
    std::array<std::shared_ptr<CXPImage>, EQ_TYPE_ROWS.size()> apcIcon;
    std::array<std::shared_ptr<CXPImage>, EQ_TYPE_ROWS.size()> apcGlow;
};

std::shared_ptr<const CTypeIcons> pcTypeIcons(size_t ulGlow, const char* pchGlow)
{
    // Weak pointers, so a set goes away with the last button that holds it and is looked up again
    // on the next request. A slot does not remember its suffix: the caller must pair each ulGlow
    // (0 to 2) with one pchGlow.
    static std::array<std::weak_ptr<const CTypeIcons>, 3> s_apcSets;
    std::shared_ptr<const CTypeIcons> pcSet = s_apcSets[ulGlow].lock();
    if (pcSet)
        return pcSet;
    auto pcNew = std::make_shared<CTypeIcons>();
    for (size_t i = 0; i < EQ_TYPE_ROWS.size(); ++i)
    {
        pcNew->apcIcon[i] = pcSharedImage(EQ_TYPE_ROWS[i].pchIcon);
        pcNew->apcGlow[i] = pcSharedImage((std::string(EQ_TYPE_ROWS[i].pchIcon) + pchGlow).c_str());
    }
    s_apcSets[ulGlow] = pcNew;
    return pcNew;
}
} // namespace

CEQTypeButtonControl::CEQTypeButtonControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                           const CControlBinding& cBinding, const CXPImage* pcOffImage,
                                           const CXPImage* pcOnImage, uint32_t ulButtonColour, uint32_t ulStyle)
    : CPopupButtonControl(pcOwner, cRect, cBinding, pcOffImage, pcOnImage, ulButtonColour, ulStyle)
{
    // With both glow bits set, STYLE_GLOW_QOV wins.
    const std::shared_ptr<const CTypeIcons> pcIcons = (ulStyle & STYLE_GLOW_QOV) != 0    ? pcTypeIcons(0, "_Glow_Qov")
                                                      : (ulStyle & STYLE_GLOW_BLUE) != 0 ? pcTypeIcons(1, "_Glow_Blue")
                                                                                         : pcTypeIcons(2, "_Glow");
    // The items below hold raw image pointers. This member keeps their owner alive once the local
    // pointer is gone.
    m_pcIconSet = pcIcons;
    // Three types means the first three rows, so the bell and the two shelves must stay at the
    // head of the table.
    m_ulItemCount = (ulStyle & STYLE_THREE_TYPES) != 0 ? 3 : EQ_TYPE_ROWS.size();
    for (size_t i = 0; i < m_ulItemCount; ++i)
        m_acItems[i] = {EQ_TYPE_ROWS[i].lType, CXPRect{}, pcIcons->apcIcon[i].get(), pcIcons->apcGlow[i].get(),
                        EQ_TYPE_ROWS[i].pchName};
}

// Reads the bypass parameter of the same band, whose number depends on the object: 5 for a filter,
// 11 for a DEQ. For another object the answer is false, which leaves the popup showing its hint.
bool CEQTypeButtonControl::bIsBandBypassed() const
{
    int32_t lParameter = 0;
    if (m_cBinding.m_lObject == EQCodes::OBJECT_FILTER)
        lParameter = 5;
    else if (m_cBinding.m_lObject == EQCodes::OBJECT_DEQ)
        lParameter = 11;
    else
        return false;
    const CControlBinding cBypass(m_cBinding.m_lTarget, m_cBinding.m_lChannel, m_cBinding.m_lObject, lParameter,
                                  m_cBinding.m_lIndex, 0);
    return cGetValue(cBypass).m_lValue == 1;
}

CXPRect CEQTypeButtonControl::cGetPopupRect() const
{
    // Nine types give 460, three give 160. A button spanning 100 to 140 has its centre at 120, so
    // three types span 40 to 200 before the popup is held in the panel.
    const int32_t lWidth = 50 * static_cast<int32_t>(m_ulItemCount) + 10;
    const int32_t lCentre = m_cRect.left + (m_cRect.right - m_cRect.left) / 2;
    const CXPRect cPopup{lCentre - lWidth / 2, m_cRect.top - 77, lCentre - lWidth / 2 + lWidth, m_cRect.top - 7};
    return cKeepPopupInPanel(cPopup, m_pcOwner != nullptr ? m_pcOwner->lGetWidth() : cPopup.right);
}

void CEQTypeButtonControl::vLayoutItems(const CXPRect& cPopup)
{
    for (size_t k = 0; k < m_ulItemCount; ++k)
    {
        // Each icon is 40 by 40 with a gap of 10 before it; the 20 left at the bottom take the
        // hovered type's name. The extra 10 in the popup's width is the margin after the last
        // icon.
        const int32_t lLeft = cPopup.left + 50 * static_cast<int32_t>(k);
        m_acItems[k].cRect = CXPRect{lLeft + 10, cPopup.top + 10, lLeft + 50, cPopup.bottom - 20};
    }
}

const CEQTypeButtonControl::EQTypeItem* CEQTypeButtonControl::pcCurrentItem() const
{
    const int32_t lValue = cGetValue().m_lValue;
    const std::span<const EQTypeItem> cItems = cGetItems();
    const auto it =
        std::find_if(cItems.begin(), cItems.end(), [lValue](const EQTypeItem& cItem) { return cItem.lType == lValue; });
    // Null when the band's type is not offered, as type 5 on a three-type button; vDraw then shows
    // no icon.
    return it != cItems.end() ? &*it : nullptr;
}

void CEQTypeButtonControl::vDrawPopup(CGraphicsContext& cContext, bool bUsable)
{
    const CXPRect cPopup = cGetPopupRect();
    vDrawPopupBubble(cContext, cPopup, m_cRect.left + (m_cRect.right - m_cRect.left) / 2, m_cRect.top);
    if (bUsable)
    {
        for (size_t k = 0; k < m_ulItemCount; ++k)
        {
            const EQTypeItem& cItem = m_acItems[k];
            // Compared as signed, so a negative hover index matches no item.
            const bool bHovered = static_cast<int32_t>(k) == m_lHoverItem;
            (bHovered ? cItem.pcGlowIcon : cItem.pcIcon)->vDraw(cContext, cItem.cRect);
            if (bHovered)
                vDrawText(cContext, CXPRect{cPopup.left, cPopup.bottom - 20, cPopup.right, cPopup.bottom}, "Oxygen", 10,
                          cItem.pchName, TEXT_CENTRE | TEXT_MIDDLE, TEXT_WHITE);
        }
        return;
    }
    const int32_t lMiddle = cPopup.top + (cPopup.bottom - cPopup.top) / 2;
    if (m_cBinding.m_lObject == EQCodes::OBJECT_FILTER)
        vDrawText(cContext, cPopup, "Oxygen", 11, "Bypass filter to change type", TEXT_CENTRE | TEXT_MIDDLE,
                  TEXT_WHITE);
    else
    {
        vDrawText(cContext, CXPRect{cPopup.left, cPopup.top, cPopup.right, lMiddle - 2}, "Oxygen", 11, "Bypass filter",
                  TEXT_CENTRE | TEXT_BOTTOM, TEXT_WHITE);
        vDrawText(cContext, CXPRect{cPopup.left, lMiddle + 2, cPopup.right, cPopup.bottom}, "Oxygen", 11,
                  "to change type", TEXT_CENTRE | TEXT_TOP, TEXT_WHITE);
    }
}

void CEQTypeButtonControl::vDraw(CGraphicsContext& cContext, const CXPRect&)
{
    if (!bIsVisible())
        return;
    cContext.vSaveState();
    vFillRoundedRectRGBA(cContext, m_cRect, ulGetRadius(), m_cButtonColour.ucRed / 255.0f * 0.5f,
                         m_cButtonColour.ucGreen / 255.0f * 0.5f, m_cButtonColour.ucBlue / 255.0f * 0.5f, 1.0f);
    if (bIsEnabled())
        vDrawHighlight(cContext);
    const bool bLocked = bIsLocked();
    // A locked parameter leaves the plate alone, with neither icon nor popup.
    if (!bLocked)
        if (const EQTypeItem* pcItem = pcCurrentItem())
            (m_bHover ? pcItem->pcGlowIcon : pcItem->pcIcon)->vDraw(cContext, m_cRect);
    if (m_bPopupOpen && !bLocked)
        vDrawPopup(cContext, bIsBandBypassed());
    cContext.vRestoreState();
}

void CEQAddBandButtonControl::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (!bIsVisible())
        return;
    // Goes straight to the plain button's drawing, past CEQTypeButtonControl::vDraw, so no current
    // type's icon appears; the popup is then painted on top.
    CButtonControl::vDraw(cContext, cDirty);
    if (m_bPopupOpen && !bIsLocked())
    {
        cContext.vSaveState();
        vDrawPopup(cContext, true);
        cContext.vRestoreState();
    }
}

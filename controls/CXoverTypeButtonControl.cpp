/*
 * Offers crossover filter types in a popup above a button and shows the current one on the button
 * as an icon and short name. The entries are built from one table, with ids offset by the button's
 * high-pass or low-pass base, and the 48dB rows come and go through vShow48dBTypes. vLayoutItems
 * stores each entry's rectangle, which vDraw then paints, so it must run with the popup's
 * rectangle whenever the entries change. The icon sets are shared between buttons.
 */
#include "controls/CXoverTypeButtonControl.h"

#include "controls/PopupBubble.h"
#include "controls/SharedImages.h"
#include "core/CControlMessage.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <array>

namespace
{
struct CXoverTypeRow
{
    const char* pchLongName;
    const char* pchShortName;
};

// In list order; the id is the row's number after the base (100 high-pass, 200 low-pass).
constexpr std::array<CXoverTypeRow, 12> XOVER_TYPE_ROWS = {{
    {"6dB First Order", "1st"},
    {"12dB Bessel", "BE-12"},
    {"12dB Butterworth", "BW-12"},
    {"12dB Linkwitz-Riley", "LR-12"},
    {"18dB Bessel", "BE-18"},
    {"18dB Butterworth", "BW-18"},
    {"24dB Bessel", "BE-24"},
    {"24dB Butterworth", "BW-24"},
    {"24dB Linkwitz-Riley", "LR-24"},
    {"48dB Bessel", "BE-48"},
    {"48dB Butterworth", "BW-48"},
    {"48dB Linkwitz-Riley", "LR-48"},
}};
// The first nine rows are offered from construction; the 48dB rows must stay last in the table,
// since they are added and removed as everything from this index on.
constexpr size_t BASE_ROWS = 9;
// The popup is 220 wide, which holds the 200 wide entries of vLayoutItems with a margin of 10 on
// either side.
constexpr int32_t POPUP_HALF_WIDTH = 110;

// A panel builds a crossover button per output, so the icons are looked up once per glow colour while any button
// holds them, not once per button.
std::shared_ptr<const CXoverTypeButtonControl::CIcons> pcXoverIcons(size_t ulGlow, const char* pchGlow)
{
    // Weak pointers let a set go with the last button that holds it; the next button then builds
    // it again. A set is found by ulGlow alone, so each index must always come with the same
    // suffix.
    static std::array<std::weak_ptr<const CXoverTypeButtonControl::CIcons>, 3> s_apcSets;
    std::shared_ptr<const CXoverTypeButtonControl::CIcons> pcSet = s_apcSets[ulGlow].lock();
    if (pcSet)
        return pcSet;
    auto pcNew = std::make_shared<CXoverTypeButtonControl::CIcons>();
    pcNew->pcHighPass = pcSharedImage("HPFButtonIcon");
    pcNew->pcLowPass = pcSharedImage("LPFButtonIcon");
    pcNew->pcHighPassGlow = pcSharedImage((std::string("HPFButtonIcon") + pchGlow).c_str());
    pcNew->pcLowPassGlow = pcSharedImage((std::string("LPFButtonIcon") + pchGlow).c_str());
    s_apcSets[ulGlow] = pcNew;
    return pcNew;
}
} // namespace

CXoverTypeButtonControl::CXoverTypeButtonControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                                 const CControlBinding& cBinding, const CXPImage* pcOffImage,
                                                 const CXPImage* pcOnImage, uint32_t ulButtonColour, uint32_t ulStyle)
    : CPopupButtonControl(pcOwner, cRect, cBinding, pcOffImage, pcOnImage, ulButtonColour, ulStyle),
      m_pcIcons((ulStyle & STYLE_GLOW_QOV) != 0    ? pcXoverIcons(0, "_Glow_Qov")
                : (ulStyle & STYLE_GLOW_BLUE) != 0 ? pcXoverIcons(1, "_Glow_Blue")
                                                   : pcXoverIcons(2, "_Glow"))
{
    m_cEntries.reserve(XOVER_TYPE_ROWS.size());
    vAppendRows(0, BASE_ROWS);
}

int32_t CXoverTypeButtonControl::lBaseId() const
{
    if ((m_ulStyle & STYLE_HIGH_PASS) != 0)
        return 100;
    // The result -1 marks a button with neither style, and vAppendRows tests for it.
    return (m_ulStyle & STYLE_LOW_PASS) != 0 ? 200 : -1;
}

void CXoverTypeButtonControl::vAppendRows(size_t ulFirst, size_t ulEnd)
{
    // A button that is neither high-pass nor low-pass offers nothing.
    if (lBaseId() < 0)
        return;
    // ulEnd is exclusive and must not exceed the table size. The rectangles stay empty until
    // vLayoutItems fills them.
    for (size_t ulRow = ulFirst; ulRow < ulEnd; ++ulRow)
        m_cEntries.push_back({lBaseId() + static_cast<int32_t>(ulRow), CXPRect{}, XOVER_TYPE_ROWS[ulRow].pchLongName,
                              XOVER_TYPE_ROWS[ulRow].pchShortName});
}

void CXoverTypeButtonControl::vShow48dBTypes(bool bShow)
{
    // Comparing with the present state makes repeated calls harmless; otherwise a second show
    // would append the three rows again.
    if (bShow && !m_b48dBTypes)
        vAppendRows(BASE_ROWS, XOVER_TYPE_ROWS.size());
    else if (!bShow && m_b48dBTypes)
        std::erase_if(m_cEntries, [this](const CFilterTypeEntry& cEntry)
                      { return cEntry.lTypeId >= lBaseId() + static_cast<int32_t>(BASE_ROWS); });
    m_b48dBTypes = bShow;
}

CXPRect CXoverTypeButtonControl::cGetPopupRect() const
{
    const int32_t lCentre = m_cRect.left + (m_cRect.right - m_cRect.left) / 2;
    const int32_t lCount = static_cast<int32_t>(m_cEntries.size());
    // The popup ends 7 above the button and is 20 per entry plus 20 for margins high: nine entries
    // make 200, twelve make 260.
    const CXPRect cPopup{lCentre - POPUP_HALF_WIDTH, m_cRect.top - (20 * lCount + 27), lCentre + POPUP_HALF_WIDTH,
                         m_cRect.top - 7};
    // Without an owner the popup's own right edge stands in for the panel width.
    return cKeepPopupInPanel(cPopup, m_pcOwner != nullptr ? m_pcOwner->lGetWidth() : cPopup.right);
}

void CXoverTypeButtonControl::vLayoutItems(const CXPRect& cPopup)
{
    for (size_t i = 0; i < m_cEntries.size(); ++i)
    {
        // Entries are 20 high below a top margin of 10, so entry 2 starts 50 below the popup's
        // top.
        const int32_t lTop = cPopup.top + 10 + 20 * static_cast<int32_t>(i);
        m_cEntries[i].cRect = CXPRect{cPopup.left + 10, lTop, cPopup.left + 210, lTop + 20};
    }
}

void CXoverTypeButtonControl::vDraw(CGraphicsContext& cContext, const CXPRect&)
{
    if (!bIsVisible())
        return;
    cContext.vSaveState();
    const int32_t lValue = cGetValue().m_lValue;
    // The value may match no entry, for example 109 while the 48dB rows are hidden; the button
    // then shows neither icon nor name.
    const auto itCurrent = std::find_if(m_cEntries.begin(), m_cEntries.end(),
                                        [lValue](const CFilterTypeEntry& cEntry) { return cEntry.lTypeId == lValue; });
    // The button colour is halved for the background, so a full 255 becomes 0.5.
    vFillRoundedRectRGBA(cContext, m_cRect, ulGetRadius(), m_cButtonColour.ucRed / 255.0f * 0.5f,
                         m_cButtonColour.ucGreen / 255.0f * 0.5f, m_cButtonColour.ucBlue / 255.0f * 0.5f, 1.0f);
    const bool bEnabled = bIsEnabled();
    if (bEnabled)
        vDrawHighlight(cContext);
    const bool bLocked = bIsLocked();
    const int32_t lWidth = m_cRect.right - m_cRect.left;
    const int32_t lMiddle = m_cRect.top + (m_cRect.bottom - m_cRect.top) / 2;
    // A locked button shows its background but neither the current type nor the popup.
    if (itCurrent != m_cEntries.end() && !bLocked)
    {
        const bool bGlow = m_bHover && bEnabled;
        const std::shared_ptr<CXPImage>& pcIcon = (m_ulStyle & STYLE_LOW_PASS) != 0
                                                      ? (bGlow ? m_pcIcons->pcLowPassGlow : m_pcIcons->pcLowPass)
                                                      : (bGlow ? m_pcIcons->pcHighPassGlow : m_pcIcons->pcHighPass);
        if ((m_ulStyle & (STYLE_LOW_PASS | STYLE_HIGH_PASS)) != 0)
            pcIcon->vDraw(cContext,
                          CXPRect{m_cRect.left + lWidth / 4, m_cRect.top, m_cRect.left + 3 * lWidth / 4, lMiddle});
        vDrawText(cContext, CXPRect{m_cRect.left, lMiddle, m_cRect.right, m_cRect.bottom}, "Oxygen", 8,
                  itCurrent->strShortName, TEXT_CENTRE | TEXT_MIDDLE, CXPColour{255, 255, 255, 255});
    }
    if (m_bPopupOpen && !bLocked)
    {
        vDrawPopupBubble(cContext, cGetPopupRect(), m_cRect.left + lWidth / 2, m_cRect.top);
        for (size_t i = 0; i < m_cEntries.size(); ++i)
        {
            const CFilterTypeEntry& cEntry = m_cEntries[i];
            // The comparison is signed, so a negative hover index matches no entry.
            const bool bHovered = static_cast<int32_t>(i) == m_lHoverItem;
            if (bHovered)
            {
                cContext.vSetFillColour(m_cButtonColour.cToOpaqueDrawColour());
                cContext.vFillRect(cToDrawRect(cEntry.cRect));
            }
            // A negative font size is raised to 0 before the cast, which would otherwise make it
            // huge.
            vDrawText(cContext, cEntry.cRect, "Oxygen", static_cast<uint32_t>(std::max(0, m_ulFontSize)),
                      cEntry.strLongName, TEXT_LEFT | TEXT_MIDDLE,
                      bHovered ? CXPColour{255, 0, 0, 0} : CXPColour{255, 255, 255, 255});
        }
    }
    // Pairs with vSaveState above; a return added between the two would leave the context's state
    // saved.
    cContext.vRestoreState();
}

#pragma once

#include "controls/CBaseControl.h"
#include "drawing/CXPImage.h"
#include "panels/wux/CWuxControlPanel.h"

#include <algorithm>
#include <cstdint>

// The placing rules the Wux editor's layout passes share: sizes of controls and images, ordered rectangles and
// centring (a centred odd width loses a unit).
namespace WuxLayout
{
inline int32_t lWidthOf(const CBaseControl* pcControl)
{
    return pcControl->m_cRect.right - pcControl->m_cRect.left;
}

inline int32_t lHeightOf(const CBaseControl* pcControl)
{
    return pcControl->m_cRect.bottom - pcControl->m_cRect.top;
}

// The rectangle ordered so that left <= right and top <= bottom.
inline void vSetOrdered(CBaseControl* pcControl, int32_t lLeft, int32_t lTop, int32_t lRight, int32_t lBottom)
{
    pcControl->vSetRect(
        CXPRect{std::min(lLeft, lRight), std::min(lTop, lBottom), std::max(lLeft, lRight), std::max(lTop, lBottom)});
}

// Centred on x at the top: at the given size, at the control's own size, or at an image's size.
inline void vCentreSized(CBaseControl* pcControl, int32_t lCentre, int32_t lTop, int32_t lWidth, int32_t lHeight)
{
    vSetOrdered(pcControl, lCentre - lWidth / 2, lTop, lCentre + lWidth / 2, lTop + lHeight);
}

inline void vCentreKeep(CBaseControl* pcControl, int32_t lCentre, int32_t lTop)
{
    vCentreSized(pcControl, lCentre, lTop, lWidthOf(pcControl), lHeightOf(pcControl));
}

inline void vCentreImage(CBaseControl* pcControl, int32_t lCentre, int32_t lTop, const CXPRect& cImage)
{
    vCentreSized(pcControl, lCentre, lTop, cImage.right, cImage.bottom);
}

// Centred on both x and y at an image's size.
inline void vCentreBoth(CBaseControl* pcControl, int32_t lX, int32_t lY, const CXPRect& cImage)
{
    vSetOrdered(pcControl, lX - cImage.right / 2, lY - cImage.bottom / 2, lX + cImage.right / 2,
                lY + cImage.bottom / 2);
}

// The image's pixel size; empty without it.
inline CXPRect cImageRect(CWuxControlPanel::ESharedImage eImage)
{
    const CXPImage* pcImage = CWuxControlPanel::pcGetSharedImage(eImage);
    return pcImage != nullptr ? CXPRect{0, 0, static_cast<int32_t>(pcImage->ulGetWidth()),
                                        static_cast<int32_t>(pcImage->ulGetHeight())}
                              : CXPRect{};
}
} // namespace WuxLayout

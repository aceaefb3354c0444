/*
 * A use count decides when the images exist, so vAcquire and vRelease must be paired, and a
 * pointer from pcGet is valid only until the last release.
 */
#include "panels/CPanelImageSet.h"

#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"

CPanelImageSet::CPanelImageSet(std::span<const char* const> cNames) : m_cNames(cNames) {}

CPanelImageSet::~CPanelImageSet() = default;

void CPanelImageSet::vAcquire()
{
    if (m_ulUsers++ == 0)
        for (const char* pchName : m_cNames)
            m_vecImages.push_back(std::make_unique<CXPImage>(pchName));
}

void CPanelImageSet::vRelease()
{
    // The test for 0 keeps a surplus release from wrapping the unsigned count, after which
    // vAcquire would no longer load.
    if (m_ulUsers > 0 && --m_ulUsers == 0)
        m_vecImages.clear();
}

const CXPImage* CPanelImageSet::pcGet(uint32_t ulImage) const
{
    return ulImage < m_vecImages.size() ? m_vecImages[ulImage].get() : nullptr;
}

int32_t CPanelImageSet::lWidth(uint32_t ulImage) const
{
    const CXPImage* pcImage = pcGet(ulImage);
    return pcImage != nullptr ? ulScale(static_cast<int32_t>(pcImage->ulGetWidth())) : 0;
}

int32_t CPanelImageSet::lHeight(uint32_t ulImage) const
{
    const CXPImage* pcImage = pcGet(ulImage);
    return pcImage != nullptr ? ulScale(static_cast<int32_t>(pcImage->ulGetHeight())) : 0;
}

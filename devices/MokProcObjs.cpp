/*
 * Moves a Mok settings image to or from an archive in one pass, the versioned channel blocks first
 * and then the tails that the version decides.
 */
#include "devices/MokProcObjs.h"

#include "core/CXPArchive.h"

namespace
{
constexpr uint32_t MOK_IMAGE_VERSION_WITH_FIR = 3;
constexpr uint32_t MOK_IMAGE_VERSION_WRITTEN = 4;
} // namespace

void MokProcObjs::vSerialise(CXPArchive& cArchive)
{
    uint32_t ulVersion = MOK_IMAGE_VERSION_WRITTEN;
    // Loading replaces ulVersion with the file's own, so the tests below follow what was read;
    // storing keeps 4 and writes both tails.
    if (!bSerialiseVersionedBlocks(cArchive, ulVersion,
                                   [this, &cArchive](uint32_t ulInput) { m_acGEQ[ulInput].vSerialise(cArchive); }))
        return;

    if (ulVersion >= MOK_IMAGE_VERSION_WITH_FIR)
    {
        if (cArchive.bIsStoring() || cArchive.bEnsureRemaining(sizeof(m_alFIRCoefficients)))
            cArchive.bSerialise(m_alFIRCoefficients);
    }
    else
        m_alFIRCoefficients = {};
    if (ulVersion == MOK_IMAGE_VERSION_WRITTEN)
    {
        for (CXPString& strName : m_astrFIRNames)
            strName.bSerialise(cArchive);
    }
    else
        m_astrFIRNames = {};
}

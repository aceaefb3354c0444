#include "devices/MokProcObjs.h"

#include "core/CXPArchive.h"

namespace
{
constexpr uint32_t MOK_IMAGE_VERSION_WITHOUT_LOCKS = 1;
constexpr uint32_t MOK_IMAGE_VERSION_WITH_FIR = 3;
constexpr uint32_t MOK_IMAGE_VERSION_WRITTEN = 4;
} // namespace

void MokProcObjs::vSerialise(CXPArchive& cArchive)
{
    uint32_t ulVersion = MOK_IMAGE_VERSION_WRITTEN;
    if (!cArchive.bSerialise(ulVersion))
        return;
    if (cArchive.bIsLoading() && (ulVersion < MOK_IMAGE_VERSION_WITHOUT_LOCKS || ulVersion > MOK_IMAGE_VERSION_WRITTEN))
        return;
    vSerialiseBlocks(cArchive, [this, &cArchive](uint32_t ulInput) { m_acGEQ[ulInput].vSerialise(cArchive); });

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
    if (ulVersion == MOK_IMAGE_VERSION_WITHOUT_LOCKS)
        vClearLocks();
}

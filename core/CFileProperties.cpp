/*
 * Reads or writes the document's properties through one sequence of calls, whose order is the file
 * layout.
 */
#include "core/CFileProperties.h"

#include "core/CXPArchive.h"

namespace
{
constexpr int32_t FILE_PROPERTIES_VERSION = 1;
}

bool CFileProperties::bSerialise(CXPArchive& cArchive)
{
    int32_t lVersion = FILE_PROPERTIES_VERSION;
    // Loading overwrites lVersion, so another version is refused before any field changes.
    if (!cArchive.bSerialise(lVersion) || lVersion != FILE_PROPERTIES_VERSION)
        return false;
    return cArchive.bSerialise(m_ucFlag1) && cArchive.bSerialise(m_ucFlag2) && cArchive.bSerialise(m_lValue1) &&
           cArchive.bSerialise(m_lValue2) && cArchive.bSerialise(m_lValue3) && cArchive.bSerialise(m_lNextDeviceID);
}

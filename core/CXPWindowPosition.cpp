/*
 * Stores or loads a window's placement as a versioned record with versioned points and a versioned
 * rectangle nested in it. One set of calls serves both directions, since the archive's mode
 * decides whether a field is read or written. The results of the field calls are not tested; a
 * failure stays in the archive and shows in the final answer.
 */
#include "core/CXPWindowPosition.h"

#include "core/CXPArchive.h"

namespace
{
constexpr int32_t WINDOW_POSITION_VERSION = 1;

// Reads the version word, or writes 1; true when the record's fields follow.
bool bSerialiseVersion(CXPArchive& cArchive)
{
    int32_t lVersion = WINDOW_POSITION_VERSION;
    return cArchive.bSerialise(lVersion) && lVersion == WINDOW_POSITION_VERSION;
}

void vSerialisePoint(CXPArchive& cArchive, CXPPoint& ptPoint)
{
    if (!bSerialiseVersion(cArchive))
        return;
    cArchive.bSerialise(ptPoint.x);
    cArchive.bSerialise(ptPoint.y);
}

void vSerialiseRect(CXPArchive& cArchive, CXPRect& rcRect)
{
    if (!bSerialiseVersion(cArchive))
        return;
    // Written field by field because the stored order differs from the struct's left, top, right,
    // bottom.
    cArchive.bSerialise(rcRect.left);
    cArchive.bSerialise(rcRect.right);
    cArchive.bSerialise(rcRect.top);
    cArchive.bSerialise(rcRect.bottom);
}
} // namespace

bool CXPWindowPosition::bSerialise(CXPArchive& cArchive)
{
    if (!cArchive.bIsLoading() && !cArchive.bIsStoring())
        return false;
    if (bSerialiseVersion(cArchive))
    {
        cArchive.bSerialise(ulFlags);
        cArchive.bSerialise(ulShowCmd);
        vSerialisePoint(cArchive, ptMaxPosition);
        vSerialisePoint(cArchive, ptMinPosition);
        vSerialiseRect(cArchive, rcNormalPosition);
    }
    // An unknown version is not an archive failure, so the answer can be true with the old values
    // kept.
    return cArchive.bIsGood();
}

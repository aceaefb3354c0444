#pragma once

#include "core/CXPArchive.h"

#include <cstdint>

// The version word of a part of a settings image: written when storing; when loading, read, and true only when
// it is ulVersion, so that a part of another version is left as it was and the next part read. False when the
// word cannot be read or written.
inline bool bSerialisePartVersion(CXPArchive& cArchive, uint32_t ulVersion)
{
    uint32_t ulWord = ulVersion;
    return cArchive.bSerialise(ulWord) && (cArchive.bIsStoring() || ulWord == ulVersion);
}

// Reads one record that starts with its own version word. A record that read no more than that word had a
// version this program does not know, so what follows it cannot be placed: false, as for a record cut short.
template <typename TRead> bool bReadKnownRecord(CXPArchive& cArchive, TRead fnRead)
{
    const uint64_t ulBefore = cArchive.ulGetRemaining();
    fnRead();
    return cArchive.bIsGood() && ulBefore - cArchive.ulGetRemaining() > sizeof(int32_t);
}

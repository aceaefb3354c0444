/*
 * Builds one fixed device document, then stamps a save's number into it and into fresh
 * preferences, so a saved file can be matched to its save. The build has to come first, since
 * marking writes to the front device.
 */
#include "support/SaveLoopDocument.h"

#include "core/CCore.h"
#include "devices/CDevice.h"

#include <cstdio>

namespace
{
// One type code of each family.
constexpr uint32_t FAMILY_TYPES[] = {201, 203, 301, 319, 401, 405, 501, 502};
} // namespace

void vBuildSaveLoopDocument(CCore& cCore)
{
    cCore.vNewFile(false);
    for (uint32_t ulIndex = 0; ulIndex < SAVE_LOOP_DEVICES; ++ulIndex)
        cCore.vAddDevice(cCore.pcCreateDevice(FAMILY_TYPES[ulIndex % std::size(FAMILY_TYPES)], 0, "", ""), 0, false);
}

std::string strSaveLoopName(uint32_t ulSave)
{
    char achName[32];
    // Ten digits hold any uint32_t, so the length never changes: 7 gives "Save 0000000007".
    std::snprintf(achName, sizeof(achName), "Save %010u", ulSave);
    return achName;
}

void vMarkSaveLoopDocument(CCore& cCore, uint32_t ulSave)
{
    cCore.cGetDevices().front()->m_strName = strSaveLoopName(ulSave);
}

CAppPreferences cSaveLoopPreferences(uint32_t ulSave)
{
    CAppPreferences cPreferences;
    cPreferences.m_ulAutosaveTime = ulSave;
    return cPreferences;
}

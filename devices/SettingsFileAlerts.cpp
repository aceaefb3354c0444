/*
 * Tells the user why a settings file is refused and makes the checks its readers share. Each check
 * answers true to go on and false to stop, after its message, except that a cancelled password
 * dialog says nothing.
 */
#include "devices/SettingsFileAlerts.h"

#include "core/Base64.h"
#include "core/CXPArchive.h"
#include "core/CXPString.h"
#include "core/UserInterfaceBridge.h"
#include "platform/CPlatformServices.h"

namespace SettingsFileAlerts
{
void vAlert(const char* pchText)
{
    cWindowServices().vShowAlert("Error", pchText);
}

bool bReadsVersion(int64_t lVersion, int64_t lFirst, int64_t lLast)
{
    // Both ends count: for 2 to 4, version 4 passes and 5 raises the alert.
    if (lVersion >= lFirst && lVersion <= lLast)
        return true;
    vRefuseVersion();
    return false;
}

void vRefuseVersion()
{
    vAlert(UNRECOGNISED_VERSION);
}

bool bConfirmLockedPresetPassword(const CXPString& strStored)
{
    const CPasswordDialogAnswer cAnswer = cWindowServices().cRunPasswordDialog();
    if (!cAnswer.bAccepted)
        return false;
    // The stored text is decoded first, so the answer is compared as typed.
    if (cAnswer.strPassword != strBase64Decode(strStored).strGetString())
    {
        vAlert(PASSWORD_INCORRECT);
        return false;
    }
    return true;
}

bool bReadLibraryVersion(CXPArchive& cArchive, int32_t& lVersion)
{
    if (cArchive.bRead(lVersion))
        return true;
    bShowMessageBox(LIBRARY_CORRUPT, 0);
    return false;
}
} // namespace SettingsFileAlerts

/*
 * Copies the application's settings and moves them to and from a versioned binary record.
 * bSerialise serves both directions, so the order of its calls is the file layout. Loading fills
 * working copies and hands them over through vAssignAll only once every check has passed.
 */
#include "core/CAppPreferences.h"

#include "core/AtomicFileWrite.h"
#include "core/CFileSystemPath.h"
#include "core/CXPArchive.h"
#include "core/UserInterfaceBridge.h"

namespace
{
// Booleans are stored as one byte; any non-zero byte reads as true.
void vSerialiseBool(CXPArchive& cArchive, bool& bValue)
{
    // When storing, this byte carries the value out; when loading it is overwritten, and a failed
    // read leaves bValue alone.
    uint8_t ucByte = bValue ? 1 : 0;
    if (cArchive.bSerialise(ucByte) && cArchive.bIsLoading())
        bValue = ucByte != 0;
}
} // namespace

// A new setting must be added here too: vAssignAll goes through this operator, so a forgotten
// field would be read from the file and then dropped.
CAppPreferences& CAppPreferences::operator=(const CAppPreferences& cOther)
{
    m_ulAutosaveTime = cOther.m_ulAutosaveTime;
    m_ulLoadLastFileOnStartup = cOther.m_ulLoadLastFileOnStartup;
    m_ulCheckForUpdates = cOther.m_ulCheckForUpdates;
    m_bDisplayQasBandwidth = cOther.m_bDisplayQasBandwidth;
    m_ulGoOnlineDefault = cOther.m_ulGoOnlineDefault;
    m_ulDelayUnits = cOther.m_ulDelayUnits;
    m_bTextBoxesWorkAsFaders = cOther.m_bTextBoxesWorkAsFaders;
    m_bShowFIRConfig = cOther.m_bShowFIRConfig;
    m_bShowGlobalMuteButton = cOther.m_bShowGlobalMuteButton;
    return *this;
}

void CAppPreferences::vAssignAll(const CAppPreferences& cOther)
{
    *this = cOther;
    m_cWinPos = cOther.m_cWinPos;
}

bool CAppPreferences::bSerialise(CXPArchive& cArchive)
{
    if (!cArchive.bIsLoading() && !cArchive.bIsStoring())
        return false;
    // Storing writes this number as it stands, so every version test below holds; loading replaces
    // it with the record's own.
    int32_t lVersion = CURRENT_VERSION;
    if (!cArchive.bSerialise(lVersion))
        return false;
    if (lVersion < 1 || lVersion > CURRENT_VERSION)
    {
        bShowMessageBox("Cannot open file (probably created in a more recent version)", 0);
        return false;
    }

    // Read into a copy so that a record that ends early changes nothing. Fields an older version lacks take
    // their defaults rather than what the record held.
    CAppPreferences cWork(*this);
    const CAppPreferences cDefaults;
    cArchive.bSerialise(cWork.m_ulAutosaveTime);
    cArchive.bSerialise(cWork.m_ulLoadLastFileOnStartup);
    cArchive.bSerialise(cWork.m_ulCheckForUpdates);
    cWork.m_cWinPos.bSerialise(cArchive);
    // From here each field depends on the version. A version 3 record ends after
    // m_ulGoOnlineDefault, so the four later settings take their defaults.
    if (lVersion >= 2)
        vSerialiseBool(cArchive, cWork.m_bDisplayQasBandwidth);
    else
        cWork.m_bDisplayQasBandwidth = cDefaults.m_bDisplayQasBandwidth;
    if (lVersion >= 3)
        cArchive.bSerialise(cWork.m_ulGoOnlineDefault);
    else
        cWork.m_ulGoOnlineDefault = cDefaults.m_ulGoOnlineDefault;
    if (lVersion >= 4)
        cArchive.bSerialise(cWork.m_ulDelayUnits);
    else
        cWork.m_ulDelayUnits = cDefaults.m_ulDelayUnits;
    if (lVersion >= 5)
        vSerialiseBool(cArchive, cWork.m_bTextBoxesWorkAsFaders);
    else
        cWork.m_bTextBoxesWorkAsFaders = cDefaults.m_bTextBoxesWorkAsFaders;
    if (lVersion >= 6)
        vSerialiseBool(cArchive, cWork.m_bShowFIRConfig);
    else
        cWork.m_bShowFIRConfig = cDefaults.m_bShowFIRConfig;
    if (lVersion >= 7)
        vSerialiseBool(cArchive, cWork.m_bShowGlobalMuteButton);
    else
        cWork.m_bShowGlobalMuteButton = cDefaults.m_bShowGlobalMuteButton;

    // The results of the single reads above are not looked at; the archive is asked once, before
    // anything reaches this object.
    if (!cArchive.bIsGood())
        return false;
    if (cArchive.bIsLoading())
        vAssignAll(cWork);
    return true;
}

bool CAppPreferences::bLoadFile(const std::wstring& strPath)
{
    // Read at start: what an earlier, killed run left of a save goes now.
    vRemoveLeftoversOfKilledWrites(strPath);
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    // A second copy is needed because bSerialise has already assigned its fields by the time
    // leftover bytes are noticed.
    CAppPreferences cRead(*this);
    if (!cRead.bSerialise(cArchive) || cArchive.ulGetRemaining() != 0)
        return false;
    vAssignAll(cRead);
    return true;
}

bool CAppPreferences::bSaveFile(const std::wstring& strPath) const
{
    CXPArchive cArchive;
    // bSerialise is not const, as it also loads, so a const save has to work on a copy.
    CAppPreferences cCopy(*this);
    return cCopy.bSerialise(cArchive) && cArchive.bWriteToFile(strPath);
}

std::wstring strGetAppPrefsPath()
{
    const std::wstring strFolder = strGetAppSupportFolder();
    // Without this test the result would be "/AppPrefs.dat", a file in the root folder.
    if (strFolder.empty())
        return {};
    return strFolder + L"/AppPrefs.dat";
}

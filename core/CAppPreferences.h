#pragma once

#include "core/CXPWindowPosition.h"

#include <cstdint>
#include <string>

class CXPArchive;

// The application's settings, kept in "/AppPrefs.dat" in the application-support folder. Travels by value: the
// preferences dialog edits a copy and hands it back.
class CAppPreferences
{
public:
    static constexpr int32_t CURRENT_VERSION = 7;

    CAppPreferences() = default;
    CAppPreferences(const CAppPreferences& cOther) = default;
    virtual ~CAppPreferences() = default;

    // Copies every field except the window position, which only the main window changes.
    CAppPreferences& operator=(const CAppPreferences& cOther);

    // Writes version 7 and every field. Reads versions 1 to 7, setting the fields an older version lacks to
    // their defaults. Refuses any other version, telling the user in a message box, and a record that ends
    // early; both leave every field as it was.
    bool bSerialise(CXPArchive& cArchive);

    // Reads the file at the path. A missing, short or overlong file or an unknown version answers false and
    // leaves every field (the window position too) as it was.
    bool bLoadFile(const std::wstring& strPath);
    // Writes the file, replacing any earlier one only once the whole record is on disk.
    bool bSaveFile(const std::wstring& strPath) const;

    uint32_t m_ulAutosaveTime = 0;
    uint32_t m_ulLoadLastFileOnStartup = 0;
    uint32_t m_ulCheckForUpdates = 1;
    bool m_bDisplayQasBandwidth = false;
    CXPWindowPosition m_cWinPos;
    uint32_t m_ulGoOnlineDefault = 2;
    uint32_t m_ulDelayUnits = 0;
    bool m_bTextBoxesWorkAsFaders = true;
    bool m_bShowFIRConfig = false;
    bool m_bShowGlobalMuteButton = true;

private:
    void vAssignAll(const CAppPreferences& cOther);
};

// The application-support folder followed by "/AppPrefs.dat"; empty when there is no such folder.
std::wstring strGetAppPrefsPath();

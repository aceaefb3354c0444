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
    // What the user is told when a file of an unknown version is refused.
    static constexpr const char* UNKNOWN_VERSION_MESSAGE =
        "Cannot open file (probably created in a more recent version)";

    enum class ELoadResult
    {
        LOADED,
        // Missing, short, overlong or unreadable: nothing to tell the user, the values stay.
        NOT_LOADED,
        // A version this program does not know: the caller shows UNKNOWN_VERSION_MESSAGE.
        UNKNOWN_VERSION,
    };

    CAppPreferences() = default;
    CAppPreferences(const CAppPreferences& cOther) = default;
    virtual ~CAppPreferences() = default;

    // Copies every field except the window position, which only the main window changes.
    CAppPreferences& operator=(const CAppPreferences& cOther);

    // Writes version 7 and every field. Reads versions 1 to 7, setting the fields an older version lacks to
    // their defaults; refuses any other version, and a record that ends early, leaving every field as it was.
    bool bSerialise(CXPArchive& cArchive);

    // Reads the file at the path. Anything but LOADED leaves every field (the window position too) as it was.
    ELoadResult eLoadFile(const std::wstring& strPath);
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
    ELoadResult eSerialise(CXPArchive& cArchive);
    void vAssignAll(const CAppPreferences& cOther);
};

// The application-support folder followed by "/AppPrefs.dat"; empty when there is no such folder.
std::wstring strGetAppPrefsPath();

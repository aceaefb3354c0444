#pragma once

#include <cstdint>

class CXPArchive;
class CXPString;

// What every family's settings-file readers tell the user when they refuse a file, and its savers when a file
// could not be written.
namespace SettingsFileAlerts
{
inline constexpr const char* LIBRARY_CORRUPT = "Load Failed - Library file corrupt";
inline constexpr const char* SETTINGS_CORRUPT = "Load Failed - Settings file corrupt";
inline constexpr const char* UNRECOGNISED_VERSION = "Load Failed - Unrecognised file version";
inline constexpr const char* PASSWORD_INCORRECT = "Load Failed - Password incorrect";
inline constexpr const char* SAVE_FAILED = "Save Failed - The file could not be written";

void vAlert(const char* pchText);
// A file of a version its reader does not read loads nothing and sends nothing to the unit, in every family: the
// user is told why. True when lVersion is one of lFirst to lLast; otherwise, after the alert, false.
bool bReadsVersion(int64_t lVersion, int64_t lFirst, int64_t lLast);
// The alert of a refused version, for a reader that found it on its own.
void vRefuseVersion();
// Asks for the password of a locked preset file and compares it with the file's stored (base64) one; false when
// the user cancels, or when it differs, which is said.
bool bConfirmLockedPresetPassword(const CXPString& strStored);
// The version word a library file opens with; false, after the corrupt-library message box, for a file that ends
// before it.
bool bReadLibraryVersion(CXPArchive& cArchive, int32_t& lVersion);
} // namespace SettingsFileAlerts

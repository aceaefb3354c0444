/*
 * Keeps the recent paths as one string list in QSettings. Adding or forgetting a path reads the
 * whole list, changes it and writes it back, so no copy lives between calls. Paths match by exact
 * text: two spellings of one file make two entries.
 */
#include "shell/RecentDocuments.h"

#include <QSettings>
#include <QStringList>

namespace
{
const char* const KEY = "RecentDocuments";

QSettings cOpenSettings()
{
    return QSettings("Qov", "Qov");
}
} // namespace

std::vector<std::wstring> RecentDocuments::cGetDocuments()
{
    std::vector<std::wstring> cDocuments;
    // An empty entry is skipped without using up one of the MAX_DOCUMENTS places.
    for (const QString& strPath : cOpenSettings().value(KEY).toStringList())
        if (!strPath.isEmpty() && cDocuments.size() < MAX_DOCUMENTS)
            cDocuments.push_back(strPath.toStdWString());
    return cDocuments;
}

void RecentDocuments::vNoteDocument(const std::wstring& strPath)
{
    if (strPath.empty())
        return;
    QSettings cSettings = cOpenSettings();
    QStringList cPaths = cSettings.value(KEY).toStringList();
    const QString strNew = QString::fromStdWString(strPath);
    // Removed before the prepend, or a reopened path would stand twice.
    cPaths.removeAll(strNew);
    cPaths.prepend(strNew);
    while (cPaths.size() > static_cast<qsizetype>(MAX_DOCUMENTS))
        cPaths.removeLast();
    cSettings.setValue(KEY, cPaths);
}

void RecentDocuments::vForgetDocument(const std::wstring& strPath)
{
    QSettings cSettings = cOpenSettings();
    QStringList cPaths = cSettings.value(KEY).toStringList();
    cPaths.removeAll(QString::fromStdWString(strPath));
    cSettings.setValue(KEY, cPaths);
}

void RecentDocuments::vClear()
{
    cOpenSettings().remove(KEY);
}

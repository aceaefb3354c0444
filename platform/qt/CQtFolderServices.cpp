/*
 * Finds the folder for the application's own data, creating it if needed, and the resources
 * folder, looked for in a fixed order.
 */
#include "platform/qt/CQtFolderServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

std::string CQtFolderServices::strGetAppSupportFolder()
{
    const QString strPath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(strPath);
    return QDir::cleanPath(strPath).toStdString();
}

std::string CQtFolderServices::strGetResourcesFolder()
{
    // An override is returned as it is, without checking that it exists.
    if (!m_strResourcesOverride.empty())
        return m_strResourcesOverride;
    // A build tree holds the resources beside the executable; an install keeps them under share/qov.
    const QString strExeDir = QCoreApplication::applicationDirPath();
    for (const QString& strCandidate : {strExeDir + "/resources", strExeDir + "/../share/qov/resources"})
    {
        if (QDir(strCandidate).exists())
            return QDir::cleanPath(strCandidate).toStdString();
    }
    // Neither candidate exists, so the path fixed at build time is used.
    return QOV_RESOURCES_DIR;
}

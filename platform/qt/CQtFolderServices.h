#pragma once

#include "platform/CPlatformServices.h"

// Folders on Linux: the application data location and the resources beside the executable.
class CQtFolderServices : public CFolderServices
{
public:
    std::string strGetAppSupportFolder() override;
    std::string strGetResourcesFolder() override;

    // Points the resources folder somewhere else (tests, relocated installs).
    void vSetResourcesFolder(const std::string& strFolder) { m_strResourcesOverride = strFolder; }

private:
    std::string m_strResourcesOverride;
};

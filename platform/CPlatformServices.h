#pragma once

#include <functional>
#include <string>

// Where the program keeps and finds its files.
class CFolderServices
{
public:
    virtual ~CFolderServices() = default;

    // The application-support folder (created on first use), without a trailing slash.
    virtual std::string strGetAppSupportFolder() = 0;
    // The folder holding "Firmware", "ModuleLibraries" and "images", without a trailing slash.
    virtual std::string strGetResourcesFolder() = 0;
};

// The one queue of work for the main thread.
class CMainThreadQueue
{
public:
    virtual ~CMainThreadQueue() = default;

    // Runs fnWork later on the main thread, in posting order. Safe from any thread.
    virtual void vPost(std::function<void()> fnWork) = 0;
    virtual bool bIsMainThread() const = 0;
};

// The services the window system provides to the model. Installed once at start-up, before the core exists.
struct CPlatformServices
{
    CFolderServices* pcFolders = nullptr;
    CMainThreadQueue* pcMainThreadQueue = nullptr;
};

void vInstallPlatformServices(const CPlatformServices& cServices);
const CPlatformServices& cGetPlatformServices();

// Convenience accessors; each requires its service to be installed.
CFolderServices& cFolders();
CMainThreadQueue& cMainThreadQueue();

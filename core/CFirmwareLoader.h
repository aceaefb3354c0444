#pragma once

#include "core/FirmwareHeader.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class CDevice;

// One firmware load into a device, as its load window runs it: the header check, the user's confirmation, the
// start through the device, and the progress the device's communications code reports from its thread. The
// window attaches itself as the view; reports reach the view on the main thread in the order they were made,
// and nothing once the view is gone.
class CFirmwareLoader : public std::enable_shared_from_this<CFirmwareLoader>
{
public:
    // Share done in hundredths of a percent below this; this value itself reports the finished load.
    static constexpr uint32_t PROGRESS_COMPLETE = 10000;

    // What shows the load. Called on the main thread only.
    class CView
    {
    public:
        virtual ~CView() = default;
        virtual void vSetProgress(uint32_t ulValue) = 0;
        // While a load runs the window's title bar cannot close it.
        virtual void vSetCloseButtonHidden(bool bHidden) = 0;
        // The load finished and the user was told: the window ends with 1.
        virtual void vLoadComplete() = 0;
    };

    CFirmwareLoader(CDevice& cDevice, std::wstring strHostFilename, EFirmwareHeaderLayout eLayout);

    // Main thread. Checks the file's header against the device, asks to go on and starts the upload; does
    // nothing while a load runs.
    void loadFirmwarePressed();

    // Any thread. Below PROGRESS_COMPLETE the value is shown; PROGRESS_COMPLETE ends a running load once.
    // False for a value not taken.
    bool updateProgressBar(uint32_t ulValue);

    // Main thread; null detaches the view, after which reports do nothing.
    void vSetView(CView* pcView);

    bool bIsLoading() const { return m_bLoading; }
    const std::wstring& strGetHostFilename() const { return m_strHostFilename; }

private:
    // Runs fnStep with the view on the main thread, if the loader and its view are still there then.
    template <typename F> void vPostToView(F fnStep);

    CDevice& m_cDevice;
    const std::wstring m_strHostFilename;
    const EFirmwareHeaderLayout m_eLayout;
    // Set on the main thread when the upload starts, cleared by the report of its end on any thread.
    std::atomic<bool> m_bLoading = false;
    std::mutex m_cViewMutex;
    CView* m_pcView = nullptr;
};

/*
 * Checks a firmware file, starts its upload and carries progress to the window showing it. The
 * start runs on the main thread, while reports may come from any thread and are posted to the main
 * thread's queue. The loading flag links the two: it is set once the device accepts the upload and
 * cleared by the report of completion.
 */
#include "core/CFirmwareLoader.h"

#include "core/UserInterfaceBridge.h"
#include "devices/CDevice.h"
#include "platform/CPlatformServices.h"

#include <cstdio>

CFirmwareLoader::CFirmwareLoader(CDevice& cDevice, std::wstring strHostFilename, EFirmwareHeaderLayout eLayout)
    : m_cDevice(cDevice), m_strHostFilename(std::move(strHostFilename)), m_eLayout(eLayout)
{
}

void CFirmwareLoader::loadFirmwarePressed()
{
    if (m_bLoading)
        return;
    // A file that cannot be opened is left to the device, whose own start refuses it.
    if (const std::optional<CFirmwareHeader> oHeader = oReadFirmwareHeader(m_strHostFilename, m_eLayout))
    {
        if (oHeader->lSignature != lFirmwareSignature(m_eLayout))
        {
            bShowMessageBox("Firmware file does not contain correct signature. Aborting.", 0);
            return;
        }
        const uint32_t ulDeviceVersion = m_cDevice.ulGetFirmwareVersion();
        // The file must be strictly newer: on a device at 5, a file at 5 is refused and one at 6
        // passes. A device version of 0 refuses every file.
        if (ulDeviceVersion == 0 || static_cast<int64_t>(oHeader->lVersion) <= static_cast<int64_t>(ulDeviceVersion))
        {
            bShowMessageBox("Firmware file version invalid. Aborting.", 0);
            return;
        }
    }
    if (!bShowMessageBox("Don't touch ANYTHING while firmware is loading. Are you sure you want to continue?", 1))
        return;
    if (m_strHostFilename.empty() || !m_cDevice.vStartFirmwareUpgrade(m_strHostFilename))
        return;
    m_bLoading = true;
    std::lock_guard<std::mutex> cLock(m_cViewMutex);
    if (m_pcView != nullptr)
        m_pcView->vSetCloseButtonHidden(true);
}

bool CFirmwareLoader::updateProgressBar(uint32_t ulValue)
{
    std::printf("Set firmware load progress bar %u\n", ulValue);
    if (ulValue < PROGRESS_COMPLETE)
    {
        vPostToView([ulValue](CView& cView) { cView.vSetProgress(ulValue); });
        return true;
    }
    bool bWasLoading = true;
    // The exchange lets a single report end the load: a second 10000 finds the flag already false
    // and is refused, as is 10001 at any time.
    if (ulValue > PROGRESS_COMPLETE || !m_bLoading.compare_exchange_strong(bWasLoading, false))
        return false;
    vPostToView(
        [](CView& cView)
        {
            cView.vSetCloseButtonHidden(false);
            bShowMessageBox("Firmware load complete. Now reboot the device.", 0);
            cView.vLoadComplete();
        });
    return true;
}

void CFirmwareLoader::vSetView(CView* pcView)
{
    std::lock_guard<std::mutex> cLock(m_cViewMutex);
    m_pcView = pcView;
}

template <typename F> void CFirmwareLoader::vPostToView(F fnStep)
{
    // The shared pointer keeps the loader alive until the job has run, so a loader must be owned
    // by a shared_ptr before it reports.
    cMainThreadQueue().vPost(
        [pcSelf = shared_from_this(), fnStep]
        {
            CView* pcView = nullptr;
            {
                // The view is read when the job runs, so one detached meanwhile is not called. The
                // mutex is let go before the step, since vSetView takes it too and it is not
                // recursive.
                std::lock_guard<std::mutex> cLock(pcSelf->m_cViewMutex);
                pcView = pcSelf->m_pcView;
            }
            if (pcView != nullptr)
                fnStep(*pcView);
        });
}

/*
 * Runs a firmware load window on one thread while progress reports arrive from another. The loader
 * is published under the mutex for as long as its window runs, and reports are passed to whichever
 * loader is published.
 */
#include "core/CFirmwareDialogSlot.h"

#include "core/CFileSystemPath.h"
#include "core/CFirmwareLoader.h"
#include "core/UserInterfaceBridge.h"
#include "platform/CPlatformServices.h"

uint32_t CFirmwareDialogSlot::ulRunDialog(CDevice& cDevice, const std::wstring& strPath)
{
    // None ships with the program: without one for the family there is nothing to load, and the user learns where
    // to put one.
    if (strPath.empty())
    {
        bShowMessageBox(CXPString("There is no firmware image for this unit. Copy the image into " +
                                  strWideToUtf8(strGetUserResourceFolder(L"Firmware")) +
                                  " and start Qov again, then choose Upgrade Firmware."),
                        0);
        return 0;
    }
    auto pcLoader = std::make_shared<CFirmwareLoader>(cDevice, strPath, m_eLayout);
    {
        // Published before the window opens so that the first report finds it. The lock ends here,
        // since holding it while the window runs would block every report.
        std::lock_guard<std::mutex> cLock(m_cMutex);
        m_pcCurrent = pcLoader;
    }
    const uint32_t ulResult = cWindowServices().ulRunFirmwareLoadDialog(*pcLoader);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_pcCurrent.reset();
    return ulResult;
}

bool CFirmwareDialogSlot::bUpdateProgressBar(uint32_t ulValue)
{
    std::shared_ptr<CFirmwareLoader> pcLoader;
    {
        // The copied pointer keeps the loader alive if the window ends during the report.
        std::lock_guard<std::mutex> cLock(m_cMutex);
        pcLoader = m_pcCurrent;
    }
    if (!pcLoader)
        return false;
    pcLoader->updateProgressBar(ulValue);
    // True means a loader was there, even if it refused the value.
    return true;
}

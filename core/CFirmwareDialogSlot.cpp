#include "core/CFirmwareDialogSlot.h"

#include "core/CFirmwareLoader.h"
#include "platform/CPlatformServices.h"

uint32_t CFirmwareDialogSlot::ulRunDialog(CDevice& cDevice, const std::wstring& strPath)
{
    auto pcLoader = std::make_shared<CFirmwareLoader>(cDevice, strPath, m_eLayout);
    {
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
        std::lock_guard<std::mutex> cLock(m_cMutex);
        pcLoader = m_pcCurrent;
    }
    if (!pcLoader)
        return false;
    pcLoader->updateProgressBar(ulValue);
    return true;
}

/*
 * Carries a worker thread's progress reports to a window on the main thread. vArm opens a piece of
 * work, bSetPercent and vAbandon act on it under one mutex and post steps to the main-thread
 * queue, and ulRun shows the window and closes the work. Each posted step carries the number of
 * its work, and vArm, vDisarm and ulRun raise that number, so a step left in the queue cannot
 * touch a later window.
 */
#include "core/CProgressDialogSlot.h"

#include "platform/CPlatformServices.h"

#include <algorithm>
#include <climits>

CProgressDialogSlot::CProgressDialogSlot() : m_pcState(std::make_shared<CState>()) {}

void CProgressDialogSlot::vArm(uint32_t ulOwner)
{
    std::lock_guard<std::mutex> cLock(m_pcState->cMutex);
    m_pcState->bArmed = true;
    m_pcState->bEnded = false;
    m_pcState->ulResult = 0;
    m_pcState->ulOwner = ulOwner;
    ++m_pcState->ulWork;
}

void CProgressDialogSlot::vDisarm()
{
    std::lock_guard<std::mutex> cLock(m_pcState->cMutex);
    m_pcState->bArmed = false;
    m_pcState->pcView = nullptr;
    ++m_pcState->ulWork;
}

void CProgressDialogSlot::vRunWork(uint32_t ulOwner, const std::function<bool()>& fnStart)
{
    vArm(ulOwner);
    if (fnStart())
        ulRun();
    else
        vDisarm();
}

bool CProgressDialogSlot::bSetPercentFor(uint32_t ulOwner, uint32_t ulPercent)
{
    // Without the clamp a value such as 0x80000000 would turn negative in the cast and be ignored;
    // clamped, it lies above LAST_STEP and ends the work.
    return bIsRunningFor(ulOwner) && bSetPercent(static_cast<int32_t>(std::min<uint32_t>(ulPercent, INT32_MAX)));
}

uint32_t CProgressDialogSlot::ulRun()
{
    bool bEnded = false;
    {
        std::lock_guard<std::mutex> cLock(m_pcState->cMutex);
        if (!m_pcState->bArmed)
            return 0;
        bEnded = m_pcState->bEnded;
    }
    // The lock is released before this call, because the window attaches through vSetView, which
    // takes the same non-recursive mutex.
    const uint32_t ulWindow = bEnded ? 0 : cWindowServices().ulRunProgressDialog(*this);
    std::lock_guard<std::mutex> cLock(m_pcState->cMutex);
    // A reported end wins over the window's own result, for instance when the window closes just
    // as the last report comes.
    const uint32_t ulResult = m_pcState->bEnded ? m_pcState->ulResult : ulWindow;
    m_pcState->bArmed = false;
    m_pcState->pcView = nullptr;
    ++m_pcState->ulWork;
    return ulResult;
}

bool CProgressDialogSlot::bSetPercent(int32_t lPercent)
{
    std::lock_guard<std::mutex> cLock(m_pcState->cMutex);
    if (!m_pcState->bArmed)
        return false;
    if (m_pcState->bEnded)
        return true;
    // 99 still moves the bar and 100 ends the work; a negative value changes nothing yet counts as
    // taken.
    if (lPercent > LAST_STEP)
        vEndLocked(1);
    else if (lPercent >= 0)
        vPostToView(m_pcState->ulWork, [lPercent](CView& cView) { cView.vSetProgress(lPercent); });
    return true;
}

bool CProgressDialogSlot::bIsRunningFor(uint32_t ulOwner) const
{
    std::lock_guard<std::mutex> cLock(m_pcState->cMutex);
    return m_pcState->bArmed && !m_pcState->bEnded && m_pcState->ulOwner == ulOwner;
}

void CProgressDialogSlot::vAbandon(uint32_t ulOwner)
{
    std::lock_guard<std::mutex> cLock(m_pcState->cMutex);
    if (m_pcState->bArmed && !m_pcState->bEnded && m_pcState->ulOwner == ulOwner)
        vEndLocked(0);
}

void CProgressDialogSlot::vSetView(CView* pcView)
{
    std::lock_guard<std::mutex> cLock(m_pcState->cMutex);
    m_pcState->pcView = pcView;
    // The end may have been reported before the window was up to take it.
    if (pcView != nullptr && m_pcState->bEnded)
        vEndLocked(m_pcState->ulResult);
}

void CProgressDialogSlot::vEndLocked(uint32_t ulResult)
{
    m_pcState->bEnded = true;
    m_pcState->ulResult = ulResult;
    vPostToView(m_pcState->ulWork, [ulResult](CView& cView) { cView.vEnd(ulResult); });
}

template <typename F> void CProgressDialogSlot::vPostToView(uint32_t ulWork, F fnStep)
{
    cMainThreadQueue().vPost(
        [pcState = m_pcState, ulWork, fnStep]
        {
            // The view is looked up when the step runs, not when it was posted, and the lock is
            // dropped before fnStep so that the view may call back into the slot.
            CView* pcView = nullptr;
            {
                std::lock_guard<std::mutex> cLock(pcState->cMutex);
                if (pcState->ulWork == ulWork)
                    pcView = pcState->pcView;
            }
            if (pcView != nullptr)
                fnStep(*pcView);
        });
}

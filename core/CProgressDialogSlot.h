#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

// The progress window of one kind of long operation that a worker thread reports on (settings sent to a unit
// section by section). The opener arms it before the work starts and then runs the window; the worker reports
// percentages from its thread, and the owner's loss (the unit went away) cuts the work off. Work that ends
// before the window is up ends the run at once, so the window never waits for a report that has already come.
class CProgressDialogSlot
{
public:
    // Percentages up to this move the bar; above it the work has reached its end.
    static constexpr int32_t LAST_STEP = 99;

    // What shows the progress. Called on the main thread only.
    class CView
    {
    public:
        virtual ~CView() = default;
        virtual void vSetProgress(int32_t lPercent) = 0;
        // The window ends with the result: 1 when the work reached its end, 0 when it was cut off.
        virtual void vEnd(uint32_t ulResult) = 0;
    };

    CProgressDialogSlot();

    // Main thread. Reports are taken from now on, for the work of the owner (a device id).
    void vArm(uint32_t ulOwner);
    // Main thread. Stops taking reports when the armed work never started.
    void vDisarm();
    // Main thread. Runs the window unless the work has ended already, then stops taking reports. 1 when the
    // work reached its end, 0 when it was cut off or the window was closed.
    uint32_t ulRun();
    // Any thread. 0 to 99 moves the bar; above 99 ends the window with 1. False when no work is armed.
    bool bSetPercent(int32_t lPercent);
    // Any thread. Whether the owner's work is armed and has not ended.
    bool bIsRunningFor(uint32_t ulOwner) const;
    // Any thread. The owner's work was cut off: the window ends with 0. Another owner's loss changes nothing.
    void vAbandon(uint32_t ulOwner);
    // Main thread. Arms for the owner before fnStart sends the work (the unit may take all of it before the window
    // shows), then runs the window when fnStart says the work went to a unit online, else disarms.
    void vRunWork(uint32_t ulOwner, const std::function<bool()>& fnStart);
    // Any thread. Moves the bar by the owner's report, clamped; another owner's report moves nothing and answers
    // false.
    bool bSetPercentFor(uint32_t ulOwner, uint32_t ulPercent);
    // Main thread. The window attaches itself while it runs; null detaches it.
    void vSetView(CView* pcView);

private:
    struct CState
    {
        std::mutex cMutex;
        bool bArmed = false;
        bool bEnded = false;
        uint32_t ulResult = 0;
        uint32_t ulOwner = 0;
        // One per armed work: steps posted for an earlier one are dropped.
        uint32_t ulWork = 0;
        CView* pcView = nullptr;
    };
    // Ends the armed work with the result; the caller holds the state's mutex.
    void vEndLocked(uint32_t ulResult);
    // Runs fnStep with the view on the main thread, if that work's window is still up then.
    template <typename F> void vPostToView(uint32_t ulWork, F fnStep);

    // Shared with the posted steps, which may run after the slot has gone.
    std::shared_ptr<CState> m_pcState;
};

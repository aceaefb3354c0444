// The Vyb editor (a type-406 panel, which takes the Vek panes too): construction, a full redraw of each page with no
// pane, of the Panes page with a pane of each kind selected, and a refresh from the device followed by a full redraw.
// It has no meters.
#include "EditorPanelBench.h"
#include "devices/wallpanels/CVybDevice.h"
#include "panels/wallpanels/CVybControlPanel.h"

namespace
{
using CVybPanelBench = CEditorPanelBench<CVybDevice, CVybControlPanel, 406>;

// The argument is the page shown: 75 panes, 76 timed presets, 77 settings.
void vVybPageRedraw(benchmark::State& cState)
{
    CVybPanelBench::vFullRedrawAfter(cState,
                                     [&](CVybPanelBench& cBench)
                                     {
                                         cBench.cPanel().vSetSize(cBench.cFull());
                                         cBench.cPanel().vSetPage(static_cast<uint32_t>(cState.range(0)));
                                     });
}

// The argument is the add-pane menu's tag of the pane shown (3, 4, 5, 35, 63, 103 or 104).
void vVybPaneRedraw(benchmark::State& cState)
{
    CVybPanelBench::vFullRedrawAfter(cState,
                                     [&](CVybPanelBench& cBench)
                                     {
                                         cBench.cPanel().vSetSize(cBench.cFull());
                                         cBench.cDevice().vAddPage(static_cast<uint32_t>(cState.range(0)));
                                         cBench.cServices().cQueue().ulRunPending();
                                     });
}

// What the device asks of the editor when the panel reports: the refresh, then the redraw it leads to.
void vVybRefreshRedraw(benchmark::State& cState)
{
    CVybPanelBench cBench;
    cBench.cPanel().vSetSize(cBench.cFull());
    cBench.cDevice().vAddPage(4);
    cBench.cServices().cQueue().ulRunPending();
    for (auto _ : cState)
    {
        cBench.cPanel().vRefresh();
        cBench.cPanel().vDraw(cBench.cContext(), cBench.cFull());
    }
}

BENCHMARK(CVybPanelBench::vConstruction)->Name("VybPanelConstruction")->Unit(benchmark::kMillisecond);
BENCHMARK(vVybPageRedraw)->Name("VybPanelFullRedraw")->DenseRange(75, 77)->Unit(benchmark::kMicrosecond);
BENCHMARK(vVybPaneRedraw)
    ->Name("VybPanelPaneRedraw")
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Arg(35)
    ->Arg(63)
    ->Arg(103)
    ->Arg(104)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(vVybRefreshRedraw)->Name("VybPanelRefreshRedraw")->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return iRunEditorBenchmarks(argc, argv);
}

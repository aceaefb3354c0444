// The Gir editor: construction and a full redraw with no page selected and with a page of each kind selected. It
// has no meters.
#include "EditorPanelBench.h"
#include "devices/wallpanels/CGirDevice.h"
#include "panels/wallpanels/CGirControlPanel.h"

namespace
{
using CGirPanelBench = CEditorPanelBench<CGirDevice, CGirControlPanel, 401>;

// The argument is the add-page menu's tag of the page shown (3, 4, 5 or 35), 0 for none.
void vGirFullRedraw(benchmark::State& cState)
{
    CGirPanelBench::vFullRedrawAfter(cState,
                                     [&](CGirPanelBench& cBench)
                                     {
                                         cBench.cPanel().vSetSize(cBench.cFull());
                                         if (cState.range(0) != 0)
                                             cBench.cDevice().vAddPage(static_cast<uint32_t>(cState.range(0)));
                                         cBench.cServices().cQueue().ulRunPending();
                                     });
}

BENCHMARK(CGirPanelBench::vConstruction)->Name("GirPanelConstruction")->Unit(benchmark::kMillisecond);
BENCHMARK(vGirFullRedraw)
    ->Name("GirPanelFullRedraw")
    ->Arg(0)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Arg(35)
    ->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return iRunEditorBenchmarks(argc, argv);
}

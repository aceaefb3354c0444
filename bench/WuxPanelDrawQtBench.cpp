// The Wux editor (one channel shown at a time, eight module columns): construction, a full redraw of each page and
// of the input page's dynamic-EQ view, and a meter-only redraw.
#include "EditorPanelBench.h"
#include "devices/wux/CWuxDevice.h"
#include "panels/wux/CWuxControlPanel.h"

namespace
{
using CWuxPanelBench = CEditorPanelBench<CWuxDevice, CWuxControlPanel, CWuxDevice::WUX_TYPE>;

void vDEQViewRedraw(benchmark::State& cState)
{
    CWuxPanelBench::vFullRedrawAfter(cState,
                                     [](CWuxPanelBench& cBench)
                                     {
                                         cBench.cPanel().vSetInputPageView(CWuxControlPanel::VIEW_DEQ);
                                         cBench.cPanel().vSetPage(CWuxControlPanel::PAGE_INPUT_PROC);
                                     });
}

BENCHMARK(CWuxPanelBench::vConstruction)->Name("WuxPanelConstruction")->Unit(benchmark::kMillisecond);
BENCHMARK(CWuxPanelBench::vFullRedraw)
    ->Name("WuxPanelFullRedraw")
    ->DenseRange(0, 5)
    ->Arg(CWuxControlPanel::PAGE_MODULE_EDITOR)
    ->Arg(CWuxControlPanel::PAGE_FAILOVER)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(vDEQViewRedraw)->Name("WuxPanelDEQViewRedraw")->Unit(benchmark::kMicrosecond);
BENCHMARK(CWuxPanelBench::vMeterOnlyRedraw)->Name("WuxPanelMeterOnlyRedraw")->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return iRunEditorBenchmarks(argc, argv);
}

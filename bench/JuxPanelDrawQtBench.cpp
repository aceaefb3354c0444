// The Jux editor (its controls for sixteen channel slots): construction, a full redraw of each page, and a
// meter-only redraw.
#include "EditorPanelBench.h"
#include "devices/jux/CJuxDevice.h"
#include "panels/jux/CJuxControlPanel.h"

namespace
{
using CJuxPanelBench = CEditorPanelBench<CJuxDevice, CJuxControlPanel, 501>;
BENCHMARK(CJuxPanelBench::vConstruction)->Name("JuxPanelConstruction")->Unit(benchmark::kMillisecond);
BENCHMARK(CJuxPanelBench::vFullRedraw)
    ->Name("JuxPanelFullRedraw")
    ->DenseRange(0, 8)
    ->Arg(39)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(CJuxPanelBench::vMeterOnlyRedraw)->Name("JuxPanelMeterOnlyRedraw")->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return iRunEditorBenchmarks(argc, argv);
}

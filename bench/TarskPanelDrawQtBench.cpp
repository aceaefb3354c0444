// The Tarsk editor (its 2,305 controls): construction, a full redraw of each page and of the locked page, and a
// meter-only redraw.
#include "EditorPanelBench.h"
#include "devices/tarsk/CTarskDevice.h"
#include "panels/tarsk/CTarskControlPanel.h"

namespace
{
using CTarskPanelBench = CEditorPanelBench<CTarskDevice, CTarskControlPanel, 502>;
BENCHMARK(CTarskPanelBench::vConstruction)->Name("TarskPanelConstruction")->Unit(benchmark::kMillisecond);
BENCHMARK(CTarskPanelBench::vFullRedraw)
    ->Name("TarskPanelFullRedraw")
    ->DenseRange(0, 6)
    ->Arg(35)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(CTarskPanelBench::vMeterOnlyRedraw)->Name("TarskPanelMeterOnlyRedraw")->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return iRunEditorBenchmarks(argc, argv);
}

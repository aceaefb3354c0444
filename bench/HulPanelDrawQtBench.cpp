// The Hul editor of a four-output unit: construction, a full redraw of each page, and a meter-only redraw.
#include "EditorPanelBench.h"
#include "devices/hul/CHulDevice.h"
#include "panels/hul/CHulControlPanel.h"

namespace
{
using CHulPanelBench = CEditorPanelBench<CHulDevice, CHulControlPanel, 226>;
BENCHMARK(CHulPanelBench::vConstruction)->Name("HulPanelConstruction")->Unit(benchmark::kMillisecond);
BENCHMARK(CHulPanelBench::vFullRedraw)->Name("HulPanelFullRedraw")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(CHulPanelBench::vMeterOnlyRedraw)->Name("HulPanelMeterOnlyRedraw")->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return iRunEditorBenchmarks(argc, argv);
}

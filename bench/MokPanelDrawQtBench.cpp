// The Mok editor (its 1,342 controls): construction, a full redraw of each page, and a meter-only redraw.
#include "EditorPanelBench.h"
#include "devices/mok/CMokDevice.h"
#include "panels/mok/CMokControlPanel.h"

namespace
{
using CMokPanelBench = CEditorPanelBench<CMokDevice, CMokControlPanel, 301>;
BENCHMARK(CMokPanelBench::vConstruction)->Name("MokPanelConstruction")->Unit(benchmark::kMillisecond);
BENCHMARK(CMokPanelBench::vFullRedraw)->Name("MokPanelFullRedraw")->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK(CMokPanelBench::vMeterOnlyRedraw)->Name("MokPanelMeterOnlyRedraw")->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return iRunEditorBenchmarks(argc, argv);
}

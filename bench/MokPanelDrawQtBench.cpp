// The Mok editor: making a panel (its 1,342 controls, with the shared images already loaded by the device's own
// panel), a full redraw of each page through the Qt graphics context into an image at the layout size, and a
// meter-only redraw (each meter rectangle on its own, as the hosting view repaints them on meter traffic).
#include "core/CCore.h"
#include "devices/mok/CMokDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/mok/CMokControlPanel.h"
#include "platform/qt/CQtGraphicsContext.h"
#include "support/CScriptedServices.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <vector>

namespace
{
class CMokPanelBench
{
public:
    CMokPanelBench()
        : m_cImage(CMokControlPanel::PANEL_WIDTH, CMokControlPanel::PANEL_HEIGHT,
                   QImage::Format_ARGB32_Premultiplied),
          m_cPainter(&m_cImage), m_cContext(m_cPainter)
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(301, 0, "Bench", "");
        m_pcDevice = static_cast<CMokDevice*>(pcDevice.get());
        m_pcPanel = static_cast<CMokControlPanel*>(pcDevice->pcGetControlPanel());
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    QImage m_cImage;
    QPainter m_cPainter;
    CQtGraphicsContext m_cContext;
    CMokDevice* m_pcDevice = nullptr;
    CMokControlPanel* m_pcPanel = nullptr;
    const CXPRect m_cFull{0, 0, CMokControlPanel::PANEL_WIDTH, CMokControlPanel::PANEL_HEIGHT};
};

void BM_MokPanelConstruction(benchmark::State& cState)
{
    CMokPanelBench cBench;
    for (auto _ : cState)
    {
        CMokControlPanel cPanel(cBench.m_pcDevice, &cBench.m_cCore);
        benchmark::DoNotOptimize(cPanel.cGetControls().data());
    }
}
BENCHMARK(BM_MokPanelConstruction)->Unit(benchmark::kMillisecond);

void BM_MokPanelFullRedraw(benchmark::State& cState)
{
    CMokPanelBench cBench;
    cBench.m_pcPanel->vSetPage(static_cast<uint32_t>(cState.range(0)));
    cBench.m_pcPanel->vDraw(cBench.m_cContext, cBench.m_cFull);
    for (auto _ : cState)
    {
        cBench.m_pcPanel->vMarkMetersDirty();
        cBench.m_pcPanel->vDraw(cBench.m_cContext, cBench.m_cFull);
    }
}
BENCHMARK(BM_MokPanelFullRedraw)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

void BM_MokPanelMeterOnlyRedraw(benchmark::State& cState)
{
    CMokPanelBench cBench;
    cBench.m_pcPanel->vDraw(cBench.m_cContext, cBench.m_cFull);
    std::vector<CXPRect> vecMeters;
    cBench.m_pcPanel->vGetMeterLayerRects(vecMeters);
    for (auto _ : cState)
        for (const CXPRect& cMeter : vecMeters)
        {
            cBench.m_cContext.vSaveState();
            cBench.m_cContext.vClipToRect(cToDrawRect(cMeter));
            cBench.m_pcPanel->vDrawMeterLayer(cBench.m_cContext, cMeter);
            cBench.m_cContext.vRestoreState();
        }
    cState.counters["meters"] = static_cast<double>(vecMeters.size());
}
BENCHMARK(BM_MokPanelMeterOnlyRedraw)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication cApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The Tarsk editor: making a panel (its 2,305 controls, with the shared images already loaded by the device's own
// panel), a full redraw of each page through the Qt graphics context into an image at the layout size, and a
// meter-only redraw (each meter rectangle on its own, as the hosting view repaints them on meter traffic).
#include "core/CCore.h"
#include "devices/tarsk/CTarskDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/tarsk/CTarskControlPanel.h"
#include "platform/qt/CQtGraphicsContext.h"
#include "support/CScriptedServices.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <vector>

namespace
{
class CTarskPanelBench
{
public:
    CTarskPanelBench()
        : m_cImage(CTarskControlPanel::PANEL_WIDTH, CTarskControlPanel::PANEL_HEIGHT,
                   QImage::Format_ARGB32_Premultiplied),
          m_cPainter(&m_cImage), m_cContext(m_cPainter)
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(502, 0, "Bench", "");
        m_pcDevice = static_cast<CTarskDevice*>(pcDevice.get());
        m_pcPanel = static_cast<CTarskControlPanel*>(pcDevice->pcGetControlPanel());
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    QImage m_cImage;
    QPainter m_cPainter;
    CQtGraphicsContext m_cContext;
    CTarskDevice* m_pcDevice = nullptr;
    CTarskControlPanel* m_pcPanel = nullptr;
    const CXPRect m_cFull{0, 0, CTarskControlPanel::PANEL_WIDTH, CTarskControlPanel::PANEL_HEIGHT};
};

void BM_TarskPanelConstruction(benchmark::State& cState)
{
    CTarskPanelBench cBench;
    for (auto _ : cState)
    {
        CTarskControlPanel cPanel(cBench.m_pcDevice, &cBench.m_cCore);
        benchmark::DoNotOptimize(cPanel.cGetControls().data());
    }
}
BENCHMARK(BM_TarskPanelConstruction)->Unit(benchmark::kMillisecond);

void BM_TarskPanelFullRedraw(benchmark::State& cState)
{
    CTarskPanelBench cBench;
    cBench.m_pcPanel->vSetPage(static_cast<uint32_t>(cState.range(0)));
    cBench.m_pcPanel->vDraw(cBench.m_cContext, cBench.m_cFull);
    for (auto _ : cState)
    {
        cBench.m_pcPanel->vMarkMetersDirty();
        cBench.m_pcPanel->vDraw(cBench.m_cContext, cBench.m_cFull);
    }
}
BENCHMARK(BM_TarskPanelFullRedraw)->DenseRange(0, 6)->Arg(35)->Unit(benchmark::kMicrosecond);

void BM_TarskPanelMeterOnlyRedraw(benchmark::State& cState)
{
    CTarskPanelBench cBench;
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
BENCHMARK(BM_TarskPanelMeterOnlyRedraw)->Unit(benchmark::kMicrosecond);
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

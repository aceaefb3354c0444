// Drawing the Rav panel through the Qt graphics context into an image at its layout size: a full redraw of the
// main page (background and every visible control) and a meter-only redraw (each meter rectangle on its own, as
// the hosting view repaints them on meter traffic), with the shipped pictures and Qt's text measurement.
#include "core/CCore.h"
#include "devices/rav/CRavDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/rav/CRavControlPanel.h"
#include "platform/qt/CQtGraphicsContext.h"
#include "platform/qt/CQtGraphicsServices.h"
#include "support/CScopedGraphics.h"
#include "support/CScriptedServices.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <vector>

namespace
{
class CRavPanelBench
{
public:
    CRavPanelBench()
        : m_cImage(CRavControlPanel::PANEL_WIDTH, CRavControlPanel::PANEL_HEIGHT, QImage::Format_ARGB32_Premultiplied),
          m_cPainter(&m_cImage), m_cContext(m_cPainter)
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(201, 0, "Bench", "");
        m_pcPanel = static_cast<CRavControlPanel*>(pcDevice->pcGetControlPanel());
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        m_pcPanel->vDraw(m_cContext, m_cFull);
        m_pcPanel->vGetMeterLayerRects(m_vecMeters);
    }

    CScopedScriptedServices m_cServices;
    CQtGraphicsServices m_cShippedGraphics;
    CScopedGraphics m_cGraphics{m_cShippedGraphics};
    CCore m_cCore;
    QImage m_cImage;
    QPainter m_cPainter;
    CQtGraphicsContext m_cContext;
    CRavControlPanel* m_pcPanel = nullptr;
    const CXPRect m_cFull{0, 0, CRavControlPanel::PANEL_WIDTH, CRavControlPanel::PANEL_HEIGHT};
    std::vector<CXPRect> m_vecMeters;
};

void BM_RavPanelFullRedraw(benchmark::State& cState)
{
    CRavPanelBench cBench;
    for (auto _ : cState)
    {
        cBench.m_pcPanel->vMarkMetersDirty();
        cBench.m_pcPanel->vDraw(cBench.m_cContext, cBench.m_cFull);
    }
}
BENCHMARK(BM_RavPanelFullRedraw)->Unit(benchmark::kMicrosecond);

void BM_RavPanelMeterOnlyRedraw(benchmark::State& cState)
{
    CRavPanelBench cBench;
    for (auto _ : cState)
        for (const CXPRect& cMeter : cBench.m_vecMeters)
        {
            cBench.m_cContext.vSaveState();
            cBench.m_cContext.vClipToRect(cToDrawRect(cMeter));
            cBench.m_pcPanel->vDrawMeterLayer(cBench.m_cContext, cMeter);
            cBench.m_cContext.vRestoreState();
        }
    cState.counters["meters"] = static_cast<double>(cBench.m_vecMeters.size());
}
BENCHMARK(BM_RavPanelMeterOnlyRedraw)->Unit(benchmark::kMicrosecond);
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

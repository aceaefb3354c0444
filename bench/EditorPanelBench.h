// What every family editor's draw benchmark measures: making a panel (with the shared images already loaded by the
// device's own panel), a full redraw of a page through the Qt graphics context into an image at the layout size,
// and a meter-only redraw (each meter rectangle on its own, as the hosting view repaints them on meter traffic).
// The editors draw the shipped pictures and measure text with Qt, as in the program.
#pragma once

#include "core/CCore.h"
#include "devices/CDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/qt/CQtGraphicsContext.h"
#include "platform/qt/CQtGraphicsServices.h"
#include "support/CScopedGraphics.h"
#include "support/CScriptedServices.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

// One device of the type code in a core, its editor and an image of the editor's size to draw into.
template <class TDevice, class TPanel, uint32_t TYPE> class CEditorPanelBench
{
public:
    CEditorPanelBench()
        : m_cImage(TPanel::PANEL_WIDTH, TPanel::PANEL_HEIGHT, QImage::Format_ARGB32_Premultiplied),
          m_cPainter(&m_cImage), m_cContext(m_cPainter)
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(TYPE, 0, "Bench", "");
        m_pcDevice = static_cast<TDevice*>(pcDevice.get());
        m_pcPanel = static_cast<TPanel*>(pcDevice->pcGetControlPanel());
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
    }

    static void vConstruction(benchmark::State& cState)
    {
        CEditorPanelBench cBench;
        for (auto _ : cState)
        {
            TPanel cPanel(cBench.m_pcDevice, &cBench.m_cCore);
            benchmark::DoNotOptimize(cPanel.cGetControls().data());
        }
        cState.counters["controls"] = static_cast<double>(cBench.m_pcPanel->cGetControls().size());
    }

    // The page is the benchmark's argument.
    static void vFullRedraw(benchmark::State& cState)
    {
        vFullRedrawAfter(cState, [&](CEditorPanelBench& cBench)
                         { cBench.m_pcPanel->vSetPage(static_cast<uint32_t>(cState.range(0))); });
    }

    // A full redraw of what fnPrepare (called with the bench) leaves the panel showing.
    template <class TPrepare> static void vFullRedrawAfter(benchmark::State& cState, const TPrepare& fnPrepare)
    {
        CEditorPanelBench cBench;
        fnPrepare(cBench);
        cBench.m_pcPanel->vDraw(cBench.m_cContext, cBench.m_cFull);
        for (auto _ : cState)
        {
            cBench.m_pcPanel->vMarkMetersDirty();
            cBench.m_pcPanel->vDraw(cBench.m_cContext, cBench.m_cFull);
        }
    }

    static void vMeterOnlyRedraw(benchmark::State& cState)
    {
        CEditorPanelBench cBench;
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

    CScopedScriptedServices& cServices() { return m_cServices; }
    TDevice& cDevice() { return *m_pcDevice; }
    TPanel& cPanel() { return *m_pcPanel; }
    CGraphicsContext& cContext() { return m_cContext; }
    const CXPRect& cFull() const { return m_cFull; }

private:
    CScopedScriptedServices m_cServices;
    CQtGraphicsServices m_cShippedGraphics;
    CScopedGraphics m_cGraphics{m_cShippedGraphics};
    CCore m_cCore;
    QImage m_cImage;
    QPainter m_cPainter;
    CQtGraphicsContext m_cContext;
    TDevice* m_pcDevice = nullptr;
    TPanel* m_pcPanel = nullptr;
    const CXPRect m_cFull{0, 0, TPanel::PANEL_WIDTH, TPanel::PANEL_HEIGHT};
};

// Runs the benchmarks offscreen unless a platform is asked for.
inline int iRunEditorBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication cApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

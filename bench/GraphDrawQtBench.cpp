// Drawing through the Qt graphics context into an image at layout size: a 12-band parametric EQ graph with every
// band's curve recomputed and the total drawn, the same graph redrawn from its cached curves, and a full redraw of
// the system view holding 64 module blocks.
#include "controls/CModuleObjectControl.h"
#include "controls/CPEQControl.h"
#include "core/CCore.h"
#include "devices/CFilterObj.h"
#include "panels/CBaseControlPanel.h"
#include "panels/CSystemView.h"
#include "platform/qt/CQtGraphicsContext.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <cstring>
#include <memory>

namespace
{
// The test device, the graph's binding and the system view's icons all use this id, so they must
// keep agreeing.
constexpr int32_t DEVICE_ID = 7;

class CBenchPanel : public CBaseControlPanel
{
public:
    using CBaseControlPanel::CBaseControlPanel;
    CXPString strGetTitle() override { return "Bench"; }
};

// A core with one device, and an image with a Qt context painting on it.
class CDrawingBench
{
public:
    CDrawingBench(int iWidth, int iHeight)
        : m_cImage(iWidth, iHeight, QImage::Format_ARGB32_Premultiplied), m_cPainter(&m_cImage), m_cContext(m_cPainter)
    {
        m_cCore.vAddDevice(std::make_unique<CTestDevice>(&m_cCore, DEVICE_ID), 0, false);
    }

    // Declaration order matters: the core is built after the services and destroyed before them,
    // and the painter opens on a finished image and ends before that image goes.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    QImage m_cImage;
    QPainter m_cPainter;
    CQtGraphicsContext m_cContext;
};

// Twelve bands of every EQ kind spread over the axis, on a graph of the panels' size.
class CPEQBench : public CDrawingBench
{
public:
    CPEQBench() : CDrawingBench(440, 230)
    {
        // The panel receives the graph by unique_ptr, so m_pcGraph only borrows it while m_cPanel
        // lives. The empty rectangle is replaced once the bands are in.
        m_pcGraph = m_cPanel.pcAddControl(
            std::make_unique<CPEQControl>(&m_cPanel, CXPRect{}, CControlBinding(DEVICE_ID, 0, 3, 99, 0, 0), 0));
        for (size_t i = 0; i < m_acBands.size(); ++i)
        {
            uint8_t aucBlock[CFilterObj::BLOCK_BYTES] = {};
            // Doubles with each band, from 3000 for band 0 to 3000 << 11 = 6144000 for band 11,
            // well inside 32 bits.
            const uint32_t ulFrequency = 3000u << i;
            const int32_t lGain = i % 2 == 0 ? 600 : -900;
            const uint32_t ulQ = 70 + 20 * static_cast<uint32_t>(i);
            std::memcpy(aucBlock, &ulFrequency, 4);
            std::memcpy(aucBlock + 4, &lGain, 4);
            std::memcpy(aucBlock + 8, &ulQ, 4);
            // Nine kinds over twelve bands: bands 9, 10 and 11 wrap round to kinds 0, 1 and 2.
            aucBlock[12] = static_cast<uint8_t>(i % 9);
            m_acBands[i].ulReadBlock(aucBlock, sizeof(aucBlock));
            m_pcGraph->vAddCurve(&m_acBands[i]);
        }
        m_pcGraph->vSetRect(CXPRect{0, 0, 440, 230});
        m_pcGraph->vInvalidateCurves();
        m_pcGraph->vSetSelectedBand(3);
        // Drawing once here fills the curve cache, so BM_PEQGraphRedrawn, which doesn't
        // invalidate, enters its timed loop with the curves already computed.
        m_pcGraph->vDraw(m_cContext, m_pcGraph->m_cRect);
    }

    CBenchPanel m_cPanel{&m_cCore};
    std::array<CFilterObj, 12> m_acBands;
    CPEQControl* m_pcGraph = nullptr;
};

void BM_PEQGraphRecomputedAndDrawn(benchmark::State& cState)
{
    CPEQBench cBench;
    for (auto _ : cState)
    {
        // Without this, each pass would reuse the curves cached by the constructor's draw and
        // measure the same as the plain redraw.
        cBench.m_pcGraph->vInvalidateCurves();
        cBench.m_pcGraph->vDraw(cBench.m_cContext, cBench.m_pcGraph->m_cRect);
    }
}
BENCHMARK(BM_PEQGraphRecomputedAndDrawn)->Unit(benchmark::kMicrosecond);

void BM_PEQGraphRedrawn(benchmark::State& cState)
{
    CPEQBench cBench;
    for (auto _ : cState)
        cBench.m_pcGraph->vDraw(cBench.m_cContext, cBench.m_pcGraph->m_cRect);
}
BENCHMARK(BM_PEQGraphRedrawn)->Unit(benchmark::kMicrosecond);

void BM_SystemViewFullRedraw64Blocks(benchmark::State& cState)
{
    CDrawingBench cBench(1040, 740);
    CSystemView& cView = *cBench.m_cCore.pcGetSystemView();
    cView.vSetSize(CXPRect{0, 0, 1040, 740});
    for (int32_t lModule = 0; lModule < 64; ++lModule)
        cView.vAddDeviceIcon(DEVICE_ID, MACAddress{}, lModule);
    for (size_t i = 0; i < cView.cGetIcons().size(); ++i)
    {
        CModuleObjectControl& cIcon = *cView.cGetIcons()[i];
        // Eight columns 125 apart and eight rows 90 apart: icon 10 lands at 250, 90 and icon 63 at
        // 875, 630.
        cIcon.m_lCanvasX = static_cast<int32_t>(i % 8) * 125;
        cIcon.m_lCanvasY = static_cast<int32_t>(i / 8) * 90;
        cIcon.m_strLabel = "Module";
        // The rectangle is derived from the canvas position, so this has to follow the two
        // assignments above.
        cIcon.vSetRect(cView.cGetBlockRect(cIcon.m_lCanvasX, cIcon.m_lCanvasY));
    }
    const CXPRect cAll{0, 0, 1040, 740};
    for (auto _ : cState)
        cView.vDraw(cBench.m_cContext, cAll);
}
BENCHMARK(BM_SystemViewFullRedraw64Blocks)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // Has to happen before QGuiApplication is constructed, because Qt picks its platform there; a
    // value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication cApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

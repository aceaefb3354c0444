#pragma once

#include "controls/CCompGraphControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CEQGraphControl.h"
#include "controls/CGEQControl.h"
#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "devices/CDEQObj.h"
#include "devices/CDevice.h"
#include "devices/CProcObj.h"
#include "devices/CommsMessageIDs.h"
#include "devices/TestFileFolder.h"
#include "panels/CBaseControlPanel.h"
#include "support/ByteBuilder.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gmock/gmock.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Whether an editor's graphs show the curves of the settings the device holds now. A graph caches its curves and
// computes them again only when told to; each check draws the graph as a window would, takes what it shows, makes
// it compute everything again from its blocks, draws it again and compares.
class CGraphFreshness
{
public:
    explicit CGraphFreshness(CBaseControlPanel& cPanel) : m_cPanel(cPanel)
    {
        for (CBaseControl* pcControl : cPanel.cGetControls())
            if (bIsGraph(*pcControl))
                m_vecGraphs.push_back(pcControl);
    }

    // Moves what every graph shows away from the settings as they are: every band a curve is computed from in use
    // and 6 dB up, and every transfer curve's block at a ratio of 4 and a threshold 10 dB lower (edited through the
    // core, not sent). Then every graph computes what it shows, and that is remembered.
    void vMoveAndSettle()
    {
        std::vector<const CProcObj*> vecBlocks;
        for (CBaseControl* pcGraph : m_vecGraphs)
        {
            vBlocksOf(*pcGraph, vecBlocks);
            if (auto* pcComp = dynamic_cast<CCompGraphControl*>(pcGraph))
                vMoveTransferCurve(*pcComp);
        }
        std::sort(vecBlocks.begin(), vecBlocks.end());
        vecBlocks.erase(std::unique(vecBlocks.begin(), vecBlocks.end()), vecBlocks.end());
        for (const CProcObj* pcBlock : vecBlocks)
        {
            CControlMessage cGain;
            cGain.m_lParameter = GAIN_PARAMETER;
            cGain.m_lValueKind = VALUE_GAIN;
            cGain.m_lValue = 600;
            cGain.m_lValue2 = 600;
            CControlMessage cInUse;
            cInUse.m_lParameter =
                dynamic_cast<const CDEQObj*>(pcBlock) != nullptr ? DEQ_BYPASS_PARAMETER : FILTER_BYPASS_PARAMETER;
            cInUse.m_lValueKind = VALUE_FLAG;
            // The test's own edits of the device's blocks, as a unit's report would make them.
            for (const CControlMessage& cEdit : {cGain, cInUse})
                const_cast<CProcObj*>(pcBlock)->pcSetParameter(cEdit, false);
        }
        m_vecSettled.clear();
        for (CBaseControl* pcGraph : m_vecGraphs)
            m_vecSettled.push_back(vecComputedAfresh(*pcGraph));
    }

    // What the graphs show against what their blocks give now.
    struct CComparison
    {
        // The graphs that show other curves than their blocks give, each named by its class, channel and place.
        std::vector<std::string> vecStale;
        // How many graphs' blocks give other curves than when they settled: the path under test changed them.
        size_t ulChanged = 0;
    };
    CComparison cCompare()
    {
        CComparison cComparison;
        for (size_t ulGraph = 0; ulGraph < m_vecGraphs.size(); ++ulGraph)
        {
            CBaseControl& cGraph = *m_vecGraphs[ulGraph];
            const std::vector<double> vecShown = vecShownBy(cGraph);
            const std::vector<double> vecFresh = vecComputedAfresh(cGraph);
            if (!bSame(vecShown, vecFresh))
                cComparison.vecStale.push_back(strName(cGraph));
            if (!bSame(vecFresh, m_vecSettled[ulGraph]))
                ++cComparison.ulChanged;
        }
        return cComparison;
    }

private:
    static constexpr int32_t GAIN_PARAMETER = 1;
    static constexpr int32_t FILTER_BYPASS_PARAMETER = 5;
    static constexpr int32_t DEQ_BYPASS_PARAMETER = 11;
    static constexpr int32_t COMPRESSOR_OBJECT = 5;
    static constexpr int32_t DEQ_OBJECT = 6;

    static bool bIsGraph(CBaseControl& cControl)
    {
        return dynamic_cast<CEQGraphControl*>(&cControl) != nullptr ||
               dynamic_cast<CEQButtonControl*>(&cControl) != nullptr ||
               dynamic_cast<CCompGraphControl*>(&cControl) != nullptr ||
               dynamic_cast<CGEQControl*>(&cControl) != nullptr;
    }

    static void vBlocksOf(CBaseControl& cGraph, std::vector<const CProcObj*>& vecBlocks)
    {
        if (auto* pcEQ = dynamic_cast<CEQGraphControl*>(&cGraph))
            for (size_t ulCurve = 0; ulCurve < pcEQ->ulGetCurveCount(); ++ulCurve)
                vecBlocks.push_back(pcEQ->cGetCurve(ulCurve).m_pcBlock);
        if (auto* pcThumb = dynamic_cast<CEQButtonControl*>(&cGraph))
            for (const auto& pcCurve : pcThumb->cGetCurves())
                vecBlocks.push_back(pcCurve->m_pcBlock);
        vecBlocks.erase(std::remove(vecBlocks.begin(), vecBlocks.end(), nullptr), vecBlocks.end());
    }

    // The compressor (threshold 0, ratio 1) or dynamic EQ band (threshold 5, ratio 6) the graph is bound to.
    void vMoveTransferCurve(const CCompGraphControl& cGraph)
    {
        const CControlBinding& cBinding = cGraph.m_cBinding;
        const bool bCompressor = cBinding.m_lObject == COMPRESSOR_OBJECT;
        if (!bCompressor && cBinding.m_lObject != DEQ_OBJECT)
            return;
        CCore& cCore = *m_cPanel.pcGetCore();
        const CControlBinding cThresholdBinding(cBinding.m_lTarget, cBinding.m_lChannel, cBinding.m_lObject,
                                                bCompressor ? 0 : 5, cBinding.m_lIndex, 0);
        CControlMessage cThreshold = cCore.cGetControlValue(CControlMessage(cThresholdBinding));
        cThreshold.m_lValue -= 1000;
        cThreshold.m_lValue2 -= 1000;
        CControlMessage cRatio(CControlBinding(cBinding.m_lTarget, cBinding.m_lChannel, cBinding.m_lObject,
                                               bCompressor ? 1 : 6, cBinding.m_lIndex, 0));
        cRatio.m_lValueKind = VALUE_MULTIPLE;
        cRatio.m_lValue = 4;
        for (const CControlMessage& cEdit : {cThreshold, cRatio})
        {
            std::vector<CXPRect> vecRects;
            cCore.vHandleControlMessage(cEdit, vecRects, nullptr, false, false, false);
        }
    }

    // What the graph shows after a draw: every curve's magnitudes over the plot, or the transfer curve's points.
    static std::vector<double> vecShownBy(CBaseControl& cGraph)
    {
        const bool bVisible = cGraph.m_bVisible;
        cGraph.m_bVisible = true;
        CRecordingGraphicsContext cContext;
        cGraph.vDraw(cContext, cGraph.m_cRect);
        cGraph.m_bVisible = bVisible;
        std::vector<double> vecValues;
        const auto fnCurve = [&vecValues](const CResponseCurve& cCurve, uint32_t ulColumns)
        {
            for (uint32_t ulColumn = 0; ulColumn < std::min(ulColumns, cCurve.m_ulCount); ++ulColumn)
                vecValues.push_back(cCurve.dMagnitude(ulColumn));
        };
        if (auto* pcEQ = dynamic_cast<CEQGraphControl*>(&cGraph))
        {
            const CXPRect& cPlot = pcEQ->cGetPlotRect();
            for (size_t ulCurve = 0; ulCurve < pcEQ->ulGetCurveCount(); ++ulCurve)
                fnCurve(pcEQ->cGetCurve(ulCurve), static_cast<uint32_t>(std::max(cPlot.right - cPlot.left, 0)));
        }
        if (auto* pcThumb = dynamic_cast<CEQButtonControl*>(&cGraph))
            for (const auto& pcCurve : pcThumb->cGetCurves())
                fnCurve(*pcCurve, pcCurve->m_ulCount);
        if (auto* pcGEQ = dynamic_cast<CGEQControl*>(&cGraph))
            for (const auto& pcCurve : pcGEQ->cGetCurves())
                fnCurve(*pcCurve, pcCurve->m_ulCount);
        if (auto* pcComp = dynamic_cast<CCompGraphControl*>(&cGraph))
            for (const CDrawPoint& cPoint : pcComp->cGetCurvePoints())
            {
                vecValues.push_back(cPoint.dX);
                vecValues.push_back(cPoint.dY);
            }
        return vecValues;
    }

    static std::vector<double> vecComputedAfresh(CBaseControl& cGraph)
    {
        if (auto* pcEQ = dynamic_cast<CEQGraphControl*>(&cGraph))
            pcEQ->vInvalidateCurves();
        if (auto* pcThumb = dynamic_cast<CEQButtonControl*>(&cGraph))
            pcThumb->vInvalidateCurves();
        if (auto* pcGEQ = dynamic_cast<CGEQControl*>(&cGraph))
            pcGEQ->vInvalidateCurves();
        if (auto* pcComp = dynamic_cast<CCompGraphControl*>(&cGraph))
            pcComp->vRecalcCurve();
        return vecShownBy(cGraph);
    }

    static bool bSame(const std::vector<double>& vecA, const std::vector<double>& vecB)
    {
        return std::equal(vecA.begin(), vecA.end(), vecB.begin(), vecB.end(),
                          [](double dA, double dB) { return dA == dB || (std::isnan(dA) && std::isnan(dB)); });
    }

    std::string strName(CBaseControl& cGraph) const
    {
        const auto itGraph = std::find(m_vecGraphs.begin(), m_vecGraphs.end(), &cGraph);
        return cGraph.strGetClassName().m_strString + " #" + std::to_string(itGraph - m_vecGraphs.begin()) +
               " on channel " + std::to_string(cGraph.m_cBinding.m_lChannel);
    }

    CBaseControlPanel& m_cPanel;
    std::vector<CBaseControl*> m_vecGraphs;
    std::vector<std::vector<double>> m_vecSettled;
};

// The locked-preset file of a family that writes none itself, from its preset file: the archive's version word, the
// file's version 1, the password "secret" in Base64, then the preset file's records.
inline ByteVector vecLockedPresetFrom(const ByteVector& vecPresetFile)
{
    return CByteBuilder()
        .cAddBytes(ByteVector(vecPresetFile.begin(), vecPresetFile.begin() + 4))
        .cAddInt32(1)
        .cAddInt32(1)
        .cAddInt32(8)
        .cAddChars("c2VjcmV0")
        .cAddBytes(ByteVector(vecPresetFile.begin() + 4, vecPresetFile.end()));
}

// A family's device fixture with a fresh folder for the files its paths write and read.
template <typename TFixture> class CGraphRefreshFixture : public TFixture, public CTestFileFolder
{
protected:
    CGraphRefreshFixture() : CTestFileFolder("graph-refresh") {}
};

// One path that replaces a device's settings under its editor: what it keeps of the settings before the graphs move
// away from them, and how it brings them back. The editor's EQ and DEQ pages show the channel.
template <typename TDevice> struct GraphRefreshPath
{
    const char* pchName;
    uint32_t ulChannel;
    std::function<void(TDevice&)> fnKeep;
    std::function<void(TDevice&)> fnReplace;
};

// Each path on a fresh device, made with its editor showing the channel: once it has run and the main-thread queue
// is empty, no graph shows stale curves, and at least one shows other curves than before it.
template <typename TDevice>
void vExpectGraphsFollowEveryPath(const std::vector<GraphRefreshPath<TDevice>>& vecPaths,
                                  const std::function<TDevice&(uint32_t)>& fnNewDevice,
                                  CScriptedMainThreadQueue& cQueue)
{
    for (const GraphRefreshPath<TDevice>& cPath : vecPaths)
    {
        SCOPED_TRACE(cPath.pchName);
        TDevice& cDevice = fnNewDevice(cPath.ulChannel);
        if (cPath.fnKeep)
            cPath.fnKeep(cDevice);
        CGraphFreshness cGraphs(*cDevice.pcGetControlPanel());
        cGraphs.vMoveAndSettle();
        cPath.fnReplace(cDevice);
        cQueue.ulRunPending();
        const CGraphFreshness::CComparison cComparison = cGraphs.cCompare();
        EXPECT_THAT(cComparison.vecStale, testing::IsEmpty());
        EXPECT_GT(cComparison.ulChanged, 0u);
    }
}

// The path of that index in the family's table of ulPaths paths, as vExpectGraphsFollowEveryPath runs it: each path
// is a test of its own, since each builds a device with its editor, which takes long under the sanitizers.
template <typename TDevice>
void vExpectGraphsFollowPath(size_t ulPath, size_t ulPaths, const std::vector<GraphRefreshPath<TDevice>>& vecPaths,
                             const std::function<TDevice&(uint32_t)>& fnNewDevice, CScriptedMainThreadQueue& cQueue)
{
    ASSERT_EQ(vecPaths.size(), ulPaths);
    vExpectGraphsFollowEveryPath<TDevice>({vecPaths.at(ulPath)}, fnNewDevice, cQueue);
}

// A preset recall the unit reports, as the connection's read handler delivers it: on its own thread, under the
// device's mutex.
inline void vReceiveRecallFromUnit(CDevice& cDevice, uint32_t ulPreset)
{
    std::thread(
        [&cDevice, ulPreset]
        {
            std::lock_guard cLock(cDevice.m_cMutex);
            cDevice.vHandleDeviceMessage(RECALL_PRESET, sizeof(ulPreset), reinterpret_cast<const uint8_t*>(&ulPreset));
        })
        .join();
}

// A device-level command as an editor's button sends it; the dispatcher holds the device's mutex.
inline void vRunEditorCommand(CDevice& cDevice, int32_t lCode)
{
    CControlMessage cCommand(
        CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), CControlBinding::CHANNEL_DEVICE, 0, lCode, 0, 0));
    cCommand.m_lValueKind = VALUE_FLAG;
    cCommand.m_lValue = 1;
    std::lock_guard cLock(cDevice.m_cMutex);
    cDevice.vSetParameter(cCommand, true, false);
}

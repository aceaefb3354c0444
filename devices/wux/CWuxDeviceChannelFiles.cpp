// Output-channel files of a Wux device: one output's gain, delay, limiter, EQ bands and crossover, and the
// output-channel files of the Rav family taken over. A file is read into a copy of the output; a cut one is refused,
// and what the blocks' load rules leave out of range the output holds within its limits.
#include "devices/wux/CWuxDevice.h"

#include "core/CXPArchive.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CLimiterObj.h"
#include "devices/HoldToRanges.h"
#include "devices/SettingsFileAlerts.h"
#include "devices/SettingsFileWrite.h"
#include "devices/wux/WuxCodes.h"

#include <algorithm>
#include <vector>

namespace
{
// Stamped on each file saved here and also the highest version the load accepts; versions 0 to 2
// are read too.
constexpr uint32_t OUTPUT_CHANNEL_VERSION = 3;
// Files before this version carry no FIR coefficients.
constexpr uint32_t OUTPUT_CHANNEL_FIR_VERSION = 3;
constexpr uint32_t RAV_OUTPUT_CHANNEL_VERSION = 1;
constexpr uint32_t RAV_OUTPUT_BANDS = 8;
// The Rav limiter's parameters and the first band's of the dual-band limiter that takes them.
constexpr std::pair<int32_t, int32_t> RAV_LIMITER_PARAMETERS[] = {{0, 1}, {1, 2}, {2, 3}, {3, 7}, {4, 8}, {5, 11}};

// The blocks in file order.
void vSerialiseBlocks(WuxOutputProcObjs& cOutput, CXPArchive& cArchive)
{
    // Saving and loading both come through here, the archive's mode deciding the direction, so the
    // two share one order. Moving a block would make files already saved read back into the wrong
    // blocks.
    cOutput.m_cGain.vSerialise(cArchive);
    cOutput.m_cDelay.vSerialise(cArchive);
    cOutput.m_cLimiter.vSerialise(cArchive);
    for (CFilterDynObj& cBand : cOutput.m_acEQ)
        cBand.vSerialise(cArchive);
    cOutput.m_cHighPass.vSerialise(cArchive);
    cOutput.m_cLowPass.vSerialise(cArchive);
}

bool bBlocksValid(const WuxOutputProcObjs& cOutput)
{
    return cOutput.m_cGain.bIsValid() && cOutput.m_cDelay.bIsValid() && cOutput.m_cLimiter.bIsValid() &&
           cOutput.m_cHighPass.bIsValid() && cOutput.m_cLowPass.bIsValid() &&
           std::all_of(cOutput.m_acEQ.begin(), cOutput.m_acEQ.end(),
                       [](const CFilterDynObj& cBand) { return cBand.bIsValid(); });
}

// The blocks a file carries; the output keeps its FIR coefficients, name, mixer and sources.
void vTakeBlocks(WuxOutputProcObjs& cOutput, const WuxOutputProcObjs& cFrom)
{
    cOutput.m_cGain = cFrom.m_cGain;
    cOutput.m_cDelay = cFrom.m_cDelay;
    cOutput.m_cLimiter = cFrom.m_cLimiter;
    cOutput.m_acEQ = cFrom.m_acEQ;
    cOutput.m_cHighPass = cFrom.m_cHighPass;
    cOutput.m_cLowPass = cFrom.m_cLowPass;
}

// Each pair is a query under the Rav number and a set under the dual-band one: for {3, 7} the
// reply to parameter 3 is renumbered to 7 with its value untouched. Parameters missing from the
// table get no set here.
void vTakeRavLimiter(CDBLimiterObj& cLimiter, const CLimiterObj& cRavLimiter)
{
    for (const auto& [lFrom, lTo] : RAV_LIMITER_PARAMETERS)
    {
        CControlMessage cQuery;
        cQuery.m_lParameter = lFrom;
        CControlMessage cChange = cRavLimiter.cGetParameter(cQuery);
        cChange.m_lParameter = lTo;
        cLimiter.pcSetParameter(cChange, false);
    }
}
} // namespace

// Channels count the inputs first, so NUM_INPUTS is output 0. A lower number would wrap the
// unsigned index, so callers check the range beforehand. The lock covers just the copying, which
// keeps file work and message boxes outside it.
std::unique_ptr<WuxOutputProcObjs> CWuxDevice::pcCopyOutput(uint32_t ulChannel)
{
    CDeviceLock cLock(m_cMutex);
    return std::make_unique<WuxOutputProcObjs>(m_cProcObjs.m_acOutputs[ulChannel - WuxProcObjs::NUM_INPUTS]);
}

// Blocks, limits and both queued messages are handled under one lock and in this order: the
// builders get only the channel number, so the device must already hold the new values.
// vSettingsReplaced follows once the inner scope has released the lock.
void CWuxDevice::vGiveOutput(uint32_t ulChannel, const WuxOutputProcObjs& cOutput)
{
    {
        CDeviceLock cLock(m_cMutex);
        vTakeBlocks(m_cProcObjs.m_acOutputs[ulChannel - WuxProcObjs::NUM_INPUTS], cOutput);
        vBindOutputLimits();
        vAddCommsMessage(pcBuildChannelDataMessage(ulChannel, 0));
        vAddCommsMessage(pcBuildChannelLimitsMessage(ulChannel, 0));
    }
    vSettingsReplaced();
}

bool CWuxDevice::vSaveOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath)
{
    if (ulChannel < WuxProcObjs::NUM_INPUTS || ulChannel >= MAX_CHANNELS)
        return false;
    const std::unique_ptr<WuxOutputProcObjs> pcOutput = pcCopyOutput(ulChannel);
    // Checked before an archive exists, so a refused save never reaches bWriteToFile.
    if (!bBlocksValid(*pcOutput))
        return bRefuseOutOfRange(strPath);
    CXPArchive cArchive;
    cArchive.bWrite(OUTPUT_CHANNEL_VERSION);
    vSerialiseBlocks(*pcOutput, cArchive);
    cArchive.bWriteBytes(pcOutput->m_alFIRCoefficients.cGet().data(), pcOutput->m_alFIRCoefficients.BYTES);
    pcOutput->m_strChannelName.bSerialise(cArchive);
    return cArchive.bWriteToFile(strPath);
}

void CWuxDevice::vLoadOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath)
{
    if (ulChannel < WuxProcObjs::NUM_INPUTS || ulChannel >= MAX_CHANNELS)
        return;
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    uint32_t ulVersion = 0;
    if (!cArchive.bRead(ulVersion))
    {
        bShowMessageBox(SettingsFileAlerts::SETTINGS_CORRUPT, 0);
        return;
    }
    if (!SettingsFileAlerts::bReadsVersion(ulVersion, 0, OUTPUT_CHANNEL_VERSION))
        return;
    {
        const std::unique_ptr<WuxOutputProcObjs> pcOutput = pcCopyOutput(ulChannel);
        vSerialiseBlocks(*pcOutput, cArchive);
        // This family never takes FIR coefficients from a file.
        CXPString strFIRFile;
        if (ulVersion == OUTPUT_CHANNEL_FIR_VERSION)
        {
            std::vector<int32_t> vecCoefficients(WuxOutputProcObjs::FIR_COEFFICIENTS);
            // The coefficients land in a scratch buffer and are dropped; the read is still needed
            // to bring the archive to the string behind them.
            cArchive.bReadBytes(vecCoefficients.data(), vecCoefficients.size() * sizeof(int32_t));
            strFIRFile.bSerialise(cArchive);
        }
        // One check covers the reads above, which are not tested singly. The copy may be half
        // filled by now, but it is dropped on return and the device's output stays untouched.
        if (!cArchive.bIsGood())
        {
            bShowMessageBox(SettingsFileAlerts::SETTINGS_CORRUPT, 0);
            return;
        }
        vGiveOutput(ulChannel, *pcOutput);
        if (!strFIRFile.bIsEmpty())
            bShowMessageBox("FIR coefficients not loaded from file", 0);
    }
    vRefreshPanel();
}

void CWuxDevice::vImportRavOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath)
{
    if (ulChannel < WuxProcObjs::NUM_INPUTS || ulChannel >= MAX_CHANNELS)
        return;
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    uint32_t ulVersion = 0;
    if (!cArchive.bRead(ulVersion))
    {
        bShowMessageBox(SettingsFileAlerts::SETTINGS_CORRUPT, 0);
        return;
    }
    if (!SettingsFileAlerts::bReadsVersion(ulVersion, RAV_OUTPUT_CHANNEL_VERSION, RAV_OUTPUT_CHANNEL_VERSION))
        return;
    {
        const std::unique_ptr<WuxOutputProcObjs> pcOutput = pcCopyOutput(ulChannel);
        pcOutput->m_cGain.vSerialise(cArchive);
        pcOutput->m_cDelay.vSerialise(cArchive);
        // The Rav file has other limiter and band types in these places, so vSerialiseBlocks
        // cannot read it. Both are loaded into temporaries and converted below.
        CLimiterObj cRavLimiter;
        // Set before the read, so that the offset is already in force while the limiter loads.
        cRavLimiter.vApplyLevelOffset(WuxCodes::RAV_LEVEL_OFFSET);
        cRavLimiter.vSerialise(cArchive);
        std::array<CFilterObj, RAV_OUTPUT_BANDS> acRavBands;
        for (CFilterObj& cBand : acRavBands)
            cBand.vSerialise(cArchive);
        pcOutput->m_cHighPass.vSerialise(cArchive);
        pcOutput->m_cLowPass.vSerialise(cArchive);
        if (!cArchive.bIsGood())
        {
            bShowMessageBox(SettingsFileAlerts::SETTINGS_CORRUPT, 0);
            return;
        }
        // Comes before the values are carried over, so the dual-band limiter and the bands are
        // filled from values already held.
        bHoldBlocksToRanges(cRavLimiter, acRavBands);
        vTakeRavLimiter(pcOutput->m_cLimiter, cRavLimiter);
        // The Rav bands are fixed: each is added here, in its own place.
        for (uint32_t ulBand = 0; ulBand < WuxOutputProcObjs::NUM_BANDS; ++ulBand)
        {
            CFilterDynObj& cBand = pcOutput->m_acEQ[ulBand];
            // Resetting each band first means no band of the previous setup survives: 0 to 7 are
            // then filled from the file, and those from 8 up stay at their defaults.
            cBand.vSetDefaults();
            if (ulBand >= RAV_OUTPUT_BANDS)
                continue;
            // Assigns just the CFilterObj part; what CFilterDynObj adds keeps the defaults set
            // above.
            static_cast<CFilterObj&>(cBand) = acRavBands[ulBand];
            cBand.vSetBandStatus(CFilterDynObj::BAND_IN_USE);
            cBand.vSetBandPosition(ulBand);
        }
        vGiveOutput(ulChannel, *pcOutput);
    }
    vRefreshPanel();
}

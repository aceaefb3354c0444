/*
 * Lets a test stand a device in front of the core and look afterwards at what was asked of it.
 * Answers come from public fields the test sets beforehand, and calls go into public lists and
 * counters. Parameters are really stored: what vSetParameter writes to the map, cGetParameter
 * reads back. Nothing here takes the device's mutex; vSetParameter only notes whether its caller
 * held it.
 */
#pragma once

#include "devices/CDSPDevice.h"
#include "devices/wallpanels/CRemoteFile.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A device of no family for tests. It keeps every parameter it is given, answers the link, channel and family
// questions as set, records what the core asks of it, reports its destruction and can claim a firmware update.
class CTestDevice : public CDSPDevice
{
public:
    // CTargetTestDevice writes the same number by hand into its gain targets, so the two must
    // change together.
    static constexpr uint32_t TYPE_CODE = 201;

    // One parameter change as the device received it.
    struct CSetCall
    {
        CControlMessage cMessage;
        bool bSend = false;
        bool bExempt = false;
        // Whether the calling thread held the device's mutex.
        bool bMutexHeld = false;
    };

    CTestDevice(CCore* pcCore, uint32_t ulDeviceID, std::function<void()> fnOnDestroy = {},
                uint32_t ulDeviceType = TYPE_CODE)
        : CDSPDevice(pcCore, ulDeviceType, ulDeviceID, "Test device", {1, 2, 3, 4, 5, 6}),
          m_fnOnDestroy(std::move(fnOnDestroy))
    {
    }
    ~CTestDevice() override
    {
        // Runs while the recorded lists still exist, as members go after this body. Calling an
        // empty function would throw, and a throw out of a destructor ends the program.
        if (m_fnOnDestroy)
            m_fnOnDestroy();
    }

    // Records where it was asked to draw; the system-monitor tile's meters lie 10 in from its edges.
    uint32_t vDrawRackTile(CGraphicsContext* pcContext, const CXPRect& cRect) override
    {
        // Without a context the caller learns the height only, so the call is not listed as a
        // draw.
        if (pcContext != nullptr)
            m_cRackTiles.push_back(cRect);
        return m_ulRackTileHeight;
    }
    uint32_t ulDrawSysMonChannels(CGraphicsContext* pcContext, bool bMetersOnly, const CXPPoint& cOrigin) override
    {
        if (pcContext != nullptr)
            m_cSysMonDraws.push_back({cOrigin, bMetersOnly});
        return m_ulSysMonWidth;
    }
    CXPRect vDrawSysMonMeters(CGraphicsContext&, const CXPRect& cTile) override
    {
        // Lists the whole tile, not the smaller rectangle that is returned.
        m_cMeterDraws.push_back(cTile);
        return cGetSysMonTileRect(cTile);
    }
    CXPRect cGetSysMonTileRect(const CXPRect& cTile) override
    {
        if (cTile.bIsEmpty())
            return CXPRect{};
        // A tile from (0, 0) to (100, 40) gives (10, 10) to (90, 30).
        return CXPRect{cTile.left + 10, cTile.top + 10, cTile.right - 10, cTile.bottom - 10};
    }
    bool bCheckControlPanelPin() override
    {
        ++m_iPinChecks;
        return true;
    }
    std::unique_ptr<CSnapshotEntry> pcCreateSnapshot() override
    {
        if (!m_bTakesSnapshots)
            return nullptr;
        // Only the low byte is kept, so a mark of 0x105 becomes 0x05; marks below 256 stay
        // distinct.
        const uint8_t aucImage[] = {static_cast<uint8_t>(m_ulSnapshotMark)};
        return std::make_unique<CSnapshotEntry>(static_cast<int32_t>(m_ulDeviceID), aucImage, 1);
    }
    // Keeps the mark alone, which tells the test by value which snapshot came back.
    void vRecallSnapshot(const CSnapshotEntry& cEntry) override { m_cRecalled.push_back(cEntry.m_cImage.at(0)); }
    bool bIsFirmwareUpdateAvailable() override { return m_bUpdateAvailable; }
    CRemoteFile* pcGetRemoteFile() override { return m_pcRemoteFile.get(); }
    bool bHasRemoteFile() override { return m_pcRemoteFile != nullptr; }
    // Counted only; m_pcRemoteFile stays as it was.
    void vStartRemoteFileStore(CRemoteFile&, CRemoteFileLoadSaveInfo&) override { ++m_iRemoteFileStores; }
    // Destroys the file, so a pointer got earlier from pcGetRemoteFile must not be used after
    // this.
    void vDeleteRemoteFile() override { m_pcRemoteFile.reset(); }
    uint32_t ulGetFirmwareVersion() override { return m_ulFirmwareVersion; }
    bool vStartFirmwareUpgrade(const std::wstring& strPath) override
    {
        // Listed even when the start is set to fail.
        m_cFirmwareStarts.push_back(strPath);
        return m_bFirmwareStartSucceeds;
    }

    // Parameters are kept by their binding words after the target; an unknown one answers zero values.
    CControlMessage cGetParameter(const CControlMessage& cMessage) override
    {
        // The cast builds the answer from the binding alone, so no value from the request slips
        // into it.
        CControlMessage cAnswer(static_cast<const CControlBinding&>(cMessage));
        const auto it = m_cValues.find(cKey(cMessage));
        if (it != m_cValues.end())
        {
            // Only the value is copied, not the whole stored message: cKey leaves the target out,
            // so the stored one may differ from the asker's.
            cAnswer.m_lValueKind = it->second.m_lValueKind;
            cAnswer.m_lValue = it->second.m_lValue;
            cAnswer.m_lValue2 = it->second.m_lValue2;
            cAnswer.m_strText = it->second.m_strText;
        }
        return cAnswer;
    }
    void vSetParameter(const CControlMessage& cMessage, bool bSend, bool bExempt) override
    {
        // Stored whatever m_bEnabled, m_bLocked and m_bReadOnly say; those only answer the
        // questions about them. The map keeps the last value, while m_cSetCalls keeps each call.
        m_cValues[cKey(cMessage)] = cMessage;
        m_cSetCalls.push_back({cMessage, bSend, bExempt, m_cMutex.bIsHeldByThisThread()});
    }
    // Gives a parameter its value without an entry in m_cSetCalls, so a test's preparation does
    // not mix with the calls it checks.
    void vSetValue(const CControlMessage& cMessage) { m_cValues[cKey(cMessage)] = cMessage; }

    bool bIsParameterEnabled(const CControlMessage&) override { return m_bEnabled; }
    bool bIsParameterLocked(const CControlMessage&) override { return m_bLocked; }
    bool bIsParameterReadOnly(const CControlMessage&) override { return m_bReadOnly; }
    uint32_t ulGetLinkFlags(const CControlMessage&) override { return m_ulLinkFlags; }
    uint32_t ulGetNumInputs() override { return m_ulInputs; }
    uint32_t ulGetNumChannels() override { return m_ulChannels; }
    // 12 - 4 = 8 with the defaults. m_ulInputs must not exceed m_ulChannels, or the unsigned
    // difference wraps around.
    uint32_t ulGetNumOutputs() override { return m_ulChannels - m_ulInputs; }
    bool bIsLocked() override { return m_bDeviceLocked; }
    CXPString strGetChannelName(uint32_t ulChannel) override
    {
        // Numbers run on from inputs to outputs: with 4 inputs, channel 3 is "In 4" and channel 4
        // is "Out 5".
        return CXPString((ulChannel < m_ulInputs ? "In " : "Out ") + std::to_string(ulChannel + 1));
    }
    uint32_t ulGetDeviceFamily() override { return m_ulFamily; }
    CBaseControlPanel* pcGetControlPanel() override { return m_pcPanel; }
    void vCopyDeviceSettings(CDevice* pcSource, uint32_t ulOptions) override
    {
        m_cCopies.push_back({pcSource, ulOptions});
    }
    void vCopyChannelSettings(CDevice* pcSource, uint32_t, uint32_t, uint32_t ulOptions) override
    {
        // Goes to the same list as vCopyDeviceSettings and drops the two unnamed numbers, so an
        // entry does not show which of the two calls made it.
        m_cCopies.push_back({pcSource, ulOptions});
    }
    void vResolveDeviceReference(uint32_t ulDeviceID, const MACAddress&, uint32_t) override
    {
        m_cResolved.push_back(ulDeviceID);
    }

    struct CSysMonDraw
    {
        CXPPoint cOrigin;
        bool bMetersOnly = false;
    };

    bool m_bUpdateAvailable = false;
    // The remote file the device stores for the wall panels; none unless a test gives it one.
    std::unique_ptr<CRemoteFile> m_pcRemoteFile;
    uint32_t m_ulFirmwareVersion = 0;
    bool m_bFirmwareStartSucceeds = true;
    std::vector<std::wstring> m_cFirmwareStarts;
    uint32_t m_ulRackTileHeight = 40;
    uint32_t m_ulSysMonWidth = 100;
    std::vector<CXPRect> m_cRackTiles;
    std::vector<CSysMonDraw> m_cSysMonDraws;
    std::vector<CXPRect> m_cMeterDraws;
    int m_iPinChecks = 0;
    int m_iRemoteFileStores = 0;
    // Snapshots hold one byte: this mark at the time of the capture.
    bool m_bTakesSnapshots = true;
    uint32_t m_ulSnapshotMark = 0;
    std::vector<uint8_t> m_cRecalled;
    bool m_bEnabled = true;
    bool m_bLocked = false;
    bool m_bDeviceLocked = false;
    bool m_bReadOnly = false;
    uint32_t m_ulLinkFlags = 1;
    uint32_t m_ulInputs = 4;
    uint32_t m_ulChannels = 12;
    uint32_t m_ulFamily = 1;
    // Not owned: a test that sets it must keep the panel alive as long as the device may be asked
    // for it.
    CBaseControlPanel* m_pcPanel = nullptr;
    std::vector<CSetCall> m_cSetCalls;
    // Bare pointers, which do not keep the source devices alive.
    std::vector<std::pair<CDevice*, uint32_t>> m_cCopies;
    std::vector<uint32_t> m_cResolved;

private:
    static std::array<int32_t, 5> cKey(const CControlBinding& cBinding)
    {
        // Arrays compare element by element, so this serves as a map key as it is. Messages that
        // differ only in target or value share one entry, and the later one replaces the earlier.
        return {cBinding.m_lChannel, cBinding.m_lObject, cBinding.m_lParameter, cBinding.m_lIndex,
                cBinding.m_lSubIndex};
    }

    std::function<void()> m_fnOnDestroy;
    std::map<std::array<int32_t, 5>, CControlMessage> m_cValues;
};

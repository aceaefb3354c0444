/*
 * Feeds raw bytes to a device inside a real core, with scripted services standing in for the
 * platform. One process-wide environment owns those services and a test folder; the core is built
 * on top of it at first use and shared by later inputs. Each accepted input gets a new device,
 * whose first byte picks the starting state and whose remaining bytes are parsed as records.
 * Queued main-thread work is then run by hand, before and after the core is told to start a new
 * file.
 */
#include "support/FuzzSupport.h"

#include "core/CCore.h"
#include "devices/CCommsMessage.h"
#include "devices/CCommsRecordReader.h"
#include "devices/CDevice.h"
#include "devices/CommsMessageIDs.h"
#include "devices/wallpanels/CRemoteFile.h"
#include "platform/CPlatformServices.h"
#include "support/CScriptedGraphics.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace
{
// Keeps nothing: millions of inputs must not grow a record of what was shown.
class CQuietWindowServices : public CWindowServices
{
public:
    void vHandleEvent(const CUIEvent&) override {}
    void vRunDelegateAction(EDelegateAction) override {}
    void vShowAlert(const std::string&, const std::string&) override {}
    // With three buttons the answer is FIRST_BUTTON + 2. The empty case is split off because
    // size() - 1 would wrap round.
    uint32_t ulAskQuestion(const CQuestion& cQuestion) override
    {
        // The last button is the one that leaves things as they are.
        return FIRST_BUTTON + (cQuestion.cButtons.empty() ? 0 : static_cast<uint32_t>(cQuestion.cButtons.size() - 1));
    }
    CGoOnlineAnswer cRunGoOnlineDialog() override { return {}; }
    CPinDialogAnswer cRunPinDialog(const CPinDialogRequest&) override { return {}; }
    CGlobalPresetAnswer cRunGlobalPresetDialog() override { return {}; }
    CPasswordDialogAnswer cRunPasswordDialog() override { return {}; }
    std::wstring strRunOpenPanel(const CFilePanelRequest&) override { return {}; }
    std::wstring strRunSavePanel(const CFilePanelRequest&) override { return {}; }
    std::optional<int32_t> lRunPopupMenu(const CPopupMenuRequest&) override { return std::nullopt; }
    bool bIsShiftKeyDown() override { return false; }
};

struct CFuzzEnvironment
{
    CFuzzEnvironment()
    {
        vPrepareTestEnvironment();
        // Made here rather than as plain members, which would be constructed before
        // vPrepareTestEnvironment() has run.
        m_pcFolders = std::make_unique<CScriptedFolders>();
        m_pcQueue = std::make_unique<CScriptedMainThreadQueue>();
        vInstallPlatformServices({m_pcFolders.get(), m_pcQueue.get(), &m_cWindow, &m_cGraphics, &m_cNetwork});
        m_strFolder = strMakeTestFolder("fuzz");
    }

    std::unique_ptr<CScriptedFolders> m_pcFolders;
    std::unique_ptr<CScriptedMainThreadQueue> m_pcQueue;
    CQuietWindowServices m_cWindow;
    CScriptedGraphics m_cGraphics;
    CScriptedNetwork m_cNetwork;
    std::string m_strFolder;
};

CFuzzEnvironment& cEnvironment()
{
    static CFuzzEnvironment s_cEnvironment;
    return s_cEnvironment;
}

// A store of a two-block remote file, started as the core starts one; its steps wait for the unit's replies. A
// device that keeps no remote file does nothing.
void vStartTwoBlockStore(CDevice& cDevice)
{
    CRemoteFile cFile;
    cFile.m_cInfo.m_strName = "Pages";
    cFile.m_cLogo.m_cData.assign(1500, 0x4C);
    CRemoteFileLoadSaveInfo cProgress;
    cDevice.vStartRemoteFileStore(cFile, cProgress);
}
} // namespace

CCore& cFuzzCore()
{
    // Called for its effect: the services are installed before the core's constructor runs.
    cEnvironment();
    // Never destroyed: the fuzzer leaves by exit(), and a core joins its thread when it goes.
    static CCore* s_pcCore = new CCore();
    return *s_pcCore;
}

void vRunMainThreadWork()
{
    cEnvironment().m_pcQueue->ulRunPending();
}

void vDeliverDatagram(CDevice& cDevice, const uint8_t* pchData, size_t ulSize)
{
    CDeviceLock cLock(cDevice.m_cMutex);
    CCommsRecordReader cReader(pchData, ulSize);
    CCommsRecord cRecord;
    while (cReader.bGetNextRecord(cRecord))
    {
        // As the connection does: the head of the queue is out, and a record that answers it is the family's to
        // take first.
        if (!cDevice.m_pcOutstandingMessage && !cDevice.m_cMessageQueue.empty())
        {
            cDevice.m_pcOutstandingMessage = std::move(cDevice.m_cMessageQueue.front());
            cDevice.m_cMessageQueue.pop_front();
        }
        if (cDevice.m_pcOutstandingMessage && cDevice.m_pcOutstandingMessage->m_bWaitForReply &&
            cDevice.m_pcOutstandingMessage->bIsAnsweredBy(cRecord))
        {
            // Moving the message out empties the slot before the handler runs, so the next record
            // can bring up the next queued message. If bTakeAnswer refuses, the record carries on
            // below as an ordinary one.
            const std::unique_ptr<CCommsMessage> pcAnswered = std::move(cDevice.m_pcOutstandingMessage);
            if (cDevice.bTakeAnswer(*pcAnswered, cRecord))
                continue;
        }
        // Tested only after the matching above, so an acknowledgement can still answer the
        // outstanding message.
        if (cRecord.bIsAcknowledgement() || cRecord.m_lChannel == NO_AUDIO_CHANNEL)
            continue;
        if (cRecord.m_lChannel == DEVICE_LEVEL_CHANNEL)
        {
            cDevice.vHandleDeviceMessage(cRecord.m_ulMessageID, cRecord.m_ulPayloadLength, cRecord.m_pchPayload);
            continue;
        }
        CCommsMessage cMessage;
        cMessage.vBuild(cRecord.m_lChannel, cRecord.m_ulBlock, cRecord.m_ulMessageID, cRecord.m_ulPayloadLength,
                        cRecord.m_pchPayload, false);
        cDevice.bHandleChannelMessage(cMessage);
    }
    cDevice.vClearMessageQueue();
    // The outstanding message has already left the queue, so clearing the queue does not reach it.
    cDevice.m_pcOutstandingMessage.reset();
}

// The low four bits of the first byte choose the setup. For 0x0D, bit 0 picks aulTypes[1], bits 1
// and 2 give 2 and so a sync with argument 1, and bit 3 starts the store. A result of -1 tells
// libFuzzer to keep the input out of its corpus.
int iFuzzFreshDeviceDatagram(const uint32_t (&aulTypes)[2], const uint8_t* pchData, size_t ulSize)
{
    if (ulSize < 1 || ulSize > 1 << 16)
        return -1;
    CCore& cCore = cFuzzCore();
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(aulTypes[pchData[0] & 1], 0, "", "");
    FUZZ_CHECK(pcDevice != nullptr);
    // Taken before ownership moves to the core, which leaves pcDevice null; not used after
    // vNewFile.
    CDevice& cDevice = *pcDevice;
    cCore.vAddDevice(std::move(pcDevice), 0, false);
    const uint32_t ulStart = pchData[0] >> 1 & 3;
    if (ulStart != 0)
    {
        // The inner scope releases the lock before vDeliverDatagram takes it again.
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vSyncSettingsOnConnect(ulStart - 1);
    }
    if ((pchData[0] & 8) != 0)
        vStartTwoBlockStore(cDevice);
    vDeliverDatagram(cDevice, pchData + 1, ulSize - 1);
    // Runs what the delivery queued before vNewFile; the second call keeps work queued by vNewFile
    // from waiting for the next input.
    vRunMainThreadWork();
    cCore.vNewFile(false);
    vRunMainThreadWork();
    return 0;
}

std::wstring strFuzzPath(const std::string& strName)
{
    const std::string strPath = cEnvironment().m_strFolder + "/" + strName;
    // Widens char by char with no decoding; the file helpers below narrow the same way.
    return std::wstring(strPath.begin(), strPath.end());
}

bool bWriteFuzzFile(const std::wstring& strPath, const uint8_t* pchData, size_t ulSize)
{
    const std::string strNarrow(strPath.begin(), strPath.end());
    FILE* pcFile = std::fopen(strNarrow.c_str(), "wb");
    if (pcFile == nullptr)
        return false;
    const bool bWritten = ulSize == 0 || std::fwrite(pchData, 1, ulSize, pcFile) == ulSize;
    // fclose comes first so the file is closed even after a short write, and a failed final flush
    // counts as failure.
    return std::fclose(pcFile) == 0 && bWritten;
}

std::string strReadFuzzFile(const std::wstring& strPath)
{
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream cFile(std::string(strPath.begin(), strPath.end()), std::ios::in | std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(cFile), std::istreambuf_iterator<char>());
}

void vFuzzFault(const char* pchWhat)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", pchWhat);
    // Aborting makes the fuzzer record the current input as a crash.
    std::abort();
}

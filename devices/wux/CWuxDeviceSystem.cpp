// The System page's commands of a Wux device (channel -1) that the family runs itself: the AES inputs and the
// network settings; and what the shared ones ask of it: identify, the lock word and new firmware. They run on the
// main thread; whatever waits for the user runs after the device mutex is let go.
#include "devices/wux/CWuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/EditorRefresh.h"
#include "devices/NetworkSettingsEdit.h"
#include "devices/RunAfterRelease.h"
#include "devices/wux/WuxCodes.h"
#include "devices/wux/WuxDeviceDialogs.h"
#include "panels/wux/CWuxControlPanel.h"

#include <boost/asio/ip/address_v4.hpp>

#include <algorithm>
#include <cstring>
#include <optional>

namespace
{
constexpr int32_t COMMAND_AES_INPUT = 28;
constexpr int32_t COMMAND_NETWORK_EDIT = 67;
constexpr uint32_t SYSTEM_TIMEOUT_MS = 30;
// One flag per input in the single byte ucAESInputFlags, so an index of 8 or more has no bit to
// set.
constexpr uint32_t AES_INPUT_BITS = 8;
// The lock mode sits above the PIN in the lock word.
constexpr uint32_t LOCK_MODE_SHIFT = 16;

// Packs a word into the four payload bytes exactly as it lies in memory, in the byte order of the
// machine; on a little-endian one 5 becomes 05 00 00 00.
std::vector<uint8_t> vecWord(uint32_t ulWord)
{
    std::vector<uint8_t> vecBytes(4);
    std::memcpy(vecBytes.data(), &ulWord, 4);
    return vecBytes;
}
} // namespace

// Answers true once the command has been taken, even if its value changed nothing, and false for a
// command that is not among these cases.
bool CWuxDevice::bRunSystemCommand(const CControlMessage& cMessage)
{
    switch (cMessage.m_lParameter)
    {
    case COMMAND_AES_INPUT:
    {
        const auto ulIndex = static_cast<uint32_t>(cMessage.m_lIndex);
        // A negative index turns into a huge unsigned number in the cast and fails this test as
        // well. The flags then stay as they were, but the message below still goes out with them.
        if (ulIndex < AES_INPUT_BITS)
        {
            const auto ucBit = static_cast<uint8_t>(1u << ulIndex);
            // Only the addressed bit changes. With flags 0x05, index 1 and a nonzero value give
            // 0x07, while index 0 and the value 0 give 0x04.
            m_cDeviceInfo.ucAESInputFlags =
                static_cast<uint8_t>(cMessage.m_lValue != 0 ? m_cDeviceInfo.ucAESInputFlags | ucBit
                                                            : m_cDeviceInfo.ucAESInputFlags & ~ucBit);
        }
        // The unit gets the whole flag byte widened to a word, not the single change, so the copy
        // has to be updated first.
        vQueueDeviceMessage(SET_AES_SETUP, vecWord(m_cDeviceInfo.ucAESInputFlags), SYSTEM_TIMEOUT_MS, false);
        return true;
    }
    case COMMAND_NETWORK_EDIT:
    case WuxCodes::COMMAND_DHCP:
    case WuxCodes::COMMAND_ADDRESS:
    case WuxCodes::COMMAND_PREFIX:
        vEditNetwork(cMessage.m_lParameter, cMessage.m_lValue);
        return true;
    case WuxCodes::COMMAND_APPLY_NETWORK:
        vRunAfterReleaseAs(*this, [](CWuxDevice& cDevice) { cDevice.vApplyNetworkEdit(); });
        return true;
    default:
        return false;
    }
}

void CWuxDevice::vFlashID()
{
    vQueueDeviceMessage(FLASH_ID, vecWord(0), SYSTEM_TIMEOUT_MS, false);
}

// Joins the PIN in the low 16 bits with the mode in the high 16: PIN 1234 (0x04D2) and mode 2 give
// 0x000204D2. The mode is widened to unsigned before the shift, which keeps its top bit out of a
// signed int's sign.
uint32_t CWuxDevice::ulGetLockWord() const
{
    return m_cDeviceInfo.usPinCode | static_cast<uint32_t>(m_cDeviceInfo.usLockMode) << LOCK_MODE_SHIFT;
}

// The reverse of ulGetLockWord: the narrowing cast drops the mode and leaves the PIN, the shift
// leaves the mode. It changes only the copy and queues nothing for the unit.
void CWuxDevice::vKeepLock(uint32_t ulLockWord, uint32_t ulRestrictionFlags)
{
    m_cDeviceInfo.usPinCode = static_cast<uint16_t>(ulLockWord);
    m_cDeviceInfo.usLockMode = static_cast<uint16_t>(ulLockWord >> LOCK_MODE_SHIFT);
    m_cDeviceInfo.ulRestrictionFlags = ulRestrictionFlags;
}

void CWuxDevice::vLockChanged(bool, uint32_t)
{
    vLayOutEditorAgain(*m_pcCore, m_pcControlPanel.get());
}

// Edits a draft, m_cNetworkEditInfo, and leaves m_cDeviceInfo alone until vApplyNetworkEdit takes
// the draft over. The address, prefix and DHCP commands each change one field of it and then ask
// for a redraw.
void CWuxDevice::vEditNetwork(int32_t lCommand, int32_t lValue)
{
    const auto ulValue = static_cast<uint32_t>(lValue);
    WuxDeviceInfo& cEdit = m_cNetworkEditInfo;
    switch (lCommand)
    {
    case COMMAND_NETWORK_EDIT:
    {
        m_bNetworkEditEnabled = lValue != 0;
        // The draft is filled afresh whether editing is switched on or off, so values left from an
        // abandoned edit do not come back.
        cEdit = m_cDeviceInfo;
        boost::system::error_code cError;
        // With an error code passed in, a text that is no IPv4 address is reported there instead
        // of thrown, and the draft then keeps its zero address.
        const auto cAddress = boost::asio::ip::make_address_v4(m_strIPAddress, cError);
        const bool bNoAddress = std::all_of(std::begin(cEdit.aucIPAddress), std::end(cEdit.aucIPAddress),
                                            [](uint8_t ucByte) { return ucByte == 0; });
        // A unit on a dynamic address starts the edit from the address it is reached at.
        if (m_bNetworkEditEnabled && bNoAddress && !cError)
        {
            const auto aucBytes = cAddress.to_bytes();
            std::copy(aucBytes.begin(), aucBytes.end(), cEdit.aucIPAddress);
            cEdit.ucPrefixLength = WuxCodes::DEFAULT_PREFIX_LENGTH;
        }
        vRunWithPanel(
            [](CWuxDevice& cDevice, CWuxControlPanel& cPanel)
            {
                cPanel.vSetPage(CWuxControlPanel::PAGE_SYSTEM);
                cDevice.m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, cPanel.ulGetPanelID(), 0);
            });
        return;
    }
    case WuxCodes::COMMAND_DHCP:
        // The command's sense is the reverse of the field's: DHCP switched on stores mode 0,
        // switched off stores 1, the static mode that vApplyNetworkEdit tests for.
        cEdit.ucIPMode = lValue == 0 ? 1 : 0;
        break;
    case WuxCodes::COMMAND_ADDRESS:
        // The highest byte of the value is the first part of the address: 0xC0A80105 becomes 192,
        // 168, 1, 5.
        for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
            cEdit.aucIPAddress[ulByte] = static_cast<uint8_t>(ulValue >> (24 - 8 * ulByte));
        break;
    case WuxCodes::COMMAND_PREFIX:
        cEdit.ucPrefixLength = static_cast<uint8_t>(ulValue);
        break;
    default:
        return;
    }
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

// Hands the draft to the shared routine with two callbacks: one names the static address, or none
// in dynamic mode, the other takes the draft into the copy and sends it.
void CWuxDevice::vApplyNetworkEdit()
{
    vApplyEditedNetworkSettings(
        *this, m_cNetworkEditInfo,
        [](const WuxDeviceInfo& cEdit) -> std::optional<IPv4Address>
        {
            if (cEdit.ucIPMode != 1)
                return std::nullopt;
            const uint8_t* pucAddress = cEdit.aucIPAddress;
            return IPv4Address{pucAddress[0], pucAddress[1], pucAddress[2], pucAddress[3]};
        },
        [this](const WuxDeviceInfo& cEdit)
        {
            const bool bStatic = cEdit.ucIPMode == 1;
            m_cDeviceInfo.ucIPMode = cEdit.ucIPMode;
            if (bStatic)
                std::copy(std::begin(cEdit.aucIPAddress), std::end(cEdit.aucIPAddress), m_cDeviceInfo.aucIPAddress);
            else
                std::fill(std::begin(m_cDeviceInfo.aucIPAddress), std::end(m_cDeviceInfo.aucIPAddress), 0);
            // In dynamic mode the address and the prefix are both cleared. The zero address is
            // also what vEditNetwork later recognises as having none of its own to start from.
            m_cDeviceInfo.ucPrefixLength = bStatic ? cEdit.ucPrefixLength : 0;
            vSendIpConfig();
        });
}

// Builds the six bytes, mode, address and prefix, from m_cDeviceInfo and not from the draft, so
// the accepted edit must be copied there before this is called.
void CWuxDevice::vSendIpConfig()
{
    const uint8_t* pucAddress = m_cDeviceInfo.aucIPAddress;
    vQueueDeviceMessage(MSG_SET_IP_CONFIG,
                        {m_cDeviceInfo.ucIPMode, pucAddress[0], pucAddress[1], pucAddress[2], pucAddress[3],
                         m_cDeviceInfo.ucPrefixLength},
                        SYSTEM_TIMEOUT_MS, false);
}

bool CWuxDevice::vStartFirmwareUpgrade(const std::wstring& strPath)
{
    if (!bStartFirmwareUpload(strPath, L"Wux"))
        return false;
    // Taken only to store the path, after the upload has been started; a refused start leaves the
    // former path in place.
    CDeviceLock cLock(m_cMutex);
    m_strFirmwarePath = strPath;
    return true;
}

// The window's answer is not used: vAdoptHeldFirmwareVersion asks the device itself whether the
// upload succeeded.
void CWuxDevice::vRunFirmwareUpgrade()
{
    vRunWuxFirmwareDialog(*this, m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_WUX).m_strPath);
    vAdoptHeldFirmwareVersion();
}

void CWuxDevice::vAdoptHeldFirmwareVersion()
{
    // Only firmware the unit has taken is its version now.
    if (bTakeFirmwareUploadSuccess())
    {
        const int32_t lNewest = m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_WUX).m_lVersion;
        // Held until the end of this block, so the page is rebuilt with this lock released. A
        // record without a positive version leaves the known version unchanged.
        CDeviceLock cLock(m_cMutex);
        if (lNewest > 0)
            m_cDeviceInfo.ulFirmwareVersion = static_cast<uint32_t>(lNewest);
    }
    vRebuildPageIfShown(*m_pcCore, m_pcControlPanel.get(), CWuxControlPanel::PAGE_SYSTEM);
}

void CWuxDevice::vConnectionLost()
{
    vForgetUnitRecords();
    vEndFirmwareUploadOnLoss();
    vEndWuxLibraryProgress(*this);
}

// The value is stored before it goes to the window, so the member holds the latest progress even
// when no window is open to show it.
void CWuxDevice::vReportFirmwareProgress(uint32_t ulValue)
{
    m_ulFirmwareProgress = ulValue;
    lSetFirmwareProgress(ulValue);
}

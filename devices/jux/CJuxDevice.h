#pragma once

#include "devices/CDSPDevice.h"
#include "devices/JuxProcObjs.h"
#include "devices/jux/JuxDeviceInfo.h"
#include "devices/jux/JuxDeviceMemoryInfo.h"
#include "panels/CXPImage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CJuxControlPanel;

// A Jux processor: up to 8 analogue inputs and 8 outputs with a local matrix, 8 network inputs with their own
// matrix into the outputs, and 8 network outputs. Inputs are channels 0-7 and outputs channels 8-15 on every
// model. It holds the application's whole copy of one unit: the device information, the current settings image
// with its memory information, and 100 presets.
class CJuxDevice : public CDSPDevice
{
public:
    static constexpr uint32_t NUM_PRESETS = 100;
    static constexpr uint32_t MAX_CHANNELS = JuxProcObjs::NUM_CHANNELS;
    static constexpr uint32_t NUM_NETWORK_NAMES = 16;
    static constexpr uint32_t DEVICE_STATUS_BYTES = 76;
    // The device-information answer: two words not read here, then the record.
    static constexpr uint32_t DEVICE_INFO_OFFSET = 8;

    // Settings sections of one settings set as the unit takes them, and the memory information.
    static constexpr uint32_t NUM_SECTIONS = 7;
    static constexpr uint32_t SECTION_MEMORY_INFO = 125;
    static constexpr uint32_t DEVICE_NAME_TIMEOUT_MS = 50;
    // Firmware from which the unit answers the mode-byte, network-name and remote-file requests.
    static constexpr uint32_t FIRMWARE_MODE_BYTES = 200075;
    static constexpr uint32_t FIRMWARE_NETWORK_NAMES = 200108;
    static constexpr uint32_t FIRMWARE_REMOTE_FILE = 200148;

    // The type code gives the model; name and MAC as given. The device builds its default settings, presets and
    // control panel.
    CJuxDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
               const MACAddress& cMACAddress);
    ~CJuxDevice() override;

    // The document form: the device header, then version 1, the device information, the current image and
    // memory information, and each stored preset with its index. Loading accepts only version 1; an entry with a
    // preset index beyond the hundred is read and dropped.
    void vSerialise(CXPArchive& cArchive) override;
    // The current memory information and image, as a snapshot entry of this device.
    std::unique_ptr<CSnapshotEntry> pcCreateSnapshot() override;
    // Takes the entry's memory information and image as the current settings when the whole entry reads, and
    // queues them to the unit. A damaged entry changes nothing.
    void vRecallSnapshot(const CSnapshotEntry& cEntry) override;
    // Mode 0 reads the unit completely; any other mode sends it the document's settings and stored presets.
    void vSyncSettingsOnConnect(uint32_t ulGoOnlineMode) override;
    // Every queued repeat of the message goes; while presets load, other traffic overtakes their requests.
    void vAddCommsMessage(std::unique_ptr<CCommsMessage> pcMessage) override
    {
        vQueueCommsMessage(std::move(pcMessage), EQueueRule::PROCESSOR);
    }
    uint32_t ulGetNumNetworkInputs() override;
    uint32_t ulGetNumNetworkOutputs() override;
    uint32_t ulGetNumChannels() override { return ulGetNumInputs() + ulGetNumOutputs(); }
    uint32_t ulGetMaxChannels() override { return MAX_CHANNELS; }
    // 0 for a type code that names no Jux model.
    uint32_t ulGetNumInputs() override;
    uint32_t ulGetNumOutputs() override;
    CBaseControlPanel* pcGetControlPanel() override;
    // Measures the row only: the family's tile is not drawn yet.
    uint32_t vDrawRackTile(CGraphicsContext*, const CXPRect&) override { return RACK_TILE_HEIGHT; }
    uint32_t ulGetFirmwareVersion() override { return m_cDeviceInfo.ulFirmwareVersion; }
    // A newer Jux image is in the firmware folder; never for a unit that reports no version.
    bool bIsFirmwareUpdateAvailable() override;
    uint32_t ulGetDeviceFamily() override { return 5; }

    // Brings an image and its memory information to the defaults and names the settings.
    void vSetDefaultSettings(JuxProcObjs& cProcObjs, JuxDeviceMemoryInfo& cMemoryInfo,
                             const std::string& strName) const;
    void vSetDefaultNetworkChannelNames();
    // One settings section (0 to 6) or the memory information (125) of the current settings (preset number 0)
    // or a preset (1 to 100); null for anything else.
    std::unique_ptr<CCommsMessage> pcBuildPresetDataMessage(uint32_t ulPreset, uint32_t ulSection) const;
    // Queues the device name; at most 49 characters arrive.
    void vSendDeviceName();
    // The preset-file panel also offers locked presets.
    bool bSupportsLockedPresetFiles() const { return true; }
    // The image of a preset number: 0 the current settings, 1 to 100 the presets.
    const JuxProcObjs& cGetImage(uint32_t ulPreset) const;
    const JuxDeviceMemoryInfo& cGetMemoryInfo(uint32_t ulPreset) const;
    const CXPImage& cGetLogo() const { return m_cLogo; }
    static uint32_t ulGetInputBandFrequency(uint32_t ulBand);
    static uint32_t ulGetOutputBandFrequency(uint32_t ulBand);

    // Set while settings the unit reported are applied: those changes leave the preset's mark alone.
    bool m_bUpdatingFromDevice = false;
    JuxDeviceInfo m_cDeviceInfo{};
    JuxDeviceMemoryInfo m_cMemoryInfo{};
    std::array<JuxDeviceMemoryInfo, NUM_PRESETS> m_cPresetMemoryInfo{};
    std::array<uint8_t, NUM_PRESETS> m_bPresetPresent{};
    // Held on the heap: a hundred images are too large for the object itself.
    std::unique_ptr<std::array<JuxProcObjs, NUM_PRESETS>> m_pcPresetProcObjs;
    // The row selected in the panel's preset list, from 0.
    uint32_t m_ulSelectedPreset = 0;
    std::array<uint8_t, DEVICE_STATUS_BYTES> m_cDeviceStatus{};
    std::array<std::string, NUM_NETWORK_NAMES> m_strNetworkInputNames;
    std::array<std::string, NUM_NETWORK_NAMES> m_strNetworkOutputNames;
    // Per channel: "Bypass All EQ" is on, and the bands it bypassed (bit b = band b).
    std::array<uint8_t, MAX_CHANNELS> m_bEQBypassAll{};
    std::array<uint32_t, MAX_CHANNELS> m_ulEQBypassSaved{};
    bool m_bNetworkEditEnabled = false;
    JuxDeviceInfo m_cNetworkEdit{};
    bool m_bRoutingWizardActive = false;
    bool m_bShowGlobalEQ = false;
    uint32_t m_ulSystemStatus = 0;
    uint32_t m_ulFireAlarmMute = 0;
    JuxProcObjs m_cProcObjs;

private:
    void vQueueRequest(uint32_t ulMessageID, uint32_t ulPayloadWord, bool bNoRepeatCheck = false);
    // The memory information and sections of a settings set, in order.
    void vQueueSettingsSet(uint32_t ulPreset);
    // The requests of a complete read of the unit.
    void vQueueSettingsRead();
    void vQueueNetworkNameRequests();
    // Runs the work on the panel on the main thread (see CDevice::vRunOnMainThread).
    void vRunOnPanel(std::function<void(CJuxControlPanel&)> fnWork);

    CXPImage m_cLogo;
    std::unique_ptr<CJuxControlPanel> m_pcControlPanel;
};

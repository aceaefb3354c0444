#pragma once

#include "devices/CDSPDevice.h"
#include "devices/MokProcObjs.h"
#include "devices/mok/MokDeviceInfo.h"
#include "devices/mok/MokDeviceMemoryInfo.h"
#include "panels/CXPImage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CMokControlPanel;

// A Mok processor: four inputs (A to D) and eight outputs fed through a 4 by 8 matrix, with an optional FIR filter
// on each output. It holds the application's whole copy of one unit: the device information, the current settings
// image with its memory information, and 100 presets.
class CMokDevice : public CDSPDevice
{
public:
    static constexpr uint32_t NUM_INPUTS = MokProcObjs::NUM_INPUTS;
    static constexpr uint32_t NUM_OUTPUTS = MokProcObjs::NUM_OUTPUTS;
    static constexpr uint32_t NUM_CHANNELS = MokProcObjs::NUM_CHANNELS;
    static constexpr uint32_t NUM_PRESETS = 100;
    // Settings sections 0 to 4 of one settings set as the unit takes them, and the memory information.
    static constexpr uint32_t NUM_SECTIONS = 5;
    static constexpr uint32_t SECTION_MEMORY_INFO = 125;
    // The order in which a whole settings set is sent.
    static constexpr std::array<uint32_t, NUM_SECTIONS> SECTION_ORDER = {0, 1, 3, 4, 2};
    // Sent between the current settings and the stored presets when the document is pushed.
    static constexpr uint32_t SEND_SETTINGS_DONE = 124;
    static constexpr uint32_t SECTION_TIMEOUT_MS = 60;
    static constexpr uint32_t DEVICE_NAME_TIMEOUT_MS = 50;
    static constexpr uint32_t FIR_CONFIG_TIMEOUT_MS = 250;
    static constexpr uint32_t FIR_BLOCK_TIMEOUT_MS = 30;
    static constexpr uint32_t FIR_NAMES_TIMEOUT_MS = 70;
    static constexpr uint32_t FIR_NAME_BYTES = 64;
    static constexpr uint32_t FIR_BLOCK_TAPS = 256;
    // The first firmware that runs FIR filters, and the first that takes locked settings.
    static constexpr uint32_t FIRMWARE_FIR = 100170;
    static constexpr uint32_t FIRMWARE_LOCKED_SETTINGS = 100121;

    using FIRCoefficientSet = std::array<MokProcObjs::FIRCoefficients, NUM_OUTPUTS>;
    using FIRNames = std::array<CXPString, NUM_OUTPUTS>;
    using FIRDelays = std::array<uint16_t, NUM_OUTPUTS>;

    // The type code gives the model; name and MAC as given. The device builds its default settings, presets and
    // control panel.
    CMokDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
               const MACAddress& cMACAddress);
    ~CMokDevice() override;

    // The document form: the device header, then version 1, the device information, the current image and
    // memory information, and each stored preset with its index. Loading accepts only version 1; a preset index
    // beyond the 100 is read and dropped.
    void vSerialise(CXPArchive& cArchive) override;
    // The current memory information and image, as a snapshot entry of this device.
    std::unique_ptr<CSnapshotEntry> pcCreateSnapshot() override;
    // Takes the entry's memory information and image as the current settings when the whole entry reads, and
    // sends the whole current settings to the unit. A damaged entry changes nothing and sends nothing.
    void vRecallSnapshot(const CSnapshotEntry& cEntry) override;
    // Mode 0 reads the unit; any other mode sends it the document's settings and stored presets.
    void vSyncSettingsOnConnect(uint32_t ulGoOnlineMode) override;
    uint32_t ulGetNumChannels() override { return ulGetNumInputs() + ulGetNumOutputs(); }
    uint32_t ulGetMaxChannels() override { return NUM_CHANNELS; }
    // 4 and 8; 0 for a type code that names no Mok model.
    uint32_t ulGetNumInputs() override;
    uint32_t ulGetNumOutputs() override;
    CBaseControlPanel* pcGetControlPanel() override;
    // Measures the row only: the family's tile is not drawn yet.
    uint32_t vDrawRackTile(CGraphicsContext*, const CXPRect&) override { return RACK_TILE_HEIGHT; }
    bool bIsLocked() override { return m_cDeviceInfo.usLockCode != 0; }
    uint32_t ulGetFirmwareVersion() override { return m_cDeviceInfo.ulFirmwareVersion; }
    // A newer Mok image is in the firmware folder; never for a unit that reports no version.
    bool bIsFirmwareUpdateAvailable() override;
    void vEndRoutingWizard() override { m_bRoutingWizardActive = false; }
    uint32_t ulGetDeviceFamily() override { return 2; }
    // The last preset recalled or stored, from 0; NO_PRESET when none.
    uint32_t ulGetCurrentPreset() override;
    // Every queued repeat of the message goes; while presets load, other traffic overtakes their requests.
    void vAddCommsMessage(std::unique_ptr<CCommsMessage> pcMessage) override
    {
        vQueueCommsMessage(std::move(pcMessage), EQueueRule::PROCESSOR);
    }

    // Brings an image and its memory information to the defaults and names the settings. The device word, the
    // recall flags and the memory version are kept.
    void vResetToDefaults(MokProcObjs& cImage, MokDeviceMemoryInfo& cInfo, const std::string& strName) const;
    // One settings section (0 to 4) or the memory information (125) of the current settings (preset number 0) or
    // a stored preset (1 to 100); null for anything else.
    std::unique_ptr<CCommsMessage> pcBuildPresetDataMessage(uint32_t ulPreset, uint32_t ulSection) const;
    // The memory information, the five sections and the FIR set-up (or FIR off) of a settings set, in order.
    void vQueueFullTransfer(uint32_t ulPreset);
    void vSendDeviceName();
    // The FIR-off configuration for a settings set; nothing for firmware without FIR.
    void vSendFIRConfigOff(uint32_t ulPreset);
    // Firmware not yet reported, or one that takes locked settings.
    bool bFirmwareAcceptsLockedSettings() const;
    bool bFirmwareAtLeast100170() const { return m_cDeviceInfo.ulFirmwareVersion >= FIRMWARE_FIR; }

    // Queues the coefficient blocks of the used FIR channels, the file names and the configuration of a settings
    // set; for the current settings (0) the device's copy takes them too. Nothing for firmware without FIR.
    void vSetFIRData(uint8_t ucMode, uint8_t ucUsedChannels, const FIRCoefficientSet& cCoefficients,
                     uint32_t ulConfigFlags, const FIRDelays& ausCompensation, const FIRNames& cNames,
                     uint32_t ulPreset);
    // The taps of each FIR channel in a mode: 256, 512 or 1024 for modes 1 to 3, else 0.
    static uint32_t ulGetFIRTapCount(uint8_t ucMode);

    // The image and memory information of a preset number: 0 the current settings, 1 to 100 the presets.
    const MokProcObjs& cGetImage(uint32_t ulPreset) const;
    const MokDeviceMemoryInfo& cGetMemoryInfo(uint32_t ulPreset) const;

    MokDeviceInfo m_cDeviceInfo{};
    MokDeviceMemoryInfo m_cCurrentMemoryInfo{};
    std::array<MokDeviceMemoryInfo, NUM_PRESETS> m_acPresetMemoryInfo{};
    std::array<uint8_t, NUM_PRESETS> m_abPresetValid{};
    // Held on the heap: a hundred images are too large for the object itself.
    std::unique_ptr<std::array<MokProcObjs, NUM_PRESETS>> m_pacPresetProcObjs;
    // Per channel: "Bypass All EQ" is on, and the bands it bypassed (bit b = band b).
    std::array<uint8_t, NUM_CHANNELS> m_aucBypassAllEQ{};
    std::array<uint32_t, NUM_CHANNELS> m_aulBypassAllEQMasks{};
    bool m_bRoutingWizardActive = false;
    MokProcObjs m_cCurrentProcObjs;

private:
    void vClearBypassAllEQ();
    // The requests of a read: device information, current memory information, every channel, preset directory.
    void vQueueSettingsRead();
    void vQueueRequest(int32_t lChannel, uint32_t ulBlock, uint32_t ulMessageID, uint32_t ulPayloadWord);
    void vQueueDeviceMessage(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload, uint32_t ulTimeout);
    // Runs the work on the panel on the main thread (see CDevice::vRunOnMainThread).
    void vRunOnPanel(std::function<void(CMokControlPanel&)> fnWork);

    CXPImage m_cLogo;
    std::unique_ptr<CMokControlPanel> m_pcControlPanel;
};

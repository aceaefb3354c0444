#pragma once

#include "devices/FIRCoefficientsFile.h"

#include <array>
#include <cstdint>
#include <string>

// The FIR set-up of eight outputs as the configuration window edits it: the mode (0 not used, 1: 8 x 256 taps,
// 2: 4 x 512, 3: 2 x 1024), which outputs use FIR (a whole link group at a time), their coefficients and file
// names, and the flags word (bit 0 delay compensation, bit 1 locks every FIR filter).
class CFIRConfiguration
{
public:
    static constexpr uint32_t NUM_OUTPUTS = 8;
    static constexpr uint32_t DELAY_COMPENSATION_FLAG = 0x01;

    uint8_t m_ucMode = 0;
    uint8_t m_ucUsedChannels = 0;
    uint8_t m_ucLoadedChannels = 0;
    uint32_t m_ulFlags = 0;
    std::array<FIRCoefficients, NUM_OUTPUTS> m_cCoefficients{};
    std::array<std::string, NUM_OUTPUTS> m_cFileNames;
    // One mask per output over the outputs (bit j = output j + 1); read only.
    std::array<uint8_t, NUM_OUTPUTS> m_ucLinkMasks{1, 2, 4, 8, 16, 32, 64, 128};

    static uint32_t ulGetChannelCount(uint8_t ucMode);
    static uint32_t ulGetTapCount(uint8_t ucMode);

    enum class EModeChange
    {
        Unchanged,
        NeedsConfirmation, // coefficients would be erased: ask, then vSetMode
        Changed,
    };
    // A mode change away from "not used" goes through at once and keeps the coefficients.
    EModeChange eRequestMode(uint32_t ulMode);
    // The confirmed change: new mode, nothing enabled or loaded, compensation on, coefficients erased.
    void vSetMode(uint8_t ucMode);

    enum class EEnable
    {
        Disabled,
        TooManyChannels, // refused: nothing changed
        Enabled,         // the output's group is enabled; load its coefficients next
    };
    EEnable eSetEnabled(uint32_t ulOutput, bool bOn);

    // Loads one output's coefficients and copies them to its group. A bad file changes nothing and strError
    // holds the message.
    bool bLoadCoefficients(uint32_t ulOutput, const std::string& strPath, std::string& strError);

    // Off clears only the compensation bit, so a lock on every FIR filter survives it.
    void vSetDelayCompensation(bool bOn);
    bool bDelayCompensation() const { return (m_ulFlags & DELAY_COMPENSATION_FLAG) != 0; }

    uint32_t ulGetEnabledCount() const;
    uint32_t ulGetLoadedCount() const;
    uint8_t ucGetGroup(uint32_t ulOutput) const;
    // OK may end the window only when every enabled output has coefficients.
    bool bReadyToApply() const { return ulGetEnabledCount() == ulGetLoadedCount(); }

    std::array<uint16_t, NUM_OUTPUTS> cComputeDelayCompensation() const;

    bool operator==(const CFIRConfiguration&) const = default;
};

inline constexpr const char* FIR_TOO_MANY_CHANNELS_TEXT =
    "Too many channels enabled. Change FIR config mode or disable another channel first";
inline constexpr const char* FIR_NOT_ALL_LOADED_TEXT = "Not all enabled channels have coefficients loaded";
inline constexpr const char* FIR_ERASE_QUESTION_TEXT = "This will erase any loaded FIR coefficients";

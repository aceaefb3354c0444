#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDevice;
class HulProcObjs;
class JuxProcObjs;
class MokProcObjs;
class RavProcObjs;
struct HulDeviceMemoryInfo;
struct JuxDeviceMemoryInfo;
struct MokDeviceMemoryInfo;
struct RavDeviceMemoryInfo;

// The locks of a locked preset, chosen per output group on copies of a device's settings and memory
// information. Every change applies to the outputs linked with the selected one and only to the one bit it
// names; the device's own settings are never touched.
class CLockedPresetEditor
{
public:
    static constexpr uint32_t CHANNEL_BUTTONS = 8;
    static constexpr uint32_t BAND_BUTTONS = 16;

    enum class ELock
    {
        LIMITER,
        DELAY,
        HIGH_PASS,
        LOW_PASS,
        GAIN,
        MUTE,
        PHASE,
        // The second gain block of Jux outputs.
        BAND_GAIN,
        // Every FIR filter of a Mok device at once.
        ALL_FIR_FILTERS
    };

    // The device gives the output count; the copies belong to the caller and outlive the editor.
    CLockedPresetEditor(CDevice& cDevice, RavProcObjs& cObjs, RavDeviceMemoryInfo& cInfo);
    CLockedPresetEditor(CDevice& cDevice, MokProcObjs& cObjs, MokDeviceMemoryInfo& cInfo);
    CLockedPresetEditor(CDevice& cDevice, JuxProcObjs& cObjs, JuxDeviceMemoryInfo& cInfo);
    CLockedPresetEditor(CDevice& cDevice, HulProcObjs& cObjs, HulDeviceMemoryInfo& cInfo);

    uint32_t ulGetNumOutputs() const { return static_cast<uint32_t>(m_cOutputs.size()); }
    uint32_t ulGetBandCount() const { return m_ulBandCount; }
    // Whether the family has this box at all.
    bool bHasLock(ELock eLock) const;

    uint32_t ulGetSelectedOutput() const { return m_ulSelectedOutput; }
    void vSelectOutput(uint32_t ulOutput);
    // Whether the channel button of output ulOutput is ticked: it is in the selected output's group.
    bool bIsInSelectedGroup(uint32_t ulOutput) const;

    // The boxes, from the selected output's own blocks.
    bool bIsLocked(ELock eLock) const;
    bool bIsBandLocked(uint32_t ulBand) const;

    // Sets or clears the lock on every output of the selected group. Turning the mute lock on warns first.
    void vSetLock(ELock eLock, bool bOn);
    void vSetBandLock(uint32_t ulBand, bool bOn);
    void vSetAllBandLocks(bool bOn);

    // Whether Save may end the window with this password: an empty one is refused with a warning.
    bool bAcceptPassword(const std::string& strPassword) const;

private:
    // The lock byte of one block in the copies.
    class CLockByte
    {
    public:
        template <typename T> explicit CLockByte(T& cObj);
        uint8_t ucGet() const { return m_fnGet(m_pvObj); }
        void vSet(uint8_t ucByte) const { m_fnSet(m_pvObj, ucByte); }

    private:
        void* m_pvObj;
        uint8_t (*m_fnGet)(const void*);
        void (*m_fnSet)(void*, uint8_t);
    };

    struct COutput
    {
        std::vector<CLockByte> cBands;
        std::vector<CLockByte> cBlocks;
        const uint8_t* pucLinkMask = nullptr;
    };

    template <typename TObjs, typename TInfo> void vBind(CDevice& cDevice, TObjs& cObjs, TInfo& cInfo);
    std::vector<uint32_t> cSelectedGroup() const;
    void vSetBit(const CLockByte& cByte, uint8_t ucBit, bool bOn) const;

    std::vector<COutput> m_cOutputs;
    uint32_t m_ulBandCount = 0;
    uint32_t m_ulSelectedOutput = 0;
    bool m_bHasBandGain = false;
    uint32_t* m_pulFIRConfigFlags = nullptr;
};

#pragma once

#include "devsim/CSimSectionedImage.h"
#include "devsim/CSimUnit.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// The side of a simulated unit that serves a sectioned settings image and takes the application's writes into it.
// - GET_PRESET_DIRECTORY: {u32 preset count, one stored flag per preset}.
// - GET_PRESET_INFO {u32 n}: {u32 n, u32 0, the 512 bytes of memory information of set n}.
// - GET_PRESET_DATA {u32 preset index from 0, u32 section}: {index, section, u32 byte count, the section}.
// - GET_CURRENT_SETTINGS_SECTION {u32 section}: {section, u32 byte count, the section of the current set}.
// - GET_MODE_BYTES: the four mode bytes. A names request {u32 g}: {u32 0, g, eight 64-byte names of group g}.
// - SET_MEMORY_INFO {u32 set, u32 512, bytes} and SET_PRESET_DATA_BLOCK {u32 set, u32 section, u32 byte count,
//   bytes} replace that part of the set (a write to a preset stores it); the first is acknowledged, the second
//   answered {set, section}.
// - DELETE_PRESET {u32 preset index from 0}: the preset is no longer stored; acknowledged.
// - Channel records go to the record function when one is given, and are acknowledged.
// Requests whose payload is too short or names nothing the image holds are only acknowledged.
class CSimSectionedUnit
{
public:
    // Applies a channel record to the image; the unit's lock is held.
    using FApplyRecord = std::function<void(CSimSectionedImage& cImage, const CSimRecord& cRecord)>;

    // Installs the handlers on the unit, which must outlive this object or be stopped first.
    CSimSectionedUnit(CSimUnit& cUnit, CSimSectionedImage cImage, FApplyRecord fnApplyRecord = {});
    ~CSimSectionedUnit();
    CSimSectionedUnit(const CSimSectionedUnit&) = delete;
    CSimSectionedUnit& operator=(const CSimSectionedUnit&) = delete;

    CSimUnit& cUnit() { return m_cUnit; }
    CSimSectionedImage cImage() const;
    void vSetImage(const CSimSectionedImage& cImage);
    // Runs fnChange on the image under the unit's lock; its result is returned.
    template <typename TChange> auto tChange(TChange fnChange)
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        return fnChange(m_cImage);
    }

private:
    std::vector<CSimRecord> cPresetDirectory(const CSimRecord& cRequest);
    std::vector<CSimRecord> cPresetInfo(const CSimRecord& cRequest);
    std::vector<CSimRecord> cPresetData(const CSimRecord& cRequest);
    std::vector<CSimRecord> cCurrentSection(const CSimRecord& cRequest);
    std::vector<CSimRecord> cModeBytes(const CSimRecord& cRequest);
    std::vector<CSimRecord> cNames(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetMemoryInfo(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetSection(const CSimRecord& cRequest);
    // A preset index from 0: the preset is no longer stored.
    std::vector<CSimRecord> cDeletePreset(const CSimRecord& cRequest);
    std::vector<CSimRecord> cChannel(const CSimRecord& cRequest);

    CSimUnit& m_cUnit;
    FApplyRecord m_fnApplyRecord;
    std::vector<uint32_t> m_aulHandled;
    mutable std::mutex m_cMutex;
    CSimSectionedImage m_cImage;
};

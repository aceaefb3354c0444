#pragma once

#include "devsim/CSimMokImage.h"
#include "devsim/CSimUnit.h"

#include <mutex>
#include <vector>

// The Mok side of a simulated unit: takes the application's writes into its settings image.
// - SET_MEMORY_INFO {u32 set, u32 256, bytes}: replaces the set's memory information; acknowledged.
// - SET_PRESET_DATA_BLOCK {u32 set, u32 section, u32 byte count, bytes}: replaces the section; answered
//   {set, section}.
// - SET_FIR_DATA_BLOCK {u32 set, u32 block, 1024 bytes}: keeps the block under its number; answered {set}.
// - SET_FIR_NAMES {u32 set, 512 bytes}: replaces the names; answered {set}.
// - SET_FIR_CONFIG {u32 set, 22 bytes}: replaces the configuration; answered {0}. A configuration of FIR off
//   (mode 0) drops the set's blocks and names.
// A write to a preset stores it. Requests whose payload does not have the layout, or that name a set or section
// the image does not hold, are only acknowledged.
class CSimMokUnit
{
public:
    // Installs the handlers on the unit, which must outlive this object or be stopped first.
    explicit CSimMokUnit(CSimUnit& cUnit);
    ~CSimMokUnit();
    CSimMokUnit(const CSimMokUnit&) = delete;
    CSimMokUnit& operator=(const CSimMokUnit&) = delete;

    CSimUnit& cUnit() { return m_cUnit; }
    CSimMokImage cImage() const;
    void vSetImage(const CSimMokImage& cImage);

private:
    std::vector<CSimRecord> cSetMemoryInfo(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetSection(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetFIRBlock(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetFIRNames(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetFIRConfig(const CSimRecord& cRequest);

    CSimUnit& m_cUnit;
    mutable std::mutex m_cMutex;
    CSimMokImage m_cImage;
};

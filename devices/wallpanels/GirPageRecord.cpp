/*
 * Turns a Gir page into the record sent to the panel and a received record back into a page. Both
 * directions use the shared wall panel record routines with the same gain layout, so they must be
 * changed together.
 */
#include "devices/wallpanels/GirPageRecord.h"

#include "devices/wallpanels/WallPanelKindRecords.h"

namespace
{
using WallPanelRecordIO::CReader;
using WallPanelRecordIO::CWriter;

// A page's range starts with its minimum; a record that goes on after the targets holds both last words.
constexpr WallPanelRecordIO::CGainChangeLayout PAGE_GAIN_LAYOUT{false, true};
} // namespace

namespace GirPageRecord
{
std::vector<uint8_t> vecBuild(const CGirItemData& cPage, uint32_t ulSlot)
{
    CWriter cWriter;
    WallPanelRecordIO::vWriteRecordHead(cWriter, ulSlot, cPage.ulGetItemType());
    cWriter.vText(cPage.m_strName);
    WallPanelRecordIO::bWriteSharedKind(cWriter, cPage, PAGE_GAIN_LAYOUT);
    std::vector<uint8_t> vecBytes = WallPanelRecordIO::vecFinishRecord(cWriter, WallPanelRecordIO::MAX_RECORD_SIZE);
    // An empty result means the record did not fit and has to stay empty; padding it would make it
    // look like a payload of four bytes.
    if (!vecBytes.empty())
        vecBytes.resize(vecBytes.size() + 4, 0);
    return vecBytes;
}

uint32_t ulGetMessageSize(const CGirItemData* pcPage)
{
    return pcPage == nullptr ? 0 : WallPanelRecordIO::ulSharedKindSize(*pcPage);
}

std::unique_ptr<CGirItemData> pcRead(const uint8_t* pchRecord, uint32_t ulLength)
{
    const uint32_t ulRecordLength = WallPanelRecordIO::ulRecordLength(pchRecord, ulLength);
    // The reader is bounded by the record's own length, not by the whole buffer, so bytes after
    // the record are not taken for targets.
    CReader cReader(pchRecord, ulRecordLength);
    uint32_t ulKind = 0;
    if (!WallPanelRecordIO::bReadRecordHead(cReader, ulKind))
        return nullptr;
    std::unique_ptr<CGirItemData> pcPage = pcCreateGirItem(ulKind);
    // The order matters: the page must exist before its name can be read into it, and the name
    // precedes the kind's data. A failure at any step drops the partly filled page.
    if (pcPage == nullptr || !cReader.bText(pcPage->m_strName) ||
        !WallPanelRecordIO::bReadSharedKind(cReader, *pcPage, ulRecordLength, PAGE_GAIN_LAYOUT))
        return nullptr;
    return pcPage;
}
} // namespace GirPageRecord

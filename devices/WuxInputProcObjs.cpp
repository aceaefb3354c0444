#include "devices/WuxInputProcObjs.h"

#include "core/CXPArchive.h"
#include "devices/ProcObjsArchive.h"

namespace
{
constexpr uint32_t WUX_INPUT_VERSION = 1;
} // namespace

void WuxInputProcObjs::vSerialise(CXPArchive& cArchive)
{
    if (!bSerialisePartVersion(cArchive, WUX_INPUT_VERSION))
        return;
    for (CFilterDynObj& cBand : m_acEQ)
        cBand.vSerialise(cArchive);
    m_cFilter.vSerialise(cArchive);
    for (CDEQObj& cBand : m_acDEQ)
        cBand.vSerialise(cArchive);
    m_cCompressor.vSerialise(cArchive);
    m_cGain.vSerialise(cArchive);
    m_cDelay.vSerialise(cArchive);
    for (CGainObj& cGain : m_acMixerGain)
        cGain.vSerialise(cArchive);
    for (CSourceSelectObj& cSelect : m_acSourceSelect)
        cSelect.vSerialise(cArchive);
}

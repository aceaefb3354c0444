#include "UnitShellFixture.h"

#include "ShellUnitTypes.h"
#include "devices/wux/CWuxDevice.h"

#include <QSize>
#include <vector>

namespace
{
// Each family's editor and the smallest window it is shown in: its design size, where its layout would cross below
// it; the Rav's window has no such bound.
struct MinimumRow
{
    const char* pchFamily;
    uint32_t ulType;
    QSize cMinimum;
};

const std::vector<MinimumRow> MINIMUM_ROWS = {
    {"Rav", RAV_TYPE, QSize(0, 0)},
    {"Tarsk", TARSK_TYPE, QSize(840, 700)},
    {"Mok", MOK_TYPE, QSize(840, 700)},
    {"Jux", JUX_TYPE, QSize(840, 700)},
    {"Wux", CWuxDevice::WUX_TYPE, QSize(840, 700)},
    {"Hul", HUL_TYPE, QSize(840, 700)},
    {"Gir", GIR_TYPE, QSize(840, 700)},
    {"Vyb", 405, QSize(840, 700)},
};

class EditorWindowMinimumShellTest : public CUnitShellFixture
{
protected:
    EditorWindowMinimumShellTest() : CUnitShellFixture(std::vector<CSimFleetGroup>{}) {}
};
} // namespace

TEST_F(EditorWindowMinimumShellTest, EachEditorsWindowGoesNoSmallerThanItsPanelsMinimum)
{
    for (const MinimumRow& cRow : MINIMUM_ROWS)
    {
        SCOPED_TRACE(cRow.pchFamily);
        CDevice* pcDevice = cCore().pcCreateDeviceFromMenu(cRow.ulType, "");
        ASSERT_NE(pcDevice, nullptr);
        CBaseControlPanel& cPanel = *pcDevice->pcGetControlPanel();
        EXPECT_EQ(QSize(cPanel.lGetMinWidth(), cPanel.lGetMinHeight()), cRow.cMinimum);
        QWidget& cView = cShowEditor(*pcDevice);
        QWidget& cWindow = *cView.window();
        EXPECT_EQ(cWindow.minimumSize(), cRow.cMinimum);
        // A user drags the window smaller than any editor's layout.
        const QSize cSmall(600, 500);
        cWindow.resize(cSmall);
        const QSize cExpected = cSmall.expandedTo(cRow.cMinimum);
        EXPECT_TRUE(
            bProcessEventsUntil([&] { return cPanel.lGetWidth() == cView.width() && cView.size() == cExpected; }))
            << cView.width() << " x " << cView.height();
        cWindow.close();
        EXPECT_TRUE(bProcessEventsUntil([this] { return m_cDelegate.cGetControlPanels().empty(); }));
    }
}

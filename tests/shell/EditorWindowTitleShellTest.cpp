/*
 * Brings two simulated units online and checks the title of each one's editor window, before and
 * after a rename. The setup starts the fleet, goes online through the toolbar and waits until both
 * devices are idle, so the test begins with their names already read. The test then sends a rename
 * through the core, as a control message, and reads the titles back from the windows.
 */
#include "UnitShellFixture.h"
#include "core/CoreMethods.h"

namespace
{
constexpr int32_t DEVICE_NAME_COMMAND = 7;

// Two Rav units found by the program, each opened in its editor's window.
class EditorWindowTitleShellTest : public CUnitShellFixture
{
protected:
    EditorWindowTitleShellTest() : CUnitShellFixture({{2, 202}}) {}

    void SetUp() override
    {
        CUnitShellFixture::SetUp();
        // Units that answer as Rav units do, so that the read completes.
        m_cFleet.vServeFamilies();
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
        vClickToolbar(CORE_METHOD_GO_ONLINE);
        ASSERT_TRUE(bProcessEventsUntil(
            [this]
            {
                // The count comes first because all_of is true for an empty list; alone it would
                // end the wait before a unit is found.
                return cCore().cGetDevices().size() == 2 &&
                       std::all_of(cCore().cGetDevices().begin(), cCore().cGetDevices().end(),
                                   [](const std::unique_ptr<CDevice>& pcDevice)
                                   { return pcDevice->m_bOnline && bDeviceIdle(*pcDevice); });
            }));
    }

    static std::string strTitle(QWidget& cView) { return cView.window()->windowTitle().toStdString(); }
};
} // namespace

TEST_F(EditorWindowTitleShellTest, EachEditorsWindowCarriesItsTitleAndFollowsARename)
{
    // The suffixes checked below rely on list order: index 0 must be Sim Unit 1.
    CDevice& cFirst = *cCore().cGetDevices()[0];
    CDevice& cSecond = *cCore().cGetDevices()[1];
    QWidget& cFirstView = cShowEditor(cFirst);
    QWidget& cSecondView = cShowEditor(cSecond);
    // The brand and model before the device's name.
    EXPECT_EQ(strTitle(cFirstView), cFirst.pcGetControlPanel()->strGetTitle().strGetString());
    EXPECT_EQ(strTitle(cSecondView), cSecond.pcGetControlPanel()->strGetTitle().strGetString());
    // The equality above would also hold if both titles lacked the name; the suffix rules that
    // out.
    EXPECT_TRUE(strTitle(cFirstView).ends_with(" - Sim Unit 1")) << strTitle(cFirstView);
    EXPECT_TRUE(strTitle(cSecondView).ends_with(" - Sim Unit 2")) << strTitle(cSecondView);

    CControlMessage cRename(
        CControlBinding(static_cast<int32_t>(cFirst.m_ulDeviceID), -1, 0, DEVICE_NAME_COMMAND, 0, 0));
    // The new name travels as text, so the message is marked as a string.
    cRename.m_lValueKind = VALUE_STRING;
    cRename.m_strText = CXPString("Stage Left");
    std::vector<CXPRect> cRects;
    cCore().vHandleControlMessage(cRename, cRects, nullptr, true, false, true);
    EXPECT_TRUE(bProcessEventsUntil([&] { return strTitle(cFirstView).ends_with(" - Stage Left"); }))
        << strTitle(cFirstView);
    // Checked only after the first title has changed, so a rename reaching both windows would show
    // here.
    EXPECT_TRUE(strTitle(cSecondView).ends_with(" - Sim Unit 2"));
}

/*
 * Opens the link matrix dialog through the window services and checks which masks reach the
 * request's callback. Each channel has a mask with one bit for every channel in its group, itself
 * included, so linked channels carry equal masks. Handlers click boxes while the dialog is modal,
 * and the callback copies the result into a vector owned by the test. An empty vector afterwards
 * means that nothing was applied.
 */
#include "dialogs/LinkMatrixWindowController.h"

#include "platform/CPlatformServices.h"
#include "support/qt/QtTestHelpers.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{
using Masks = std::vector<uint32_t>;

// Sixteen outputs with 1+2 and 3+4 linked, as a matrix processor hands them over.
CLinkMatrixRequest cSixteenOutputs(std::vector<std::vector<uint32_t>>& cApplied)
{
    CLinkMatrix cOutputs{"Output Links", {}, {}, 16};
    for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
    {
        cOutputs.cChannelNames.push_back(std::to_string(ulOutput + 1));
        // Outputs 0 and 1 share 0x3, outputs 2 and 3 share 0xC, and the rest hold only their own
        // bit, such as 0x10 for output 4.
        cOutputs.cMasks.push_back(ulOutput < 2 ? 0x3u : ulOutput < 4 ? 0xCu : 1u << ulOutput);
    }
    return {"Linking", {cOutputs}, [&cApplied](const std::vector<std::vector<uint32_t>>& cMasks) { cApplied = cMasks; }};
}

// Runs the request with fnAct working the dialog and returns the dialog's result. The cast checks
// that the modal window is the link matrix before fnAct touches it.
uint32_t ulRun(const CLinkMatrixRequest& cRequest, std::function<void(LinkMatrixWindowController&)> fnAct)
{
    vWhenModalShown(
        [fnAct](QWidget* pcWindow)
        {
            auto* pcDialog = qobject_cast<LinkMatrixWindowController*>(pcWindow);
            ASSERT_NE(pcDialog, nullptr);
            fnAct(*pcDialog);
        });
    return cWindowServices().ulRunLinkMatrix(cRequest);
}

// Clicks every push button whose text matches exactly; without a match nothing happens.
void vPress(QWidget& cWindow, const QString& strButton)
{
    for (QPushButton* pcButton : cWindow.findChildren<QPushButton*>())
        if (pcButton->text() == strButton)
            pcButton->click();
}
} // namespace

TEST(LinkMatrixTest, OkHandsTheEditedGroupsToTheDevice)
{
    std::vector<std::vector<uint32_t>> cApplied;
    EXPECT_EQ(ulRun(cSixteenOutputs(cApplied),
                    [](LinkMatrixWindowController& cDialog)
                    {
                        cDialog.pcGetBox(0, 0, 2)->click();  // 1+2 and 3+4 become one group
                        // The diagonal box stays enabled only for the first channel of a group, so
                        // joining 0 to 3 disables it for 1, 2 and 3.
                        for (uint32_t ulRow : {1u, 2u, 3u})
                            EXPECT_FALSE(cDialog.pcGetBox(0, ulRow, ulRow)->isEnabled());
                        EXPECT_TRUE(cDialog.pcGetBox(0, 2, 3)->isChecked());
                        cDialog.pcGetBox(0, 4, 4)->click();  // a diagonal box snaps back
                        EXPECT_TRUE(cDialog.pcGetBox(0, 4, 4)->isChecked());
                        // Adds output 15 to the group of four: 0xF with bit 15 is 0x800F, the mask
                        // expected for each member.
                        cDialog.pcGetBox(0, 0, 15)->click();
                        vPress(cDialog, "OK");
                    }),
              1u);
    ASSERT_EQ(cApplied.size(), 1u);
    EXPECT_EQ(cApplied[0][0], 0x800Fu);
    EXPECT_EQ(cApplied[0][15], 0x800Fu);
    EXPECT_EQ(cApplied[0][4], 0x10u);

    // OK with nothing changed applies nothing and still answers 1.
    cApplied.clear();
    EXPECT_EQ(ulRun(cSixteenOutputs(cApplied), [](LinkMatrixWindowController& cDialog) { vPress(cDialog, "OK"); }),
              1u);
    EXPECT_TRUE(cApplied.empty());
}

TEST(LinkMatrixTest, CancelEscapeAndTheWindowButtonNeverApply)
{
    const std::pair<std::function<void(LinkMatrixWindowController&)>, uint32_t> ENDINGS[] = {
        {[](LinkMatrixWindowController& cDialog) { vPress(cDialog, "Cancel"); }, 0u},
        {[](LinkMatrixWindowController& cDialog) { cDialog.reject(); }, 0u},
        {[](LinkMatrixWindowController& cDialog) { cDialog.close(); }, LinkMatrixWindowController::CLOSED},
    };
    for (const auto& [fnEnd, ulResult] : ENDINGS)
    {
        std::vector<std::vector<uint32_t>> cApplied;
        EXPECT_EQ(ulRun(cSixteenOutputs(cApplied),
                        [&fnEnd](LinkMatrixWindowController& cDialog)
                        {
                            // Edits the matrix first, because an untouched one would apply nothing
                            // even with OK.
                            vPress(cDialog, "Reset Output Links");
                            EXPECT_EQ(cDialog.cGetLinks(0), CLinkPartition(16));
                            fnEnd(cDialog);
                        }),
                  ulResult);
        EXPECT_TRUE(cApplied.empty());
    }
}

TEST(LinkMatrixTest, TwoMatricesWithHiddenChannelsKeepTheirLinks)
{
    // Two shown inputs of four (C and D linked out of sight), four outputs with 1+3 linked.
    std::vector<std::vector<uint32_t>> cApplied;
    // Masks 12 and 12 link C and D, which lie beyond the two shown inputs. Mask 5 is bits 0 and 2,
    // linking outputs 1 and 3.
    const CLinkMatrixRequest cRequest{
        "Linking",
        {{"Input Links", {"A", "B", "C", "D"}, {1, 2, 12, 12}, 2}, {"Output Links", {"1", "2", "3", "4"}, {5, 2, 5, 8}, 4}},
        [&cApplied](const std::vector<std::vector<uint32_t>>& cMasks) { cApplied = cMasks; }};
    EXPECT_EQ(ulRun(cRequest,
                    [](LinkMatrixWindowController& cDialog)
                    {
                        // A hidden channel has no box at all, rather than a disabled one.
                        EXPECT_EQ(cDialog.pcGetBox(0, 0, 2), nullptr);
                        EXPECT_FALSE(cDialog.pcGetBox(1, 2, 2)->isEnabled());
                        cDialog.pcGetBox(0, 0, 1)->click();
                        // This box was ticked, so the click parts outputs 1 and 3, and the
                        // diagonal box of output 3 becomes usable again.
                        cDialog.pcGetBox(1, 0, 2)->click();
                        EXPECT_TRUE(cDialog.pcGetBox(1, 2, 2)->isEnabled());
                        vPress(cDialog, "OK");
                    }),
              1u);
    ASSERT_EQ(cApplied.size(), 2u);
    // A and B now share 1 + 2 = 3, while the hidden pair comes back as 12, just as it was handed
    // in.
    EXPECT_EQ(cApplied[0], (Masks{3, 3, 12, 12}));
    EXPECT_EQ(cApplied[1], (Masks{1, 2, 4, 8}));
}

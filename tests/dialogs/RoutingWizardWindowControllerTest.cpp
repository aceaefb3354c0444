/*
 * Opens the routing wizard from real devices held by a CCore and works its tabs as a user would.
 * Each test hands vRunWizard a function that edits the window and ends it; the call blocks until
 * then, after which the device is inspected. OK writes mode, links, names and crossover settings
 * to the device and queues messages for the unit, while every other ending has to leave both as
 * they were. The last two tests compare layout and choices across device types, and the sample
 * rate has to be set before the wizard opens.
 */
#include "dialogs/RoutingWizardWindowController.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/CMokDevice.h"
#include "devices/rav/CRavDevice.h"
#include "platform/CPlatformServices.h"
#include "support/qt/QtTestHelpers.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace
{
using Bytes = std::vector<char>;

// Holds the core that owns the devices a test adds, so references returned by the helpers stay
// usable until the test ends.
class RoutingWizardTest : public testing::Test
{
protected:
    CDevice& cAdd(uint32_t ulType)
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(ulType, 0, "", "");
        // Kept before the move, because pcDevice is null once the core has taken the device.
        CDevice* pcAdded = pcDevice.get();
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return *pcAdded;
    }

    CRavDevice& cAddRav(uint32_t ulType) { return dynamic_cast<CRavDevice&>(cAdd(ulType)); }

    // Turns the processing objects and the memory info into one byte string, so that two states
    // can be compared whole and a change in either part shows up.
    static Bytes vecSettings(CRavDevice& cDevice)
    {
        CXPArchive cArchive;
        cDevice.m_cProcObjs.vSerialise(cArchive);
        vSerialiseRavDeviceMemoryInfo(cDevice.m_cMemoryInfo, cArchive);
        uint32_t ulLength = 0;
        const std::unique_ptr<char[]> pchBytes = cArchive.pchGetContents(ulLength);
        // Copies the bytes out, since the array is freed on return. ulLength was filled in by the
        // call above.
        return Bytes(pchBytes.get(), pchBytes.get() + ulLength);
    }

    // Reads a setting back through the core by its binding instead of from the device's fields. A
    // gain answers in m_lValue2, other kinds in m_lValue.
    int32_t lValue(const CRavDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex)
    {
        const CControlMessage cAnswer = m_cCore.cGetControlValue(CControlMessage(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, lObject, lParameter, lIndex, 0)));
        return cAnswer.m_lValueKind == VALUE_GAIN ? cAnswer.m_lValue2 : cAnswer.m_lValue;
    }

    // Runs the wizard the way the program opens it, from the device, while fnAct works the window.
    void vRunWizard(CDevice& cDevice, std::function<void(RoutingWizardWindowController&)> fnAct)
    {
        // The step is queued before the device opens the window, and vRunRoutingWizard does not
        // return until the window has ended. fnAct therefore has to finish with something that
        // closes it.
        vWhenModalShown(
            [fnAct](QWidget* pcWindow)
            {
                auto* pcWizard = qobject_cast<RoutingWizardWindowController*>(pcWindow);
                ASSERT_NE(pcWizard, nullptr);
                fnAct(*pcWizard);
            });
        cDevice.vRunRoutingWizard();
    }

    // Clicks the push buttons whose text matches exactly. With no match it does nothing, and a
    // wizard that is waiting for the press would stay open.
    static void vPress(QWidget& cWindow, const QString& strButton)
    {
        for (QPushButton* pcButton : cWindow.findChildren<QPushButton*>())
            if (pcButton->text() == strButton)
                pcButton->click();
    }

    CCore m_cCore;
};
} // namespace

TEST_F(RoutingWizardTest, OkAppliesModeLinksAndCrossoverAndQueuesTheSettings)
{
    CRavDevice& cRav = cAddRav(201);
    // Set before the wizard opens, because the rate decides how many crossover types are offered:
    // 9 here against 12 at 48000.
    cRav.m_cDeviceInfo.ulSampleRate = 96000;
    vRunWizard(cRav,
               [](RoutingWizardWindowController& cWizard)
               {
                   EXPECT_EQ(cWizard.pcGetTabs()->count(), 2); // mix matrix: no crossover tab
                   // Mode 3 has a crossover, so choosing it adds the third tab. The fields below
                   // belong to that tab.
                   cWizard.pcGetModeButton(3)->click();
                   EXPECT_EQ(cWizard.pcGetTabs()->count(), 3);
                   EXPECT_EQ(cWizard.pcGetWayLabel(1)->text(), "LMF");
                   EXPECT_EQ(cWizard.pcGetFilterLabel(4)->text(), "LPF");
                   EXPECT_EQ(cWizard.pcGetFrequencyField(0)->text(), "10");
                   EXPECT_EQ(cWizard.pcGetFrequencyField(4)->text(), "20000");
                   EXPECT_EQ(cWizard.pcGetDelayField(0)->text(), "0.000");
                   EXPECT_EQ(cWizard.pcGetGainField(0)->text(), "0.0");
                   EXPECT_EQ(cWizard.pcGetTypeCombo(0)->currentText(), "24dB Linkwitz-Riley");
                   EXPECT_EQ(cWizard.pcGetTypeCombo(0)->count(), 9); // no 48 dB types at 96 kHz
                   // The output pairs of 2x4: rows of the second members are greyed out.
                   EXPECT_TRUE(cWizard.pcGetLinkBox(false, 0, 4)->isChecked());
                   EXPECT_FALSE(cWizard.pcGetLinkBox(false, 4, 4)->isEnabled());
                   cWizard.pcGetFrequencyField(0)->setText("1234.5");
                   cWizard.pcGetDelayField(1)->setText("1.2349");
                   cWizard.pcGetGainField(2)->setText("-3.25");
                   cWizard.pcGetLimiterField(3)->setText("99999999"); // no device word holds it
                   cWizard.pcGetTypeCombo(1)->setCurrentIndex(3);
                   cWizard.pcGetApplyXoverBox()->click();
                   cWizard.pcGetAutoNamingBox()->click();
                   vPress(cWizard, "OK");
               });
    EXPECT_EQ(cRav.m_cMemoryInfo.ucRoutingMode, 3);
    // Channels 0 to 3 are the four inputs, so 4 is the first output and 1 the second input.
    EXPECT_EQ(cRav.strGetChannelName(4), "Left LF");
    EXPECT_EQ(cRav.strGetChannelName(1), "In Right");
    // Four input masks come first, then eight output masks, and each member of a group carries the
    // mask of the whole group. 3 has bits 0 and 1, linking inputs 1 and 2, while 4 and 8 are
    // inputs 3 and 4 on their own. 17 has bits 0 and 4, linking outputs 1 and 5, so it appears
    // again four places later.
    const uint8_t EXPECTED_LINKS[12] = {3, 3, 4, 8, 17, 34, 68, 136, 17, 34, 68, 136};
    EXPECT_TRUE(std::equal(std::begin(EXPECTED_LINKS), std::end(EXPECTED_LINKS), cRav.m_cMemoryInfo.ucLinkMasks));
    const int32_t OUTPUT_1 = 4;
    // Frequencies are stored in hundredths: 1234.5 becomes 123450, and the untouched low-pass
    // value of 5000 on the next line stands for 50.
    EXPECT_EQ(lValue(cRav, OUTPUT_1, CRavDevice::OBJECT_FILTER, 2, CRavDevice::FILTER_CROSSOVER_HIGH_PASS), 123450);
    EXPECT_EQ(lValue(cRav, OUTPUT_1, CRavDevice::OBJECT_FILTER, 2, CRavDevice::FILTER_CROSSOVER_LOW_PASS), 5000);
    // Row 1 of the type boxes sits between the first two ways, so its index 3 lands twice: as 203
    // in the low-pass of the first output and as 103 in the high-pass of the second.
    EXPECT_EQ(lValue(cRav, OUTPUT_1, CRavDevice::OBJECT_FILTER, 4, CRavDevice::FILTER_CROSSOVER_LOW_PASS), 203);
    EXPECT_EQ(lValue(cRav, OUTPUT_1 + 1, CRavDevice::OBJECT_FILTER, 4, CRavDevice::FILTER_CROSSOVER_HIGH_PASS), 103);
    // Delays are stored in thousandths and cut off, not rounded: 1.2349 becomes 1234, not 1235.
    EXPECT_EQ(lValue(cRav, OUTPUT_1 + 1, CRavDevice::OBJECT_DELAY, 0, 0), 1234);
    // Gains are stored in hundredths, so -3.25 becomes -325.
    EXPECT_EQ(lValue(cRav, OUTPUT_1 + 2, CRavDevice::OBJECT_GAIN, 0, 0), -325);
    // The oversized limiter entry was not applied, and the other fields were written all the same.
    EXPECT_EQ(lValue(cRav, OUTPUT_1 + 3, CRavDevice::OBJECT_LIMITER, 0, 0), 0);
    // Names with the links, then the four settings sections, wait for the unit.
    EXPECT_GE(cRav.m_cMessageQueue.size(), 5u);
    // The flag has to be down again once the wizard has closed.
    EXPECT_FALSE(cRav.m_bRoutingWizardActive);
}

TEST_F(RoutingWizardTest, CancelAndClosingTheWindowChangeNothing)
{
    CRavDevice& cRav = cAddRav(201);
    // Taken once, before the first round, so a change that slips through in one round also fails
    // the rounds after it.
    const Bytes vecBefore = vecSettings(cRav);
    const size_t ulQueued = cRav.m_cMessageQueue.size();
    // Three ways out without OK: the button, closing the window, and reject(), which Qt's dialogs
    // also call for the Escape key.
    const std::function<void(RoutingWizardWindowController&)> ENDINGS[] = {
        [](RoutingWizardWindowController& cWizard) { vPress(cWizard, "Cancel"); },
        [](RoutingWizardWindowController& cWizard) { cWizard.close(); },
        [](RoutingWizardWindowController& cWizard) { cWizard.reject(); },
    };
    for (const auto& fnEnd : ENDINGS)
    {
        vRunWizard(cRav,
                   [&fnEnd](RoutingWizardWindowController& cWizard)
                   {
                       // Touches the mode, an input link, the reset box and the crossover box
                       // before leaving, so that there is something to throw away.
                       cWizard.pcGetModeButton(4)->click();
                       cWizard.pcGetLinkBox(true, 0, 3)->click();
                       cWizard.pcGetResetBox()->click();
                       cWizard.pcGetApplyXoverBox()->click();
                       fnEnd(cWizard);
                       EXPECT_EQ(cWizard.ulGetResult(), 0u);
                   });
        // Compares the stored settings, and the next check the queue, because a message left
        // waiting would still change the unit later.
        EXPECT_EQ(vecSettings(cRav), vecBefore);
        EXPECT_EQ(cRav.m_cMessageQueue.size(), ulQueued);
    }
}

TEST_F(RoutingWizardTest, ModesLinksAndTheCrossoverTabFollowTheEdits)
{
    CRavDevice& cRav = cAddRav(201);
    vRunWizard(cRav,
               [](RoutingWizardWindowController& cWizard)
               {
                   cWizard.pcGetModeButton(4)->click();
                   EXPECT_EQ(cWizard.pcGetTabs()->count(), 3);
                   EXPECT_EQ(cWizard.pcGetWayLabel(1)->text(), "HF");
                   EXPECT_EQ(cWizard.pcGetFilterLabel(2)->text(), "LPF");
                   EXPECT_EQ(cWizard.pcGetFrequencyField(2)->text(), "200");
                   // 1, 3, 5, 7 linked: unticking 1_3 leaves 3 alone and 1, 5, 7 together.
                   cWizard.pcGetLinkBox(false, 0, 2)->click();
                   // 0x51 has bits 0, 4 and 6, which are outputs 1, 5 and 7. Output 3 has left the
                   // group and keeps bit 2 alone, 0x04.
                   EXPECT_EQ(cWizard.cGetOutputLinks().ulGetMask(0), 0x51u);
                   EXPECT_EQ(cWizard.cGetOutputLinks().ulGetMask(2), 0x04u);
                   // Once output 3 is no longer a later member of a group, its own row can be
                   // edited again.
                   EXPECT_TRUE(cWizard.pcGetLinkBox(false, 2, 2)->isEnabled());
                   // A diagonal box snaps back.
                   cWizard.pcGetLinkBox(false, 1, 1)->click();
                   EXPECT_TRUE(cWizard.pcGetLinkBox(false, 1, 1)->isChecked());
                   // Choosing the mode already chosen keeps the links; mix matrix keeps them and drops the tab.
                   cWizard.pcGetModeButton(4)->click();
                   EXPECT_EQ(cWizard.cGetOutputLinks().ulGetMask(2), 0x04u);
                   cWizard.pcGetModeButton(0)->click();
                   EXPECT_EQ(cWizard.cGetOutputLinks().ulGetMask(2), 0x04u);
                   EXPECT_EQ(cWizard.pcGetTabs()->count(), 2);
                   // The index works out to mode 3, which has a crossover. The tab returns at
                   // index 2, behind the two fixed ones, and is recognised by the page that holds
                   // its first frequency field.
                   cWizard.pcGetModeButton(6 - 3)->click();
                   EXPECT_EQ(cWizard.pcGetTabs()->indexOf(cWizard.pcGetFrequencyField(0)->parentWidget()), 2);
                   // Text that is no number never gets into a field; a lone "-" only where negatives are allowed.
                   QLineEdit* pcGain = cWizard.pcGetGainField(0);
                   QLineEdit* pcDelay = cWizard.pcGetDelayField(0);
                   for (QLineEdit* pcField : {pcGain, pcDelay})
                   {
                       // Emptied first, so that the text inserted next is judged on its own.
                       // insert() validates the result and leaves the field alone when it is
                       // refused.
                       pcField->clear();
                       pcField->insert("-");
                   }
                   EXPECT_EQ(pcGain->text(), "-");
                   EXPECT_EQ(pcDelay->text(), "");
                   // The piece is refused as a whole; the leading 1 is not kept.
                   pcDelay->insert("1x");
                   EXPECT_EQ(pcDelay->text(), "");
                   vPress(cWizard, "Cancel");
               });

    // A device the core does not know opens nothing.
    EXPECT_EQ(cWindowServices().ulRunRoutingWizard(9999), 0u);
}

// Whatever a mode brings in or takes out, and whichever tab shows, the window keeps its size and OK its place; the Jux
// links tab is the largest, with eight inputs.
TEST_F(RoutingWizardTest, TheWindowKeepsItsSizeAndOkItsPlaceInEveryModeAndTab)
{
    // One core serves the three types, so the earlier devices are still present when the next
    // wizard opens.
    for (const uint32_t ulType : {201u, 206u, 501u})
    {
        CDevice& cDevice = cAdd(ulType);
        vRunWizard(cDevice,
                   [ulType](RoutingWizardWindowController& cWizard)
                   {
                       QPushButton* pcOK = nullptr;
                       for (QPushButton* pcButton : cWizard.findChildren<QPushButton*>())
                           if (pcButton->text() == "OK")
                               pcOK = pcButton;
                       ASSERT_NE(pcOK, nullptr);
                       const auto fnShape = [&cWizard, pcOK]
                       {
                           // Layout changes wait in the event queue. Delivering them now makes the
                           // sizes and positions read below current instead of those from before
                           // the last click.
                           QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                           // The button may sit inside nested widgets, so its corner is translated
                           // into the wizard's own coordinates.
                           const QPoint cOK = pcOK->mapTo(&cWizard, QPoint(0, 0));
                           // Width, height, and OK's left and top in the window.
                           return std::vector<int>{cWizard.width(), cWizard.height(), cOK.x(), cOK.y()};
                       };
                       // The shape at opening is the yardstick for each later mode and tab.
                       const auto cOpened = fnShape();
                       // Counts the combinations measured, to prove that the loops did real work.
                       // Type 206 offers four modes, and four modes with two tabs each give 8, so
                       // it reaches 9 when at least one mode brings the crossover tab.
                       int iStates = 0;
                       for (uint32_t ulMode = 0; ulMode < 8; ++ulMode)
                       {
                           // isHidden() tells whether the button itself was hidden. isVisible()
                           // would also be false for a button on a tab that is not in front, and
                           // modes would be skipped by mistake.
                           if (cWizard.pcGetModeButton(ulMode)->isHidden())
                               continue;
                           cWizard.pcGetTabs()->setCurrentIndex(0);
                           cWizard.pcGetModeButton(ulMode)->click();
                           // The number of tabs depends on the mode just chosen, so it is asked
                           // for afresh in each pass.
                           for (int iTab = 0; iTab < cWizard.pcGetTabs()->count(); ++iTab, ++iStates)
                           {
                               cWizard.pcGetTabs()->setCurrentIndex(iTab);
                               EXPECT_EQ(fnShape(), cOpened)
                                   << "type " << ulType << ", mode " << ulMode << ", tab " << iTab;
                           }
                       }
                       // Every model offers modes with a crossover and without one.
                       EXPECT_GE(iStates, 9) << ulType;
                       vPress(cWizard, "Cancel");
                   });
    }
}

// What the wizard offers each family, as the user sees it: the input headings of the links tab, the outputs there,
// the crossover types at the unit's sample rate and the routing modes.
TEST_F(RoutingWizardTest, EachFamilyIsOfferedItsHeadingsCrossoverTypesAndModes)
{
    // Builds the labels in the order they are compared: the plain headings first, then the same
    // ones prefixed with "Input ". Four lettered inputs give A, B, C, D, Input A and so on to
    // Input D.
    const auto fnHeadings = [](bool bNumbered, int iInputs)
    {
        QStringList cHeadings;
        for (int iInput = 0; iInput < iInputs; ++iInput)
            cHeadings << (bNumbered ? QString::number(iInput + 1) : QString(QChar('A' + iInput)));
        // Reads the first iInputs entries while appending behind them, so the indices keep
        // pointing at the plain headings.
        for (int iInput = 0; iInput < iInputs; ++iInput)
            cHeadings << "Input " + cHeadings[iInput];
        return cHeadings;
    };
    const QStringList LETTERED = fnHeadings(false, 4);
    const QStringList NUMBERED = fnHeadings(true, 8);
    const std::vector<uint32_t> EIGHT_OUTPUT_MODES{0, 1, 2, 3, 4, 5};
    const std::vector<uint32_t> JUX_MODES{0, 2, 3, 4, 5};
    struct Case
    {
        uint32_t ulType;
        uint32_t ulSampleRate;
        QStringList cInputHeadings;
        uint32_t ulOutputs;
        int iXoverTypes;
        std::vector<uint32_t> cModes;
    };
    // The rate matters for one family here: type 201 drops from 12 crossover types to 9 at 96000,
    // while 301 keeps 12 at both rates. The Jux rows have 9 even at 48000 and lack mode 1.
    const Case acCases[] = {
        {201, 48000, LETTERED, 8, 12, EIGHT_OUTPUT_MODES},
        {201, 96000, LETTERED, 8, 9, EIGHT_OUTPUT_MODES},
        {206, 48000, LETTERED, 6, 12, {0, 1, 6, 7}},
        {301, 96000, LETTERED, 8, 12, EIGHT_OUTPUT_MODES},
        {301, 48000, LETTERED, 8, 12, EIGHT_OUTPUT_MODES},
        {501, 48000, NUMBERED, 8, 9, JUX_MODES},
        // Lettered outputs and four inputs change nothing for a Jux.
        {511, 96000, NUMBERED, 8, 9, JUX_MODES},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(testing::Message() << cCase.ulType << " at " << cCase.ulSampleRate);
        CDevice& cDevice = cAdd(cCase.ulType);
        // The families keep the sample rate in different places, so the device's class picks the
        // field. The last branch casts to a reference and throws if the device is none of the
        // three.
        if (auto* pcRav = dynamic_cast<CRavDevice*>(&cDevice))
            pcRav->m_cDeviceInfo.ulSampleRate = cCase.ulSampleRate;
        else if (auto* pcMok = dynamic_cast<CMokDevice*>(&cDevice))
            pcMok->m_cDeviceInfo.ulSampleRate = cCase.ulSampleRate;
        else
            dynamic_cast<CJuxDevice&>(cDevice).m_cMemoryInfo.ulSampleRate = cCase.ulSampleRate;
        vRunWizard(cDevice,
                   [&cCase](RoutingWizardWindowController& cWizard)
                   {
                       QStringList cHeadings;
                       // Limited to the group with this title, so labels from other parts of the
                       // wizard do not mix into the list. The comparison below depends on the
                       // order in which the labels were created.
                       for (QGroupBox* pcGroup : cWizard.findChildren<QGroupBox*>())
                           if (pcGroup->title() == "Input Links")
                               for (QLabel* pcLabel : pcGroup->findChildren<QLabel*>())
                                   cHeadings << pcLabel->text();
                       EXPECT_EQ(cHeadings, cCase.cInputHeadings);
                       // Two probes pin down the output count: with 8 outputs the diagonal box at
                       // index 7 exists and the one at 8 is null.
                       EXPECT_NE(cWizard.pcGetLinkBox(false, cCase.ulOutputs - 1, cCase.ulOutputs - 1), nullptr);
                       EXPECT_EQ(cWizard.pcGetLinkBox(false, cCase.ulOutputs, cCase.ulOutputs), nullptr);
                       for (uint32_t ulRow = 0; ulRow < 5; ++ulRow)
                           EXPECT_EQ(cWizard.pcGetTypeCombo(ulRow)->count(), cCase.iXoverTypes);
                       std::vector<uint32_t> cModes;
                       // Collects the modes on offer in rising order, which is how the table lists
                       // them. isVisibleTo() asks about the button relative to the wizard, whether
                       // or not the wizard itself is on screen.
                       for (uint32_t ulMode = 0; ulMode < 8; ++ulMode)
                           if (cWizard.pcGetModeButton(ulMode)->isVisibleTo(&cWizard))
                               cModes.push_back(ulMode);
                       EXPECT_EQ(cModes, cCase.cModes);
                       vPress(cWizard, "Cancel");
                   });
    }
}

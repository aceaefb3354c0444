/*
 * Asks for a preset number in a text field and hands it back as an answer structure. OK parses the
 * text and checks the range; only a number within it is stored and closes the dialog with 1. Each
 * way of ending goes through done, which keeps the result that cRunDialog turns into bAccepted.
 */
#include "dialogs/GlobalPresetWindowController.h"

#include "shell/SyncSheetWrapper.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <limits>

namespace
{
// The field's integer value: the whole number its text begins with after blanks and an optional sign ("12 " and
// "12.5" read 12); 0 for text that begins with none.
int64_t llLeadingInteger(const QString& strText)
{
    static const QRegularExpression s_cLeading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch cMatch = s_cLeading.match(strText);
    if (!cMatch.hasMatch())
        return 0;
    bool bFits = false;
    // The flag is needed because a failed conversion returns 0, just like a typed zero. A long
    // negative number also becomes the maximum, which is equally out of range.
    const int64_t llValue = cMatch.captured(1).toLongLong(&bFits);
    // Too many digits for any number: past every preset.
    return bFits ? llValue : std::numeric_limits<int64_t>::max();
}
} // namespace

GlobalPresetWindowController::GlobalPresetWindowController(QWidget* pcParent) : QDialog(pcParent)
{
    setWindowTitle("Global Preset");
    m_pcPresetIndexTextField = new QLineEdit(QString::number(LAST_PRESET));
    auto* pcButtons = new QDialogButtonBox;
    QPushButton* pcOK = pcButtons->addButton("OK", QDialogButtonBox::AcceptRole);
    QPushButton* pcCancel = pcButtons->addButton("Cancel", QDialogButtonBox::RejectRole);
    pcOK->setDefault(true);

    auto* pcLayout = new QVBoxLayout(this);
    pcLayout->addWidget(new QLabel("Store the settings of every device as preset number:"));
    pcLayout->addWidget(m_pcPresetIndexTextField);
    pcLayout->addWidget(pcButtons);

    connect(pcOK, &QPushButton::clicked, this, &GlobalPresetWindowController::okayPressed);
    connect(pcCancel, &QPushButton::clicked, this, [this] { closeModal(0); });
}

// The dialog lives on the stack, so its values are copied into the answer before it goes. After a
// cancel the preset index is 0, since only a valid OK sets it.
CGlobalPresetAnswer GlobalPresetWindowController::cRunDialog()
{
    GlobalPresetWindowController cDialog;
    SyncSheetWrapper::iRunModalSheet(cDialog);
    CGlobalPresetAnswer cAnswer;
    cAnswer.bAccepted = cDialog.ulGetResult() == 1;
    cAnswer.lPresetIndex = static_cast<int32_t>(cDialog.ulGetPresetIndex());
    return cAnswer;
}

void GlobalPresetWindowController::okayPressed()
{
    const int64_t llIndex = llLeadingInteger(m_pcPresetIndexTextField->text());
    // The unsigned limits widen to 64 bits for the comparison, so -3 stays negative and is
    // refused. Empty text reads as 0 and is refused too, while "30.9" reads as 30 and passes.
    if (llIndex < FIRST_PRESET || llIndex > LAST_PRESET)
    {
        cWindowServices().vShowAlert("Warning", "Preset index must be betweek 1 and 30");
        return;
    }
    m_ulPresetIndex = static_cast<uint32_t>(llIndex);
    closeModal(1);
}

void GlobalPresetWindowController::closeModal(uint32_t ulCode)
{
    done(static_cast<int>(ulCode));
}

// Stores the result before QDialog::done emits finished, so a connected slot reads the final
// value.
void GlobalPresetWindowController::done(int iCode)
{
    // Closing the window or pressing Escape ends the dialog through here with 0.
    m_ulResult = static_cast<uint32_t>(iCode);
    QDialog::done(iCode);
}

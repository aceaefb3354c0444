/*
 * Runs a modal window that asks for a number and packs it with two optional tick boxes into one
 * 32-bit answer. The constructor builds the widgets and then lets windowDidLoad() fit them to the
 * request. OK adds up the answer and Cancel passes CANCELLED, both through closeModal(); Escape
 * and the title bar come in through done(). cRunDialog() reads the result once the window has
 * ended.
 */
#include "dialogs/PinDialogWindowController.h"

#include "shell/SyncSheetWrapper.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

namespace
{
// More digits than this would not fit the 16-bit PIN word's neighbours or a signed 32-bit answer.
constexpr uint32_t MOST_DIGITS = 6;
} // namespace

PinDialogWindowController::PinDialogWindowController(CPinDialogRequest cRequest, QWidget* pcParent)
    : QDialog(pcParent), m_cRequest(std::move(cRequest))
{
    setWindowTitle("PIN");
    m_pcLabelTextField = new QLabel;
    m_pcPinTextField = new QLineEdit;
    m_pcPresetCheck = new QCheckBox("Front-panel preset recall stays available");
    m_pcAccessCheck = new QCheckBox("Control panel opens without the PIN, restricted");
    m_pcEditAccessButton = new QPushButton("Edit Access...");
    // Push buttons in a dialog are auto-default, so with the focus here Enter would open the
    // access editor instead of pressing OK.
    m_pcEditAccessButton->setAutoDefault(false);

    auto* pcButtons = new QDialogButtonBox;
    QPushButton* pcOK = pcButtons->addButton("OK", QDialogButtonBox::AcceptRole);
    QPushButton* pcCancel = pcButtons->addButton("Cancel", QDialogButtonBox::RejectRole);
    pcOK->setDefault(true);

    auto* pcLayout = new QVBoxLayout(this);
    pcLayout->addWidget(m_pcLabelTextField);
    pcLayout->addWidget(m_pcPinTextField);
    pcLayout->addWidget(m_pcPresetCheck);
    pcLayout->addWidget(m_pcAccessCheck);
    pcLayout->addWidget(m_pcEditAccessButton);
    pcLayout->addWidget(pcButtons);

    connect(pcOK, &QPushButton::clicked, this, &PinDialogWindowController::okPressed);
    connect(pcCancel, &QPushButton::clicked, this, [this] { closeModal(CANCELLED); });
    connect(m_pcEditAccessButton, &QPushButton::clicked, this,
            [this]
            {
                // The request may leave this function empty, and calling an empty std::function
                // throws.
                if (m_cRequest.fnEditAccess)
                    m_cRequest.fnEditAccess();
            });
    // This comes last because windowDidLoad() uses the fields and boxes created above.
    windowDidLoad();
}

CPinDialogAnswer PinDialogWindowController::cRunDialog(const CPinDialogRequest& cRequest)
{
    PinDialogWindowController cDialog(cRequest);
    SyncSheetWrapper::iRunModalSheet(cDialog);
    // CANCELLED has all bits set and so turns into -1; entered numbers stay positive.
    return CPinDialogAnswer{static_cast<int32_t>(cDialog.ulGetResult())};
}

void PinDialogWindowController::windowDidLoad()
{
    // Digits only: a sign or any other character cannot be typed, so no entry reads as a negative answer.
    const uint32_t ulDigits = std::clamp<uint32_t>(m_cRequest.ulMaxDigits, 1, MOST_DIGITS);
    // The clamp keeps the count between 1 and 6: a request for 0 digits gives [0-9]{0,1}, one for
    // 9 gives [0-9]{0,6}.
    m_pcPinTextField->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QString("[0-9]{0,%1}").arg(ulDigits)), this));
    m_pcPinTextField->setMaxLength(static_cast<int>(ulDigits));
    m_pcPinTextField->setEchoMode(QLineEdit::Password);
    m_pcPinTextField->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_pcLabelTextField->setText(QString::fromStdString(m_cRequest.strLabel));
    m_pcPresetCheck->setVisible(m_cRequest.bShowFrontPanelRecallCheck);
    m_pcPresetCheck->setChecked(false);
    m_pcAccessCheck->setVisible(m_cRequest.bShowRestrictedCPCheckbox);
    m_pcAccessCheck->setChecked(false);
    m_pcEditAccessButton->setVisible(m_cRequest.bShowRestrictedCPCheckbox);
}

void PinDialogWindowController::okPressed()
{
    // The number and the box values are added into one word: 1234 with both boxes ticked gives
    // 1234 + 0x10000 + 0x20000 = 197842. The largest sum, 999999 + 0x30000 = 1196607, stays far
    // below CANCELLED.
    uint32_t ulResult = 0;
    if (m_cRequest.bShowFrontPanelRecallCheck && m_pcPresetCheck->isChecked())
        ulResult += 0x10000;
    if (m_cRequest.bShowRestrictedCPCheckbox && m_pcAccessCheck->isChecked())
        ulResult += 0x20000;
    // The validator admits nothing but up to six digits, so the number fits; an empty field counts as 0.
    ulResult += m_pcPinTextField->text().toUInt();
    closeModal(ulResult);
}

void PinDialogWindowController::closeModal(uint32_t ulCode)
{
    m_ulResult = ulCode;
    // CANCELLED is the one code that counts as rejected; 0 is an ordinary answer here, the one an
    // empty field gives.
    QDialog::done(ulCode == CANCELLED ? QDialog::Rejected : QDialog::Accepted);
}

void PinDialogWindowController::done(int iCode)
{
    // Closing the window or pressing Escape ends the dialog through here: Cancel.
    if (iCode == QDialog::Rejected)
        m_ulResult = CANCELLED;
    QDialog::done(iCode);
}

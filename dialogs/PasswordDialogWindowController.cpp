/*
 * Runs a modal window that asks for a password and answers with the text and whether OK ended it.
 * cRunDialog() reads m_ulResult and m_strPassword after the window has closed. The OK and Cancel
 * buttons end through closeModal(), which goes straight to the base done(), while Escape and the
 * title bar arrive in the done() override; both paths set the result before the dialog ends.
 */
#include "dialogs/PasswordDialogWindowController.h"

#include "platform/qt/CQtWindowServices.h"
#include "shell/SyncSheetWrapper.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

PasswordDialogWindowController::PasswordDialogWindowController(QWidget* pcParent) : QDialog(pcParent)
{
    setWindowTitle("Password");
    m_pcPasswordTextField = new QLineEdit;
    m_pcPasswordTextField->setEchoMode(QLineEdit::Password);
    m_pcPasswordTextField->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);

    auto* pcButtons = new QDialogButtonBox;
    QPushButton* pcOK = pcButtons->addButton("OK", QDialogButtonBox::AcceptRole);
    QPushButton* pcCancel = pcButtons->addButton("Cancel", QDialogButtonBox::RejectRole);
    pcOK->setDefault(true);

    auto* pcLayout = new QVBoxLayout(this);
    pcLayout->addWidget(new QLabel("Enter the password of the locked file:"));
    pcLayout->addWidget(m_pcPasswordTextField);
    pcLayout->addWidget(pcButtons);

    connect(pcOK, &QPushButton::clicked, this, &PasswordDialogWindowController::okPressed);
    connect(pcCancel, &QPushButton::clicked, this, [this] { closeModal(0); });
}

CPasswordDialogAnswer PasswordDialogWindowController::cRunDialog()
{
    PasswordDialogWindowController cDialog;
    SyncSheetWrapper::iRunModalSheet(cDialog);
    return CPasswordDialogAnswer{cDialog.ulGetResult() == 1, cDialog.strGetPassword()};
}

void PasswordDialogWindowController::okPressed()
{
    const QString strText = m_pcPasswordTextField->text();
    // An empty field returns before closeModal(), so the window stays open and m_strPassword stays
    // empty.
    if (strText.isEmpty())
    {
        QMessageBox cAlert(this);
        vDressAlert(cAlert, "Warning", "Must enter password to open a locked file", 1);
        cAlert.addButton("OK", QMessageBox::AcceptRole);
        cAlert.exec();
        return;
    }
    // The file stores the decomposed form, so precomposed and combining accents compare equal.
    m_strPassword = strText.normalized(QString::NormalizationForm_D).toStdString();
    // The field outlives the closing of the window, so the typed text is removed from it as soon
    // as m_strPassword holds the password.
    m_pcPasswordTextField->clear();
    closeModal(1);
}

void PasswordDialogWindowController::closeModal(uint32_t ulCode)
{
    m_ulResult = ulCode;
    // Naming the base class skips the override below, which leaves m_ulResult and m_strPassword as
    // they were just set.
    QDialog::done(ulCode == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void PasswordDialogWindowController::done(int iCode)
{
    // Closing the window or pressing Escape ends the dialog through here: Cancel, with nothing kept.
    if (iCode == QDialog::Rejected)
    {
        m_ulResult = 0;
        m_strPassword.clear();
    }
    QDialog::done(iCode);
}

#pragma once

#include "platform/CPlatformServices.h"

#include <QDialog>
#include <cstdint>
#include <string>

class QLineEdit;

// Asks for the password of a locked preset file. The field never shows what is typed, and OK on an empty field
// warns and keeps the dialog open. The result is 1 after OK and 0 after Cancel; closing the window is Cancel,
// so a loader never goes on without a password.
class PasswordDialogWindowController : public QDialog
{
    Q_OBJECT

public:
    explicit PasswordDialogWindowController(QWidget* pcParent = nullptr);

    // Runs the dialog as a modal sheet and answers what the user entered.
    static CPasswordDialogAnswer cRunDialog();

    uint32_t ulGetResult() const { return m_ulResult; }
    // After OK: the password as UTF-8 in canonically decomposed form; empty otherwise.
    const std::string& strGetPassword() const { return m_strPassword; }

    void okPressed();
    void closeModal(uint32_t ulCode);
    void done(int iCode) override;

private:
    uint32_t m_ulResult = 0;
    std::string m_strPassword;
    QLineEdit* m_pcPasswordTextField;
};

#pragma once

#include "platform/CPlatformServices.h"

#include <QDialog>
#include <cstdint>

class QButtonGroup;
class QCheckBox;

// Asks how to go online: take the settings from the devices (choice 0) or send the document's settings to them
// (choice 1), and whether to remember the choice. Result 1 goes online, 0 cancels.
class GoOnlineWindowController : public QDialog
{
    Q_OBJECT

public:
    // The id of the choice-0 button in the choice group.
    static constexpr int GET_SETTINGS_TAG = 20;

    explicit GoOnlineWindowController(QWidget* pcParent = nullptr);

    // Runs the dialog as a modal sheet and answers what the user chose.
    static CGoOnlineAnswer cRunDialog();

    uint32_t ulGetOnlineChoice() const { return m_ulOnlineChoice; }
    bool bGetRememberChoice() const { return m_bRememberChoice; }
    uint32_t ulGetResult() const { return m_ulResult; }

    void closeModal(uint32_t ulCode);
    void done(int iCode) override;

private:
    void changeOnlineChoice();
    void toggleRememberChoice();

    QButtonGroup* m_pcChoices;
    QCheckBox* m_pcRememberBox;
    uint32_t m_ulOnlineChoice = 0;
    bool m_bRememberChoice = false;
    uint32_t m_ulResult = 0;
};

#pragma once

#include "core/CAppPreferences.h"

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QRadioButton;

// Edits a copy of the application's preferences. Result 1 saved, 0 cancelled (the window closed counts as
// cancelled); only after 1 is the edited copy worth reading.
class ApplicationPrefsDialogWindowController : public QDialog
{
    Q_OBJECT

public:
    // The autosave intervals the combo box offers, in minutes, item 0 first.
    static constexpr uint32_t AUTOSAVE_MINUTES[] = {1, 2, 5, 10, 20};

    explicit ApplicationPrefsDialogWindowController(const CAppPreferences& cPreferences, QWidget* pcParent = nullptr);

    CAppPreferences cGetAppPrefs() const { return m_cAppPrefs; }
    uint32_t ulGetResult() const { return m_ulResult; }

    void savePressed();
    void closeModal(uint32_t ulCode);
    void done(int iCode) override;

private:
    void windowDidLoad();
    void autosavePressed();

    CAppPreferences m_cAppPrefs;
    uint32_t m_ulResult = 0;

    QCheckBox* m_pcLoadLastFile;
    QCheckBox* m_pcAutoSave;
    QComboBox* m_pcAutoSaveTime;
    QCheckBox* m_pcCheckForUpdates;
    QCheckBox* m_pcQAsBandwidth;
    QCheckBox* m_pcTextBoxAsFader;
    QCheckBox* m_pcShowFIRConfig;
    QCheckBox* m_pcShowGlobalMute;
    QRadioButton* m_pcDelayMsRadio;
    QRadioButton* m_pcDelayMRadio;
    QRadioButton* m_pcDelayFtRadio;
    QRadioButton* m_pcGetParameterRadio;
    QRadioButton* m_pcSendParameterRadio;
    QRadioButton* m_pcAskParameterRadio;
};

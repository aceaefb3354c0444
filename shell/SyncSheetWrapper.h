#pragma once

class QDialog;

// Runs a dialog the way the application asks every question: application-modal on the main thread, until the
// dialog ends itself. The caller then reads the dialog's results.
class SyncSheetWrapper
{
public:
    // Main thread only. Returns the code the dialog ended with: its result, 0 when its window was closed.
    static int iRunModalSheet(QDialog& cDialog);
};

/*
 * Sets the modality before exec() shows the dialog and blocks.
 */
#include "shell/SyncSheetWrapper.h"

#include <QDialog>

int SyncSheetWrapper::iRunModalSheet(QDialog& cDialog)
{
    cDialog.setWindowModality(Qt::ApplicationModal);
    return cDialog.exec();
}

#pragma once

class CQtFolderServices;

// Installs the Qt implementation of every platform service. Call once the QApplication exists.
void vInstallQtPlatformServices();

CQtFolderServices& cQtFolderServices();

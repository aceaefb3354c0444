#pragma once

class CQtFolderServices;
class CQtWindowServices;

// Installs the Qt implementation of every platform service. Call once the QApplication exists.
void vInstallQtPlatformServices();

CQtFolderServices& cQtFolderServices();
CQtWindowServices& cQtWindowServices();

#include "platform/qt/CQtPlatform.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication cApp(argc, argv);
    QApplication::setApplicationName("Qov");
    vInstallQtPlatformServices();

    QMainWindow cWindow;
    cWindow.setWindowTitle("Qov");
    cWindow.resize(1024, 700);
    cWindow.show();
    return cApp.exec();
}

#include "app/mesMain.h"

#include "numerics/dialogue.h"
#include "numerics/exceptions.h"

TApplicationMesuriel::TApplicationMesuriel(int &argc, char **argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Mesuriel"));
    setApplicationName(QStringLiteral("Mesuriel"));
    setApplicationDisplayName(QStringLiteral("Mesuriel"));
}

bool TApplicationMesuriel::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception &e) {
        AfficheErreur(e.Message);
    } catch (const std::exception &e) {
        AfficheErreur(QString::fromUtf8(e.what()));
    }
    return false;
}

TFMesurielMain::TFMesurielMain(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Mesuriel"));
    resize(1024, 700);
}

void TFMesurielMain::WMMesMaj(TtypeMaj)
{
}

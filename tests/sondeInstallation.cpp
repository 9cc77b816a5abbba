// Preloaded into the installed program by the installation test: once the main window shows a
// document, it prints the window's title, waits for the start-up tick, prints the title again,
// opens "Exemples" and prints the folder the open dialog shows, cancels it, then ends the program. It uses
// only what any Qt program exposes, so the program under test is the installed one, unchanged.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

namespace {

QMainWindow *fenetrePrincipale()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<QMainWindow *>(w); f != nullptr && f->isVisible())
            return f;
    return nullptr;
}

void ecrit(const char *cle, const QString &valeur)
{
    std::printf("%s=%s\n", cle, qPrintable(valeur));
    std::fflush(stdout);
}

// Answers the examples' open dialog: notes its folder and cancels it.
void repondDialogue(int essais)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QFileDialog *>(w); d != nullptr && d->isVisible()) {
            ecrit("exemples", QDir::cleanPath(d->directory().absolutePath()));
            d->reject();
            return;
        }
    if (essais > 0)
        QTimer::singleShot(100, [essais] { repondDialogue(essais - 1); });
}

void ouvreExemples(QMainWindow *f)
{
    ecrit("titre_apres", f->windowTitle());
    auto *exemples = f->findChild<QAction *>(QStringLiteral("ExemplesItem"));
    if (exemples == nullptr) {
        ecrit("erreur", QStringLiteral("pas de commande Exemples"));
        QCoreApplication::exit(3);
        return;
    }
    QTimer::singleShot(100, [] { repondDialogue(100); });
    exemples->trigger();
    f->close();
}

void attendDocument(int essais)
{
    QMainWindow *f = fenetrePrincipale();
    if (f != nullptr && f->windowTitle().contains(QStringLiteral(".mw3"), Qt::CaseInsensitive)) {
        ecrit("titre", f->windowTitle());
        QTimer::singleShot(1500, f, [f] { ouvreExemples(f); });
        return;
    }
    if (essais == 0) {
        ecrit("erreur", f == nullptr ? QStringLiteral("pas de fenêtre") : f->windowTitle());
        QCoreApplication::exit(2);
        return;
    }
    QTimer::singleShot(100, [essais] { attendDocument(essais - 1); });
}

void demarreSonde()
{
    QTimer::singleShot(0, [] { attendDocument(300); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(demarreSonde)

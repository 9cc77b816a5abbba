// The LaTeX export of an example document whose model was fitted, from the File menu.
#include "modeles_fixture.h"
#include "numerics/qstringprint.h"
#include "views/exportLatexMenu.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class ExportModele : public ModelisationInstallee
{
};

// The example of a charging capacitor, its model fitted over every point: the picture
// writes the measured points once, then the model.
TEST_F(ExportModele, TheFittedExampleWritesItsPointsOnce)
{
    demarre();
    QTemporaryDir dossier(QDir::home().filePath(QStringLiteral("export-XXXXXX")));
    ASSERT_TRUE(dossier.isValid());
    const QString document = dossier.filePath(QStringLiteral("ChargeRC.mw3"));
    ASSERT_TRUE(QFile::copy(RepExemples + QStringLiteral("ChargeRC.mw3"), document));
    dialogues->noms = {document};
    fenetre->FileOpenItem->trigger();
    ASSERT_EQ(NomFichierDonnees, document);
    fenetre->AjusteBtn->click();
    ASSERT_TRUE(pages[1]->ModeleCalcule);
    ExporteLatexParLeMenu(*fenetre, dossier.filePath(QStringLiteral("charge")));

    QFile f(dossier.filePath(QStringLiteral("charge.tex")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString tex = QString::fromUtf8(f.readAll());
    QStringList donnees; // the side files the picture reads
    const QRegularExpression ligne(QStringLiteral(R"(^\\addplot\[.*\] file \{(.*)\};$)"),
                                   QRegularExpression::MultilineOption);
    for (auto m = ligne.globalMatch(tex); m.hasNext();)
        donnees << m.next().captured(1);
    ASSERT_EQ(donnees.size(), 1) << tex.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^charge-[A-Za-z0-9]{6}V0\\.txt$")).match(donnees[0]).hasMatch())
        << tex.toStdString();
    EXPECT_EQ(tex.count(QStringLiteral("\\addplot[domain=")), 1) << tex.toStdString(); // the model
    QFile points(dossier.filePath(donnees[0]));
    ASSERT_TRUE(points.open(QIODevice::ReadOnly));
    EXPECT_EQ(points.readAll().count('\n'), pages[1]->nmes());
}

} // namespace

// The LaTeX export of documents whose model was fitted, from the File menu; an untouched
// document closes without a question.
#include "modeles_fixture.h"
#include "files/compileLatex.h"
#include "files/mesLatex.h"
#include "numerics/qstringprint.h"
#include "views/exportLatexMenu.h"

#include <QCheckBox>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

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

// A native file as older versions wrote it: two pages of a falling ball, the constant g in
// "m/s^2" as typed then, a model, and each memo opening with an empty line.
QByteArray fichierAncien()
{
    QStringList l = {u"ORBELINE MESURIEL WINDOWS 1.0"_s, u"£2 NOM VAR"_s, u"t"_s, u"y"_s, u"£2 GENRE VAR"_s,
                     u"0"_s, u"0"_s, u"£2 UNITE VAR"_s, u"s"_s, u"m"_s, u"£1 NOM CONST"_s, u"g"_s,
                     u"£1 UNITE CONST"_s, u"m/s^2"_s, u"£1 TRIGO"_s, u"0"_s, u"£3 MEMO GRANDEURS"_s, QString(),
                     u"'Balle lâchée"_s, u"v=d(y)/d(t)"_s, u"£2 MODELISATION"_s, QString(), u"y=y0-a*t^2/2"_s,
                     u"£2 ACQUISITION"_s, u"CLAVIER"_s, QString()};
    for (const double g : {9.81, 9.79}) {
        l << u"£1 PAGE COMMENT"_s << u"Balle"_s << u"&6 VALEUR VAR"_s;
        for (int i = 0; i < 6; ++i) {
            const double t = 0.1 * i;
            l << QString::number(t, 'g', 10).replace(u'.', u',') + u' '
                     + QString::number(1.5 - g * t * t / 2 + 0.002 * (i % 2), 'g', 10).replace(u'.', u',') + u' ';
        }
        l << u"&1 VALEUR CONST"_s << QString::number(g).replace(u'.', u',');
    }
    return (l.join(u"\r\n"_s) + u"\r\n"_s).toLatin1();
}

// Opens the older file, copied into a folder of the home, through the File menu.
QString ouvreAncien(TFMesurielMain &fenetre, TServiceDialogueScripte &dialogues, const QTemporaryDir &dossier)
{
    const QString document = dossier.filePath(u"chute.mw3"_s);
    QFile f(document);
    if (!f.open(QIODevice::WriteOnly) || f.write(fichierAncien()) < 0)
        return {};
    f.close();
    dialogues.noms = {document};
    fenetre.FileOpenItem->trigger();
    return NomFichierDonnees;
}

// Nothing typed: the memos' empty first lines are the file's, not a change to save.
TEST_F(ExportModele, AnUntouchedOlderFileClosesWithoutAQuestion)
{
    demarre();
    QTemporaryDir dossier(QDir::home().filePath(u"ancien-XXXXXX"_s));
    ASSERT_TRUE(dossier.isValid());
    ASSERT_EQ(ouvreAncien(*fenetre, *dialogues, dossier), dossier.filePath(u"chute.mw3"_s));
    ASSERT_EQ(NbrePages, 2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ModifFichier);
    dialogues->vus.clear();
    fenetre->FermeDocument();
    EXPECT_TRUE(dialogues->vus.empty());
}

// The unit typed "m/s^2" is m/s² in every place of the export: the parameters table, the
// results, the constants; and the document compiles.
TEST_F(ExportModele, AnOlderUnitWithACaretIsWrittenAsAUnitEverywhere)
{
    demarre();
    QTemporaryDir dossier(QDir::home().filePath(u"ancien-XXXXXX"_s));
    ASSERT_TRUE(dossier.isValid());
    ASSERT_FALSE(ouvreAncien(*fenetre, *dialogues, dossier).isEmpty());
    fenetre->AjusteBtn->click();
    ASSERT_TRUE(pages[1]->ModeleCalcule);
    ExporteLatexParLeMenu(*fenetre, dossier.filePath(u"chute"_s), [](TLatexDlg &d) {
        for (QCheckBox *c : d.findChildren<QCheckBox *>())
            if (!c->isHidden())
                c->setChecked(true);
    });
    QFile f(dossier.filePath(u"chute.tex"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString tex = QString::fromUtf8(f.readAll());
    SCOPED_TRACE(tex.toStdString());
    if (const QString captures = qEnvironmentVariable("MESURIEL_CAPTURES"); !captures.isEmpty())
        QFile::copy(f.fileName(), captures + u"/chute_ancienne.tex"_s);
    EXPECT_FALSE(tex.contains(u"textasciicircum"_s));
    EXPECT_TRUE(tex.contains(u" & \\si{m/s^2}"_s)); // the unit row of the parameters table
    EXPECT_TRUE(tex.contains(u"\\end{tabular}\n\n"_s)); // what follows is a paragraph of its own
    EXPECT_FALSE(tex.contains(u"(t)^2"_s));
    if (!PdflatexComplet())
        GTEST_SKIP() << "pdflatex with pgfplots, babel-french and siunitx is not installed";
    EXPECT_EQ(CompileLatex(dossier.path(), u"chute.tex"_s), QString());
}

} // namespace

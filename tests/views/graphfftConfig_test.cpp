// The Fourier window's settings written to and read from the document files.
#include "graphfft_fixture.h"

#include "files/mesfile.h"
#include "files/reglagesfichier.h"
#include "graph/graphkerDessin.h"
#include "numerics/ligneswin.h"

#include <QDomDocument>

#include <string>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The reader on these lines, the first one current, as the document reader calls it.
void litLignes(TFGrapheFFT &f, const QStringList &lignes)
{
    // The lines are joined with line breaks and encoded as Latin-1, so the "£" of the section
    // lines below survives as one byte. Two blank lines end the buffer.
    ChargeTravailWin((lignes.join(QChar(u'\n')) + QStringLiteral("\n\n")).toLatin1());
    LitLigneWin();
    f.litConfig();
}

// Clearing LignesWin first leaves the list holding only what ecritConfig appends, each byte line
// decoded back as Latin-1.
QStringList lignesEcrites(TFGrapheFFT &f)
{
    LignesWin.clear();
    f.ecritConfig();
    QStringList l;
    for (const QByteArray &b : LignesWin)
        l.append(QString::fromLatin1(b));
    return l;
}

} // namespace

TEST_F(FenetreFourier, OptionsAreWrittenInTheirOrder)
{
    grandeursSignal({QStringLiteral("u"), QStringLiteral("v")});
    pageSignal(100, 100, {sinus(1, 5), sinus(1, 7)});
    f->ListeY = {QStringLiteral("u"), QStringLiteral("v")};
    ReglagesGraphe.PrecisionFFT = 0.02f;
    const QStringList l = lignesEcrites(*f);
    // The expected lines are the Y header, the two names, the F header, the frequency name, the
    // OPTIONS header and its 18 values. Each "&n" header announces the n lines after it.
    ASSERT_EQ(l.size(), 1 + 2 + 1 + 1 + 1 + 18);
    EXPECT_EQ(l[0], u"&2 Y");
    EXPECT_EQ(l.mid(1, 2), (QStringList{u"u"_s, u"v"_s}));
    EXPECT_EQ(l[3], u"&1 F");
    EXPECT_EQ(l[4], grandeurs[cFrequence]->nom);
    EXPECT_EQ(l[5], u"&18 OPTIONS");
    // options[k] is value k+1 of the section. So options[4] and options[5] are the rows and the
    // threshold in percent, as in the 12-value list of the next test.
    const QStringList options = l.mid(6);
    EXPECT_EQ(options[4], u"100"); // the rows of the current page
    EXPECT_EQ(options[5], u"2");   // 0.02 in percent
    EXPECT_EQ(options[15], u"0.03");
    EXPECT_EQ(options[16], u"3");
}

TEST_F(FenetreFourier, AShortOptionsSubSectionRestoresWhatItAnnounces)
{
    TgrapheMes &G = *f->GrapheFrequence;
    // These two are set before reading so that the checks below show that values past the twelfth
    // are left as they were.
    ReglagesGraphe.DecadedB = 4;
    NbreHarmAff = 7;
    // 12 values: superposition, dB, -, floor, rows, 5 %, envelope, sonagram, automatic scale, -, -, time.
    litLignes(*f, {u"&12 OPTIONS"_s, u"1"_s, u"2"_s, u"0"_s, u"0.001"_s, u"500"_s, u"5"_s, u"1"_s,
                   u"0"_s, u"1"_s, u"0"_s, u"0"_s, u"1"_s, u"£0 SUITE"_s});
    // The single superposition value goes to both the frequency graph and the time graph.
    EXPECT_TRUE(G.superposePage);
    EXPECT_TRUE(f->GrapheTemps->superposePage);
    EXPECT_EQ(G.monde[1].Graduation, gdB);
    EXPECT_EQ(G.monde[1].MinidB, 0.001);
    // The threshold is read in percent and kept as a fraction: "5" becomes 0.05.
    EXPECT_FLOAT_EQ(ReglagesGraphe.PrecisionFFT, 0.05f);
    EXPECT_TRUE(f->enveloppeSpectre);
    EXPECT_TRUE(OptimiseFFT);
    EXPECT_TRUE(f->TempsBtn->isChecked());
    EXPECT_EQ(ReglagesGraphe.DecadedB, 4); // values 13.. were not announced
    EXPECT_EQ(NbreHarmAff, 7);
    EXPECT_EQ(LigneWin, u"£0 SUITE"); // the reader stops on the next section
}

TEST_F(FenetreFourier, NamesAreAddedUpToSixAndAnFOfTwoLinesKeepsTheReaderInStep)
{
    QStringList y{u"&8 Y"_s};
    for (int i = 1; i <= 8; ++i)
        y.append(u"y"_s + QString::number(i));
    // Eight names are announced but only six are kept. The F section announces two lines, so
    // "reste" must be consumed with it for the MEMO section to be read in step.
    litLignes(*f, y + QStringList{u"&2 F"_s, u"nu"_s, u"reste"_s, u"&1 MEMO"_s, u"texte"_s, u""_s});
    EXPECT_EQ(f->ListeY, (QStringList{u"y1"_s, u"y2"_s, u"y3"_s, u"y4"_s, u"y5"_s, u"y6"_s}));
    EXPECT_EQ(grandeurs[cFrequence]->nom, u"nu");
    // The checks expect an empty current line once reading has gone past the two-line F section.
    EXPECT_TRUE(LigneWin.isEmpty());
    // ListeY already holds six names from the first read, so reading eight again adds none, and y1
    // stays first.
    litLignes(*f, y); // a full list takes none
    EXPECT_EQ(f->ListeY.size(), 6);
    EXPECT_EQ(f->ListeY.first(), u"y1");
}

// The analysed quantities and the frequency named in Greek go through the native file as the
// names section codes them, and come back as they were (not "?").
TEST_F(FenetreFourier, GreekNamesComeBackFromTheNativeFile)
{
    // While garde lives, the Fourier section stays registered under CleFourier, so the native
    // writer and reader go through it.
    const TgardeSectionReglages garde(CleFourier, SectionFourier());
    // The frequency name is restored at the end, so later tests find the name it had before.
    const QString frequenceAvant = grandeurs[cFrequence]->nom;
    grandeursSignal({u"θ"_s, u"λ"_s});
    pageSignal(64, 64, {sinus(1, 5), sinus(1, 7)});
    f->ListeY = {u"θ"_s, u"λ"_s};
    grandeurs[cFrequence]->nom = u"ν"_s;
    const QString nom = home.path() + u"/fourier.mw3"_s;
    ASSERT_TRUE(FichierMesuriel.EcritWin(nom));
    // The names are cleared and the document is reset before reading, so the checks can pass only
    // on what the file brings back.
    f->ListeY.clear();
    grandeurs[cFrequence]->nom = u"f"_s;
    ResetDocument();
    NomFichierDonnees = nom;
    ASSERT_TRUE(FichierMesuriel.LitWin());
    EXPECT_EQ(f->ListeY, (QStringList{u"θ"_s, u"λ"_s}));
    EXPECT_EQ(grandeurs[cFrequence]->nom, u"ν"_s);
    grandeurs[cFrequence]->nom = frequenceAvant;
}

TEST_F(FenetreFourier, TheXmlElementRoundTripsWithItsTextAnnotations)
{
    TgrapheMes &G = *f->GrapheFrequence;
    f->ListeY = {u"u"_s, u"v w"_s};
    G.monde[1].Graduation = gdB;
    G.monde[1].MinidB = 1e-5;
    ReglagesGraphe.PrecisionFFT = 0.04f;
    f->enveloppeSpectre = true;
    Fourier().FenetreFFT = Tfenetre::Blackman;
    // Two annotations with a real abscissa check that both the text and the position come back, in
    // their order.
    for (const char16_t *texte : {u"premier", u"second"}) {
        auto t = std::make_unique<TdessinText>(G);
        t->TexteBrut = t->Text = QString::fromUtf16(texte);
        t->xReal = 12.5;
        G.DessinTexts.Add(std::move(t));
    }
    QDomDocument doc;
    QDomElement e = doc.createElement(u"FOURIER"_s);
    doc.appendChild(e);
    f->ecritConfigXML(e);

    // Each setting is changed to a value other than the one written, so litConfigXML must restore
    // every one of them.
    G.DessinTexts.clear();
    f->ListeY.clear();
    G.monde[1].Graduation = gLin;
    ReglagesGraphe.PrecisionFFT = 0.02f;
    f->enveloppeSpectre = false;
    Fourier().FenetreFFT = Tfenetre::Hamming;
    f->litConfigXML(e);
    EXPECT_EQ(f->ListeY, (QStringList{u"u"_s, u"v w"_s}));
    EXPECT_EQ(G.monde[1].Graduation, gdB);
    EXPECT_EQ(G.monde[1].MinidB, 1e-5);
    EXPECT_FLOAT_EQ(ReglagesGraphe.PrecisionFFT, 0.04f);
    EXPECT_TRUE(f->enveloppeSpectre);
    EXPECT_EQ(Fourier().FenetreFFT, Tfenetre::Blackman);
    ASSERT_EQ(G.DessinTexts.size(), 2u);
    EXPECT_EQ(G.DessinTexts[0]->TexteBrut, u"premier");
    EXPECT_EQ(G.DessinTexts[1]->TexteBrut, u"second");
    EXPECT_EQ(G.DessinTexts[1]->xReal, 12.5);
}

// Values of a document outside what the window can use (a sound frequency of 1e300, NaN,
// a negative floor, an absurd count) leave the settings as they were, in both formats; those
// within their range are taken. The preferences written at exit then hold integers.
TEST_F(FenetreFourier, OutOfRangeSettingsOfADocumentLeaveTheSettingsAsTheyWere)
{
    TgrapheMes &G = *f->GrapheFrequence;
    // avant sets known values before each case, and inchange checks that the read left every one
    // of them untouched.
    const auto avant = [&] {
        G.monde[1].MinidB = 1e-6;
        ReglagesGraphe.PrecisionFFT = 0.02f;
        ReglagesGraphe.DecadedB = 2;
        NbreHarmAff = 3;
        Fourier().FreqSonMax = 5000;
    };
    const auto inchange = [&](const char *cas) {
        SCOPED_TRACE(cas);
        EXPECT_EQ(G.monde[1].MinidB, 1e-6);
        EXPECT_FLOAT_EQ(ReglagesGraphe.PrecisionFFT, 0.02f);
        EXPECT_EQ(ReglagesGraphe.DecadedB, 2);
        EXPECT_EQ(NbreHarmAff, 3);
        EXPECT_EQ(Fourier().FreqSonMax, 5000);
    };
    // The native file: values 4 (floor), 6 (threshold in %), 14, 15 and 18 of OPTIONS.
    const auto options = [](const QString &plancher, const QString &seuil, const QString &decades,
                            const QString &raies, const QString &frequence) {
        // After the header come the 18 values. Value 13 is the row count, 200, and values 16 and
        // 17 are fixed at 0.03 and 3.
        return QStringList{u"&18 OPTIONS"_s, u"0"_s, u"0"_s, u"0"_s, plancher, u"0"_s, seuil, u"0"_s, u"0"_s,
                           u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"200"_s, decades, raies, u"0.03"_s, u"3"_s, frequence};
    };
    // In each case the floor and frequency are out of range, and so are the threshold 500 %, 11
    // decades and -3 harmonics. The case after the loop shows values within range being taken.
    for (const auto &[plancher, frequence] : {std::pair{u"1E300"_s, u"1E300"_s}, {u"NAN"_s, u"-5"_s},
                                              {u"0"_s, u"1E10"_s}, {u"-1"_s, u"0"_s}}) {
        avant();
        litLignes(*f, options(plancher, u"500"_s, u"11"_s, u"-3"_s, frequence));
        inchange(qPrintable(frequence));
    }
    avant();
    litLignes(*f, options(u"0.001"_s, u"5"_s, u"10"_s, u"1024"_s, u"8000"_s));
    EXPECT_EQ(G.monde[1].MinidB, 0.001);
    EXPECT_FLOAT_EQ(ReglagesGraphe.PrecisionFFT, 0.05f);
    EXPECT_EQ(ReglagesGraphe.DecadedB, 10);
    EXPECT_EQ(NbreHarmAff, 1024);
    EXPECT_EQ(Fourier().FreqSonMax, 8000);

    // The XML variant, one element at a time (an empty real is NaN).
    const std::pair<const char *, const char *> xml[] = {
        {"MinidB", "1E300"},          {"MinidB", "0"},           {"MinidB", ""},           {"PrecisionFFT", "5"},
        {"PrecisionFFT", "-0.5"},     {"DecadedB", "11"},        {"DecadedB", "-1"},       {"NbreHarmAff", "5000"},
        {"NbreHarmAff", "-3"},        {"FreqMaxSonagramme", "1E300"}, {"FreqMaxSonagramme", "-5"},
        {"FreqMaxSonagramme", "3E9"}, {"FreqMaxSonagramme", ""}};
    // Each element sits alone in a fresh FOURIER element, so every out-of-range value is tested on
    // its own.
    for (const auto &[nom, valeur] : xml) {
        avant();
        QDomDocument doc;
        QDomElement e = doc.createElement(u"FOURIER"_s);
        doc.appendChild(e);
        QDomElement v = doc.createElement(QString::fromLatin1(nom));
        v.appendChild(doc.createTextNode(QString::fromLatin1(valeur)));
        e.appendChild(v);
        f->litConfigXML(e);
        inchange((std::string(nom) + " " + valeur).c_str());
    }
}

TEST_F(FenetreFourier, TheSectionIsInstalledUnderItsKeyword)
{
    // The section is looked up by its keyword and then written through its own ecrit.
    const TgardeSectionReglages garde(CleFourier, SectionFourier());
    const TsectionReglages *s = SectionReglages(CleFourier);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->existe());
    f->ListeY = {u"u"_s};
    LignesWin.clear();
    s->ecrit();
    // With one analysed name, the first written line announces one following line.
    EXPECT_EQ(QString::fromLatin1(LignesWin.value(0)), u"&1 Y");
}

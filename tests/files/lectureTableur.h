#pragma once
// What the tests of the text tables share: the fixtures of tests/fixtures/txt, texts
// written on the spot, read as a new document or appended.
#include "lectureCSV.h"

#include "document/formules/grandeurs.h"

class LectureTableur : public LectureCSV
{
protected:
    static QString FixtureTxt(const char *nom)
    {
        return QStringLiteral(MESURIEL_FIXTURES "/txt/") + QLatin1String(nom) + QStringLiteral(".txt");
    }
    static bool OuvreTableur(const QString &fichier)
    {
        ResetDocument();
        return FichierMesuriel.LitTableur(fichier);
    }
    bool OuvreTexte(const QByteArray &octets) { return OuvreTableur(Fichier(octets, QStringLiteral("table.txt"))); }
    bool AjouteTexte(const QByteArray &octets)
    {
        return FichierMesuriel.AjouteTableur(Fichier(octets, QStringLiteral("ajout.txt")));
    }

    static std::vector<double> Incertitudes(const QString &nom, int page = 0) { return Colonne(nom, page, true); }
    // The document's Variables t and x with one page of one row.
    static void DocumentTX(std::initializer_list<const char *> autres = {})
    {
        const CodeGrandeur t = Exp("t", Variable, "s");
        const CodeGrandeur x = Exp("x", Variable, "m");
        std::vector<CodeGrandeur> codes{t, x};
        for (const char *nom : autres)
            codes.push_back(Exp(QString::fromUtf8(nom)));
        ASSERT_TRUE(NouvellePage());
        Tpage &p = *pages[pageCourante];
        p.SetNmes(1);
        for (CodeGrandeur c : codes)
            (*p.ValeurVar[c])[0] = 10 + c;
    }
};

#pragma once
// What the document files read and write of the values window: the lines of its
// expressions memo and the state of its logarithmic-abscissa box. The values window
// installs itself as the memo when it is created; until then (and in tests) a plain list
// stands in for it.
#include "numerics/garde.h"

#include <QString>
#include <QStringList>

class TmemoValeurs
{
public:
    virtual ~TmemoValeurs() = default;
    virtual QStringList Lignes() const = 0;
    virtual void Vide() = 0;
    virtual void Ajoute(const QString &ligne) = 0;
    virtual bool LogBox() const = 0;
    virtual void SetLogBox(bool coche) = 0;
};

// The stand-in: a list of lines and a flag.
class TmemoListe final : public TmemoValeurs
{
public:
    QStringList lignes;
    bool logBox = false;
    QStringList Lignes() const override { return lignes; }
    void Vide() override { lignes.clear(); }
    void Ajoute(const QString &ligne) override { lignes.append(ligne); }
    bool LogBox() const override { return logBox; }
    void SetLogBox(bool coche) override { logBox = coche; }
};

// A line of the memo in use defines the quantity nom: "nom = …", or "nom' = …", "nom[i] = …"
// and the like, blanks anywhere.
bool MemoDefinit(const QString &nom);

// The memo in use (never null): the installed one, else the stand-in.
TmemoValeurs &MemoValeurs();
// Installs a memo (nullptr: the stand-in again) and returns the one it replaces.
TmemoValeurs *InstalleMemoValeurs(TmemoValeurs *memo);
using TgardeMemoValeurs = Tgarde<InstalleMemoValeurs>;

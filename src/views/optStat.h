#pragma once
// The statistics options dialog ("Statistique"): the class mode, the reference, the
// analysed quantity and its counts, the curves and marks of the statistics graph. Its one
// instance lives for the whole run and carries the tab's state and rebuild (SetCoordonnee),
// the statistics settings of the native file and the printing of the statistics.
#include "ui_optStat.h"
#include "views/statConstruction.h"

#include <QDialog>

#include <memory>

class QDomElement;
class Tgrandeur;

class TStatOptDlg : public QDialog, public Ui::TStatOptDlg, public TetatStat
{
    Q_OBJECT
public:
    explicit TStatOptDlg(QWidget *parent = nullptr);
    ~TStatOptDlg() override;

    void FormCreate();
    // What a new document starts with: no quantity chosen, automatic classes, no curve, mark
    // or grid; the settings of the document closed do not stay for the next.
    void NouveauDocument();
    // The controls from the names, the current page's statistics and the graph options.
    void FormShow();
    // Shows the controls of the chosen class mode.
    void ClasseGroupeClick();
    // The controls into the names, the graph options and the current page's statistics.
    void OKBtnClick();

    // Rebuilds what the tab shows: the data below, then the grids and the graph.
    void SetCoordonnee();
    // The curves and marks the check boxes ask for.
    TchoixStat Choix() const;

    // The "&" sub-sections of the "STATISTIQUE" section of the native file, and back; the
    // reader raises EGetFloatError on a class index that is not an integer.
    void ecritConfig() const;
    void litConfig();
    // The same settings as children of the "STATISTIQUE" element of the XML variant.
    void ecritConfigXML(QDomElement &noeud) const;
    void litConfigXML(const QDomElement &noeud);

    // The statistics as a print job of their own, after "Impression du graphe".
    void ImprimerBeginEnd();
    // Inside the caller's print job below bas: the graph, the title line and both grids.
    void Imprimer(float &bas);
    void ImprimerGraphe(float &bas);
    // The title line printed above the grids.
    QString TitreImpression() const { return QStringLiteral("Statistique : ") + NomStat; }

    std::unique_ptr<Tgrandeur> FrequenceGrDefault; // "N", owned
    TconstructionStat construction;                // the last rebuild, as plain data

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The quantity chosen in ListeGr: the title names it at once, and the counts' list
    // leaves it for another quantity (a quantity is never its own counts).
    void quantiteChoisie();
};

// The one dialog, made at the main window's first activation, when the statistics tab
// opens or when a file's statistics settings are read; owned by the main window.
inline TStatOptDlg *StatOptDlg = nullptr;
// Makes it when it is not there yet.
TStatOptDlg &CreeStatOptDlg();

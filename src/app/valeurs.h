#pragma once
// The values window: the value grids of the current page and of the parameters, the
// expressions memo and the simulation fields. The form is never shown: the main window
// moves its controls into its Grandeurs tab. It is the memo the document files read and
// write, from its creation to its end.
// This is the part the main window relies on: the sheets, the memo, the simulation fields
// and the operations other windows call; the grids and the expressions sheet's commands
// fill them in.
#include "files/memovaleurs.h"
#include "numerics/servicesPrincipal.h"
#include "ui_valeurs.h"

#include <QWidget>

class TFValeurs : public QWidget, public Ui::TFValeurs
{
    Q_OBJECT
public:
    explicit TFValeurs(QWidget *parent = nullptr);
    ~TFValeurs() override;

    // The variables grid of the current page and the parameters grid, drawn again.
    void TraceGridVariab();
    void TraceGridParam();
    // The small graph of the Tableau sheet, after a refresh with this code.
    void MajGraphe(TtypeMaj typeMaj);
    // Compiles the expressions memo and recomputes the document.
    void Recalculer();
    // Switches a document in degrees to radians, asking first unless forced.
    void PassageEnRadian(bool force);
    // The document's angle unit becomes degrees (or radians): every page is recomputed and
    // the views refreshed. Nothing when the document is already in that unit.
    void ChangeAngle(bool degre);
    void MajBtnClick();

private:
    // The memo as the files see it: the lines of Memo and the state of LogBox.
    class TmemoFenetre final : public TmemoValeurs
    {
    public:
        explicit TmemoFenetre(TFValeurs &f) : f_(f) {}
        QStringList Lignes() const override;
        void Vide() override;
        void Ajoute(const QString &ligne) override;
        bool LogBox() const override;
        void SetLogBox(bool coche) override;

    private:
        TFValeurs &f_;
    };
    TmemoFenetre memo_{*this};
    std::unique_ptr<TgardeMemoValeurs> gardeMemo_;
};

// The values window, made by the main window and kept for the whole run.
inline TFValeurs *FValeurs = nullptr;

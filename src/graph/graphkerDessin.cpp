// Text annotations: anchoring, macros, painting and mouse; the graph's side of its lists.
#include "graphkerDessin.h"
#include "graphker.h"
#include "lecttext.h"

#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "platform/fiche.h"

#include <algorithm>

// --- the graph's lists

namespace {

// An item added goes on top of the layer and is painted; one that leaves the list leaves
// the layer and is no longer the current one.
template <class T>
void notifie(TgrapheMes &g, T &item, TnotificationListe action, T *&courant)
{
    if (action == TnotificationListe::Ajoute) {
        g.AjouteCalque(&item); // on top
        item.Repaint();
        return;
    }
    if (courant == &item)
        courant = nullptr;
    g.RetireCalque(&item);
}

} // namespace

void TgrapheMes::NotifyText(TdessinText &item, TnotificationListe action)
{
    notifie(*this, item, action, DessinTextCourant);
}

void TgrapheMes::NotifyLine(TdessinLine &item, TnotificationListe action)
{
    notifie(*this, item, action, DessinLineCourant);
}

// --- texts

TdessinText::TdessinText(TgrapheMes &gr) : Agraphe(&gr) {}

bool TdessinText::LitOption()
{
    if (!LectureTexteDlg)
        LectureTexteDlg = new TLectureTexteDlg(); // kept until the program ends
    LectureTexteDlg->LDessin = this;
    CentreFiche(LectureTexteDlg);
    const bool ok = LectureTexteDlg->exec() == QDialog::Accepted;
    LectureTexteDlg->LDessin = nullptr;
    return ok;
}

void TdessinText::Maj()
{
    Agraphe->WindowRT(xReal, yReal, iMonde, Position);
    SetPourCent();
    if (Agraphe->canvas)
        mesure(*Agraphe->canvas);
    BringToFront();
}

void TdessinText::affecteXY(float X, float Y)
{
    Position = QPointF(X, Y);
    Agraphe->MondeRT(Position, iMonde, xReal, yReal);
}

namespace {

// Replaces the first occurrence of a macro, its letter in either case. The search runs
// on the text itself: upper-casing may change its length ("ß" gives "SS").
bool remplace(QString &S, const QString &motif, const QString &valeur)
{
    const qsizetype i = S.indexOf(motif, 0, Qt::CaseInsensitive);
    if (i < 0)
        return false;
    S.replace(i, motif.size(), valeur);
    return true;
}

// '%', the letter, and the character of code 48 + i ("%P1"; index 10 gives "%P:").
QString macro(char16_t lettre, int i)
{
    const QChar c[3] = {QChar(u'%'), QChar(lettre), QChar(char16_t(48 + i))};
    return QString(c, 3);
}

} // namespace

void TdessinText::SetPourCent()
{
    QString S = TexteBrut;
    Tpage *page = PageCourante();
    if (page) {
        remplace(S, QStringLiteral("%S"), page->CommentaireP);
        for (int i = 1; i <= NbreParam; ++i)
            remplace(S, macro(u'P', i), page->ParamEtPrec(i, true));
    }
    for (int i = 1; i <= std::min(NbreModele, int(Modeles.size()) - 1); ++i) {
        const Tmodele *m = Modeles[std::size_t(i)];
        const Tgrandeur *y = m ? GrandeurUtilisateur(m->indexY) : nullptr;
        const Tgrandeur *x = m ? GrandeurUtilisateur(m->indexX) : nullptr;
        if (!y || !x)
            continue;
        if (remplace(S, macro(u'M', i), y->nom + u'(' + x->nom + QStringLiteral(")=") + m->expression))
            S.replace(u'*', u'·');
    }
    if (page) {
        for (int i = 1; i <= NbreConst; ++i) {
            const CodeGrandeur c = indexConst[std::size_t(i - 1)];
            if (GrandeurUtilisateur(c))
                remplace(S, macro(u'C', i), grandeurs[std::size_t(c)]->formatNomEtUnite(page->ValeurConst[c], false));
        }
    }
    Text = S;
}

void TdessinText::mesure(Tcanvas &c)
{
    c.setFontSize(fontSize);
    const float h = c.textHeight(QStringLiteral("A"));
    const QStringList lignes = Text.split(u'\n');
    float w = 0;
    for (const QString &l : lignes)
        w = std::max(w, c.textWidth(l));
    Width = w;
    Height = h * float(lignes.size());
    c.setFontSize(Agraphe->fontSize);
}

void TdessinText::Paint(TcanvasGraphe &g)
{
    Tcanvas &c = *g.canvas;
    mesure(c);
    if (avecCadre) {
        g.CreatePen(TStrokeDash::Solid, 1, Color);
        c.drawRect(QRectF(0, 0, Width, Height));
    }
    c.setFontSize(fontSize);
    const float h = c.textHeight(QStringLiteral("A"));
    const QStringList lignes = Text.split(u'\n');
    if (souligne)
        g.CreatePen(TStrokeDash::Solid, 1, Color);
    for (qsizetype k = 0; k < lignes.size(); ++k) {
        const QPointF coin(0, h * float(k));
        const float w = c.textWidth(lignes[k]);
        c.drawText(QRectF(coin, QSizeF(w, h)), lignes[k], Color, coin, TTextAlign::Leading, TTextAlign::Leading);
        if (souligne && w > 0)
            c.drawLine(coin + QPointF(0, h - 1), coin + QPointF(w, h - 1));
    }
    c.setFontSize(g.fontSize);
}

void TdessinText::MouseDown(const TsourisGraphe &e)
{
    const QPointF L = VersLocal(e.P);
    x0 = float(L.x());
    y0 = float(L.y());
    Opacity = 0.5f;
    saisi_ = true;
    Agraphe->DessinTextCourant = this;
    Repaint();
}

void TdessinText::MouseMove(const TsourisGraphe &e)
{
    // Only the text pressed follows the mouse (not one that a drag elsewhere passes over);
    // the pointing hand of a free mouse comes from Curseur.
    if (!saisi_ || !(e.boutons & Qt::LeftButton))
        return;
    // The point taken stays under the mouse; the world point follows, so that the next
    // painting keeps the text where it was dropped.
    const QPointF P = Position + VersLocal(e.P) - QPointF(x0, y0);
    affecteXY(float(P.x()), float(P.y()));
    Repaint();
}

void TdessinText::MouseUp(const TsourisGraphe &)
{
    saisi_ = false;
    Opacity = 1;
    Repaint();
}

void TdessinText::DblClick(const TsourisGraphe &)
{
    if (LitOption())
        Repaint();
}

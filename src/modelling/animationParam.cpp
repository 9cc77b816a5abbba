/*
 * Builds the animation panel and connects each control to a handler that forwards the action to
 * the main window's variables graph, and only when that graph is a TgrapheVariab. Each of the six
 * group boxes and its slider is also stored in a record that lives for the whole run, and
 * ParamAnimation[1..6] points at these records so the graph can reach them. Play starts a timer
 * that calls paramSuivant on each tick and stops once that call returns false. Every slot is
 * wrapped in Commande.
 */
#include "modelling/animationParam.h"

#include "app/mesMain.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "graph/graphkerPaintBox.h"
#include "numerics/constmes.h"
#include "numerics/mesutil.h"
#include "numerics/paramanimation.h"
#include "views/grapheVariabAnimation.h"
#include "views/grapheVariabU.h"
#include "numerics/protege.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The six records of the run.
std::array<TparamAnimation, 6> &records()
{
    // A function-local static, created on the first call and kept until the program ends, so the
    // pointers stored in ParamAnimation stay valid.
    static std::array<TparamAnimation, 6> r;
    return r;
}

// The button belongs to parent for its lifetime and is laid out in l.
QToolButton *bouton(QWidget *parent, QLayout *l, const QString &texte, const QString &aide)
{
    auto *b = new QToolButton(parent);
    b->setText(texte);
    b->setToolTip(aide);
    l->addWidget(b);
    return b;
}

} // namespace

// Gives null when GrapheVariab is null or is not a TgrapheVariab; every caller in this file checks
// for null.
TgrapheVariab *GrapheVariabAnim()
{
    return dynamic_cast<TgrapheVariab *>(GrapheVariab);
}

TcommandesAnimation::TcommandesAnimation(QWidget *PanelAnimation) : QObject(PanelAnimation)
{
    CommandesAnimation = this;
    // An existing box layout on the panel is reused and the controls are appended to it; a
    // vertical one is created only when the panel has none.
    auto *panneau = qobject_cast<QBoxLayout *>(PanelAnimation->layout());
    if (panneau == nullptr)
        panneau = new QVBoxLayout(PanelAnimation);
    AnimationTB = new QSlider(Qt::Horizontal, PanelAnimation);
    AnimationTB->setObjectName(QStringLiteral("AnimationTB")); // the graph settings find it by name
    // The value is used as the timer interval in milliseconds from the second tick on, so steps
    // come every 10 to 500 ms.
    AnimationTB->setRange(10, 500);
    AnimationTB->setValue(50);
    AnimationTB->setToolTip(QStringLiteral("Vitesse de l'animation"));
    panneau->addWidget(AnimationTB);
    auto *ligne = new QHBoxLayout;
    StopAnimBtn = bouton(PanelAnimation, ligne, QStringLiteral("■"), QStringLiteral("Arrêt du défilement"));
    PlayAnimBtn = bouton(PanelAnimation, ligne, QStringLiteral("▶"), QStringLiteral("Variation automatique du paramètre"));
    PrecedentAnimBtn = bouton(PanelAnimation, ligne, QStringLiteral("◀"), QStringLiteral("Valeur prédédente du paramètre"));
    SuivantAnimBtn = bouton(PanelAnimation, ligne, QStringLiteral("▷"), QStringLiteral("Valeur suivante du paramètre"));
    panneau->addLayout(ligne);
    TitreAnimCB = new QCheckBox(QStringLiteral("Bandeau de valeur"), PanelAnimation);
    TitreAnimCB->setObjectName(QStringLiteral("TitreAnimCB"));
    panneau->addWidget(TitreAnimCB);
    panneau->addStretch(1);
    // Each group and slider carries its index as tag, and every group starts hidden.
    for (int i = 0; i < 6; ++i) {
        auto *g = new TgroupeAnimation(PanelAnimation);
        g->tag = i;
        auto *l = new QVBoxLayout(g);
        l->setContentsMargins(4, 14, 4, 2);
        auto *s = new TsliderAnimation(g);
        s->tag = i;
        l->addWidget(s);
        panneau->addWidget(g);
        g->hide();
        groupes[std::size_t(i)] = g;
        sliders[std::size_t(i)] = s;
        TparamAnimation &r = records()[std::size_t(i)];
        r.groupBoxA = g;
        r.sliderA = s;
        // Shifted by one: group 0 is ParamAnimation[1] and group 5 is ParamAnimation[6].
        ParamAnimation[std::size_t(i + 1)] = &r;
        // i is captured by value, so each group reports its own index.
        g->OnClick = [i] {
            if (TgrapheVariab *gv = GrapheVariabAnim())
                gv->GBAnimationClick(i);
        };
        g->OnDblClick = [] {
            if (TgrapheVariab *gv = GrapheVariabAnim())
                gv->GBAnimationDblClick();
        };
        connect(s, &QSlider::valueChanged, this, Commande([this, i] { TBAnimationChange(i); }));
    }
    TimerAnimation = new QTimer(this);
    // Used only for the first tick after Play. After that, TimerAnimationTimer sets the interval
    // from the speed bar, for example 1000 ms, then 50 ms per step at the default value.
    TimerAnimation->setInterval(1000);
    connect(TimerAnimation, &QTimer::timeout, this, Commande([this] { TimerAnimationTimer(); }));
    connect(AnimationTB, &QSlider::valueChanged, this, Commande([this] { AnimationTBChange(); }));
    connect(StopAnimBtn, &QToolButton::clicked, this, Commande([this] { StopAnimBtnClick(); }));
    connect(PlayAnimBtn, &QToolButton::clicked, this, Commande([this] { PlayAnimBtnClick(); }));
    connect(SuivantAnimBtn, &QToolButton::clicked, this, Commande([this] { SuivantAnimBtnClick(); }));
    connect(PrecedentAnimBtn, &QToolButton::clicked, this, Commande([this] { PrecedentAnimBtnClick(); }));
    connect(TitreAnimCB, &QCheckBox::toggled, this, Commande([this] { TitreAnimCBChange(); }));
}

// Runs when the main window's animation button is toggled.
void TcommandesAnimation::AnimationBtnClick()
{
    TFMesurielMain *f = FMesurielMain;
    TgrapheVariab *g = GrapheVariabAnim();
    if (f == nullptr || g == nullptr)
        return;
    // Entering is refused when there is no current page, no experimental constant, or while a file
    // is being updated. The button is unchecked again and nothing else changes.
    if (pageCourante == 0 || NbreConstExp == 0 || f->majFichierEnCours) {
        f->AnimationBtn->setChecked(false);
        return;
    }
    // SetAnimation is called only when entering, before the panel is shown. Leaving only hides the
    // panel and re-enables the modelling controls.
    const bool presse = f->AnimationBtn->isChecked();
    if (presse)
        g->SetAnimation();
    ModeAnimation(presse);
    g->modif = {gmXY};
    g->Repaint();
}

void TcommandesAnimation::ModeAnimation(bool presse)
{
    if (TFMesurielMain *f = FMesurielMain) {
        f->PanelAnimation->setVisible(presse);
        f->PanelModele->setEnabled(!presse);
        f->ModeleBtn->setEnabled(!presse);
    }
    // Stopped both when entering and when leaving, so no step runs until Play is pressed.
    TimerAnimation->stop();
}

void TcommandesAnimation::PlayAnimBtnClick()
{
    TimerAnimation->start();
}

void TcommandesAnimation::StopAnimBtnClick()
{
    TimerAnimation->stop();
}

void TcommandesAnimation::SuivantAnimBtnClick()
{
    if (TgrapheVariab *g = GrapheVariabAnim())
        g->paramSuivant();
}

void TcommandesAnimation::PrecedentAnimBtnClick()
{
    if (TgrapheVariab *g = GrapheVariabAnim())
        g->paramPrecedent();
}

// The timer is stopped first so that the new interval applies to the next start. It is started
// again only if the graph could move to a further value.
void TcommandesAnimation::TimerAnimationTimer()
{
    TimerAnimation->stop();
    TimerAnimation->setInterval(int(std::lround(AnimationTB->value())));
    TgrapheVariab *g = GrapheVariabAnim();
    if (g != nullptr && g->paramSuivant())
        TimerAnimation->start();
}

void TcommandesAnimation::AnimationTBChange()
{
    // The tooltip shows the current interval, with the value and "ms".
    AnimationTB->setToolTip(constmes::IntervalleAnimation + QString::number(AnimationTB->value()) +
                            QStringLiteral("ms"));
}

void TcommandesAnimation::TitreAnimCBChange()
{
    if (TgrapheVariab *g = GrapheVariabAnim())
        g->TitreAnimation(TitreAnimCB->isChecked());
}

void TcommandesAnimation::TBAnimationChange(int tag)
{
    // Slider moves are ignored while majFichierEnCours is set, so values set during a file update
    // do not reach the graph.
    if (FMesurielMain != nullptr && FMesurielMain->majFichierEnCours)
        return;
    TgrapheVariab *g = GrapheVariabAnim();
    if (g == nullptr)
        return;
    g->SliderAnimationChange(tag);
    g->Repaint();
}

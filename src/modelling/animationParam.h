#pragma once
// The animation panel of the Graphe tab: the speed bar, the stop, play, previous and next
// buttons, the value banner's box, the six groups of the animated constants and the timer
// that steps the current one. The records and the graph's methods do the work.
#include <QObject>

#include <array>

class QCheckBox;
class QSlider;
class QTimer;
class QToolButton;
class QWidget;
class TgroupeAnimation;
class TsliderAnimation;
class TgrapheVariab;

class TcommandesAnimation : public QObject
{
public:
    explicit TcommandesAnimation(QWidget *PanelAnimation);

    void AnimationBtnClick();
    // The animation mode shown or left: the panel, the modelling panel and its button
    // disabled while it lasts, the timer stopped.
    void ModeAnimation(bool presse);
    void PlayAnimBtnClick();
    void StopAnimBtnClick();
    void SuivantAnimBtnClick();
    void PrecedentAnimBtnClick();
    // One automatic step; the timer restarts only while the range is not at its end.
    void TimerAnimationTimer();
    void AnimationTBChange();
    void TitreAnimCBChange();
    void TBAnimationChange(int tag);

    QSlider *AnimationTB = nullptr;
    QToolButton *StopAnimBtn = nullptr, *PlayAnimBtn = nullptr;
    QToolButton *PrecedentAnimBtn = nullptr, *SuivantAnimBtn = nullptr;
    QCheckBox *TitreAnimCB = nullptr;
    std::array<TgroupeAnimation *, 6> groupes{};
    std::array<TsliderAnimation *, 6> sliders{};
    QTimer *TimerAnimation = nullptr;
};
inline TcommandesAnimation *CommandesAnimation = nullptr;

// The main window's variables graph, when it is the views' own.
TgrapheVariab *GrapheVariabAnim();

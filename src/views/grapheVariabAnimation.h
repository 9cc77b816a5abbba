#pragma once
// The controls of the parameter animation: a track bar whose position is a double (its
// bounds and step mapped onto whole ticks; log10 bounds for a geometric variation), and a
// group box that reports clicks and double clicks.
#include <QGroupBox>
#include <QSlider>

#include <functional>

class TsliderAnimation : public QSlider
{
public:
    explicit TsliderAnimation(QWidget *parent = nullptr);
    // Bounds and step of the position; a step that is not positive makes one tick of all.
    void setBornes(double mini, double maxi, double pas);
    // The position, the maximum exactly on the last tick.
    double position() const;
    // Moves to the tick nearest to v, kept within the bounds (the change signal follows).
    void setPosition(double v);
    double Min = 0, Max = 1, Pas = 1;
    int tag = 0;
};

class TgroupeAnimation : public QGroupBox
{
public:
    explicit TgroupeAnimation(QWidget *parent = nullptr) : QGroupBox(parent) {}
    std::function<void()> OnClick, OnDblClick;
    int tag = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

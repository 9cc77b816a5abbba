#pragma once
// The paint box a graph draws on: a plain widget whose paint event hands a QPainter canvas
// to the graph. Messages found while painting are queued and shown after the paint.
#include <QStringList>
#include <QWidget>
#include <functional>

class Tcanvas;

class TPaintBox : public QWidget
{
    Q_OBJECT
public:
    explicit TPaintBox(QWidget *parent = nullptr);
    std::function<void(Tcanvas &)> OnPaint;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Messages raised during a painting (a dialog must never open there).
extern QStringList MessagesDifferes;
void DiffereMessage(const QString &message);
// How a queued message is shown; installed by the application (its error dialog).
extern std::function<void(const QString &)> AfficheMessageDiffere;
// Shows and empties the queue; called after a paint.
void AfficheMessagesDifferes();

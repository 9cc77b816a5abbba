#pragma once
// Annotations and shapes a graph keeps on its paint box. The annotation and cursor code
// builds them out; the graph object only needs what its lifecycle and zoom read.
#include <QWidget>

class TdessinText
{
public:
    virtual ~TdessinText() = default;
    bool dataFile = false; // loaded from a document file: survives the next Reset once
};

class TdessinLine
{
public:
    virtual ~TdessinLine() = default;
};

// The zoom selection rectangle: a hidden child of the paint box; its position is its
// top-left corner.
class TRectSelect : public QWidget
{
public:
    explicit TRectSelect(QWidget *parent) : QWidget(parent) {}
};

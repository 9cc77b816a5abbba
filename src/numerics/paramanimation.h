#pragma once
// An animated model parameter: a track bar under the main graph sweeps its value between
// two bounds. The six records of ParamAnimation are created by the main variables graph,
// filled by the animation dialog, and saved in the XML variant of the document.
#include <QString>

class QDomElement;
class QObject;

class TparamAnimation
{
public:
    TparamAnimation() { init(); }
    // Everything back to "no parameter"; the group box and the track bar are kept.
    void init();
    // Children "pas", "Nom", "debut", "fin", "active", "Log", "valeur", in this order.
    void ecritXML(QDomElement &noeud) const;
    // Every child by its exact name; other children are ignored.
    void litXML(const QDomElement &noeud);

    // The widgets that show it, owned by the graph view that creates them.
    QObject *groupBoxA = nullptr;
    QObject *sliderA = nullptr;
    QString nomA;
    int codeA = 255; // parameter code of the document; 255 when none
    double ValeurA;
    double DebutA;
    double FinA;
    double PasA;
    bool Active;
    bool VariationLog;
    bool Ainitialiser; // the bounds must be set again from the parameter's value
};

/*
 * Refuses, with a tooltip beside the field, any typed character that a number field cannot read.
 * Two event filters share ToucheRefusee. One filter belongs to a single field and checks against
 * its format's character set. The other is installed once on the application and catches keys for
 * any integer or decimal spin box, either on the box or on its inner line edit. It also refuses
 * keys that would leave the spin box's text invalid. PrendEnSortie runs a callback when a line
 * edit's editing finishes.
 */
#include "platform/champNombre.h"

#include "numerics/constmes.h"
#include "numerics/protege.h"
#include "numerics/saisienombre.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

namespace {

class TfiltreChampNombre : public QObject
{
public:
    TfiltreChampNombre(QStringView permis, QObject *parent) : QObject(parent), permis_(permis) {}

protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        // Returning true swallows the key; only key presses on widgets are checked.
        if (event->type() == QEvent::KeyPress && objet->isWidgetType())
            return ToucheRefusee(static_cast<QWidget *>(objet), *static_cast<QKeyEvent *>(event), permis_);
        return QObject::eventFilter(objet, event);
    }

private:
    // Only a view, so the set it points to must outlive the filter.
    QStringView permis_; // one of the reader's static sets
};

// The keys of the spin boxes, wherever they are typed: the spin box itself, or its line.
class TfiltreToupies final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !objet->isWidgetType())
            return false;
        auto *toupie = qobject_cast<QAbstractSpinBox *>(objet);
        // Keys typed into a spin box usually reach its inner line edit, whose parent is the spin
        // box.
        if (toupie == nullptr && qobject_cast<QLineEdit *>(objet) != nullptr)
            toupie = qobject_cast<QAbstractSpinBox *>(objet->parent());
        const bool decimale = qobject_cast<QDoubleSpinBox *>(toupie) != nullptr;
        // Read-only boxes and boxes that are neither QSpinBox nor QDoubleSpinBox get no check.
        if (toupie == nullptr || toupie->isReadOnly() || (!decimale && qobject_cast<QSpinBox *>(toupie) == nullptr))
            return false; // a date or a time reads other keys
        QString permis = QStringLiteral("0123456789+-");
        if (decimale)
            permis += toupie->locale().decimalPoint();
        const auto &touche = *static_cast<QKeyEvent *>(event);
        // The character check comes first, so a letter gets the refused-key tip, not the bounds
        // tip.
        return ToucheRefusee(toupie, touche, permis) || horsLimites(toupie, touche);
    }

private:
    // A key the spin box reads but that would make its text no value of it (past its bounds,
    // a decimal too many): Qt's own check would drop it without a word, so it is refused
    // here, the bounds said.
    static bool horsLimites(QAbstractSpinBox *toupie, const QKeyEvent &touche)
    {
        auto *ligne = toupie->findChild<QLineEdit *>();
        // Only unmodified printable text can change the text, so shortcuts and control keys pass.
        if (ligne == nullptr || touche.text().isEmpty() || !touche.text().at(0).isPrint()
            || (touche.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        QString texte = ligne->text();
        int debut = ligne->cursorPosition();
        // The text is rebuilt as the key would leave it. With "12" and the cursor at 2, typing "3"
        // gives "123" at position 3. A selection is replaced by the key.
        if (ligne->hasSelectedText()) {
            debut = ligne->selectionStart();
            texte.remove(debut, ligne->selectedText().size());
        }
        texte.insert(debut, touche.text());
        int position = debut + int(touche.text().size());
        // Intermediate text passes, such as a lone "-", because later keys can still complete it.
        if (toupie->validate(texte, position) != QValidator::Invalid)
            return false;
        QString mini, maxi;
        if (auto *d = qobject_cast<QDoubleSpinBox *>(toupie)) {
            mini = d->textFromValue(d->minimum());
            maxi = d->textFromValue(d->maximum());
        } else if (auto *e = qobject_cast<QSpinBox *>(toupie)) {
            mini = e->locale().toString(e->minimum());
            maxi = e->locale().toString(e->maximum());
        }
        QToolTip::showText(toupie->mapToGlobal(QPoint(0, toupie->height())),
                           constmes::erHorsLimites.arg(texte, mini, maxi), toupie);
        return true;
    }
};

} // namespace

bool ToucheRefusee(QWidget *champ, const QKeyEvent &touche, QStringView permis)
{
    // An empty set accepts any text.
    if (permis.isEmpty() || (touche.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false; // shortcuts and Greek letters are not typed characters
    // A key may carry several characters; the first printable one outside the set is named.
    for (const QChar c : touche.text())
        if (c.isPrint() && !permis.contains(c)) {
            QToolTip::showText(champ->mapToGlobal(QPoint(0, champ->height())), constmes::erToucheRefusee.arg(c),
                               champ);
            return true;
        }
    return false;
}

void FiltreChampNombre(QWidget *champ, TnombreFormat format)
{
    // The field is the parent of the filter, so the filter is destroyed with it.
    champ->installEventFilter(new TfiltreChampNombre(CaracteresSaisie(format), champ));
}

void InstalleFiltreToupies()
{
    static QPointer<TfiltreToupies> filtre;
    // QPointer turns null if the filter is destroyed, which allows another install. Without an
    // application nothing is installed.
    if (filtre != nullptr || QCoreApplication::instance() == nullptr)
        return;
    filtre = new TfiltreToupies(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filtre);
}

void PrendEnSortie(QLineEdit *champ, std::function<void()> prend)
{
    // The field is the receiver, so the connection ends when the field is destroyed.
    QObject::connect(champ, &QLineEdit::editingFinished, champ, Commande(std::move(prend)));
}

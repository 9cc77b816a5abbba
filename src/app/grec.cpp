/*
 * Lets a modifier plus a Latin letter type a Greek letter in widgets that ask for it through a
 * "grec" property on themselves or an ancestor within their window. One application-wide event
 * filter handles key presses and shortcut overrides. An override for a Greek key is accepted so
 * that the key reaches the widget instead of a shortcut. The press itself then inserts the letter
 * at the caret. Read-only editors are left alone.
 */
#include "app/grec.h"

#include "numerics/protege.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// Alt on Linux, where Ctrl+letter belongs to the menus; the physical Control key on macOS,
// which Qt reports as Meta.
#ifdef Q_OS_MACOS
constexpr Qt::KeyboardModifier ToucheGrec = Qt::MetaModifier;
constexpr Qt::KeyboardModifiers Exclues = Qt::ControlModifier | Qt::AltModifier;
#else
constexpr Qt::KeyboardModifier ToucheGrec = Qt::AltModifier;
constexpr Qt::KeyboardModifiers Exclues = Qt::ControlModifier | Qt::MetaModifier;
#endif

// The letter at the caret, as typing it would insert it.
void insere(QWidget *widget, QChar lettre)
{
    // Three editor kinds insert directly. Any other widget receives a synthetic key press carrying
    // the letter as its text.
    const QString texte(lettre);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->insert(texte);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        memo->insertPlainText(texte);
    else if (auto *riche = qobject_cast<QTextEdit *>(widget))
        riche->insertPlainText(texte);
    else { // a spin box, an editable combo box...: the plain key
        QKeyEvent touche(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, texte);
        QCoreApplication::sendEvent(widget, &touche);
    }
}

bool lectureSeule(const QWidget *widget)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->isReadOnly();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(widget))
        return memo->isReadOnly();
    if (const auto *riche = qobject_cast<const QTextEdit *>(widget))
        return riche->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return spin->isReadOnly();
    return false;
}

class TfiltreGrec final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        const QEvent::Type genre = event->type();
        // Other events, and objects that are not widgets, pass through untouched.
        if ((genre != QEvent::KeyPress && genre != QEvent::ShortcutOverride) || !objet->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(objet);
        auto *touche = static_cast<QKeyEvent *>(event);
        bool utilisee = false;
        Protege([&] {
            if (genre == QEvent::KeyPress) {
                utilisee = VerifGrec(widget, touche);
            } else if (!LettreGrecque(*touche).isNull() && DemandeGrec(widget) && !lectureSeule(widget)) {
                touche->accept(); // the key comes to the widget, not to a shortcut
                utilisee = true;
            }
        });
        // Returning true stops a handled press, so the widget does not also receive the Latin
        // letter.
        return utilisee;
    }
};

} // namespace

QChar LettreGrecque(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers touches = event.modifiers();
    // The Greek modifier must be held and none of the excluded ones; Shift is allowed and selects
    // the capital.
    if (!touches.testFlag(ToucheGrec) || (touches & Exclues) != Qt::NoModifier)
        return {};
    const int cle = event.key();
    if (cle < Qt::Key_B || cle > Qt::Key_Z)
        return {};
    // The index counts from Key_A, so Key_B gives 1; only keys B to Z pass the test above.
    const int index = cle - Qt::Key_A;
    return QChar(touches.testFlag(Qt::ShiftModifier) ? GrecMajuscule[index] : GrecMinuscule[index]);
}

bool DemandeGrec(const QWidget *widget)
{
    for (const QWidget *w = widget; w != nullptr; w = w->parentWidget()) {
        // The nearest widget carrying the property decides, even when its value is false, and the
        // search stops at the window.
        const QVariant grec = w->property("grec");
        if (grec.isValid())
            return grec.toBool();
        if (w->isWindow())
            break;
    }
    return false;
}

bool VerifGrec(QWidget *sender, QKeyEvent *event)
{
    const QChar lettre = LettreGrecque(*event);
    // Without a letter, without a request for Greek, or on a read-only editor, the event is left
    // untouched.
    if (lettre.isNull() || !DemandeGrec(sender) || lectureSeule(sender))
        return false;
    insere(sender, lettre);
    event->accept();
    return true;
}

void InstalleFiltreGrec()
{
    // The QPointer becomes null if the filter is destroyed along with the application, so a later
    // call under a new application installs it again. Repeated calls install it only once, and
    // without an application nothing is installed.
    static QPointer<TfiltreGrec> filtre;
    if (filtre != nullptr || QCoreApplication::instance() == nullptr)
        return;
    filtre = new TfiltreGrec(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filtre);
}

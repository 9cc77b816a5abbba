// The number fields' shared mechanism: in a field of each format, every key of the Latin and
// Greek blocks goes in exactly when the field's reader reads it, and any other is refused with
// a tip that names it; a spin box refuses what it cannot read; the value is taken however the
// field is left, once per change.
#include "platform/champNombre.h"

#include "numerics/constmes.h"
#include "numerics/saisienombre.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The key as a keyboard sends it, whatever its character.
void frappe(QWidget *champ, QChar c)
{
    QKeyEvent appui(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(champ, &appui);
}

} // namespace

TEST(ChampNombre, EveryKeyGoesInExactlyWhenTheFieldsReaderReadsIt)
{
    for (int f = fDefaut; f <= fHexa; ++f) {
        const auto format = TnombreFormat(f);
        const QStringView permis = CaracteresSaisie(format);
        QLineEdit champ;
        FiltreChampNombre(&champ, format);
        for (const auto &[debut, fin] : {std::pair<char16_t, char16_t>{0x20, 0x2FF}, {0x370, 0x3FF}}) {
            for (char16_t u = debut; u <= fin; ++u) {
                const QChar c(u);
                if (!c.isPrint())
                    continue;
                champ.clear();
                QToolTip::hideText();
                frappe(&champ, c);
                const bool entre = permis.isEmpty() || permis.contains(c);
                EXPECT_EQ(champ.text(), entre ? QString(c) : QString()) << "format " << f << ", U+" << std::hex << int(u);
                if (!entre) {
                    EXPECT_EQ(QToolTip::text(), constmes::erToucheRefusee.arg(c)) << "U+" << std::hex << int(u);
                }
            }
        }
    }
}

TEST(ChampNombre, SpinBoxesRefuseAloudWhatTheyCannotRead)
{
    InstalleFiltreToupies();
    QSpinBox entier;
    QDoubleSpinBox decimal;
    decimal.setLocale(QLocale::c());
    for (QAbstractSpinBox *toupie : std::initializer_list<QAbstractSpinBox *>{&entier, &decimal})
        for (const QChar c : QStringLiteral("k,xπ")) {
            QToolTip::hideText();
            frappe(toupie, c);
            EXPECT_EQ(QToolTip::text(), constmes::erToucheRefusee.arg(c));
            EXPECT_FALSE(toupie->text().contains(c));
        }
    decimal.selectAll();
    QTest::keyClicks(&decimal, QStringLiteral("2.5")); // what it reads goes in
    EXPECT_EQ(decimal.value(), 2.5);
}

// A key that would make a spin box's text no value of it (past its bounds, a digit too many) is
// refused with the bounds, never dropped without a word; the value stays.
TEST(ChampNombre, SpinBoxesSayTheBoundsAKeyWouldPass)
{
    InstalleFiltreToupies();
    QSpinBox entier;
    entier.setRange(0, 50);
    QDoubleSpinBox decimal;
    decimal.setLocale(QLocale::c());
    decimal.setRange(-1, 2);
    decimal.setDecimals(1);
    const struct
    {
        QAbstractSpinBox *toupie;
        QString tape, refuse, message;
    } cas[] = {
        {&entier, QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("« 67 » n'est pas une valeur de ce champ (de 0 à 50)")},
        {&entier, QStringLiteral("5"), QStringLiteral("-"), QStringLiteral("« 5- » n'est pas une valeur de ce champ (de 0 à 50)")},
        {&decimal, QStringLiteral("1.5"), QStringLiteral("5"), QStringLiteral("« 1.55 » n'est pas une valeur de ce champ (de -1.0 à 2.0)")},
        {&decimal, QStringLiteral(""), QStringLiteral("3"), QStringLiteral("« 3 » n'est pas une valeur de ce champ (de -1.0 à 2.0)")},
    };
    for (const auto &c : cas) {
        c.toupie->selectAll();
        QTest::keyClick(c.toupie, Qt::Key_Delete);
        QTest::keyClicks(c.toupie, c.tape);
        const QString avant = c.toupie->text();
        QToolTip::hideText();
        frappe(c.toupie, c.refuse.at(0));
        EXPECT_EQ(QToolTip::text(), c.message);
        EXPECT_EQ(c.toupie->text(), avant);
    }
}

TEST(ChampNombre, TheValueIsTakenHoweverTheFieldIsLeft)
{
    QWidget fenetre;
    auto *champ = new QLineEdit(&fenetre);
    auto *autre = new QLineEdit(&fenetre);
    auto *disposition = new QVBoxLayout(&fenetre);
    disposition->addWidget(champ);
    disposition->addWidget(autre);
    QStringList pris;
    PrendEnSortie(champ, [&] { pris << champ->text(); });
    fenetre.show();
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    const auto tape = [&](const QString &texte) {
        champ->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return champ->hasFocus(); }));
        champ->selectAll();
        QTest::keyClicks(champ, texte);
    };
    tape(QStringLiteral("1"));
    QTest::keyClick(champ, Qt::Key_Return);
    tape(QStringLiteral("2"));
    QTest::keyClick(champ, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return autre->hasFocus(); }));
    tape(QStringLiteral("3"));
    autre->setFocus(Qt::MouseFocusReason); // a click elsewhere
    ASSERT_TRUE(QTest::qWaitFor([&] { return autre->hasFocus(); }));
    EXPECT_EQ(pris, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

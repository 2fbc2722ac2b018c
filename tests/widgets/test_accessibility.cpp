// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionsProgram.h"
#include "TempHome.h"
#include "TopLevelWidgets.h"
#include "ui/HintDialog.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QTest>
#include <QToolButton>

// What a screen reader and a keyboard-only user get from the dialog: every control has a name
// to say, the Options page is reached and worked from the keyboard alone, and Escape puts the
// dialog away as "Hide" does.
class TestAccessibility : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_home.renew()); }
    void everyControlHasAName_data();
    void everyControlHasAName();
    void slidersSayTheirValue();
    void tabReachesEveryControl();
    void mnemonicsAreUniqueOnEachPage_data();
    void mnemonicsAreUniqueOnEachPage();
    void mnemonicFocusesTheSlider();
    void escapeHidesLikeHide();

private:
    TempHome m_home;
};

namespace {
// Roles a user acts on or reads: each must have a name.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Slider:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::PageTab:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::Graphic:
        return true;
    default:
        return false;
    }
}

// The visible part of the tree below `iface`, one line each: depth, role, name and for a
// value its number; the controls without a name gathered in `nameless`.
void walk(QAccessibleInterface* iface, int depth, QStringList& lines, QStringList& nameless)
{
    if (!iface || iface->state().invisible)
        return;
    const QString name = iface->text(QAccessible::Name);
    QString line =
        QString(depth * 2, ' ') + QString::number(iface->role(), 16) + " \"" + name + "\"";
    if (QAccessibleValueInterface* value = iface->valueInterface())
        line += " value " + value->currentValue().toString();
    lines.append(line);
    // Items of a list are named by their own text; the lists themselves by their widget.
    if (isControl(iface->role()) && name.trimmed().isEmpty()) {
        QObject* o = iface->object();
        nameless.append(o ? o->objectName() + " " + o->metaObject()->className() : line);
    }
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), depth + 1, lines, nameless);
}
} // namespace

void TestAccessibility::everyControlHasAName_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("drives") << 0;
    QTest::newRow("options") << 1;
}

void TestAccessibility::everyControlHasAName()
{
    QFETCH(int, tab);
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    p.form.tsTabs().setCurrentIndex(tab);
    QStringList lines;
    QStringList nameless;
    walk(QAccessible::queryAccessibleInterface(&p.form), 0, lines, nameless);
    qInfo().noquote() << "\n" + lines.join('\n');
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(", ")));
    // The colour squares say which light and state they set.
    if (tab == 1) {
        const QString name = QAccessible::queryAccessibleInterface(p.child<QWidget>("chkWrite1"))
                                 ->text(QAccessible::Name);
        QCOMPARE(name, QString("Colour of the write LED when lit"));
    }
}

void TestAccessibility::slidersSayTheirValue()
{
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    for (const char* name : {"sldRefresh", "sldZoom", "sldTransparency"}) {
        QSlider* slider = p.slider(name);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(slider);
        QVERIFY(!iface->text(QAccessible::Name).isEmpty());
        QVERIFY(!iface->text(QAccessible::Name).contains('&'));
        QVERIFY(iface->valueInterface());
        QCOMPARE(iface->valueInterface()->currentValue().toInt(), slider->value());
        slider->setValue(slider->minimum() + 1);
        QCOMPARE(iface->valueInterface()->currentValue().toInt(), slider->minimum() + 1);
    }
}

void TestAccessibility::tabReachesEveryControl()
{
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    QApplication::setActiveWindow(&p.form);
    QVERIFY(QTest::qWaitForWindowActive(&p.form));
    QList<QWidget*> wanted;
    for (QWidget* w : p.form.optionsPage().findChildren<QWidget*>()) {
        if (w->isVisibleTo(&p.form) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            (qobject_cast<QAbstractButton*>(w) || qobject_cast<QSlider*>(w)))
            wanted.append(w);
    }
    QVERIFY(wanted.size() > 15);
    p.child<QWidget>("chkAutoStart")->setFocus();
    QSet<QWidget*> reached;
    for (int i = 0; i < 60; ++i) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QStringList missed;
    for (QWidget* w : wanted) {
        if (!reached.contains(w))
            missed.append(w->objectName());
    }
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(", ")));
}

void TestAccessibility::mnemonicsAreUniqueOnEachPage_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("drives") << 0;
    QTest::newRow("options") << 1;
}

void TestAccessibility::mnemonicsAreUniqueOnEachPage()
{
    QFETCH(int, tab);
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    p.form.tsTabs().setCurrentIndex(tab);
    // The tabs and the buttons below them count on every page.
    QMap<QKeySequence, QString> taken;
    QStringList clashes;
    auto take = [&](const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty())
            return;
        if (taken.contains(key))
            clashes.append(taken[key] + " / " + text);
        taken.insert(key, text);
    };
    for (int i = 0; i < p.form.tsTabs().count(); ++i)
        take(p.form.tsTabs().tabText(i));
    QStringList withoutMnemonic;
    for (QWidget* w : p.form.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&p.form))
            continue;
        // Tool bar buttons show an icon, not their text.
        if (auto* button = qobject_cast<QAbstractButton*>(w);
            button && !button->text().isEmpty() && !qobject_cast<QToolButton*>(w)) {
            take(button->text());
            if (QKeySequence::mnemonic(button->text()).isEmpty())
                withoutMnemonic.append(button->text());
        }
        if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
            take(label->text());
    }
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(", ")));
    QVERIFY2(withoutMnemonic.isEmpty(), qPrintable(withoutMnemonic.join(", ")));
}

void TestAccessibility::mnemonicFocusesTheSlider()
{
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    QApplication::setActiveWindow(&p.form);
    QVERIFY(QTest::qWaitForWindowActive(&p.form));
    p.child<QWidget>("chkAutoStart")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    QVERIFY(p.slider("sldRefresh")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), p.slider("sldRefresh"));
}

void TestAccessibility::escapeHidesLikeHide()
{
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    QApplication::setActiveWindow(&p.form);
    QVERIFY(QTest::qWaitForWindowActive(&p.form));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &p.form,
                    Qt::Key_Escape);
    QVERIFY(!p.form.isVisible());
    // Hidden as "Hide" hides it: with the hint that tells how to bring it back.
    const QList<HintDialog*> hints = topLevelWidgets<HintDialog>();
    QCOMPARE(hints.size(), 1);
    HintDialog* hint = hints.first();
    QVERIFY(hint->isVisible());
    QVERIFY(hint->findChildren<QLabel*>().size() >= 2);
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"

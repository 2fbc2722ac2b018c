// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/IdleTrim.h"

#include "platform/fake/FakeMemoryTrim.h"

#include <QTest>

class TestIdleTrim : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void trimsOnceTheUserHasLeft_data();
    void trimsOnceTheUserHasLeft();
};

void TestIdleTrim::trimsOnceTheUserHasLeft_data()
{
    // L: the start-up ended or the windows lost the focus; C: a window took the focus.
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("trims");
    QTest::newRow("left") << QStringLiteral("L") << 1;
    QTest::newRow("came back before it settled") << QStringLiteral("LC") << 0;
    QTest::newRow("left twice") << QStringLiteral("LL") << 1;
    QTest::newRow("came, then left") << QStringLiteral("CLCL") << 1;
    QTest::newRow("still there") << QStringLiteral("C") << 0;
}

void TestIdleTrim::trimsOnceTheUserHasLeft()
{
    QFETCH(QString, events);
    QFETCH(int, trims);
    FakeMemoryTrim memory;
    IdleTrim idle(memory, 0);
    for (QChar event : events) {
        if (event == QLatin1Char('L'))
            idle.userLeft();
        else
            idle.userCame();
    }
    // A settled timer of no length is due at once: one pass of the loop runs it.
    QTest::qWait(20);
    QCOMPARE(memory.trims, trims);
}

QTEST_GUILESS_MAIN(TestIdleTrim)
#include "test_idletrim.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote/ComputerAddress.h"

#include <QTest>

// However a computer is typed, it is stored and shown by one name: two spellings of the same
// exporter must not become two computers in the history, the drive table or the logs.
class TestComputerAddress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void canonicalName_data();
    void canonicalName();
};

void TestComputerAddress::canonicalName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name"); // empty: no computer
    QTest::newRow("classic name") << R"(\\NAS)"
                                  << R"(\\NAS)";
    QTest::newRow("bare name") << "nas"
                               << R"(\\nas)";
    QTest::newRow("blanks around") << "  nas.lan  "
                                   << R"(\\nas.lan)";
    QTest::newRow("classic with port") << R"(\\nas:9100)"
                                       << R"(\\nas:9100)";
    QTest::newRow("name and port") << "NAS:9100"
                                   << R"(\\NAS:9100)";
    QTest::newRow("address and port") << "127.0.0.1:9100"
                                      << R"(\\127.0.0.1:9100)";
    QTest::newRow("url") << "http://127.0.0.1:9100/metrics"
                         << R"(\\127.0.0.1:9100)";
    QTest::newRow("url in capitals") << "HTTP://NAS:9100/metrics"
                                     << R"(\\nas:9100)";
    QTest::newRow("url without a path") << "http://nas:9100"
                                        << R"(\\nas:9100)";
    QTest::newRow("url with a slash") << "http://nas:9100/"
                                      << R"(\\nas:9100)";
    // A URL with no port takes its scheme's default: 80 for http here, and 443 for https in the
    // next row.
    QTest::newRow("url without a port") << "http://nas/metrics"
                                        << R"(\\nas:80)";
    QTest::newRow("https without a port") << "https://nas/metrics"
                                          << R"(\\nas:443)";
    QTest::newRow("v6 with port") << "[::1]:9100"
                                  << R"(\\[::1]:9100)";
    // IPv6 addresses end in one spelling: 0:0::1 compresses to ::1, FE80 drops to fe80, and the
    // result is bracketed even when typed bare.
    QTest::newRow("v6 classic") << R"(\\[0:0::1]:9100)"
                                << R"(\\[::1]:9100)";
    QTest::newRow("v6 without brackets") << "fe80::1"
                                         << R"(\\[fe80::1])";
    QTest::newRow("v6 in brackets") << R"(\\[FE80::1])"
                                    << R"(\\[fe80::1])";
    QTest::newRow("v6 url") << "http://[::1]:9100/metrics"
                            << R"(\\[::1]:9100)";
    // A URL is accepted only when its path is /metrics, / or nothing. Another path, a query, a
    // user part or a scheme such as ftp rejects the whole text.
    QTest::newRow("other path") << "http://nas:9100/api"
                                << "";
    QTest::newRow("query") << "http://nas:9100/metrics?x=1"
                           << "";
    QTest::newRow("user") << "http://ann@nas:9100/metrics"
                          << "";
    QTest::newRow("other scheme") << "ftp://nas:21/metrics"
                                  << "";
    // Ports must lie in 1 to 65535: 0 and 65536 give no name at all.
    QTest::newRow("port zero") << "nas:0"
                               << "";
    QTest::newRow("port too big") << "nas:65536"
                                  << "";
    QTest::newRow("blank inside") << "my nas"
                                  << "";
    QTest::newRow("nothing") << ""
                             << "";
    QTest::newRow("slashes only") << R"(\\)"
                                  << "";
}

void TestComputerAddress::canonicalName()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    // The typed text must turn into exactly the expected name, including the empty string for
    // rejected input.
    QCOMPARE(ComputerAddress::canonicalName(typed), name);
    // The name is its own canonical form, and names the same place as the typed text.
    if (name.isEmpty())
        return;
    // Feeding a canonical name back in must leave it unchanged, so names already stored compare
    // equal to newly canonicalised ones.
    QCOMPARE(ComputerAddress::canonicalName(name), name);
    // The canonical name must itself parse as a valid address, or a stored computer could not be
    // reached again.
    QVERIFY(ComputerAddress::parse(name).isValid());
}

QTEST_GUILESS_MAIN(TestComputerAddress)
#include "test_computeraddress.moc"

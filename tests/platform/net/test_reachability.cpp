/*
 * Tests the route check on hand-written routing tables in the text layout of Linux's
 * /proc/net/route and /proc/net/ipv6_route. Each row gives both tables and the set of interfaces
 * that are up. A final test shows that an override fixes isNetworkReachable's answer until it is
 * cleared.
 */
#include "platform/net/Reachability.h"
#include "support/TestMain.h"

namespace {
const QString kV4Header = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n";
// Builds one IPv6 route line. The columns are destination, prefix length 0x40, source and its
// length, next hop, metric, reference count, use count, flags and interface.
QString v6Route(const QString& destination, const QString& flags, const QString& iface) {
    return destination +
           " 40 00000000000000000000000000000000 00 00000000000000000000000000000000 00000100 "
           "00000001 00000000 " +
           flags + " " + iface + "\n";
}
}  // namespace

class ReachabilityTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void routeDecision_data() {
        QTest::addColumn<QString>("v4");
        QTest::addColumn<QString>("v6");
        QTest::addColumn<QStringList>("up");
        QTest::addColumn<bool>("reachable");
        // Destination 00000000 is the default route. Flags 0003 set the up and gateway bits, while
        // the "route not up" row uses 0002, without the up bit.
        const QString defaultV4 = kV4Header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
        QTest::newRow("default route on an up interface") << defaultV4 << "" << QStringList{"eth0"} << true;
        QTest::newRow("interface down") << defaultV4 << "" << QStringList{} << false;
        QTest::newRow("route through another interface") << defaultV4 << "" << QStringList{"wlan0"} << false;
        QTest::newRow("route not up") << kV4Header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"
                                      << "" << QStringList{"eth0"} << false;
        QTest::newRow("no routes at all") << kV4Header << "" << QStringList{"eth0"} << false;
        // A global destination counts as a route out, while link-local fe80 and multicast ff00
        // routes alone do not.
        QTest::newRow("ipv6 global route")
            << kV4Header << v6Route("20010db8000000000000000000000000", "00000001", "eth0") << QStringList{"eth0"}
            << true;
        QTest::newRow("ipv6 link-local only") << kV4Header
                                              << v6Route("fe800000000000000000000000000000", "00000001", "eth0") +
                                                     v6Route("ff000000000000000000000000000000", "00000001", "eth0")
                                              << QStringList{"eth0"} << false;
    }
    void routeDecision() {
        QFETCH(QString, v4);
        QFETCH(QString, v6);
        QFETCH(QStringList, up);
        QFETCH(bool, reachable);
        QCOMPARE(Reachability::hasRouteThrough(v4, v6, QSet<QString>(up.begin(), up.end())), reachable);
    }

    void testsCanFixTheAnswer() {
        Reachability::setOverride(false);
        QVERIFY(!isNetworkReachable());
        Reachability::setOverride(true);
        QVERIFY(isNetworkReachable());
        Reachability::setOverride(std::nullopt);
        // With the override cleared, the system is asked, so only the absence of a crash is
        // checked.
        isNetworkReachable();  // asks the system; any answer, no crash
    }
};

TAVRICK_TEST_MAIN(ReachabilityTest)
#include "test_reachability.moc"

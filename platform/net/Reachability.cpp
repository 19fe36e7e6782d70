/*
 * Decides whether the network is reachable with one synchronous look. It lists the up, running,
 * non-loopback interfaces and reads the kernel's IPv4 and IPv6 route tables as text from /proc.
 * hasRouteThrough then looks for an up route that leaves through one of those interfaces. A test
 * override, held in an atomic, short-circuits all of this.
 */
#include "platform/net/Reachability.h"

#include <QFile>
#include <QNetworkInterface>
#include <atomic>

namespace {

// -1: ask the system; 0 or 1: the answer a test fixed.
std::atomic<int> overrideAnswer{-1};

QString readProcFile(const char* path) {
    QFile file(QString::fromLatin1(path));
    // An unreadable file gives empty text, which hasRouteThrough treats as a table with no routes.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readAll());
}

QSet<QString> upInterfacesOtherThanLoopback() {
    QSet<QString> names;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        const auto flags = i.flags();
        if ((flags & QNetworkInterface::IsUp) && (flags & QNetworkInterface::IsRunning) &&
            !(flags & QNetworkInterface::IsLoopBack)) {
            names.insert(i.name());
        }
    }
    return names;
}

bool usableIpv6Destination(const QString& destination) {
    // fe80::/10 is link-local, ff00::/8 multicast: neither reaches beyond the wire.
    const QString head = destination.left(4).toLower();
    // The destination is the 32 hex digits of /proc/net/ipv6_route with no colons, so a
    // destination starting fe80 is rejected by its first four characters.
    return !(head.startsWith(QLatin1String("fe8")) || head.startsWith(QLatin1String("fe9")) ||
             head.startsWith(QLatin1String("fea")) || head.startsWith(QLatin1String("feb")) ||
             head.startsWith(QLatin1String("ff")));
}

}  // namespace

namespace Reachability {

void setOverride(std::optional<bool> reachable) {
    overrideAnswer = reachable ? int(*reachable) : -1;
}

bool hasRouteThrough(const QString& ipv4Routes, const QString& ipv6Routes, const QSet<QString>& upInterfaces) {
    // /proc/net/route: a header line, then "Iface Destination Gateway Flags ...", Flags in hex
    // with RTF_UP = 0x1.
    const QStringList v4 = ipv4Routes.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Starting at 1 skips the header line.
    for (qsizetype i = 1; i < v4.size(); ++i) {
        const QStringList fields = v4[i].simplified().split(QLatin1Char(' '));
        if (fields.size() < 4) continue;
        // Flags 0003 (up and gateway) pass the test; 0000 does not.
        const bool up = fields[3].toUInt(nullptr, 16) & 0x1;
        if (up && upInterfaces.contains(fields[0])) return true;
    }
    // /proc/net/ipv6_route: "dest plen src splen nexthop metric refcnt use flags iface", no
    // header.
    const QStringList v6 = ipv6Routes.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : v6) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() < 10) continue;
        const bool up = fields[8].toUInt(nullptr, 16) & 0x1;
        // Field 9 is the interface name, matched against the same set as the IPv4 interface names.
        if (up && usableIpv6Destination(fields[0]) && upInterfaces.contains(fields[9])) return true;
    }
    return false;
}

}  // namespace Reachability

bool isNetworkReachable() {
    const int fixed = overrideAnswer.load();
    // An override of 0 or 1 wins over whatever the system says.
    if (fixed >= 0) return fixed == 1;
    const QSet<QString> up = upInterfacesOtherThanLoopback();
    // With no usable interface the route files are not read at all.
    if (up.isEmpty()) return false;
    return Reachability::hasRouteThrough(readProcFile("/proc/net/route"), readProcFile("/proc/net/ipv6_route"), up);
}

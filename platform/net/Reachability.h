#pragma once

#include <QSet>
#include <QString>
#include <optional>

// Whether the network can be reached right now without setting a connection up first: some
// interface other than loopback is up and running and the kernel has a route through it. One
// synchronous look; nothing is monitored.
bool isNetworkReachable();

namespace Reachability {

// Tests fix the answer of isNetworkReachable(); nullopt goes back to asking the system.
void setOverride(std::optional<bool> reachable);

// The decision itself, on the text of /proc/net/route and /proc/net/ipv6_route: true when a
// route (IPv6: other than link-local and multicast) leaves through one of upInterfaces.
bool hasRouteThrough(const QString& ipv4Routes, const QString& ipv6Routes, const QSet<QString>& upInterfaces);

}  // namespace Reachability

/*
 * Serves 24 x 24 SVG documents by symbol name from a fixed table built in memory. catalogue()
 * builds the table once, on first use, as a function-local static. Each entry is a body fragment
 * wrapped by symbol() in the same root element, so every symbol shares one coordinate space. svg()
 * is the only entry point: it looks the name up and gives back an empty byte array for any name
 * the table lacks.
 */
#include "platform/ui/SystemSymbols.h"

#include <QHash>

namespace {

// Prepends the shared root element and appends its closing tag, so each table entry only holds its
// drawing. The fixed viewBox means every body is drawn in 0..24 coordinates, whatever size the
// result is later rendered at.
QByteArray symbol(const char* body) {
    return QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)") + body +
           "</svg>";
}

// Returned by const reference, so each lookup reads the one static table instead of copying it;
// C++ initialises the static once, even with concurrent first calls.
const QHash<QString, QByteArray>& catalogue() {
    // Keys are exact, case-sensitive names, so "Circle" finds nothing. Every body paints only in
    // "#000", with strokes or fills. A name listed twice would keep just one entry.
    static const QHash<QString, QByteArray> symbols{
        {QStringLiteral("arrow.backward"),
         symbol(
             R"(<path d="M20 12H4.5M11 5l-7 7 7 7" fill="none" stroke="#000" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>)")},
        {QStringLiteral("plus.app.fill"),
         symbol(
             R"(<path fill-rule="evenodd" fill="#000" d="M7 2.5h10a4.5 4.5 0 0 1 4.5 4.5v10a4.5 4.5 0 0 1-4.5 4.5H7A4.5 4.5 0 0 1 2.5 17V7A4.5 4.5 0 0 1 7 2.5zM11 7v4H7v2h4v4h2v-4h4v-2h-4V7z"/>)")},
        {QStringLiteral("checkmark.circle.fill"),
         symbol(
             R"(<path fill-rule="evenodd" fill="#000" d="M12 2a10 10 0 1 1 0 20a10 10 0 1 1 0-20zM6.4 12.3l1.5-1.5 2.6 2.6 5.6-5.6 1.5 1.5-7.1 7.1z"/>)")},
        {QStringLiteral("circle"),
         symbol(R"(<circle cx="12" cy="12" r="9.5" fill="none" stroke="#000" stroke-width="1.8"/>)")},
        {QStringLiteral("circle.inset.filled"),
         symbol(
             R"(<circle cx="12" cy="12" r="9.5" fill="none" stroke="#000" stroke-width="1.8"/><circle cx="12" cy="12" r="5.5" fill="#000"/>)")},
        {QStringLiteral("trash"),
         symbol(
             R"(<path d="M4 6.5h16M9.5 6.5V4.2h5v2.3M6.2 6.5l1 13.3h9.6l1-13.3M10 10.2v6.4M14 10.2v6.4" fill="none" stroke="#000" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round"/>)")},
        {QStringLiteral("square.and.pencil"),
         symbol(
             R"(<path d="M12.5 4.5H6.5a2 2 0 0 0-2 2v11a2 2 0 0 0 2 2h11a2 2 0 0 0 2-2v-6" fill="none" stroke="#000" stroke-width="1.8" stroke-linecap="round"/><path d="M18.3 3.3l2.4 2.4-8.6 8.6-3.2.8.8-3.2z" fill="#000"/>)")},
        {QStringLiteral("plus"),
         symbol(
             R"(<path d="M12 4.5v15M4.5 12h15" fill="none" stroke="#000" stroke-width="2.2" stroke-linecap="round"/>)")},
        {QStringLiteral("xmark"),
         symbol(
             R"(<path d="M6 6l12 12M18 6L6 18" fill="none" stroke="#000" stroke-width="2.2" stroke-linecap="round"/>)")},
        {QStringLiteral("square.and.arrow.up"),
         symbol(
             R"(<path d="M12 14.5V3.5M8 7.2l4-4 4 4M8.5 10H6.5v10.5h11V10h-2" fill="none" stroke="#000" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round"/>)")},
        {QStringLiteral("chevron.backward"),
         symbol(
             R"(<path d="M15 4.5L7.5 12l7.5 7.5" fill="none" stroke="#000" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"/>)")},
        {QStringLiteral("chevron.right"),
         symbol(
             R"(<path d="M9 5l7 7-7 7" fill="none" stroke="#000" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>)")},
        {QStringLiteral("line.3.horizontal"),
         symbol(
             R"(<path d="M4 6.5h16M4 12h16M4 17.5h16" fill="none" stroke="#000" stroke-width="2" stroke-linecap="round"/>)")},
    };
    // Built on the first call and kept for the rest of the process.
    return symbols;
}

}  // namespace

namespace SystemSymbols {

// QHash::value returns a default-constructed, empty QByteArray for an unknown or empty name, so
// callers must check isEmpty(); no fallback symbol is substituted.
QByteArray svg(const QString& name) {
    return catalogue().value(name);
}

}  // namespace SystemSymbols

#include "platform/ui/UIScreen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <array>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

namespace {

// Phone screens in points, portrait, shortest first.
constexpr std::array<QSizeF, 9> kPhoneSizes{{
    {320, 568},
    {375, 667},
    {414, 736},
    {375, 812},
    {390, 844},
    {393, 852},
    {414, 896},
    {428, 926},
    {430, 932},
}};

// Room a desktop's window frame takes at the content's other edges.
constexpr qreal kEdgeAllowance = 8;

// Without a desktop screen (no platform screens at all), the phone the screens were drawn for.
constexpr QSizeF kDefaultPhoneSize{390, 844};

}  // namespace

UIScreen& UIScreen::mainScreen() {
    static UIScreen screen;
    return screen;
}

QRectF UIScreen::bounds() const {
    if (const UIWindow* window = UIApplication::shared().keyWindow())
        return QRectF(QPointF(0, 0), QSizeF(window->contentRect().size()));
    const QScreen* screen = screenForNewWindow();
    return QRectF(QPointF(0, 0),
                  screen ? phoneSizeFitting(QSizeF(screen->availableGeometry().size())) : kDefaultPhoneSize);
}

QScreen* screenForNewWindow() {
    if (QScreen* underPointer = QGuiApplication::screenAt(QCursor::pos())) return underPointer;
    return QGuiApplication::primaryScreen();
}

QSizeF phoneSizeFitting(const QSizeF& available) {
    const QSizeF room(available.width() - 2 * kEdgeAllowance, available.height() - kTitleBarAllowance - kEdgeAllowance);
    const auto fits = [&room](const QSizeF& phone) {
        return phone.width() <= room.width() && phone.height() <= room.height();
    };
    const auto largest = std::find_if(kPhoneSizes.rbegin(), kPhoneSizes.rend(), fits);
    if (largest != kPhoneSizes.rend()) return *largest;
    return QSizeF(kPhoneSizes.front().width(), std::max(room.height(), 0.0));
}

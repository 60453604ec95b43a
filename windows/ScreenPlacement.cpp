// SPDX-License-Identifier: MIT
#include "windows/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

namespace {
// The height of a title bar, and how much of it must be on a screen for the
// user to grab it.
constexpr int kTitleBarPx = 24;
constexpr int kGripPx = 32;

bool grabbable(const QRect &titleBar, const QRect &screen)
{
    const QRect seen = titleBar & screen;
    return seen.height() == titleBar.height() && seen.width() >= std::min(kGripPx, titleBar.width());
}

// How far a rectangle lies from another, along both axes.
qint64 distance(const QRect &a, const QRect &b)
{
    const qint64 dx = std::max<qint64>({0, qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
    const qint64 dy = std::max<qint64>({0, qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
    return dx + dy;
}
} // namespace

QPoint ReachablePosition(const QRect &frame, const QList<QRect> &screens)
{
    const QRect titleBar(frame.topLeft(), QSize(std::max(frame.width(), 1), kTitleBarPx));
    if (screens.isEmpty() ||
        std::any_of(screens.begin(), screens.end(), [&](const QRect &s) { return grabbable(titleBar, s); }))
        return frame.topLeft();
    const QRect *nearest = &screens.front();
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect &screen : screens) {
        if (const qint64 d = distance(titleBar, screen); d < best) {
            best = d;
            nearest = &screen;
        }
    }
    // The whole window on that screen where it fits, else its top left
    // corner at the screen's.
    const int x =
        std::clamp(frame.left(), nearest->left(), std::max(nearest->left(), nearest->right() + 1 - frame.width()));
    const int y =
        std::clamp(frame.top(), nearest->top(), std::max(nearest->top(), nearest->bottom() + 1 - frame.height()));
    return QPoint(x, y);
}

QPoint ReachablePosition(const QRect &frame)
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    return ReachablePosition(frame, screens);
}

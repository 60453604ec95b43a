// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Where a window whose frame lies at the given place is to be shown so that
// its title bar can be reached on one of the screens (their available
// areas): its own place when the title bar is on a screen far enough to be
// grabbed, else the nearest place on the screen nearest to the title bar.
QPoint ReachablePosition(const QRect &frame, const QList<QRect> &screens);

// The same for the screens there are now.
QPoint ReachablePosition(const QRect &frame);

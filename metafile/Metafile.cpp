// SPDX-License-Identifier: MIT
#include "metafile/Metafile.h"

#include "metafile/Canvas.h"
#include "metafile/EmfPlayer.h"
#include "metafile/Limits.h"
#include "metafile/WmfPlayer.h"

#include <QPainter>
#include <variant>

namespace metafile {

namespace {

using Player = std::variant<WmfPlayer, EmfPlayer>;

// Turns metafile bytes into an image: the bytes are matched against the EMF and then the WMF
// signature, the matching player is opened, and its records are played through a canvas onto a
// fresh QImage. Probe stops after opening and returns the frame's measures, while Render is
// RenderPart with a part equal to the whole. RenderPart checks both sizes before it parses
// anything.
std::optional<Player> openPlayer(const QByteArray &bytes, QString *why)
{
    if (EmfPlayer::looksLike(bytes)) {
        if (auto emf = EmfPlayer::open(bytes, why))
            return Player(std::move(*emf));
        // Bytes that look like EMF but fail to open are not tried as WMF, so a reason the EMF
        // player gave is not overwritten.
        return std::nullopt;
    }
    if (WmfPlayer::looksLike(bytes)) {
        if (auto wmf = WmfPlayer::open(bytes, why))
            return Player(std::move(*wmf));
        return std::nullopt;
    }
    if (why)
        *why = QStringLiteral("not a Windows metafile");
    return std::nullopt;
}

// The area is computed in 64 bits because 50000 by 50000 is 2.5 billion, more than a 32-bit int
// holds.
bool targetFits(const QSize &target, QString *why)
{
    if (target.width() > 0 && target.height() > 0 && target.width() <= limits::kMaxTargetSide &&
        target.height() <= limits::kMaxTargetSide &&
        static_cast<std::int64_t>(target.width()) * target.height() <= limits::kMaxTargetPixels)
        return true;
    if (why)
        *why = QStringLiteral("image size out of range");
    return false;
}

// The whole size a part is cut from: no larger than the largest frame
// accepted, so that coordinates stay in a sane range.
bool wholeFits(const QSize &whole, QString *why)
{
    if (whole.width() > 0 && whole.height() > 0 && whole.width() <= limits::kMaxNaturalSide &&
        whole.height() <= limits::kMaxNaturalSide)
        return true;
    if (why)
        *why = QStringLiteral("image size out of range");
    return false;
}

} // namespace

std::optional<Info> Probe(const QByteArray &bytes, QString *why)
{
    // Opening can cost more than a header read: a WMF without a usable frame is played once just
    // to be measured.
    const std::optional<Player> player = openPlayer(bytes, why);
    if (!player)
        return std::nullopt;
    return std::visit([](const auto &p) { return p.frame().info; }, *player);
}

QImage Render(const QByteArray &bytes, const QSize &targetPixels, QString *why)
{
    return RenderPart(bytes, targetPixels, QRect(QPoint(0, 0), targetPixels), why);
}

bool FitsOneImage(const QSize &targetPixels)
{
    return targetFits(targetPixels, nullptr);
}

QImage RenderPart(const QByteArray &bytes, const QSize &wholePixels, const QRect &part, QString *why)
{
    if (!wholeFits(wholePixels, why) || !targetFits(part.size(), why))
        return {};
    std::optional<Player> player = openPlayer(bytes, why);
    if (!player)
        return {};
    QImage image(part.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        if (why)
            *why = QStringLiteral("out of memory for the image");
        return {};
    }
    // QImage leaves new pixels uninitialised, so anything the records don't paint would otherwise
    // show garbage.
    image.fill(Qt::transparent);
    std::visit(
        [&](auto &p) {
            // With a device frame at (100, 50) of 2000 by 1000, a whole of 1000 by 500 and a part
            // at (400, 200), device point (1100, 550) shifts to (1000, 500), scales to (500, 250)
            // and lands on (100, 50).
            const Frame &frame = p.frame();
            const QRectF &device = frame.device;
            // The frame fills the whole size; the part's corner is the
            // image's origin.
            const QTransform toOutput =
                QTransform::fromTranslate(-device.x(), -device.y()) *
                QTransform::fromScale(wholePixels.width() / device.width(), wholePixels.height() / device.height()) *
                QTransform::fromTranslate(-part.x(), -part.y());
            DeviceContext dc(toOutput, frame.deviceUnitsPerMm);
            Budget budget(static_cast<std::int64_t>(part.width()) * part.height());
            // The painter dies with this lambda, so painting has ended before the image is
            // returned.
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                   QPainter::SmoothPixmapTransform);
            Canvas canvas(&painter, dc, budget, part.size());
            p.play(canvas);
        },
        *player);
    return image;
}

} // namespace metafile

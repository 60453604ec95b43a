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

std::optional<Player> openPlayer(const QByteArray &bytes, QString *why)
{
    if (EmfPlayer::looksLike(bytes)) {
        if (auto emf = EmfPlayer::open(bytes, why))
            return Player(std::move(*emf));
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

} // namespace

std::optional<Info> Probe(const QByteArray &bytes, QString *why)
{
    const std::optional<Player> player = openPlayer(bytes, why);
    if (!player)
        return std::nullopt;
    return std::visit([](const auto &p) { return p.frame().info; }, *player);
}

QImage Render(const QByteArray &bytes, const QSize &targetPixels, QString *why)
{
    if (!targetFits(targetPixels, why))
        return {};
    std::optional<Player> player = openPlayer(bytes, why);
    if (!player)
        return {};
    QImage image(targetPixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        if (why)
            *why = QStringLiteral("out of memory for the image");
        return {};
    }
    image.fill(Qt::transparent);
    std::visit(
        [&](auto &p) {
            const Frame &frame = p.frame();
            const QRectF &device = frame.device;
            const QTransform toOutput =
                QTransform::fromTranslate(-device.x(), -device.y()) *
                QTransform::fromScale(targetPixels.width() / device.width(), targetPixels.height() / device.height());
            DeviceContext dc(toOutput, frame.deviceUnitsPerMm);
            Budget budget(static_cast<std::int64_t>(targetPixels.width()) * targetPixels.height());
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                   QPainter::SmoothPixmapTransform);
            Canvas canvas(&painter, dc, budget, targetPixels);
            p.play(canvas);
        },
        *player);
    return image;
}

} // namespace metafile

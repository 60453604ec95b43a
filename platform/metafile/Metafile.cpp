#include "platform/metafile/Metafile.h"

// Placeholder until the metafile player lands: every metafile is refused.
namespace metafile {

std::optional<Info> Probe(const QByteArray &, QString *why)
{
    if (why)
        *why = QStringLiteral("metafiles are not read yet");
    return std::nullopt;
}

QImage Render(const QByteArray &, const QSize &, QString *why)
{
    if (why)
        *why = QStringLiteral("metafiles are not read yet");
    return {};
}

} // namespace metafile

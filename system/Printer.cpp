// SPDX-License-Identifier: MIT
#include "system/Printer.h"

#include "core/KivoError.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

// Prints in two stages: Print finds the default printer and sets it up at high resolution, then
// PrintFitted scales the image and paints it on one page. The failures checked for in either stage
// leave as a KivoError with PrinterError.
void DefaultPrinter::Print(const QImage &image)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw KivoError(ErrCode::PrinterError, QStringLiteral("no default printer"));
    QPrinter printer(info, QPrinter::HighResolution);
    PrintFitted(printer, image);
}

void PrintFitted(QPrinter &printer, const QImage &image)
{
    if (image.isNull())
        throw KivoError(ErrCode::PrinterError, QStringLiteral("nothing to print"));
    QPainter painter;
    if (!painter.begin(&printer))
        throw KivoError(ErrCode::PrinterError, QStringLiteral("the printer takes no page"));
    const QRect page = painter.viewport();
    QSize fitted = image.size();
    // Small images are enlarged too: 300x600 on a page of 4000x6000 becomes 3000x6000, and the
    // next line then starts it 500 from the left.
    fitted.scale(page.size(), Qt::KeepAspectRatio);
    const QRect target(page.x() + (page.width() - fitted.width()) / 2, page.y(), fitted.width(), fitted.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    // Ending the painter by hand lets a failure be reported, which its destructor could not do.
    if (!painter.end())
        throw KivoError(ErrCode::PrinterError, QStringLiteral("the page was not printed"));
}

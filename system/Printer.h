// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

class QPrinter;

// Prints one picture on a page, as large as the page allows.
class IPrinter
{
public:
    virtual ~IPrinter() = default;
    // Throws KivoError (ErrCode::PrinterError) when there is no printer or
    // the page cannot be printed.
    virtual void Print(const QImage &image) = 0;
};

// Prints on the system's default printer, without a dialog.
class DefaultPrinter : public IPrinter
{
public:
    void Print(const QImage &image) override;
};

// Draws the picture on one page of a printer that is set up, scaled to fit
// the printable area with its proportions kept, at the top of the
// page and centred across it. Throws
// KivoError (ErrCode::PrinterError) when the printer takes no page.
void PrintFitted(QPrinter &printer, const QImage &image);

// SPDX-License-Identifier: MIT
#include "core/KivoError.h"
#include "system/Printer.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

// The printer layer: the default printer's failure when there is none, and
// the page drawn on a PDF printer.
class tst_Printer : public QObject
{
    Q_OBJECT

private slots:
    void noDefaultPrinterIsPrinterError()
    {
        // Only where no printer is set up: elsewhere this would print a page.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a default printer is set up on this machine");
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        DefaultPrinter printer;
        try {
            printer.Print(image);
            // QFAIL records the failure and returns; it does not throw, so the handler below
            // cannot swallow it.
            QFAIL("printing without a printer succeeded");
        } catch (const KivoError &e) {
            QCOMPARE(e.code(), ErrCode::PrinterError);
        }
    }

    // The sizes cover a picture much wider than it is tall, one much taller than it is wide, and
    // the smallest that is not empty.
    void pageOnAPdfPrinter_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(400, 100);
        QTest::newRow("tall") << QSize(50, 300);
        QTest::newRow("one pixel") << QSize(1, 1);
    }
    void pageOnAPdfPrinter()
    {
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        // The printer is still alive when the file is read, so PrintFitted must have finished the
        // document by the time it returns.
        PrintFitted(printer, image);
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // Shows that the picture itself was embedded; a blank page would also pass the check of
        // the PDF mark.
        QVERIFY(bytes.contains("/Subtype /Image"));
    }

    // A null image must be refused before painting begins, since beginning would already create
    // the file. Hence the check that no file is there.
    void nothingToPrintIsRefused()
    {
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
        QVERIFY_THROWS_EXCEPTION(KivoError, PrintFitted(printer, QImage()));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("page.pdf"))));
    }

    void aPrinterThatTakesNoPageFails()
    {
        // A PDF printer whose file cannot be written refuses the page.
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Setting the name opens nothing, so the missing folder only shows once PrintFitted starts
        // the page. That failure must surface as a KivoError with PrinterError.
        printer.setOutputFileName(dir.filePath(QStringLiteral("missing/folder/page.pdf")));
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        try {
            PrintFitted(printer, image);
            QFAIL("a page went to a file that cannot be written");
        } catch (const KivoError &e) {
            QCOMPARE(e.code(), ErrCode::PrinterError);
        }
    }
};

// Sets up a GUI application, which the printing and painting classes rely on.
QTEST_MAIN(tst_Printer)
#include "tst_Printer.moc"

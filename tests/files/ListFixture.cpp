// SPDX-License-Identifier: MIT
#include "ListFixture.h"

#include "core/KivoError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <unistd.h>

namespace ListFixture {

// Stops at the first failure and leaves what was made before it in place.
bool MakeFiles(const QString &dir, const QStringList &names)
{
    for (const QString &name : names) {
        const QString path = dir + u'/' + name;
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        QFile file(path);
        // The count must be 4, the length of "kivo", so a short write also counts as a failure.
        if (!file.open(QIODevice::WriteOnly) || file.write("kivo") != 4)
            return false;
    }
    return true;
}

bool MakeFolders(const QString &dir, const QStringList &names)
{
    for (const QString &name : names) {
        if (!QDir().mkpath(dir + u'/' + name))
            return false;
    }
    return true;
}

void DoubleClick(QWidget *widget, QPoint pos)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

bool RunningAsRoot()
{
    // The effective user is asked, as that is the one permission checks go by.
    return ::geteuid() == 0;
}

// The runner holds references, so both lists must outlive it. A name is recorded before its
// handler runs, so a failing handler is listed too; exceptions other than KivoError pass through.
EventRunner RecordingRunner(QStringList &handlerNames, QList<int> &errorCodes)
{
    return [&handlerNames, &errorCodes](const char *name, const std::function<void()> &handler) {
        handlerNames.append(QString::fromLatin1(name));
        try {
            handler();
        } catch (const KivoError &e) {
            errorCodes.append(e.code());
        }
    };
}

} // namespace ListFixture

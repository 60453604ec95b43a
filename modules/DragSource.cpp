// SPDX-License-Identifier: MIT
#include "modules/DragSource.h"

#include "controls/ExImage.h"
#include "core/KivoError.h"
#include "files/DirListBox.h"
#include "files/FileListBox.h"
#include "windows/App.h"
#include "windows/frmMain.h"

// The two lists count in either drag mode, a thumbnail only while its drag mode is 1, the value
// SetLocalMode gives; after SetOleMode it is 0 and the same thumbnail yields false.
bool IsProgramDragSource(App &app, const QObject *source)
{
    const frmMain &F1 = app.Main();
    if (source == F1.Dir1 || source == F1.File1)
        return true;
    const auto *thumb = qobject_cast<const ExImage *>(source);
    return thumb && thumb->DragMode() == 1;
}

QString SourceTag(App &app, const QObject *source)
{
    const frmMain &F1 = app.Main();
    if (source == F1.File1)
        return QStringLiteral("File1");
    if (source == F1.Dir1)
        return QStringLiteral("Dir1");
    return QString();
}

QString SourcePath(App &app, const QObject *source)
{
    const frmMain &F1 = app.Main();
    if (source == F1.Dir1)
        return F1.Dir1->Path();
    if (source == F1.File1)
        return F1.File1->Path();
    // Thumbnails end here too, so a true from IsProgramDragSource does not mean that a path can be
    // asked for.
    throw KivoError(ErrCode::NoSuchMember, QStringLiteral("Path"));
}

QString SourceToolTipText(const QObject *source)
{
    // The cast gives null for a null source as well as for a non-widget.
    const auto *widget = qobject_cast<const QWidget *>(source);
    return widget ? widget->toolTip() : QString();
}

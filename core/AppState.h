// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QVariant>

// The one record of variables that all windows share. Every window reads and
// writes it in place; there are no accessors and no change notifications.
// Counts are plain ints so that a folder of more than 32767 files does not
// overflow the page arithmetic.
struct AppState
{
    QString CurrentDir;
    int ImageBoxN = 0;
    QString FileNameCls;
    QString DExec;
    int SoundOff = 0;
    QString MainTop;
    QString IconEdit, BmpEdit, WmfEdit, GifEdit, JpgEdit, WavEdit, DefEdit;
    QString EditFile;
    int PageStart = 0;
    int PageEnd = 0;
    int FileCount = 0;
    int MyListTotal = 0;
    int TotalCount = 0;
    QString DirSep;
    int PrevPageStart = 0;
    int QuickCount = 0;
    int MyListCount = 0;
    int Answer = 0;
    QVariant ShellResult;
    int ApiResult = 0;
    int SourceMode = 0;
    int FullWindowOn = 0;
    QString ShellFile;
    QString ShellExt;
    int FullIndex = 0;
    int FullSlot = 0;
    int SteppingBack = 0;
    int SteppingToLast = 0;
    QString frmMainTop, frmMainLeft;
    QString frmMyListTop, frmMyListLeft;
    QString frmQuickTop, frmQuickLeft;
    QString frmFullWindowTop, frmFullWindowLeft;
    QString frmOptionTop, frmOptionLeft;
    QString frmSelectFileTop, frmSelectFileLeft;
    QString frmEDTop, frmEDLeft;
    int FileSizeFlg = 0;
    QString BmpFile, DibFile, IcoFile, CurFile, WmfFile, EmfFile, GifFile, JpegFile, JpgFile, JifFile, WavFile;
    QString FilePattern;
    QString Wait;
    int StopRequest = 0;
};

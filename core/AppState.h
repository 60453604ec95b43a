// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Where the thumbnails come from.
enum class ThumbnailSource {
    Folder,         // My List closed: the folder's files
    MyListCollect,  // My List open, collecting files; the folder's files on show
    MyListPictures, // My List's picture mode: its entries on show
};

// The one record of variables that all windows share. Every window reads and
// writes it in place; there are no accessors and no change notifications.
// Counts are plain ints so that a folder of more than 32767 files does not
// overflow the page arithmetic. Settings kept as text hold the stored form
// exactly, so that the exit writes back what it read.
struct AppState
{
    // The root of the volume current at start: the fallback of every drive
    // and folder failure.
    QString CurrentDir;
    // Thumbnails per page: 12 or 24.
    int ImageBoxN = 0;
    // "1" (or a stored " 1"): forget the editor button's file after an
    // editor start; "0", " 0" or empty: keep it.
    QString FileNameCls;
    // " 1": refuse a second instance at start.
    QString DExec;
    // All effect sounds off; also on during the start-up until the stored
    // value is read.
    bool SoundOff = false;
    // The main window stays on top of other windows.
    bool MainTop = false;
    // Editor programs per file type; empty = none registered.
    QString IconEdit, BmpEdit, WmfEdit, GifEdit, JpgEdit, WavEdit, DefEdit;

    // The page on show: source indices PageStart to PageEnd - 1.
    int PageStart = 0;
    int PageEnd = 0;
    // Entries of the current source.
    int FileCount = 0;
    // My List's entries as the page loader counts them in picture mode.
    int MyListTotal = 0;
    // The count shown in lblFileMax; what the picture window steps through.
    int TotalCount = 0;
    // The separator put between the folder and a file name: empty when the
    // folder path ends in one.
    QString DirSep;
    // The page start at the last page turn or re-read; a turn that lands on
    // it loads nothing, and -1 makes the next turn load.
    int PrevPageStart = 0;
    // The answer of the last message box.
    int Answer = 0;
    ThumbnailSource SourceMode = ThumbnailSource::Folder;
    // The picture window is open.
    bool FullWindowOn = false;
    // The entry in the picture window: its source index and its slot on the
    // page, both -1 when it shows no file.
    int FullIndex = 0;
    int FullSlot = 0;
    // Set while a backward step or the step to the last entry runs: the page
    // turns they cause leave the picture window to them.
    bool SteppingBack = false;
    bool SteppingToLast = false;
    // Window positions as read from the settings.
    QString frmMainTop, frmMainLeft;
    QString frmFullWindowTop, frmFullWindowLeft;
    // The page loader puts each file's size into its name box's tooltip.
    bool FileSizeFlg = false;
    // Type switches as stored: "1" or " 1" = listed, " 0" = not.
    QString BmpFile, DibFile, IcoFile, CurFile, WmfFile, EmfFile, GifFile, JpegFile, JpgFile, JifFile, WavFile;
    // The pattern given to File1.
    QString FilePattern;
    // The stepping wait in seconds, as number text.
    QString Wait;
    // A slide show stops at its next check.
    bool StopRequest = false;
    // The path of the picture in the edit window; saves write under it.
    QString EditFile;
    // The edit window's position as read from the settings.
    QString frmEDTop, frmEDLeft;
    // The file remembered by the editor button; empty = none.
    QString ShellFile;
    // The last four characters of ShellFile, upper-cased, at the last launch.
    QString ShellExt;
    // The task identifier of the last editor start; 0 when none was started.
    qint64 ShellResult = 0;
    // The counts last shown under My List and Quick Access.
    int MyListCount = 0;
    int QuickCount = 0;
    // My List's and Quick Access's positions as read from the settings.
    QString frmMyListTop, frmMyListLeft;
    QString frmQuickTop, frmQuickLeft;
    // The options dialog's and the program picker's positions as read from
    // the settings.
    QString frmOptionTop, frmOptionLeft;
    QString frmSelectFileTop, frmSelectFileLeft;
};

// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstdint>

class App;

// My List: the window's opening and closing, its count, and what picture
// mode takes out of use.

// The background colours of the lists as My List changes the source.
namespace ListColour {
inline constexpr std::uint32_t InUse = 0x80000005;      // the system window colour
inline constexpr std::uint32_t OutOfUse = 0x80000000;   // the system scroll-bar colour
inline constexpr std::uint32_t Registered = 0x80000018; // the system tooltip colour
} // namespace ListColour

// The tooltip of the switches while files are collected, and while the
// list's pictures are on show.
inline const QString kCollectTip = QStringLiteral("ピクチャーをDrag & Dropできます");
inline const QString kPicturesTip = QStringLiteral("ﾏｲﾘｽﾄﾋﾟｸﾁｬｰ表示ﾓｰﾄﾞ");

// Shows or hides the window as the main window's switch says.
void MyListOn(App &app);
// Brings the count label and the delete and mode buttons up to date.
void ShowMyListCount(App &app);

// The main window's drive, folder and file lists: enabled or not, and the
// background of the drive and folder lists (the file list keeps its green).
void SetFolderListsEnabled(App &app, bool enabled);
void ColourFolderLists(App &app, std::uint32_t driveAndFolder);
// The Quick Access list: in use with its own colour, or out of use in grey.
void SetQuickListEnabled(App &app, bool enabled);
// Points an open picture window at the first entry of the page on show, or
// at no file when the source is empty.
void PointPictureWindowAtPage(App &app);

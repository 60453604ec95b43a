// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

// The program's own pictures, all drawn in code: the faces of the graphical
// buttons and check boxes, the logo, the numbered resource bitmaps, the
// about box animation and the program icon. Everything is drawn from shapes
// scaled to the size asked for, so it stays crisp at any device pixel ratio.
namespace Artwork {

// One picture per graphical button or check box, named after its control.
enum class Picture {
    // Main window, top row of the bottom band.
    ComHelp,   // "?" in a blue disc
    ComPrint,  // printer with a sheet coming out
    ComDelete, // trash can
    CheDir,    // folder with a star (Quick Access)
    ComShell,  // pencil and brush (the editor button before the first drop)
    ComReDo,   // two circling arrows
    ComLeftB,  // triangle pointing left (previous page)
    ComRightB, // triangle pointing right (next page)
    ComStop,   // red square
    // Main window, bottom row.
    ComExit,       // open door with an arrow going out
    ComSet,        // gear
    CheSize,       // window with 2 columns of tiles up (12), 4 columns down (24)
    CheMyList,     // spiral notebook with a heart
    CheMode,       // arrow leaving the window up (OLE), arrow hopping inside it down (local)
    PutFullWindow, // framed picture with mountains
    ComHome,       // |<
    ComBack,       // <
    ComNext,       // >
    ComTop,        // >|
    // The editor button once a file was dropped on it or forgotten again.
    ComShellFile,   // page with a picture and a pencil: a file is remembered
    ComShellNoFile, // empty dashed page and a pencil: no file
    // My List and Quick Access windows.
    CheMyListMode, // folder feeding tiles up (collect mode), notebook feeding tiles down (picture mode)
    MyListComDel,  // list sheet with a red cross
    QuickComDel,   // folder with a red cross
    // Options dialog.
    ComFile,   // open folder with a magnifier (browse for a program)
    ComDelReg, // gear with a turning-back arrow (erase the settings)
    // Drag pictures.
    DragFile,   // a page with a picture on it
    DragFolder, // a folder
};

inline constexpr Picture AllPictures[] = {
    Picture::ComHelp,        Picture::ComPrint,      Picture::ComDelete,     Picture::CheDir,
    Picture::ComShell,       Picture::ComReDo,       Picture::ComLeftB,      Picture::ComRightB,
    Picture::ComStop,        Picture::ComExit,       Picture::ComSet,        Picture::CheSize,
    Picture::CheMyList,      Picture::CheMode,       Picture::PutFullWindow, Picture::ComHome,
    Picture::ComBack,        Picture::ComNext,       Picture::ComTop,        Picture::ComShellFile,
    Picture::ComShellNoFile, Picture::CheMyListMode, Picture::MyListComDel,  Picture::QuickComDel,
    Picture::ComFile,        Picture::ComDelReg,     Picture::DragFile,      Picture::DragFolder,
};

// The picture's name, the same as the enumerator's ("ComHelp").
const char *Name(Picture which);

// A whole button face: bevel, face colour and the picture centred on it.
// up (down = false) is the released or unchecked look, down the pressed or
// checked look (sunken bevel, darker face, picture shifted by one pixel).
// The pixmap has logicalPx * dpr device pixels and device pixel ratio dpr.
// An empty or oversized size gives a null pixmap; a dpr of 0 or less counts as 1.
QPixmap Button(Picture which, bool down, const QSize &logicalPx, qreal dpr = 1.0);

// The released look of a disabled button: the picture embossed in grey.
QPixmap DisabledButton(Picture which, const QSize &logicalPx, qreal dpr = 1.0);

// The picture alone on a transparent ground, as large as fits the size: for
// buttons that draw their own face and caption, and for drag pictures.
QPixmap Glyph(Picture which, const QSize &logicalPx, qreal dpr = 1.0);

// The logo "KIVO" on a transparent ground; designed at 124 x 62 pixels, kept
// in that proportion and centred in any other size.
QPixmap Logo(const QSize &logicalPx, qreal dpr = 1.0);

// The numbered bitmaps of the program's resources:
//   1   48 x 48 sound picture (speaker, waves, a note and "WAV"), opaque;
//   101 24 x 24 editor button picture "a file is remembered", on the button face colour;
//   102 24 x 24 editor button picture "no file", on the button face colour;
//   103 24 x 24 drag picture for files (a page with a picture), transparent ground;
//   104 24 x 24 drag picture for folders, transparent ground.
// Any other number gives a null image.
QImage ResourceBitmap(int number);

// Picture n (1 to 12) of the about box animation: 32 x 32 in the 16 standard
// colours, the ground in the mask colour &H00C0C0C0& (light grey), which no
// other pixel uses. Any other n gives a null image.
QImage AnimationFrame(int n);

// The program icon in the sizes 16 to 256, matching resources/kivo.svg.
QIcon ProgramIcon();

// The program icon drawn at one size (side in pixels); null when side < 1 or too large.
QPixmap ProgramIconPixmap(int side);

} // namespace Artwork

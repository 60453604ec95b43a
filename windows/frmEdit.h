// SPDX-License-Identifier: MIT
#pragma once

#include "pictures/PictureSaving.h"
#include "windows/Form.h"

class ImageElement;
class PictureBox;
class QAction;
class QMenu;
class QMenuBar;
class StatusBar;
struct MouseArgs;

// The edit window: one picture handed over from the picture window, shown
// with its path and sizes, copied and pasted through the clipboard, shown
// at another size, saved and converted. It is the one window with a close
// box; closing it with the box unloads it.
class frmEdit : public Form
{
public:
    explicit frmEdit(App &app);

    // The picture at its own size (hidden): what is saved and converted.
    PictureBox *EDPic = nullptr;
    // The picture as shown, stretched to the element; its tooltip is the path.
    ImageElement *EDImage1 = nullptr;
    StatusBar *EDStatusBar1 = nullptr;
    QMenuBar *MenuBar = nullptr;
    QAction *OverSave = nullptr;
    QAction *Save = nullptr;
    QAction *Exit = nullptr;
    QAction *Copy = nullptr;
    QAction *Paste = nullptr;
    QAction *ChgSize = nullptr;
    QAction *CnvBnp = nullptr;
    QAction *CnvIco = nullptr;

    // EDPic's picture with the form a save writes it in.
    const EditedPicture &EditPicture() const { return m_picture; }

    void Form_Load();
    // Fills the window with the picture of the file at `path`.
    void TakePicture(const QImage &picture, const QString &path);
    // Shows the window above all others.
    void ShowOnTop();
    // The window's height follows the shown picture; its width only grows.
    void FitToImage();

    void Exit_Click();
    void Form_QueryUnload();
    void EDImage1_MouseUp(const MouseArgs &args);
    void Copy_Click();
    void Paste_Click();
    void OverSave_Click();
    void Save_Click();
    void ChgSize_Click();
    void CnvBnp_Click();
    void CnvIco_Click();

protected:
    // Width and Height count a frame of 100 × 360 twips around the client
    // area, as the program's sizes of this window assume.
    QRect geometryPx() const override;
    void applyGeometry(const QRect &px) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    QAction *addItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut,
                     const char *event, void (frmEdit::*handler)());
    void setPicture(const EditedPicture &picture);
    void showFilePanels(const QString &path);
    void showSizePanels();
    void storePosition();
    void closeToPictureWindow();
    void pastePicture();
    void copyPicture();
    void clipboardFailure(int code, const QString &label, const QString &text);
    bool confirmBmpConversion();
    void reportOverSaveFailure(int code);
    void convertToIcon(const QString &path);

    EditedPicture m_picture;
};

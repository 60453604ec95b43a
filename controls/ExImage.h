// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"
#include "controls/EventSource.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

class ExImageView;
class IPictureLoader;
class ISound;
class QMimeData;
class QMouseEvent;

// One picture file shown as a thumbnail: a surface in the back colour with
// the image element Image1, which is moved and sized to fit the picture in
// the box. Only a copy decoded at the size the box needs is kept, never the
// whole picture: stretched, the picture is decoded to fit the box; at
// natural size (stretch off), a picture larger than the box is decoded once
// and only the top-left part that Image1 shows is kept. A change of box or
// stretch setting decodes the file again when it needs another size.
class ExImage : public Control<QWidget>, public EventSource
{
    Q_OBJECT

public:
    // The text Picture reads while no file picture is shown.
    static inline const QString NoPicture = QStringLiteral("(なし)");
    // Data of an in-program drag of a slot: the host tooltip (the slot's
    // path) as UTF-8.
    static constexpr const char *SlotMimeType = "application/x-kivo-slot";

    // `resources` gives the program's own picture `number` of `kind`
    // (0 bitmap, 1 icon, 2 cursor), or a null image when there is none.
    ExImage(IPictureLoader &pictures, ISound &sound, std::function<QImage(int number, int kind)> resources,
            QWidget *parent);

    // The path of the picture on show, or NoPicture.
    QString Picture() const { return m_picText; }
    // Text: NoPicture, the empty text or a text beginning with a control
    // character clears; any other text is loaded as a file (a file that
    // cannot be loaded only beeps and changes nothing). A QImage or QPixmap
    // is shown as the picture, its pixels counted as 15 twips each.
    // Values of other kinds are ignored.
    void SetPicture(const QVariant &value);

    bool Stretch() const;
    void SetStretch(bool on);

    // Image1's own tooltip and drag mode; the host's are ToolTipText and
    // DragMode.
    QString ControlToolTipText() const;
    void SetControlToolTipText(const QString &text);
    int ControlDragMode() const;
    bool SetControlDragMode(int mode);

    // 1: a drag on Image1 offers any program the picture as held (the copy
    // at box size) and the file named by Picture.
    int OLEDragMode() const;
    bool SetOLEDragMode(int mode);

    // The surface colour as "&H" and upper-case hexadecimal digits. A write
    // reads the value's text as a number ("&H…" hexadecimal) and refuses,
    // returning false, what is no 32-bit number.
    QString BackColorText() const;
    bool SetBackColorText(const QVariant &value);

    // The loaded picture's own size in twips.
    int ImageHeight() const { return m_picHeight; }
    int ImageWidth() const { return m_picWidth; }

    // Shows the program's own picture in Image1's current rect and changes
    // nothing else. False, with nothing changed, when there is no such
    // picture.
    bool LoadRes(int number, int kind);

    // The host's drag mode of the slot: 1 makes a drag on Image1 an
    // in-program drag of the slot. 0 and 1 only.
    int DragMode() const { return m_hostDragMode; }
    bool SetDragMode(int mode);

    // Places the control like Control::Move and fits the picture to the new
    // box.
    void Move(int left, int top, int width, int height);

    // The stored properties "BackColor", "Picture" and "Stretch", read in
    // that order so that the picture is in place before the first fit.
    void ReadProperties(const QVariantMap &bag);
    QVariantMap WriteProperties();

    // What a drag started now would carry: the slot in the host's drag
    // mode, else the picture in the OLE drag mode, else nothing.
    std::unique_ptr<QMimeData> DragData() const;

    // The box in device pixels that thumbnails are decoded for; the page
    // loader asks the loader to prefetch at this size.
    QSize ThumbnailBoxPx() const { return boxDevicePx(); }
    // What Image1 shows now (a box-size copy of the picture).
    QImage ShownImage() const;

    // A release on Image1: button 1 left, 2 right, 4 middle; shift bits
    // 1 Shift, 2 Ctrl, 4 Alt; x and y in Image1's coordinates in twips.
    std::function<void(int button, int shift, float x, float y)> onMouseUp;
    // Picture changed: the new Picture text.
    std::function<void(const QString &picText)> onChangePicture;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A frame around the box while it has the keyboard focus.
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // What the slot is ("サムネイル 3"), and the name of the file it shows
    // (from the host tooltip, the slot's path): "サムネイル 3: photo.jpg".
    QString accessibleNameText() const override;

private:
    enum class Source { None, File, Object, Resource };

    void clear();
    void loadFile(const QString &path);
    void assignObject(const QImage &image);
    void fit();
    void redecodeIfNeeded();
    void hold(QImage image, bool crop, const QSize &request);
    QSize boxDevicePx() const;
    QSize cropPx() const;
    void raiseChangePicture();
    void image1MouseUp(const QMouseEvent &event);
    void startDrag();

    IPictureLoader &m_pictures;
    ISound &m_sound;
    std::function<QImage(int, int)> m_resources;
    ExImageView *m_image1;

    QString m_picText = NoPicture;
    int m_picHeight = 0;
    int m_picWidth = 0;
    double m_picRatio = 0.0;

    Source m_source = Source::None;
    // Of a file picture: its own size in pixels, and what the held copy was
    // decoded for (the natural-size part, or the box it fits).
    QSize m_ownPx;
    bool m_heldCrop = false;
    QSize m_heldRequest;

    int m_hostDragMode = 0;
};

// SPDX-License-Identifier: MIT
#include "controls/ExImage.h"

#include "controls/ExImageView.h"
#include "controls/FileDragData.h"
#include "core/NumberText.h"
#include "pictures/PictureLoader.h"
#include "sound/Sound.h"

#include <QCoreApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// Whole twips, halves to the even neighbour; out-of-range results are held
// at the ends of int so that absurd picture proportions cannot overflow.
int roundEven(double value)
{
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(value);
    // A NaN would pass through the clamp unchanged, and casting it to int is undefined.
    if (std::isnan(r))
        return 0;
    return static_cast<int>(std::clamp(r, lowest, highest));
}

int himetricToTwips(int himetric)
{
    // 2540 himetric and 1440 twips both make an inch: 1000 himetric is 566.93 twips, rounded to
    // 567. The product is a double, so large sizes cannot overflow an int.
    return roundEven(himetric * 1440.0 / 2540.0);
}

// Image1's rect in twips for a box of sw × sh twips.
QRect fitRect(int sw, int sh, bool stretch, double ratio, int picWidth, int picHeight)
{
    const int boxW = sw;
    const int boxH = sh;
    // The ratio is height over width. The picture fills one side of the box and is centred along
    // the other: in a box of 1500 × 1500, ratio 0.5 gives h = 750 and the rect (0, 375, 1500,
    // 750).
    if (stretch) {
        const int h = roundEven(boxW * ratio);
        if (boxH > h)
            return QRect(0, roundEven((sh - h) / 2.0), boxW, h);
        // Too tall at full width, so the height decides: ratio 2 in the same box gives h = 3000,
        // then w = 750 and x = 375.
        if (boxH < h) {
            const int w = roundEven(boxH / ratio);
            return QRect(roundEven((sw - w) / 2.0), 0, w, boxH);
        }
        return QRect(0, 0, boxW, boxH);
    }
    // At natural size each axis is settled on its own: centred where the box is larger, otherwise
    // cut to the box from 0. A picture of 3000 × 600 in a box of 1500 × 1500 gets (0, 450, 1500,
    // 600).
    const bool wider = boxW > picWidth;
    const bool taller = boxH > picHeight;
    return QRect(wider ? roundEven((boxW - picWidth) / 2.0) : 0, taller ? roundEven((boxH - picHeight) / 2.0) : 0,
                 wider ? picWidth : boxW, taller ? picHeight : boxH);
}

// A colour number from its text: hexadecimal "&H…" or decimal, as a 32-bit
// pattern (so "&H8000000F" and -2147483633 are the same colour).
std::optional<std::uint32_t> colourFromText(const QString &text)
{
    const double r = std::nearbyint(NumberText::Val(text));
    // Written as a negated range test so that a NaN is refused as well.
    if (!(r >= double(std::numeric_limits<std::int32_t>::min()) &&
          r <= double(std::numeric_limits<std::uint32_t>::max())))
        return std::nullopt;
    // Converting a negative double straight to an unsigned type is undefined; going through 64
    // bits wraps it, so -1 becomes FFFFFFFF.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(r));
}

// 0 stands for a button that is not reported; image1MouseUp drops it.
int buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// The bits add up, so Shift with Alt gives 5.
int shiftBits(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

// Picture loading fails by returning nothing; an exception from a decoder
// (out of memory) counts as a failure too.
std::optional<Picture> thumbnailOf(IPictureLoader &pictures, const QString &path, const QSize &boxPx)
{
    try {
        return pictures.LoadThumbnail(path, boxPx);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<Picture> wholeOf(IPictureLoader &pictures, const QString &path)
{
    try {
        return pictures.Load(path);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

bool isDragMode(int mode)
{
    return mode == 0 || mode == 1;
}

} // namespace

// The loader and the sound are held by reference and must outlive the control. Image1 is a child
// widget, so Qt deletes it with its host.
ExImage::ExImage(IPictureLoader &pictures, ISound &sound, std::function<QImage(int, int)> resources, QWidget *parent)
    : Control<QWidget>(parent)
    , m_pictures(pictures)
    , m_sound(sound)
    , m_resources(std::move(resources))
    , m_image1(new ExImageView(this))
{
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->SetAccessibleKind(QStringLiteral("画像"));
    // The keyboard reaches the thumbnails by Tab, and the arrow keys move
    // between them; a click on the picture takes the focus to its host.
    setFocusPolicy(Qt::StrongFocus);
    m_image1->onMouseRelease = [this](const QMouseEvent &event) { image1MouseUp(event); };
    m_image1->onDragGesture = [this] { startDrag(); };
    setAcceptDrops(false);
    SetBackColor(ColourNumber::ButtonFace);
}

void ExImage::paintEvent(QPaintEvent *event)
{
    // Image1 lies over this surface and hides the part of the frame beneath it, so it draws that
    // part itself in its own paintEvent.
    Control<QWidget>::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        ExImageView::DrawFocusFrame(painter, rect(), palette().color(QPalette::Highlight));
    }
}

void ExImage::focusInEvent(QFocusEvent *event)
{
    Control<QWidget>::focusInEvent(event);
    // Both widgets draw a part of the focus frame, so both need repainting when the focus comes or
    // goes.
    update();
    m_image1->update();
}

void ExImage::focusOutEvent(QFocusEvent *event)
{
    Control<QWidget>::focusOutEvent(event);
    update();
    m_image1->update();
}

QString ExImage::accessibleNameText() const
{
    const QString file = QFileInfo(ToolTipText()).fileName();
    return file.isEmpty() ? AccessibleKind() : AccessibleKind() + QStringLiteral(": ") + file;
}

void ExImage::SetPicture(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        // The empty text and a leading control character both sort before a space, so one
        // comparison finds them. A single space is not less than itself and is loaded as a file
        // name.
        if (text == NoPicture || QString::compare(text, QStringLiteral(" "), Qt::CaseSensitive) < 0)
            clear();
        else
            loadFile(text);
        return;
    }
    case QMetaType::QImage:
        assignObject(value.value<QImage>());
        return;
    case QMetaType::QPixmap:
        assignObject(value.value<QPixmap>().toImage());
        return;
    default:
        return;
    }
}

bool ExImage::Stretch() const
{
    return m_image1->Stretch();
}

void ExImage::SetStretch(bool on)
{
    // Set before fit, which reads the new setting from Image1.
    m_image1->SetStretch(on);
    fit();
}

QString ExImage::ControlToolTipText() const
{
    return m_image1->toolTip();
}

void ExImage::SetControlToolTipText(const QString &text)
{
    m_image1->setToolTip(text);
}

int ExImage::ControlDragMode() const
{
    return m_image1->DragMode();
}

bool ExImage::SetControlDragMode(int mode)
{
    return m_image1->SetDragMode(mode);
}

int ExImage::OLEDragMode() const
{
    return m_image1->OLEDragMode();
}

bool ExImage::SetOLEDragMode(int mode)
{
    return m_image1->SetOLEDragMode(mode);
}

QString ExImage::BackColorText() const
{
    return QStringLiteral("&H") + QString::number(BackColor(), 16).toUpper();
}

bool ExImage::SetBackColorText(const QVariant &value)
{
    const std::optional<std::uint32_t> number = colourFromText(value.toString());
    if (!number)
        return false;
    SetBackColor(*number);
    return true;
}

// The picture text, size and ratio stay those of the earlier picture. The changed source keeps a
// later fit from decoding that earlier file again and putting it in place of the resource.
bool ExImage::LoadRes(int number, int kind)
{
    const QImage image = m_resources ? m_resources(number, kind) : QImage();
    if (image.isNull())
        return false;
    m_source = Source::Resource;
    m_image1->SetImage(image);
    return true;
}

bool ExImage::SetDragMode(int mode)
{
    if (!isDragMode(mode))
        return false;
    m_hostDragMode = mode;
    return true;
}

void ExImage::Move(int left, int top, int width, int height)
{
    // The new box must be in place first, because fit reads Width and Height.
    Control<QWidget>::Move(left, top, width, height);
    fit();
}

void ExImage::ReadProperties(const QVariantMap &bag)
{
    // Entries missing from the bag get defaults: the button face colour, no picture and stretch
    // on. An empty picture text goes through clear, so the change callback is raised for it too.
    SetBackColorText(bag.value(QStringLiteral("BackColor"), QVariant::fromValue(ColourNumber::ButtonFace)));
    SetPicture(bag.value(QStringLiteral("Picture"), QString()));
    SetStretch(bag.value(QStringLiteral("Stretch"), true).toBool());
}

QVariantMap ExImage::WriteProperties()
{
    // Handling pending events can delete this control. The guarded pointer then reads null, and an
    // empty map is returned without touching a member.
    const QPointer<ExImage> alive(this);
    QCoreApplication::processEvents();
    if (!alive)
        return {};
    return {{QStringLiteral("BackColor"), BackColorText()},
            {QStringLiteral("Picture"), m_picText},
            {QStringLiteral("Stretch"), Stretch()}};
}

std::unique_ptr<QMimeData> ExImage::DragData() const
{
    // The slot drag goes first: while it is on, the OLE drag mode is not looked at.
    if (m_hostDragMode == 1) {
        auto data = std::make_unique<QMimeData>();
        data->setData(QString::fromLatin1(SlotMimeType), ToolTipText().toUtf8());
        return data;
    }
    // An assigned image leaves the text at NoPicture, so it is offered as image data only, without
    // a file.
    const bool named = m_picText != NoPicture;
    const QImage &image = m_image1->Image();
    if (m_image1->OLEDragMode() != 1 || (image.isNull() && !named))
        return nullptr;
    // A file manager takes the file, an image editor the picture.
    std::unique_ptr<QMimeData> data =
        named ? std::make_unique<FileDragData>(QStringList{m_picText}) : std::make_unique<QMimeData>();
    if (!image.isNull())
        data->setImageData(image);
    return data;
}

void ExImage::resizeEvent(QResizeEvent *event)
{
    Control<QWidget>::resizeEvent(event);
    fit();
}

void ExImage::clear()
{
    m_image1->SetImage(QImage());
    m_source = Source::None;
    m_picText = NoPicture;
    m_picHeight = 0;
    m_picWidth = 0;
    // With ratio 1 the next stretched fit gives Image1 the largest centred square in the box.
    // Until then it keeps its rect.
    m_picRatio = 1.0;
    raiseChangePicture();
}

void ExImage::loadFile(const QString &path)
{
    setCursor(Qt::WaitCursor);
    const QSize box = boxDevicePx();
    // Everything is decoded and checked before the first member changes, so a failed load leaves
    // the earlier picture, its text and its size intact.
    const std::optional<::Picture> picture = thumbnailOf(m_pictures, path, box);
    // A failed load counts as size 0, so the check below stops on the width before it reaches the
    // empty optional.
    const int width = picture ? himetricToTwips(picture->sizeHimetric.width()) : 0;
    const int height = picture ? himetricToTwips(picture->sizeHimetric.height()) : 0;
    // A picture without extent would leave the proportions undefined.
    if (width <= 0 || height <= 0 || picture->image.isNull() || picture->pixelSize.isEmpty()) {
        m_sound.Beep();
        unsetCursor();
        return;
    }
    m_source = Source::File;
    m_picText = path;
    m_picHeight = height;
    m_picWidth = width;
    m_picRatio = double(height) / double(width);
    m_ownPx = picture->pixelSize;
    // The size members above must be set first, since hold computes the scale from them. The copy
    // is recorded as a box-size one; if stretch is off and the picture exceeds the box, the fit
    // that follows replaces it with a natural-size part.
    hold(picture->image, false, box);
    fit();
    unsetCursor();
    // Raised last, so the handler finds the new picture fully in place.
    raiseChangePicture();
}

void ExImage::assignObject(const QImage &image)
{
    // Multiplied in 64 bits so that the test below can see a size too large for int. Such an
    // image, or a null one, is ignored with nothing changed.
    const qint64 width = qint64(image.width()) * Twips::PerPixel;
    const qint64 height = qint64(image.height()) * Twips::PerPixel;
    if (image.isNull() || width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max())
        return;
    setCursor(Qt::WaitCursor);
    m_image1->SetImage(image);
    // An assigned image has no file to decode again, so fit only moves Image1 and the image stays
    // whole.
    m_source = Source::Object;
    m_picText = NoPicture;
    m_picHeight = int(height);
    m_picWidth = int(width);
    m_picRatio = double(height) / double(width);
    fit();
    unsetCursor();
    raiseChangePicture();
}

void ExImage::fit()
{
    const QRect r = fitRect(Width(), Height(), Stretch(), m_picRatio, m_picWidth, m_picHeight);
    // Image1 must have its new rect before the file is decoded again, because cropPx measures it.
    m_image1->Move(r.x(), r.y(), r.width(), r.height());
    if (m_source == Source::File)
        redecodeIfNeeded();
}

// Decodes the file again when the box or the stretch setting now needs
// another copy than the one held. When the file has gone or changed since,
// the held copy stays on show.
void ExImage::redecodeIfNeeded()
{
    // One side larger than the box is enough to need the natural-size part.
    const bool crop = !Stretch() && (m_picWidth > Width() || m_picHeight > Height());
    const QSize request = crop ? cropPx() : boxDevicePx();
    // Compares requests, not the size of the image received, so a repeated fit with the same box
    // costs no decoding.
    if (crop == m_heldCrop && request == m_heldRequest)
        return;
    const std::optional<::Picture> picture =
        crop ? wholeOf(m_pictures, m_picText) : thumbnailOf(m_pictures, m_picText, request);
    // The held request is left as it was, so the next fit tries the file again.
    if (!picture || picture->pixelSize != m_ownPx)
        return;
    // QImage::copy makes a separate image of the part, so the whole decoded picture can be freed.
    hold(crop ? picture->image.copy(QRect(QPoint(0, 0), request)) : picture->image, crop, request);
}

// Keeps a decoded copy for Image1, scaled through its device pixel ratio
// so that it draws at the picture's natural size when stretch is off.
void ExImage::hold(QImage image, bool crop, const QSize &request)
{
    // A loader that could not decode at the asked size gave more.
    if (!crop && (image.width() > request.width() || image.height() > request.height()))
        image = image.scaled(request, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The part of the original, in its own pixels, that the held copy stands for: the cropped
    // corner or the whole picture.
    const QSize covered = crop ? request : m_ownPx;
    // For a picture 400 pixels and 3000 twips wide, the natural width is 3000 / 15 = 200. A whole
    // copy 100 pixels wide gets ratio 0.5 and draws 200 wide; a crop of 100 pixels covers 50 and
    // gets ratio 2.
    const double naturalPx = covered.width() * (m_picWidth / double(Twips::PerPixel)) / m_ownPx.width();
    if (!image.isNull() && naturalPx > 0)
        image.setDevicePixelRatio(image.width() / naturalPx);
    m_heldCrop = crop;
    m_heldRequest = request;
    m_image1->SetImage(image);
}

QImage ExImage::ShownImage() const
{
    return m_image1->Image();
}

QSize ExImage::boxDevicePx() const
{
    // At least 1 × 1, so that a box without extent still makes a valid request.
    return (QSizeF(size()) * devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
}

// The picture pixels under Image1 when the picture is shown at its natural
// size from its top-left.
QSize ExImage::cropPx() const
{
    const auto pixels = [](int twips, int picTwips, int ownPx) {
        // Rounded up so that a partly covered pixel is kept: 1000 of 3000 twips over 400 pixels is
        // 133.3, so 134. The divisor is not 0, because loadFile refuses pictures without extent.
        const double exact = std::ceil(double(twips) * ownPx / picTwips);
        return int(std::clamp(exact, 1.0, double(ownPx)));
    };
    return QSize(pixels(m_image1->Width(), m_picWidth, m_ownPx.width()),
                 pixels(m_image1->Height(), m_picHeight, m_ownPx.height()));
}

void ExImage::raiseChangePicture()
{
    if (onChangePicture)
        onChangePicture(m_picText);
}

void ExImage::image1MouseUp(const QMouseEvent &event)
{
    const int button = buttonNumber(event.button());
    if (button == 0 || !onMouseUp)
        return;
    // Qt gives the position in pixels. The handler gets copied numbers and does not depend on the
    // event object.
    const QPointF twips = event.position() * Twips::PerPixel;
    const int shift = shiftBits(event.modifiers());
    RunUserEvent("MouseUp",
                 [this, button, shift, twips] { onMouseUp(button, shift, float(twips.x()), float(twips.y())); });
}

void ExImage::startDrag()
{
    std::unique_ptr<QMimeData> data = DragData();
    if (!data)
        return;
    const bool local = m_hostDragMode == 1;
    auto *drag = new QDrag(this);
    // The drag takes ownership of the data, hence the release. Qt deletes the QDrag itself once
    // the drag has ended.
    drag->setMimeData(data.release());
    const QImage &image = m_image1->Image();
    if (!image.isNull()) {
        QImage icon = image.scaled(QSize(48, 48), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // A scaled image keeps the ratio set by hold. Resetting it makes the icon's pixels and the
        // hot spot agree: 200 × 100 becomes 48 × 24 with the spot at (24, 12).
        icon.setDevicePixelRatio(1.0);
        drag->setPixmap(QPixmap::fromImage(icon));
        drag->setHotSpot(QPoint(icon.width() / 2, icon.height() / 2));
    }
    // Other programs may only copy, so a drop cannot move the file away. The call returns when the
    // drag is over, and no member is used after it.
    drag->exec(local ? Qt::CopyAction | Qt::MoveAction | Qt::LinkAction : Qt::CopyAction);
}

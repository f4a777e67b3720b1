// Preview of the selected screenpack: the thumbnail in the preview box and the
// enlarged view in a window of its own.
#include "screenpacks/preview_widget.h"

#include "app/message_dialogs.h"
#include "app/palette.h"
#include "app/window_keys_ui.h"
#include "app/workspace.h"
#include "common/file_paths.h"
#include "common/row_table_model.h"
#include "i18n/relabel_window.h"
#include "i18n/translations.h"
#include "screenpacks/lanczos_scale.h"
#include "screenpacks/screenpack_catalogue.h"
#include "screenpacks/screenpacks_page.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

namespace taviro {

namespace {

// thumbnail_size() limits thumbnails to 176 x 126, which leaves two pixels free on each side of
// this box for the border. Change the box and those limits together.
constexpr int BOX_WIDTH = 180;
constexpr int BOX_HEIGHT = 130;

} // namespace

PreviewCanvas::PreviewCanvas(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(BOX_WIDTH, BOX_HEIGHT);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(t(QStringLiteral("sp_preview")));
}

// The canvas draws the image at its own size, so the caller has to scale it to fit first. Dropping
// the placeholder keeps the rule that at most one item is held.
void PreviewCanvas::show_image(const QImage& image)
{
    image_ = image;
    placeholder_.clear();
    update();
}

void PreviewCanvas::show_placeholder(const QString& text)
{
    image_ = QImage();
    placeholder_ = text;
    update();
}

void PreviewCanvas::clear()
{
    image_ = QImage();
    placeholder_.clear();
    update();
}

// An image wins over a placeholder, and with neither only the dark box and its border appear. The
// image is centred with integer halves: a 176 x 99 thumbnail starts at x = 90 - 88 = 2 and y = 65
// - 49 = 16.
void PreviewCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x11, 0x11, 0x11));
    const QPoint centre(BOX_WIDTH / 2, BOX_HEIGHT / 2);
    if (!image_.isNull()) {
        p.drawImage(centre.x() - image_.width() / 2, centre.y() - image_.height() / 2, image_);
    } else if (!placeholder_.isEmpty()) {
        QFont font(QString::fromLatin1(UI_FONT));
        font.setPointSize(9);
        p.setFont(font);
        p.setPen(QColor(0x66, 0x66, 0x66));
        p.drawText(rect(), Qt::AlignCenter, placeholder_);
    }
    // The border is drawn last so that no image can cover it.
    p.setPen(QColor(0x44, 0x44, 0x44));
    // A one-pixel outline reaches one pixel beyond the width and height it is given. Without the
    // -1 the right and bottom edges would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PreviewCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QWidget::mousePressEvent(event);
}

// Qt loads image formats from plugins at run time, so the answer depends on the installation. JPEG
// counts under either of its two names.
bool image_support_available()
{
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats.contains("png") && (formats.contains("jpeg") || formats.contains("jpg"));
}

// Copies the image into a packed four-byte buffer, resamples that and copies the result back. An
// empty result from the resampler comes back as a null image, which callers must check for.
QImage lanczos_scaled(const QImage& image, QSize size)
{
    const bool alpha = image.hasAlphaChannel();
    // Premultiplying keeps the colour stored in transparent pixels from bleeding into visible
    // edges when neighbours are mixed. Opaque images take the same four-byte layout with an unused
    // fourth byte, so one code path serves both.
    const QImage src = image.convertToFormat(alpha ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888);
    PixelBuffer in;
    in.width = src.width();
    in.height = src.height();
    in.data.resize(static_cast<size_t>(in.width) * in.height * 4);
    // Rows are copied one at a time because QImage decides its own line stride, while PixelBuffer
    // needs rows without gaps. The cast comes first so that the offset is computed in size_t and
    // not in int.
    for (int y = 0; y < in.height; ++y)
        std::memcpy(in.data.data() + static_cast<size_t>(y) * in.width * 4, src.constScanLine(y), static_cast<size_t>(in.width) * 4);
    PixelBuffer out = lanczos3_resize(in, size.width(), size.height());
    if (out.data.empty())
        return {};
    // For example, (130, 90, 20) with alpha 128 becomes (128, 90, 20).
    if (alpha) // ringing may push a colour above its alpha, which premultiplied pixels cannot hold
        for (size_t i = 0; i + 3 < out.data.size(); i += 4)
            for (size_t c = 0; c < 3; ++c)
                out.data[i + c] = std::min(out.data[i + c], out.data[i + 3]);
    QImage result(out.width, out.height, src.format());
    for (int y = 0; y < out.height; ++y)
        std::memcpy(result.scanLine(y), out.data.data() + static_cast<size_t>(y) * out.width * 4, static_cast<size_t>(out.width) * 4);
    return result;
}

// Picture, path and thumbnail are reset together; a missing path is what tells
// enlarge_sp_preview() that there is nothing to show.
void ScreenPacksPage::clear_sp_preview()
{
    sp_canvas_->clear();
    sp_preview_path_.reset();
    sp_photo_ = QImage();
}

// Without a selected row the old preview stays, which is why delete_screenpack() clears it itself.
// From the clearing on, each early return except the placeholder case leaves an empty box and no
// path.
void ScreenPacksPage::on_screenpack_select()
{
    const int row = selected_row();
    if (row < 0)
        return;
    const QString path = sp_model_->cell(row, 1);
    const QString& base_path = context_.workspace.base_path;
    // Cleared before the checks below, so the picture of the previous row cannot stay beside a row
    // that has none.
    clear_sp_preview();
    // Without an engine folder a relative path names nothing.
    if (path.isEmpty() || (base_path.isEmpty() && QDir::isRelativePath(path)))
        return;
    // filePath() returns an absolute path unchanged, so screenpacks recorded with a full path
    // outside the engine folder resolve here too.
    const QString folder = QFileInfo(QDir(base_path).filePath(path)).absolutePath();
    const QString found = find_preview_image(folder);
    if (found.isEmpty())
        return;
    // The path is recorded even though nothing can be decoded, so a click leads to the message
    // about image support and not to the one about a missing preview.
    if (!sp_image_support_) {
        sp_canvas_->show_placeholder(QStringLiteral("preview.png"));
        sp_preview_path_ = found;
        return;
    }
    QImageReader reader(found);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return;
    const QSize size = thumbnail_size(image.size());
    // An image that already fits skips the resampler and keeps its exact pixels.
    if (size != image.size())
        image = lanczos_scaled(image, size);
    if (image.isNull())
        return;
    sp_photo_ = image;
    sp_canvas_->show_image(sp_photo_);
    sp_preview_path_ = found;
}

void ScreenPacksPage::enlarge_sp_preview()
{
    QWidget* root = context_.window;
    Dialogs& dialogs = context_.dialogs;
    // The file is looked up again because it may have been removed since the row was selected.
    if (!sp_preview_path_ || !QFileInfo(*sp_preview_path_).isFile()) {
        dialogs.info(root, t(QStringLiteral("preview")), t(QStringLiteral("no_preview_image")));
        return;
    }
    if (!sp_image_support_) {
        dialogs.info(root, t(QStringLiteral("preview")),
                     t(QStringLiteral("no_image_support")));
        return;
    }
    // One enlarged view at a time: a click while it is open brings it forward
    // (showing the image now selected).
    QWidget* open_window = nullptr;
    // A closed window can remain a child of root until its deferred deletion runs, so only visible
    // ones count as open.
    for (QWidget* candidate : root->findChildren<QWidget*>(QStringLiteral("sp_preview_window"), Qt::FindDirectChildrenOnly))
        if (candidate->isVisible())
            open_window = candidate;
    if (open_window && open_window->property("image_path").toString() == *sp_preview_path_) {
        open_window->raise();
        open_window->activateWindow();
        return;
    }
    // Header and pixels are both decoded before a window opens, so a broken
    // file is reported instead of showing an empty window.
    QImageReader reader(*sp_preview_path_);
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        dialogs.error(root, t(QStringLiteral("error")),
                      t(QStringLiteral("image_not_read"), {{QStringLiteral("path"), QDir::toNativeSeparators(*sp_preview_path_)},
                                                          {QStringLiteral("system"), reader.errorString()}}));
        return;
    }
    const QSize size = enlarged_size(image.size());
    if (size != image.size()) {
        image = lanczos_scaled(image, size);
        if (image.isNull()) {
            dialogs.error(root, t(QStringLiteral("error")), t(QStringLiteral("image_not_scaled")));
            return;
        }
    }
    // The old window is closed only once the new picture is ready. If decoding or scaling fails,
    // the earlier view stays open.
    sp_photo_large_ = image;
    if (open_window)
        open_window->close();

    auto* window = new QWidget(root, Qt::Dialog);
    // The next click compares this property with the selected path to choose between raising this
    // window and replacing it.
    window->setProperty("image_path", *sp_preview_path_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("sp_preview_window"));
    window->setWindowTitle(last_component(*sp_preview_path_));
    window->setStyleSheet(QStringLiteral("#sp_preview_window { background: #111; }"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    auto* picture = new QLabel(window);
    picture->setObjectName(QStringLiteral("sp_preview_image"));
    picture->setPixmap(QPixmap::fromImage(sp_photo_large_));
    picture->setFixedSize(sp_photo_large_.size());
    layout->addWidget(picture, 0, Qt::AlignCenter);
    auto* close = new QPushButton(window);
    close->setObjectName(QStringLiteral("btn_sp_preview_close"));
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QPushButton { background: #444; color: white; border: 0; padding: 4px 8px; }"));
    // Room for twelve digits plus the 8 pixels of padding on either side.
    close->setMinimumWidth(close->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12 + 16);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    connect(close, &QPushButton::clicked, window, &QWidget::close);
    // The button gets its text only here. The captured pointers are children of the window and
    // live no longer than it does.
    keep_relabelled(window, [picture, close] {
        picture->setAccessibleName(t(QStringLiteral("enlarged_preview")));
        close->setText(t(QStringLiteral("close")));
    });
    close_on_escape(window);
    window->show();
}

} // namespace taviro

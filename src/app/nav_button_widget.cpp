/*
 * Draws an emoji once at a large size, cuts it to its painted pixels and scales the cut to the
 * icon size asked for. A request passes through up to three stores before anything is drawn: the
 * pixmap cache for scaled icons, a hash for cut glyphs in this run, and glyph files on disk
 * between runs. NavButton keeps its icon as high as a line of its font and renews it when font or
 * style change. It measures and paints icon and label itself, because its text() also contains the
 * emoji.
 */
#include "app/nav_button_widget.h"

#include "app/glyph_file_ui.h"
#include "app/installed_fonts_ui.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QStandardPaths>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace taviro {

namespace {

// The space between the icon and the label.
constexpr int ICON_TEXT_GAP = 6;

// The painted part of an image: the box of its pixels that are not transparent.
QRect painted_box(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    // The edges start inverted, so the first painted pixel sets all four and right stays -1 when
    // nothing was painted. The corners are inclusive: a single pixel at (3, 5) gives a 1 by 1 box.
    // Reading the lines as QRgb needs a 32-bit format.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

namespace {

// The font size of the large drawing in pixels; the canvas is three times as wide and high, 288.
// It is part of the cache file's name, so another value leads to new files.
constexpr int GLYPH_PIXELS = 96;

// The families in order of preference, used both for drawing and for the cache file's name, so
// that the two agree.
const QStringList& emoji_families()
{
    static const QStringList families = {QStringLiteral("Segoe UI Emoji"), QStringLiteral("Noto Color Emoji"),
                                         QStringLiteral("Apple Color Emoji"), QStringLiteral("Segoe UI Symbol"),
                                         QStringLiteral("DejaVu Sans")};
    return families;
}

// The emoji drawn large on a canvas with room to spare and cut to what was
// painted: whatever size a colour font draws its bitmaps at, the cut glyph
// fills the square it is scaled into.
QImage draw_cut_glyph(const QString& emoji, const QColor& colour)
{
    QImage canvas(GLYPH_PIXELS * 3, GLYPH_PIXELS * 3, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The inner block ends the painter before the canvas is searched for painted pixels.
        QFont font;
        font.setFamilies(emoji_families());
        font.setPixelSize(GLYPH_PIXELS);
        QPainter painter(&canvas);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(canvas.rect(), Qt::AlignCenter, emoji);
    }
    const QRect box = painted_box(canvas);
    return box.isEmpty() ? QImage() : canvas.copy(box);
}

// The cache file's name: a new Qt or another set of emoji fonts draws anew.
QString glyph_file_name(const QString& emoji, const QColor& colour)
{
    QStringList installed;
    for (const QString& family : emoji_families())
        if (family_installed(family))
            installed << family;
    // Everything that changes the drawing belongs in this key; a missing part would let an
    // outdated file be reused. The hash turns it into 40 hex digits, which suit any file system,
    // as the emoji and slashes might not.
    const QString key = QStringList{emoji, colour.name(QColor::HexArgb), QString::number(GLYPH_PIXELS),
                                    QString::fromLatin1(qVersion()), installed.join(QLatin1Char(','))}
                            .join(QLatin1Char('/'));
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex()) + QStringLiteral(".glyph");
}

// Drawn once per emoji and colour in a run.
QImage cut_glyph(const QString& emoji, const QColor& colour)
{
    static QHash<QString, QImage> drawn;
    const QString key = emoji + QLatin1Char('/') + colour.name(QColor::HexArgb);
    if (const auto found = drawn.constFind(key); found != drawn.constEnd())
        return *found;
    const QImage glyph = cut_emoji_glyph(emoji, colour, page_icon_cache_folder());
    // A null glyph is stored as well, so an emoji that no font draws is tried once per run and not
    // at each request.
    drawn.insert(key, glyph);
    return glyph;
}

} // namespace

QString page_icon_cache_folder()
{
    // With no cache location the result is empty, which makes cut_emoji_glyph() work without
    // files.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/page-icons");
}

QImage cut_emoji_glyph(const QString& emoji, const QColor& colour, const QString& cache_folder)
{
    const QString file = cache_folder.isEmpty() ? QString() : cache_folder + QLatin1Char('/') + glyph_file_name(emoji, colour);
    if (!file.isEmpty()) {
        const QImage kept = read_glyph_file(file);
        // The file format allows sides up to 1024, but a cut from the 288 pixel canvas cannot be
        // larger than it. A bigger image is therefore not taken, and the glyph is drawn and
        // written again.
        if (!kept.isNull() && kept.width() <= GLYPH_PIXELS * 3 && kept.height() <= GLYPH_PIXELS * 3)
            return kept;
    }
    const QImage glyph = draw_cut_glyph(emoji, colour);
    // A cache that cannot be written costs the drawing next time, nothing more.
    if (!file.isEmpty() && !glyph.isNull() && QDir().mkpath(cache_folder))
        write_glyph_file(file, glyph);
    return glyph;
}

QPixmap emoji_pixmap(const QString& emoji, int side, qreal device_pixel_ratio, const QColor& colour)
{
    if (side <= 0 || emoji.isEmpty())
        return {};
    const QImage cut = cut_glyph(emoji, colour);
    if (cut.isNull())
        return {};
    // For side 20 at ratio 1.5 the square has 30 device pixels. A cut of 96 by 48 is scaled to 30
    // by 15 and painted at (0, 7). The lower bound of 1 keeps a tiny ratio from giving an empty
    // image.
    const int device_side = std::max(1, qRound(side * device_pixel_ratio));
    const QImage glyph = cut.scaled(device_side, device_side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage square(device_side, device_side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    {
        QPainter painter(&square);
        painter.drawImage((device_side - glyph.width()) / 2, (device_side - glyph.height()) / 2, glyph);
    }
    QPixmap pixmap = QPixmap::fromImage(square);
    // Makes the 30 device pixels of the example count as 20 logical ones; without it the icon
    // would appear too large on scaled screens.
    pixmap.setDevicePixelRatio(device_pixel_ratio);
    return pixmap;
}

QIcon emoji_icon(const QString& emoji, int side, qreal device_pixel_ratio, const QColor& colour)
{
    QIcon icon;
    for (qreal ratio : {qreal(1), qreal(2), device_pixel_ratio}) {
        // The ratio is in the key because the same logical side needs a different pixmap for each
        // scale. When the screen's ratio is 1 or 2, the last round can reuse a pixmap cached by an
        // earlier one.
        const QString key = QStringLiteral("taviro_emoji_%1_%2_%3_%4").arg(emoji).arg(side).arg(ratio).arg(colour.name(QColor::HexArgb));
        QPixmap pixmap;
        if (!QPixmapCache::find(key, &pixmap)) {
            pixmap = emoji_pixmap(emoji, side, ratio, colour);
            QPixmapCache::insert(key, pixmap);
        }
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon;
}

NavButton::NavButton(const QString& emoji, QWidget* parent)
    : QPushButton(parent)
    , emoji_(emoji)
{
    refresh_icon();
}

void NavButton::set_label(const QString& label)
{
    label_ = label;
    // The full text is for readers of text(); sizing and painting use label_ alone, so both have
    // to be updated together.
    setText(emoji_ + QStringLiteral("  ") + label);
}

QSize NavButton::sizeHint() const
{
    // Applies a pending style sheet or font first, since both the icon size and the text measures
    // depend on it.
    ensurePolished();
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = label_;
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, label_);
    // A 20 pixel icon beside a label of 50 by 16 needs 20 + 6 + 50 = 76 by 20, to which the style
    // adds its frame and padding.
    const QSize contents(iconSize().width() + ICON_TEXT_GAP + text.width(), std::max(iconSize().height(), text.height()));
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, this);
}

QSize NavButton::minimumSizeHint() const
{
    // A layout that respects minimum sizes cannot squeeze the button until its label is cut.
    return sizeHint();
}

void NavButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style receives neither text nor icon and draws only the button's background and frame;
    // both are painted below.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    // Icon and label side by side, centred in the button's contents.
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int text_width = fontMetrics().horizontalAdvance(label_);
    const int width = iconSize().width() + ICON_TEXT_GAP + text_width;
    // With 100 pixels of room and 76 needed, painting starts 12 pixels in. When the room is too
    // small it starts at the left edge, so the icon stays visible and the label runs short.
    int x = contents.left() + std::max(0, (contents.width() - width) / 2);
    const QPixmap pixmap = icon().pixmap(iconSize(), devicePixelRatioF());
    painter.drawPixmap(x, contents.top() + (contents.height() - iconSize().height()) / 2, pixmap);
    x += iconSize().width() + ICON_TEXT_GAP;
    // QRect::right() is the last pixel inside, hence the + 1 for the width that remains.
    painter.drawItemText(QRect(x, contents.top(), contents.right() - x + 1, contents.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         palette(), isEnabled(), label_, QPalette::ButtonText);
}

void NavButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        refresh_icon();
}

void NavButton::refresh_icon()
{
    // As high as a line of the label; drawn for the usual screen scales and the current one.
    const int side = fontMetrics().height();
    // Skips the redraw and the new layout when the line height is unchanged, as after a style
    // change that keeps the font.
    if (side == iconSize().height() && !icon().isNull())
        return;
    setIconSize(QSize(side, side));
    // White affects only glyphs without colours of their own.
    setIcon(emoji_icon(emoji_, side, devicePixelRatioF(), Qt::white));
    updateGeometry();
}

} // namespace taviro

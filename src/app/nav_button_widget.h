#pragma once
// A page button of the top bar. Its emoji is drawn as an icon of the button's
// icon size: a colour emoji font put into the button text would be drawn at
// its own bitmap size on some systems and cover the label. text() stays
// "<emoji>  <label>", so screen readers and tests read it as before.

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

namespace taviro {

// The emoji drawn to fill a square of `side` logical pixels (glyph centred,
// aspect kept) at the given device pixel ratio; a glyph without colour of its
// own is drawn in `colour`. Null when no font draws the emoji at all.
QPixmap emoji_pixmap(const QString& emoji, int side, qreal device_pixel_ratio, const QColor& colour);

// The emoji as an icon of `side` logical pixels, drawn for the usual screen
// scales (1 and 2) and `device_pixel_ratio`; each drawing is kept in the
// pixmap cache. Null when no font draws the emoji.
QIcon emoji_icon(const QString& emoji, int side, qreal device_pixel_ratio, const QColor& colour);

// The emoji drawn large and cut to its painted pixels. Drawing a colour
// emoji font's first glyphs is the costliest part of showing the window, so
// what was drawn is kept (glyph_file_ui.h) in `cache_folder` (none when empty) and read
// from there next time. The file's name covers the emoji, the colour, the Qt
// version and the emoji fonts installed; a file that cannot be read is drawn
// and written again. Null when no font draws the emoji.
QImage cut_emoji_glyph(const QString& emoji, const QColor& colour, const QString& cache_folder);

// Where the page icons are kept between starts: the user's cache folder.
QString page_icon_cache_folder();

class NavButton : public QPushButton {
    Q_OBJECT
public:
    NavButton(const QString& emoji, QWidget* parent = nullptr);

    void set_label(const QString& label);
    QString label() const { return label_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh_icon();

    QString emoji_;
    QString label_;
};

} // namespace taviro

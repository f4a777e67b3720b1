#pragma once
// The screenpack preview box (180 x 130) and the helpers behind the enlarged
// view: the run-time check for PNG/JPEG decoding and Lanczos scaling of images.

#include <QImage>
#include <QString>
#include <QWidget>

namespace taviro {

class PreviewCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PreviewCanvas(QWidget* parent = nullptr);
    // Holds at most one item: a thumbnail or a placeholder text.
    void show_image(const QImage& image);
    void show_placeholder(const QString& text);
    void clear();
    const QImage& image() const { return image_; }
    const QString& placeholder() const { return placeholder_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage image_;
    QString placeholder_;
};

// True when the image readers for both PNG and JPEG are present.
bool image_support_available();
// `image` resized to `size` with the Lanczos-3 resampler.
QImage lanczos_scaled(const QImage& image, QSize size);

} // namespace taviro

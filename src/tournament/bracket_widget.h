#pragma once
// The bracket canvas: replays a list of paint items over its background, at
// a zoom of its own; names that a box cuts show whole in a tooltip.

#include "tournament/bracket_painting.h"

#include <QFrame>
#include <QImage>
#include <vector>

namespace taviro {

class BracketCanvas : public QFrame {
    Q_OBJECT
public:
    explicit BracketCanvas(QWidget* parent = nullptr);

    void set_items(std::vector<PaintItem> items);
    const std::vector<PaintItem>& items() const { return items_; }
    // Items are in logical pixels; the canvas shows them `zoom` times as large.
    void set_zoom(double zoom);
    double zoom() const { return zoom_; }
    int logical_width() const;
    int logical_height() const;

    // The items of a drawing `width` x `height` logical pixels as an image,
    // `scale` times as large, over the bracket background.
    static QImage render(const std::vector<PaintItem>& items, int width, int height, double scale);

signals:
    void resized();
    // Ctrl + wheel: zoom in (positive steps) or out.
    void zoom_requested(int steps);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::vector<PaintItem> items_;
    double zoom_ = 1.0;
};

} // namespace taviro

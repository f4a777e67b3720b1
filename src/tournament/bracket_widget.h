#pragma once
// The bracket canvas: replays a list of paint items over its background.

#include "tournament/bracket_painting.h"

#include <QFrame>
#include <vector>

namespace taviro {

class BracketCanvas : public QFrame {
    Q_OBJECT
public:
    explicit BracketCanvas(QWidget* parent = nullptr);

    void set_items(std::vector<PaintItem> items);
    const std::vector<PaintItem>& items() const { return items_; }

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<PaintItem> items_;
};

} // namespace taviro

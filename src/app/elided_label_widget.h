#pragma once
// A one-line label for names of any length (the screenpack, the engine
// executable): it keeps its width whatever the name, draws the name cut with
// "…" where it does not fit, and then shows the whole name in its tooltip.
// text() and the accessible name stay the whole name.

#include <QLabel>

namespace taviro {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // Sets the text and the tooltip that goes with it.
    void set_name(const QString& name);
    // Asks for the width of its text (up to the maximum width) instead of a
    // fixed one: what follows it moves with the name, up to a point.
    void set_follows_text(bool follows);

    // The text as drawn at the label's current width.
    QString shown_text() const;
    bool elided() const;

    // The size the label asks for never depends on its text, so a long name
    // moves nothing beside it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void update_tooltip();

    bool follows_text_ = false;
};

} // namespace taviro

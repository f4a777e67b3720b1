#pragma once
// Calls a function whenever a widget changes size or is shown (layouts that
// change with the window's width, such as the Quick Versus panel; a widget
// whose words changed while it was hidden lays out again when it shows).

#include <QObject>
#include <functional>

class QWidget;

namespace taviro {

class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QWidget* watched, std::function<void()> on_resize);
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    std::function<void()> on_resize_;
};

} // namespace taviro

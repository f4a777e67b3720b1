#pragma once
// Calls a function whenever a widget changes size (layouts that change with
// the window's width: the top bar, the Quick Versus panel).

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

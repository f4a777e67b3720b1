/*
 * Calls a function whenever the watched widget is resized or shown; the watcher is the widget's
 * child and is deleted with it.
 */
#include "resize_watcher_widget.h"

#include <QEvent>
#include <QWidget>

namespace taviro {

ResizeWatcher::ResizeWatcher(QWidget* watched, std::function<void()> on_resize)
    : QObject(watched)
    , on_resize_(std::move(on_resize))
{
    watched->installEventFilter(this);
}

bool ResizeWatcher::eventFilter(QObject* object, QEvent* event)
{
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && on_resize_)
        on_resize_();
    // The event is not consumed, so the widget still handles it.
    return QObject::eventFilter(object, event);
}

} // namespace taviro

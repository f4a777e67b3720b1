/*
 * Keeps a process-wide list of windows with their relabelling callbacks, dropping entries of
 * destroyed windows whenever the list is used.
 */
#include "relabel_window.h"

#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

namespace taviro {

namespace {

struct Entry {
    // Becomes null by itself when the widget is destroyed, so the list never owns or
    // outlives-by-pointer a window.
    QPointer<QWidget> window;
    std::function<void()> relabel;
};

std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}

} // namespace

void keep_relabelled(QWidget* window, std::function<void()> relabel)
{
    if (!window || !relabel)
        return;
    relabel();
    std::erase_if(entries(), [](const Entry& e) { return e.window.isNull(); });
    entries().push_back({window, std::move(relabel)});
}

void relabel_open_windows()
{
    std::erase_if(entries(), [](const Entry& e) { return e.window.isNull(); });
    // A relabelling may open or close windows; work on a copy.
    const std::vector<Entry> current = entries();
    // Tested again for each entry, because an earlier callback in this loop may have destroyed the
    // window.
    for (const Entry& e : current)
        if (!e.window.isNull())
            e.relabel();
}

} // namespace taviro

#pragma once
// Walking a started configurator the way a player looks at it: each page
// shown in turn (with the Quick Versus and Tournament layouts that show the
// most), and every text the visible widgets show or hand to assistive
// technology.

#include "app_fixture.h"

#include <QSize>
#include <QStringList>
#include <functional>

namespace taviro_test {

// Lets posted layout requests and events run until the window is still.
void settle();
// Shows the main window at `size`; false when it could not be shown so.
bool show_at(QMainWindow* window, QSize size);

// Shows every page in turn, then Quick Versus with four players (Simul) and
// the Tournament page with its largest field, calling `visit` with a name for
// each view.
void walk_pages(AppFixture& f, const std::function<void(const QString& where)>& visit);

// One text on the screen and where it was found.
struct ShownText {
    QString where;
    QString text;
};

// The texts the visible widgets below `root` (and `root` itself) show: labels,
// buttons, frame titles, field texts and placeholders, every entry of a box,
// headings and cells of tables, text areas, window titles, tooltips and
// accessible names. Rich text is given as plain text.
std::vector<ShownText> shown_texts(QWidget* root);

} // namespace taviro_test

#pragma once
// The tournament's own windows: the winner dialog, the champion window and the
// statistics window. Each is opened without a nested event loop and deletes
// itself when closed; buttons carry object names so tests can press them.

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace taviro {

// Modal for the whole application, kept above `parent`. Each button closes
// the dialog and then runs its action; closing by the frame runs nothing.
// Object names: "winner_dialog", "winner_0", "winner_1", "draw_rematch".
QDialog* open_winner_dialog(QWidget* parent, const QString& name0, const QString& name1, std::function<void()> on_side0,
                            std::function<void()> on_side1, std::function<void()> on_draw);

// Not modal. Object names: "champion_window", "show_statistics", "close".
QWidget* open_champion_window(QWidget* parent, const QString& name, std::function<void()> on_show_statistics);

// Not modal; each call opens another window. Object names: "stats_window",
// "stats_text", "close".
QWidget* open_stats_window(QWidget* parent, std::function<QString()> text);

} // namespace taviro

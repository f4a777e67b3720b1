// Speed and memory of the configurator on a large engine folder (made by
// generate_engine). Each figure is the median of 5 runs with the least and
// the most; every I/O figure is printed beside its floor, the least I/O the
// same work needs (bench_io_floor.h), measured in the same runs: floor and
// program take turns, so a busy machine slows both alike.
// Usage: QT_QPA_PLATFORM=offscreen taviro_bench [--load-all-only | --start-up-only] ENGINE_FOLDER [CONFIGURATOR [SMALL_ENGINE_FOLDER]]
// --load-all-only measures Load All and its floors alone (for the scaling runs);
// --start-up-only measures the start-up in this process alone.
// With the configurator executable and a one-character engine folder, the
// start-up a user feels is measured from outside too (bench_black_box.h).
#include "bench_black_box.h"
#include "bench_io_floor.h"
#include "bench_stats.h"
#include "floor_files.h"

#include "app/message_dialogs.h"
#include "catalogue/roster_history_ui.h"
#include "catalogue/roster_page.h"
#include "app/taviro_configurator.h"
#include "catalogue/roster_table_model.h"
#include "common/row_table_model.h"
#include "tournament/bracket_widget.h"
#include "tournament/tournament_page.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QHeaderView>
#include <QTreeView>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace taviro;

namespace {

// Message boxes and dialogs answer nothing and show nothing.
class SilentDialogs : public Dialogs {
public:
    void info(QWidget*, const QString&, const QString&) override {}
    void warning(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString&, const QString&) override {}
    QString open_file(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QStringList open_files(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString save_file(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

constexpr int RUNS = 5;

double time_ms(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

Stats measure(const std::function<double()>& once)
{
    std::vector<double> v;
    for (int i = 0; i < RUNS; ++i)
        v.push_back(once());
    return stats_of(v);
}

// The program's figure and its floor, taking turns run by run.
std::pair<Stats, Stats> measure_beside_floor(const std::function<double()>& program, const std::function<void()>& floor)
{
    std::vector<double> p, f;
    for (int i = 0; i < RUNS; ++i) {
        f.push_back(time_ms(floor));
        p.push_back(program());
    }
    return {stats_of(p), stats_of(f)};
}

// Notes the first paint of the watched window.
struct PaintWatch : QObject {
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

struct Instance {
    QMainWindow window;
    SilentDialogs dialogs;
    std::unique_ptr<TaviroConfigurator> app;
};

std::string cell(Stats s, const char* unit)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %s (%.1f-%.1f)", s.median, unit, s.min, s.max);
    return text;
}

void print_header()
{
    std::printf("| %-50s | %-26s | %-26s | %5s |\n", "figure (median of 5, min-max)", "measured", "floor / goal", "ratio");
    std::printf("|%s|%s|%s|%s|\n", std::string(52, '-').c_str(), std::string(28, '-').c_str(), std::string(28, '-').c_str(),
                std::string(7, '-').c_str());
}

void print_vs_floor(const char* what, Stats figure, Stats floor)
{
    std::printf("| %-50s | %-26s | %-26s | %4.2fx |\n", what, cell(figure, "ms").c_str(), cell(floor, "ms").c_str(),
                figure.median / floor.median);
}

void print_vs_goal(const char* what, Stats figure, double goal, const char* unit)
{
    char text[32];
    std::snprintf(text, sizeof text, "goal %.0f %s", goal, unit);
    std::printf("| %-50s | %-26s | %-26s | %5s |\n", what, cell(figure, unit).c_str(), text, "-");
}

void forget_display_names(TaviroConfigurator& app)
{
    app.ws->char_name_overrides.clear();
    app.ws->stage_name_overrides.clear();
}

// Start-up in this process, timed to the first paint and to the end of the
// silent Load All. `first_start` removes the settings file before each run.
struct StartUp {
    Stats paint, done, floor;
};

StartUp measure_start_up(const QString& program, const QString& settings, bool first_start, const std::function<void()>& floor)
{
    std::vector<double> paints, dones, floors;
    for (int i = 0; i < RUNS; ++i) {
        if (first_start)
            QFile::remove(settings);
        floors.push_back(time_ms(floor));
        QElapsedTimer t;
        t.start();
        Instance in;
        PaintWatch watch;
        in.window.installEventFilter(&watch);
        in.app = std::make_unique<TaviroConfigurator>(&in.window, program, QStringLiteral("en_US"), std::mt19937(1), in.dialogs,
                                                      StartUpLoad::AfterFirstPaint);
        in.window.show();
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        paints.push_back(t.nsecsElapsed() / 1e6);
        while (!in.app->start_up_complete)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        dones.push_back(t.nsecsElapsed() / 1e6);
    }
    return {stats_of(paints), stats_of(dones), stats_of(floors)};
}

// The executable's start-up in `big` minus the same in `small`, run by run.
std::optional<Stats> black_box(const QString& executable, const QString& big, const QString& small, Stats* big_alone)
{
    std::vector<double> diffs, bigs;
    for (int i = 0; i < RUNS; ++i) {
        const auto b = time_until_settings_written(executable, big);
        const auto s = time_until_settings_written(executable, small);
        if (!b || !s)
            return std::nullopt;
        bigs.push_back(*b);
        diffs.push_back(*b - *s);
    }
    *big_alone = stats_of(bigs);
    return stats_of(diffs);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    const bool load_all_only = argc > 1 && std::strcmp(argv[1], "--load-all-only") == 0;
    const bool start_up_only = argc > 1 && std::strcmp(argv[1], "--start-up-only") == 0;
    if (load_all_only || start_up_only) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ENGINE_FOLDER [CONFIGURATOR [SMALL_ENGINE_FOLDER]]\n", argv[0]);
        return 2;
    }
    const QString engine = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const std::string root = QFile::encodeName(engine).toStdString();
    const std::string roster = root + "/data/select.def";
    const QString program = QDir(engine).filePath(QStringLiteral("configurator_bench"));
    const QString settings = QDir(program).filePath(QStringLiteral("Taviro_Configurator.ini"));
    QDir().mkpath(program);
    QFile::remove(settings);

    // One Load All without known names gives the list of files the floor reads.
    // Destroyed, window and all, before start-up is measured: an application
    // style sheet set while other widgets live re-polishes every one of them.
    auto bench_instance = std::make_unique<Instance>();
    Instance& in = *bench_instance;
    in.app = std::make_unique<TaviroConfigurator>(&in.window, program, QStringLiteral("en_US"), std::mt19937(1), in.dialogs);
    in.window.show();
    QCoreApplication::processEvents();
    TaviroConfigurator& app = *in.app;
    const std::vector<std::string> definitions = floor_files(root).definitions;
    const int characters = app.ws->roster->char_model()->rowCount();
    const FloorWork work = load_all_floor(root, roster, definitions);

    // Names unknown: every definition file is read. Names known (from the
    // settings file or an earlier Load All): none is; the listing of the
    // tree tells which exist.
    const auto floor_unknown = [&] { load_all_floor(root, roster, definitions); };
    const auto floor_known = [&] { load_all_floor(root, roster, {QFile::encodeName(settings).toStdString()}); };
    const auto [load_unknown, load_unknown_floor] = measure_beside_floor(
        [&] {
            forget_display_names(app);
            return time_ms([&] { app.load_all(true); });
        },
        floor_unknown);
    const auto [load_known, load_known_floor] = measure_beside_floor([&] { return time_ms([&] { app.load_all(true); }); },
                                                                     [&] { load_all_floor(root, roster, {}); });

    if (start_up_only) {
        bench_instance.reset();
        QCoreApplication::processEvents();
        const StartUp first = measure_start_up(program, settings, true, floor_unknown);
        const StartUp later = measure_start_up(program, settings, false, floor_known);
        std::printf("Engine folder: %d characters in the roster\n\n", characters);
        print_header();
        print_vs_goal("start-up to first paint, first start", first.paint, 100, "ms");
        print_vs_goal("start-up to first paint, names known", later.paint, 100, "ms");
        print_vs_floor("start-up until silent Load All done, first start", first.done, first.floor);
        print_vs_floor("start-up until silent Load All done, names known", later.done, later.floor);
        return 0;
    }
    if (load_all_only) {
        std::printf("Engine folder: %d characters in the roster\n\n", characters);
        print_header();
        print_vs_floor("Load All, names unknown (reads every .def)", load_unknown, load_unknown_floor);
        print_vs_floor("Load All, names known", load_known, load_known_floor);
        std::printf("per character: names unknown %.1f us (floor %.1f us), names known %.1f us (floor %.1f us)\n",
                    1000 * load_unknown.median / characters, 1000 * load_unknown_floor.median / characters,
                    1000 * load_known.median / characters, 1000 * load_known_floor.median / characters);
        return 0;
    }

    const std::string chars_folder = root + "/chars";
    const auto [automatic, automatic_floor_ms] = measure_beside_floor(
        [&] {
            app.ws->roster->char_model()->clear();
            forget_display_names(app);
            return time_ms([&] { in.window.findChild<taviro::RosterPage*>(QStringLiteral("page_Characters"))->auto_add_characters(); });
        },
        [&] { automatic_floor(chars_folder); });
    app.load_all(true); // the roster again, for the pages below

    // One keystroke in the Characters filter, until the table has painted:
    // typing "fighter 12" letter by letter, erasing it again, then "5" and
    // erasing it. The first
    // keystroke after a change of the table also folds every row's text.
    app.switch_tab(QStringLiteral("Characters"));
    QCoreApplication::processEvents();
    auto* filter_box = in.window.findChild<QLineEdit*>(QStringLiteral("char_filter"));
    std::vector<double> keystrokes;
    double first_keystroke = -1;
    auto* char_table = in.window.findChild<QTreeView*>(QStringLiteral("char_tree"));
    if (filter_box && char_table) {
        const QString typed = QStringLiteral("fighter 12");
        std::vector<QString> texts;
        for (qsizetype i = 1; i <= typed.size(); ++i)
            texts.push_back(typed.left(i));
        for (qsizetype i = typed.size() - 1; i >= 0; --i)
            texts.push_back(typed.left(i));
        // A digit alone keeps every third row or so, scattered over the table.
        texts.push_back(QStringLiteral("5"));
        texts.push_back(QString());
        for (int run = 0; run < RUNS; ++run) {
            for (const QString& text : texts) {
                const double ms = time_ms([&] {
                    filter_box->setText(text);
                    char_table->viewport()->repaint();
                    QCoreApplication::processEvents();
                });
                if (first_keystroke < 0)
                    first_keystroke = ms;
                else
                    keystrokes.push_back(ms);
            }
        }
    }

    // A click on the Name heading (ascending, descending, the file's order
    // again), and Undo of one deletion, each until the table has painted.
    std::vector<double> sort_clicks, undos;
    auto* char_page = in.window.findChild<taviro::RosterPage*>(QStringLiteral("page_Characters"));
    if (char_table && char_page) {
        for (int run = 0; run < RUNS; ++run) {
            for (int click = 0; click < 3; ++click)
                sort_clicks.push_back(time_ms([&] {
                    emit char_table->header()->sectionClicked(0);
                    char_table->viewport()->repaint();
                    QCoreApplication::processEvents();
                }));
            char_table->selectionModel()->select(char_table->model()->index(5, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            char_page->delete_items();
            undos.push_back(time_ms([&] {
                taviro::RosterHistory::of(*app.ws->roster)->undo();
                char_table->viewport()->repaint();
                QCoreApplication::processEvents();
            }));
        }
    }

    const QList<QComboBox*> boxes = [&] {
        QList<QComboBox*> out;
        for (QComboBox* c : in.window.findChildren<QComboBox*>())
            if (c->model() == app.ws->char_choices_model)
                out << c;
        return out;
    }();
    app.switch_tab(QStringLiteral("Quick Versus"));
    QCoreApplication::processEvents();
    const Stats refresh = measure([&] { return time_ms([&] { app.refresh_character_dropdowns(); }); });
    const Stats popup = boxes.isEmpty() ? Stats{} : measure([&] {
        QComboBox* box = boxes.first();
        const double ms = time_ms([&] {
            box->showPopup();
            QCoreApplication::processEvents();
        });
        box->hidePopup();
        QCoreApplication::processEvents();
        return ms;
    });

    // A 20-player bracket, drawn and painted.
    app.switch_tab(QStringLiteral("Tournament"));
    QCoreApplication::processEvents();
    auto* tournament = in.window.findChild<TournamentPage*>(QStringLiteral("page_Tournament"));
    if (auto* twenty = tournament->findChild<QRadioButton*>(QStringLiteral("format_20")))
        twenty->click();
    for (int i = 0; i < 20; ++i)
        if (auto* row = tournament->findChild<QComboBox*>(QStringLiteral("slot_combo_%1").arg(i + 1)))
            row->setEditText(QStringLiteral("Fighter %1").arg(i));
    auto* drawing = tournament->findChild<QPushButton*>(QStringLiteral("drawing"));
    auto* canvas = tournament->findChild<BracketCanvas*>(QStringLiteral("bracket_canvas"));
    const Stats bracket = measure([&] {
        return time_ms([&] {
            drawing->click();
            if (canvas)
                canvas->grab();
        });
    });

    // Start-up last, with the bench's own window closed.
    bench_instance.reset();
    QCoreApplication::processEvents();
    const StartUp first = measure_start_up(program, settings, true, floor_unknown);
    const StartUp later = measure_start_up(program, settings, false, floor_known);

    std::optional<Stats> felt;
    Stats felt_big;
    if (argc > 3)
        felt = black_box(QString::fromLocal8Bit(argv[2]), engine, QDir(QString::fromLocal8Bit(argv[3])).absolutePath(), &felt_big);

    long peak_kb = 0;
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    peak_kb = usage.ru_maxrss;
#endif

    std::printf("Engine folder: %d characters in the roster, %d combo boxes sharing the choices\n", characters, int(boxes.size()));
    if (has_io_floor())
        std::printf("Floor: %zu folders listed (%zu names), %zu files read (%zu bytes), %zu screenpack and sound files found\n\n",
                    work.folders, work.entries, work.files_read, work.bytes, work.found);
    else
        std::printf("Floor: not implemented on this system\n\n");
    print_header();
    print_vs_goal("start-up to first paint", first.paint, 100, "ms");
    print_vs_floor("start-up until silent Load All done, first start", first.done, first.floor);
    print_vs_floor("start-up until silent Load All done, names known", later.done, later.floor);
    if (felt) {
        print_vs_floor("executable: settings written, minus 1 character", *felt, first.floor);
        std::printf("| %-50s | %-26s | %-26s | %5s |\n", "executable: settings written (alone)", cell(felt_big, "ms").c_str(), "", "-");
    }
    print_vs_floor("Load All, names unknown (reads every .def)", load_unknown, load_unknown_floor);
    print_vs_floor("Load All, names known", load_known, load_known_floor);
    print_vs_floor("Automatic on chars/, names unknown", automatic, automatic_floor_ms);
    print_vs_goal("filter keystroke (incl. paint)", stats_of(keystrokes), 16, "ms");
    print_vs_goal("filter keystroke, first (folds every row)", Stats{first_keystroke, first_keystroke, first_keystroke}, 16, "ms");
    print_vs_goal("heading click: sort or unsort (incl. paint)", stats_of(sort_clicks), 16, "ms");
    print_vs_goal("undo one deletion (incl. paint)", stats_of(undos), 16, "ms");
    print_vs_goal("refresh choices into all boxes", refresh, 20, "ms");
    print_vs_goal("open a character popup", popup, 10, "ms");
    print_vs_goal("draw and paint a 20-player bracket", bracket, 5, "ms");
    print_vs_goal("peak memory", Stats{peak_kb / 1024.0, peak_kb / 1024.0, peak_kb / 1024.0}, 150, "MB");
    return 0;
}

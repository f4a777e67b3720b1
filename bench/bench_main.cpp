// Speed and memory of the configurator on a large engine folder (made by
// generate_engine), each figure the median of 5 runs, printed beside the floor
// measured in the same run: a minimal loop that walks the same tree and reads
// the same definition files with plain open/read.
// Usage: QT_QPA_PLATFORM=offscreen taviro_bench ENGINE_FOLDER
#include "app/message_dialogs.h"
#include "app/taviro_configurator.h"
#include "common/row_table_model.h"
#include "tournament/bracket_widget.h"
#include "tournament/tournament_manager.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QTreeView>
#include <QMainWindow>
#include <QRadioButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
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

double median_ms(int runs, const std::function<double()>& once)
{
    std::vector<double> v;
    for (int i = 0; i < runs; ++i)
        v.push_back(once());
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double time_ms(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// The floor: walk `walk_root` and read every .def below `read_roots`.
size_t read_floor(const fs::path& walk_root, const std::vector<fs::path>& read_roots)
{
    size_t bytes = 0, entries = 0;
    char buffer[1 << 16];
    for (auto it = fs::recursive_directory_iterator(walk_root); it != fs::recursive_directory_iterator(); ++it)
        ++entries;
    for (const fs::path& r : read_roots) {
        for (auto it = fs::recursive_directory_iterator(r); it != fs::recursive_directory_iterator(); ++it) {
            if (it->path().extension() != ".def")
                continue;
#ifdef Q_OS_UNIX
            const int fd = ::open(it->path().c_str(), O_RDONLY);
            if (fd < 0)
                continue;
            ssize_t n;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
                bytes += size_t(n);
            ::close(fd);
#endif
        }
    }
    return bytes + entries;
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

void print_row(const char* what, double figure, double floor_or_goal, const char* unit, bool is_floor)
{
    if (is_floor)
        std::printf("| %-44s | %9.1f %s | %9.1f %s | %5.2fx |\n", what, figure, unit, floor_or_goal, unit, figure / floor_or_goal);
    else
        std::printf("| %-44s | %9.1f %s | goal %5.0f %s |   -   |\n", what, figure, unit, floor_or_goal, unit);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ENGINE_FOLDER\n", argv[0]);
        return 2;
    }
    const QString engine = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const fs::path root = engine.toStdString();
    const QString program = QDir(engine).filePath(QStringLiteral("configurator_bench"));
    QDir().mkpath(program);
    const int runs = 5;

    // Start-up to the first paint of the window (the silent Load All runs
    // right after it), and on to the end of that Load All.
    double full_startup = 0;
    std::vector<double> fulls;
    const double startup = median_ms(runs, [&] {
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
        const double painted = t.nsecsElapsed() / 1e6;
        while (!in.app->start_up_complete)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        fulls.push_back(t.nsecsElapsed() / 1e6);
        return painted;
    });
    std::sort(fulls.begin(), fulls.end());
    full_startup = fulls[fulls.size() / 2];

    Instance in;
    in.app = std::make_unique<TaviroConfigurator>(&in.window, program, QStringLiteral("en_US"), std::mt19937(1), in.dialogs);
    in.window.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    TaviroConfigurator& app = *in.app;

    const double load_floor = median_ms(runs, [&] { return time_ms([&] { read_floor(root, {root / "chars", root / "stages"}); }); });
    const double load_all = median_ms(runs, [&] { return time_ms([&] { app.load_all(true); }); });
    const int characters = app.char_model ? app.char_model->rowCount() : 0;

    const double auto_floor = median_ms(runs, [&] { return time_ms([&] { read_floor(root / "chars", {root / "chars"}); }); });
    const double automatic = median_ms(runs, [&] {
        app.char_model->clear();
        return time_ms([&] { app.auto_add_characters(); });
    });

    // One keystroke in the Characters filter, until the table has painted:
    // typing "fighter 12" letter by letter, erasing it again, then "5" and
    // erasing it. The first
    // keystroke after a change of the table also folds every row's text.
    app.switch_tab(QStringLiteral("Characters"));
    QCoreApplication::processEvents();
    auto* filter_box = in.window.findChild<QLineEdit*>(QStringLiteral("char_filter"));
    std::vector<double> keystrokes;
    double first_keystroke = -1;
    if (filter_box && app.char_tree) {
        const QString typed = QStringLiteral("fighter 12");
        std::vector<QString> texts;
        for (qsizetype i = 1; i <= typed.size(); ++i)
            texts.push_back(typed.left(i));
        for (qsizetype i = typed.size() - 1; i >= 0; --i)
            texts.push_back(typed.left(i));
        // A digit alone keeps every third row or so, scattered over the table.
        texts.push_back(QStringLiteral("5"));
        texts.push_back(QString());
        for (int run = 0; run < runs; ++run) {
            for (const QString& text : texts) {
                const double ms = time_ms([&] {
                    filter_box->setText(text);
                    app.char_tree->viewport()->repaint();
                    QCoreApplication::processEvents();
                });
                if (first_keystroke < 0)
                    first_keystroke = ms;
                else
                    keystrokes.push_back(ms);
            }
        }
    }
    std::sort(keystrokes.begin(), keystrokes.end());
    const double keystroke = keystrokes.empty() ? -1 : keystrokes[keystrokes.size() / 2];
    const double keystroke_worst = keystrokes.empty() ? -1 : keystrokes.back();

    const QList<QComboBox*> boxes = [&] {
        QList<QComboBox*> out;
        for (QComboBox* c : in.window.findChildren<QComboBox*>())
            if (c->model() == app.char_choices_model)
                out << c;
        return out;
    }();
    app.switch_tab(QStringLiteral("Quick Versus"));
    QCoreApplication::processEvents();
    const double refresh = median_ms(runs, [&] { return time_ms([&] { app.refresh_character_dropdowns(); }); });
    const double popup = boxes.isEmpty() ? -1 : median_ms(runs, [&] {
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
    TournamentManager& tm = *app.tourney;
    for (auto& [radio, n] : tm.format_radios)
        if (n == 20 && radio)
            radio->click();
    for (int i = 0; i < 20 && i < int(tm.participant_slots.size()); ++i)
        tm.participant_slots[size_t(i)].combo->setEditText(QStringLiteral("Fighter %1").arg(i));
    const double bracket = median_ms(runs, [&] {
        return time_ms([&] {
            tm.draw();
            if (tm.canvas)
                tm.canvas->grab();
        });
    });

    long peak_kb = 0;
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    peak_kb = usage.ru_maxrss;
#endif

    std::printf("Engine folder: %d characters in the roster, %d combo boxes sharing the choices\n\n", characters, int(boxes.size()));
    std::printf("| %-44s | %12s | %14s | ratio |\n", "figure (median of 5)", "measured", "floor / goal");
    std::printf("|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(14, '-').c_str(), std::string(16, '-').c_str(), std::string(7, '-').c_str());
    print_row("start-up to first paint", startup, 100, "ms", false);
    print_row("start-up until silent Load All done (vs LA floor)", full_startup, load_floor, "ms", true);
    print_row("Load All (floor: walk tree + read defs)", load_all, load_floor, "ms", true);
    print_row("Automatic on chars/ (floor: walk + read)", automatic, auto_floor, "ms", true);
    print_row("filter keystroke, median (incl. paint)", keystroke, 16, "ms", false);
    print_row("filter keystroke, slowest after the first", keystroke_worst, 16, "ms", false);
    print_row("filter keystroke, first (folds every row)", first_keystroke, 16, "ms", false);
    print_row("refresh choices into all boxes", refresh, 20, "ms", false);
    print_row("open a character popup", popup, 10, "ms", false);
    print_row("draw and paint a 20-player bracket", bracket, 5, "ms", false);
    print_row("peak memory", peak_kb / 1024.0, 150, "MB", false);
    return 0;
}

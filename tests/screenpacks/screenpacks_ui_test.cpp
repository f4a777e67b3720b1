/*
 * Drives the screenpacks page of the whole program through AppFixture. A test first writes engine
 * files and stored settings, then calls start(), then selects rows and clicks widgets found by
 * their object names. Results are read from the labels, from the workspace and from the files
 * written to the engine folder. Dialogs do not wait for a user: answers are put in place before
 * the click, and the boxes shown are recorded in f.dialogs for checking. Files meant for the
 * start-up search therefore have to exist before start().
 */
#include "app_fixture.h"

#include "common/row_table_model.h"
#include "screenpacks/preview_widget.h"
#include "screenpacks/screenpacks_page.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace taviro_test;

namespace {

// Saves a picture of one solid colour. A failed QVERIFY in here marks the test as failed but
// returns from this helper only, so the caller carries on.
void write_image(const TempDir& dir, const QString& rel, QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    const QString path = dir.file(rel);
    // QImage::save does not create missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(image.save(path, format));
}

// An engine folder with two screenpacks under data and a lifebar beside one.
void standard_engine(AppFixture& f)
{
    f.engine_dir.write("data/system.def", "[Info]\n");
    f.engine_dir.write("data/sp1/system.def", "[Info]\n");
    f.engine_dir.write("data/sp1/fight.def", "[Info]\n");
}

// Dereferences the result of find, so it may be called only once the page exists, which means
// after start().
taviro::ScreenPacksPage& page(AppFixture& f)
{
    return *f.find<taviro::ScreenPacksPage>("page_ScreenPacks");
}

QTreeView* table(AppFixture& f)
{
    return f.find<QTreeView>("sp_tree");
}

// The rows the table shows (Name, Path), in order.
QList<QStringList> rows(AppFixture& f)
{
    const QAbstractItemModel* model = table(f)->model();
    QList<QStringList> out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << QStringList{model->index(r, 0).data().toString(), model->index(r, 1).data().toString()};
    return out;
}

// Compares the path exactly, letter case included, and gives -1 when no row has it. Tests look
// rows up this way instead of relying on a fixed order.
int row_of(AppFixture& f, const QString& path)
{
    const QList<QStringList> all = rows(f);
    for (int r = 0; r < all.size(); ++r)
        if (all[r].value(1) == path)
            return r;
    return -1;
}

// Selects a row through the selection model, so no visible window or mouse position is needed. An
// unlisted path fails the test here, but the caller still continues after the return.
void select(AppFixture& f, const QString& path)
{
    const int r = row_of(f, path);
    QVERIFY2(r >= 0, qPrintable(path));
    // The Rows flag matters: selectedRows(), used by selected(), reports only rows in which every
    // column is selected.
    table(f)->selectionModel()->setCurrentIndex(table(f)->model()->index(r, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int selected(AppFixture& f)
{
    const auto rows = table(f)->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString top_bar_name(AppFixture& f)
{
    return f.find<QLabel>("sp_label")->text();
}

// The title of the enlarged view a click on the preview box opens (the
// preview file's name), after which the view is closed again.
QString enlarged_file(AppFixture& f)
{
    // Without a preview image this click opens no window but leaves a message in f.dialogs, which
    // callers check or have to expect.
    QTest::mouseClick(f.find<taviro::PreviewCanvas>("sp_canvas"), Qt::LeftButton);
    auto* window = f.find<QWidget>("sp_preview_window");
    if (!window)
        return {};
    const QString title = window->windowTitle();
    // Deleting at once, instead of closing, makes sure that the next find cannot return this old
    // window.
    delete window;
    return title;
}

QString canvas_placeholder(AppFixture& f)
{
    return f.find<taviro::PreviewCanvas>("sp_canvas")->placeholder();
}

// An empty canvas gives the invalid QSize(), which differs from any real image size.
QSize canvas_image_size(AppFixture& f)
{
    const QImage& image = f.find<taviro::PreviewCanvas>("sp_canvas")->image();
    return image.isNull() ? QSize() : image.size();
}

} // namespace

// Every test creates its own AppFixture, so none depends on what another has left behind.
class ScreenPacksPageTest : public QObject {
    Q_OBJECT
private slots:
    void automatic_search_lists_once_and_needs_an_engine_folder()
    {
        AppFixture f;
        standard_engine(f);
        f.start();
        QCOMPARE(rows(f).size(), 2); // the silent search of start-up
        QVERIFY(f.dialogs.boxes.empty());
        // Both files are already listed from start-up, so the button reports zero, but unlike the
        // silent search it does show a box.
        f.find<QPushButton>("btn_sp_auto")->click();
        const Box box = f.dialogs.single();
        QCOMPARE(box.kind, QString("info"));
        QCOMPARE(box.title, QString("Automatic"));
        QCOMPARE(box.text, QString("Added: 0"));
        // Created after start-up, so only a new search can find it. It lies outside data, and its
        // row is expected after the two existing ones.
        f.engine_dir.write("stages/pack/system.def", "");
        f.dialogs.clear();
        f.find<QPushButton>("btn_sp_auto")->click();
        QCOMPARE(f.dialogs.single().text, QString("Added: 1"));
        QCOMPARE(rows(f).value(2), QStringList({"pack", "stages/pack/system.def"}));

        // Both options are switched off so that the program finds no engine folder, neither a
        // configured one nor its own.
        AppOptions no_engine;
        no_engine.with_engine = false;
        no_engine.program_in_engine = false;
        AppFixture empty(no_engine);
        empty.start();
        // Called with true the search stays quiet even when there is no engine folder; the two
        // button clicks below each produce the warning.
        page(empty).auto_add_screenpacks(true);
        QVERIFY(empty.dialogs.boxes.empty());
        empty.find<QPushButton>("btn_sp_auto")->click();
        empty.find<QPushButton>("btn_sp_add")->click();
        QCOMPARE(empty.dialogs.boxes.size(), size_t(2));
        for (const Box& b : empty.dialogs.boxes) {
            QCOMPARE(b.kind, QString("warning"));
            QCOMPARE(b.title, QString("Error"));
            QCOMPARE(b.text, QString("Select Taviro executable first."));
        }
        QVERIFY(empty.dialogs.last_file_dialog.isEmpty()); // no dialog was opened
    }

    void add_selects_a_listed_file_and_appends_others()
    {
        AppFixture f;
        standard_engine(f);
        f.start();
        auto* add = f.find<QPushButton>("btn_sp_add");
        // The path to be returned by the file dialog has to be in place before the click that
        // opens it.
        f.dialogs.open_file_answers = {f.engine_dir.file("data/sp1/system.def")};
        add->click();
        // last_file_dialog holds the title at 0, the starting folder at 1 and the filter at 2.
        QCOMPARE(f.dialogs.last_file_dialog.value(0), QString("Select system.def"));
        QCOMPARE(f.dialogs.last_file_dialog.value(2), QString("system.def (system.def);;DEF (*.def);;All (*.*)"));
        QCOMPARE(rows(f).size(), 2);
        // Choosing a file that is already listed moves the selection to its row and adds nothing.
        QCOMPARE(selected(f), row_of(f, "data/sp1/system.def"));

        // Another letter case is another path.
        f.dialogs.open_file_answers = {f.engine_dir.file("data/SP1/system.def")};
        add->click();
        QCOMPARE(rows(f).size(), 3);
        // The test never writes a file under this spelling; the row is added from the chosen path
        // alone.
        QCOMPARE(rows(f).value(2), QStringList({"SP1", "data/SP1/system.def"}));

        TempDir outside;
        outside.write("mine/system.def", "");
        f.dialogs.open_file_answers = {outside.file("mine/system.def")};
        add->click();
        // A file outside the engine folder cannot be listed relative to it, so the row carries the
        // absolute path with the platform's separators. The name still comes from the folder
        // holding the file.
        QCOMPARE(rows(f).value(3), QStringList({"mine", QDir::toNativeSeparators(QFileInfo(outside.file("mine/system.def")).absoluteFilePath())}));

        add->click(); // cancelled
        QCOMPARE(rows(f).size(), 4);
        QVERIFY(f.dialogs.boxes.empty());
    }

    void actions_without_a_selection_ask_for_one_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("delete") << "btn_sp_delete" << "Delete";
        QTest::newRow("load") << "btn_sp_load" << "Load";
        QTest::newRow("set default") << "btn_sp_default" << "Set Default";
    }
    void actions_without_a_selection_ask_for_one()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        AppFixture f;
        f.start();
        // Start-up may select a row by itself, so the selection is removed explicitly.
        table(f)->clearSelection();
        f.find<QPushButton>(button)->click();
        const Box box = f.dialogs.single();
        QCOMPARE(box.kind, QString("info"));
        QCOMPARE(box.title, title);
        QCOMPARE(box.text, QString("Select a ScreenPack in the list first."));
        // The refused action must not have written any engine config; not even the save folder may
        // appear.
        QVERIFY(!f.engine_dir.exists("save"));
    }

    void load_chooses_the_screenpack_fills_the_lifebar_and_writes_everything()
    {
        AppFixture f;
        standard_engine(f);
        auto& app = f.start();
        select(f, "data/sp1/system.def");
        f.find<QPushButton>("btn_sp_load")->click();
        const Box box = f.dialogs.single();
        QCOMPARE(box.title, QString("Load"));
        QCOMPARE(box.text, QString("ScreenPack loaded and saved."));
        // The path is an optional; value_or turns a missing one into an empty text, so that the
        // comparison fails with a readable message.
        QCOMPARE(app.ws->active_motif_path.value_or(""), QString("data/sp1/system.def"));
        QCOMPARE(top_bar_name(f), QString("sp1"));
        QCOMPARE(f.find<QLabel>("current_motif")->text(), QString("sp1  (data/sp1/system.def)"));
        // The lifebar field was empty, so loading fills it with the fight.def found beside the
        // screenpack.
        QCOMPARE(f.find<QLineEdit>("lifebar_entry")->text(), QString("data/sp1/fight.def"));
        // Neither engine file existed before, so loading has to create the save folder as well as
        // both files.
        const QByteArray ini = f.engine_dir.read("save/config.ini");
        QVERIFY2(ini.contains("Motif = data/sp1/system.def") && ini.contains("LifeBar = data/sp1/fight.def"), ini.constData());
        QVERIFY(f.engine_dir.read("save/config.json").contains("\"motif\": \"data/sp1/system.def\""));
        // The program's own settings record the same choice under different keys: Current here,
        // Motif in the engine's files.
        const QByteArray settings = f.engine_dir.read("configurator/Taviro_Configurator.ini");
        QVERIFY2(settings.contains("Current = data/sp1/system.def") && settings.contains("LifeBar = data/sp1/fight.def"), settings.constData());

        // A lifebar already typed is kept; a double-click loads too.
        f.find<QLineEdit>("lifebar_entry")->setText("custom/fight.def");
        select(f, "data/system.def");
        // The signal is emitted directly, which spares the test from double-clicking at a position
        // in the table.
        emit table(f)->doubleClicked(table(f)->model()->index(row_of(f, "data/system.def"), 0));
        QCOMPARE(app.ws->active_motif_path.value_or(""), QString("data/system.def"));
        QVERIFY(f.engine_dir.read("save/config.ini").contains("LifeBar = custom/fight.def"));
        QVERIFY(f.engine_dir.read("save/config.ini").contains("Motif = data/system.def"));
    }

    void set_default_takes_the_current_role_only_when_there_is_none()
    {
        AppFixture f;
        standard_engine(f);
        auto& app = f.start();
        auto* set_default = f.find<QPushButton>("btn_sp_default");
        select(f, "data/sp1/system.def");
        set_default->click();
        QCOMPARE(f.dialogs.single().text, QString("Default ScreenPack set and saved."));
        QCOMPARE(app.ws->default_motif_path.value_or(""), QString("data/sp1/system.def"));
        // There was no current screenpack, so the new default fills that role too.
        QCOMPARE(app.ws->active_motif_path.value_or(""), QString("data/sp1/system.def"));
        QCOMPARE(f.find<QLineEdit>("lifebar_entry")->text(), QString()); // no lifebar fill here
        QCOMPARE(top_bar_name(f), QString("sp1"));
        QCOMPARE(f.find<QLabel>("current_motif")->text(), QString("sp1  (data/sp1/system.def)"));

        select(f, "data/system.def");
        set_default->click();
        QCOMPARE(f.find<QLabel>("default_motif")->text(), QString("data  (data/system.def)"));
        // From here on a current screenpack exists. Setting another default changes the default
        // label only.
        QCOMPARE(app.ws->active_motif_path.value_or(""), QString("data/sp1/system.def"));
        QCOMPARE(top_bar_name(f), QString("sp1"));
        QCOMPARE(f.find<QLabel>("current_motif")->text(), QString("sp1  (data/sp1/system.def)"));
        // The engine's files follow the current screenpack, not the newly set default.
        QVERIFY(f.engine_dir.read("save/config.ini").contains("Motif = data/sp1/system.def"));
    }

    void deleting_the_current_screenpack_clears_it_but_not_the_engine_files()
    {
        AppFixture f;
        standard_engine(f);
        write_image(f.engine_dir, "data/sp1/preview.png", {40, 30}, "PNG");
        auto& app = f.start();
        select(f, "data/system.def");
        // Gives the two roles to different screenpacks. This click makes data/system.def both
        // default and current, and the load below then takes over the current role, so the
        // deletion can be seen to clear just one of them.
        f.find<QPushButton>("btn_sp_default")->click();
        select(f, "data/sp1/system.def");
        f.find<QPushButton>("btn_sp_load")->click();
        // Kept so that the file can be compared byte for byte after the deletion.
        const QByteArray ini = f.engine_dir.read("save/config.ini");
        QCOMPARE(canvas_image_size(f), QSize(40, 30));
        f.dialogs.clear();

        // Queues a Yes for the question that the deletion is about to ask.
        f.dialogs.question_answers.push_back(true);
        f.find<QPushButton>("btn_sp_delete")->click();
        QCOMPARE(f.dialogs.single().kind, QString("question"));
        QCOMPARE(f.dialogs.single().text, QString("sp1 (data/sp1/system.def) is the current ScreenPack. Remove it from the list? "
                                                  "Matches then start without a ScreenPack; the engine's config files keep their own."));
        // Drops the question, so that the message caused by enlarged_file further down is the only
        // box left.
        f.dialogs.clear();
        QCOMPARE(rows(f), QList<QStringList>{QStringList({"data", "data/system.def"})});
        QVERIFY(!app.ws->active_motif_path.has_value());
        QCOMPARE(top_bar_name(f), QString("(not loaded)"));
        QCOMPARE(f.find<QLabel>("current_motif")->text(), QString("(none)"));
        // Only the current role is cleared; the default belongs to the other screenpack and stays.
        QCOMPARE(app.ws->default_motif_path.value_or(""), QString("data/system.def"));
        QCOMPARE(f.engine_dir.read("save/config.ini"), ini);
        // The stored settings forget the choice, or the next start would bring the deleted
        // screenpack back as current.
        QVERIFY(!f.engine_dir.read("configurator/Taviro_Configurator.ini").contains("Current = data/sp1"));
        // The preview went with the row.
        QCOMPARE(canvas_image_size(f), QSize());
        // The click finds no preview and opens no window. It raises the message checked on the
        // next line instead.
        QCOMPARE(enlarged_file(f), QString());
        QCOMPARE(f.dialogs.single().text, QString("No preview image available."));
    }

    // Only the current screenpack's row asks before it goes; No keeps it.
    void deleting_asks_only_for_the_current_screenpack()
    {
        AppFixture f;
        standard_engine(f);
        auto& app = f.start();
        select(f, "data/sp1/system.def");
        f.find<QPushButton>("btn_sp_load")->click();
        f.dialogs.clear();

        // No answer was queued, and an unanswered question counts as No.
        f.find<QPushButton>("btn_sp_delete")->click(); // answered No
        QCOMPARE(f.dialogs.single().kind, QString("question"));
        QCOMPARE(rows(f).size(), 2);
        QCOMPARE(app.ws->active_motif_path.value_or(""), QString("data/sp1/system.def"));
        QCOMPARE(top_bar_name(f), QString("sp1"));

        f.dialogs.clear();
        select(f, "data/system.def");
        f.find<QPushButton>("btn_sp_delete")->click();
        // This row is not the current screenpack, so it goes without a question.
        QVERIFY(f.dialogs.boxes.empty());
        QCOMPARE(rows(f), QList<QStringList>{QStringList({"sp1", "data/sp1/system.def"})});
    }

    // With no screenpack chosen here, the one the engine's config names is
    // shown beside "(not loaded)" and "(none)", and not taken as the current one.
    void the_engine_screenpack_is_shown_not_taken_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        // The same path is given once through each engine file, since either one alone has to be
        // enough.
        QTest::newRow("config.ini") << "save/config.ini" << QByteArray("[Config]\nMotif = data/sp1/system.def\n");
        QTest::newRow("config.json") << "save/config.json" << QByteArray("{\"motif\": \"data/sp1/system.def\"}");
    }
    void the_engine_screenpack_is_shown_not_taken()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        AppFixture f;
        standard_engine(f);
        // Has to be written before start(), when the engine's choice is read.
        f.engine_dir.write(file, bytes);
        auto& app = f.start();
        const QString engine_text = "engine: data/sp1/system.def";
        auto* top_engine = f.find<QLabel>("sp_engine_label");
        auto* page_engine = f.find<QLabel>("current_engine_motif");
        QCOMPARE(top_bar_name(f), QString("(not loaded)"));
        QCOMPARE(f.find<QLabel>("current_motif")->text(), QString("(none)"));
        QCOMPARE(top_engine->text(), engine_text);
        QCOMPARE(page_engine->text(), engine_text);
        // isHidden() reports whether the label itself was hidden. isVisible() would also be false
        // whenever the surrounding window is not shown.
        QVERIFY(!top_engine->isHidden() && !page_engine->isHidden());
        QVERIFY(!app.ws->active_motif_path.has_value());
        // Showing the engine's choice must leave the engine's file untouched.
        QCOMPARE(f.engine_dir.read(file), bytes);

        select(f, "data/system.def");
        f.find<QPushButton>("btn_sp_load")->click();
        // Once a screenpack is chosen here, the engine's own entry is no longer shown.
        QVERIFY(top_engine->isHidden() && page_engine->isHidden());
        QCOMPARE(top_bar_name(f), QString("data"));
    }

    void restore_shows_the_stored_screenpack_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("selected_row");
        // The stored path begins with ./ and still matches the listed data/sp1/system.def, but the
        // label keeps the stored spelling.
        QTest::newRow("listed current is selected") << QByteArray("Current = ./data/sp1/system.def\n") << "sp1" << "sp1  (./data/sp1/system.def)" << 1;
        QTest::newRow("unlisted current shows its folder") << QByteArray("Current = packs/gone/system.def\n") << "gone"
                                                           << "gone  (packs/gone/system.def)" << -1;
        // A default on its own selects its row without becoming the current screenpack, so both
        // labels keep their empty texts.
        QTest::newRow("only a default: selected, label untouched") << QByteArray("Default = data/sp1/system.def\n") << "(not loaded)" << "(none)" << 1;
    }
    void restore_shows_the_stored_screenpack()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, label);
        QFETCH(QString, current);
        QFETCH(int, selected_row);
        AppOptions options;
        options.settings = "[ScreenPack]\n" + stored;
        AppFixture f(options);
        f.engine_dir.write("data/system.def", "");
        f.engine_dir.write("data/sp1/system.def", "");
        f.start();
        QCOMPARE(top_bar_name(f), label);
        QCOMPARE(f.find<QLabel>("current_motif")->text(), current);
        // The number in the data row only tells whether a row should be selected; which row that
        // is gets looked up from the table.
        const int want = selected_row < 0 ? -1 : row_of(f, "data/sp1/system.def");
        QCOMPARE(selected(f), want);
    }

    void page_follows_a_language_switch()
    {
        AppOptions options;
        options.settings = "[ScreenPack]\nCurrent = packs/gone/system.def\n";
        AppFixture f(options);
        f.start();
        auto* languages = f.find<QComboBox>("lang_combo");
        languages->setCurrentIndex(languages->findData(QStringLiteral("es")));
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex,
        // so the test emits it itself.
        emit languages->activated(languages->currentIndex());
        QCOMPARE(f.find<QLabel>("lbl_current_sp")->text(), QString("Actual:"));
        QCOMPARE(f.find<QLabel>("sp_preview_hint")->text(), QString("Clic para ampliar"));
        // No default is set, so this is the placeholder text, which has to be translated along
        // with the page.
        QCOMPARE(f.find<QLabel>("default_motif")->text(), QString("(ninguno)"));
        // A chosen screenpack keeps its name in every language.
        QCOMPARE(f.find<QLabel>("current_motif")->text(), QString("gone  (packs/gone/system.def)"));
        QCOMPARE(top_bar_name(f), QString("gone"));
    }

    void browse_lifebar_records_the_choice()
    {
        AppFixture f;
        standard_engine(f);
        auto& app = f.start();
        // The test never writes this file; the chosen path is recorded as it is and shortened to
        // be relative to the engine folder.
        f.dialogs.open_file_answers = {f.engine_dir.file("data/fight.def")};
        f.find<QPushButton>("btn_lb_browse")->click();
        QCOMPARE(f.dialogs.last_file_dialog.value(0), QString("Select LifeBar (fight.def)"));
        // The dialog is expected to open in the engine's data folder. Comparing canonical paths
        // allows for a temporary folder reached through a symbolic link. It relies on data
        // existing, since canonicalFilePath() is empty for a missing path.
        QCOMPARE(QFileInfo(f.dialogs.last_file_dialog.value(1)).canonicalFilePath(), QFileInfo(f.engine_dir.file("data")).canonicalFilePath());
        QCOMPARE(f.dialogs.last_file_dialog.value(2), QString("fight.def / DEF (fight.def *.def);;All (*.*)"));
        const Box box = f.dialogs.single();
        QCOMPARE(box.title, QString("LifeBar"));
        QCOMPARE(box.text, QString("LifeBar path saved."));
        QCOMPARE(app.ws->lifebar_path, QString("data/fight.def"));
        // The choice reaches both engine files at once, without a separate save.
        QVERIFY(f.engine_dir.read("save/config.ini").contains("LifeBar = data/fight.def"));
        QVERIFY(f.engine_dir.read("save/config.json").contains("\"lifebar\": \"data/fight.def\""));
    }

    void failed_engine_write_is_reported_instead_of_success()
    {
        AppFixture f;
        standard_engine(f);
        // A folder in the place of the file makes the write fail whatever permissions the test
        // runs with.
        f.engine_dir.mkdir("save/config.ini"); // cannot be written
        f.start();
        select(f, "data/sp1/system.def");
        f.find<QPushButton>("btn_sp_load")->click();
        // The error takes the place of the success message; it does not appear in addition to it.
        const Box box = f.dialogs.single();
        QCOMPARE(box.kind, QString("error"));
        QCOMPARE(box.title, QString("Error"));
        QVERIFY2(box.text.contains("config.ini"), qPrintable(box.text));
        // A failure with config.ini does not keep config.json from being written.
        QVERIFY(f.engine_dir.read("save/config.json").contains("data/sp1/system.def"));
    }

    void save_writes_the_screenpack_into_both_engine_files()
    {
        AppOptions options;
        // No Current is stored, so the Motif written below has to come from the default.
        options.settings = "[ScreenPack]\nDefault = data/sp1/system.def\nLifeBar = data/sp1/fight.def\n";
        AppFixture f(options);
        standard_engine(f);
        f.engine_dir.write("save/config.ini", "; engine\n[Config]\nMotif = data/system.def\n\n[Sound]\nMasterVolume = 80\n");
        auto& app = f.start();
        app.save_all();
        // The existing Motif line is replaced where it stands, and LifeBar is added behind it
        // within [Config]. The comment, the blank line and the [Sound] section come through
        // unchanged.
        QCOMPARE(f.engine_dir.read("save/config.ini"),
                 QByteArray("; engine\n[Config]\nMotif = data/sp1/system.def\nLifeBar = data/sp1/fight.def\n\n[Sound]\nMasterVolume = 80\n"));
        // The key is spelled Motif here, where config.ini already had such a key; the load test,
        // starting without either file, expects motif.
        QVERIFY(f.engine_dir.read("save/config.json").contains("\"Motif\": \"data/sp1/system.def\""));
    }

    void thumbnail_follows_the_selection()
    {
        AppFixture f;
        standard_engine(f);
        f.engine_dir.write("data/jpg/system.def", "");
        f.engine_dir.write("data/none/system.def", "");
        write_image(f.engine_dir, "data/sp1/preview.png", {300, 200}, "PNG");
        // A second candidate in the same folder, which must lose to preview.png.
        write_image(f.engine_dir, "data/sp1/logo.png", {10, 10}, "PNG");
        write_image(f.engine_dir, "data/jpg/preview.jpg", {50, 40}, "JPEG");
        f.engine_dir.write("data/none/preview.jpeg", "not tried");
        f.start();
        select(f, "data/sp1/system.def");
        // 300 x 200 is scaled to the width limit: 200 * 176 / 300 = 117.3, giving 117.
        QCOMPARE(canvas_image_size(f), QSize(176, 117));
        // Samples the middle of the thumbnail. The picture was filled with a blue value of 200,
        // and the lower bound leaves room for scaling while a black canvas fails.
        QVERIFY(f.find<taviro::PreviewCanvas>("sp_canvas")->image().pixelColor(88, 58).blue() > 150);
        QCOMPARE(enlarged_file(f), QString("preview.png"));
        select(f, "data/jpg/system.def");
        QCOMPARE(canvas_image_size(f), QSize(50, 40)); // small images keep their size
        QCOMPARE(enlarged_file(f), QString("preview.jpg"));
        // Checked before the next selection, because the click made there does leave a message.
        QVERIFY(f.dialogs.boxes.empty());
        select(f, "data/none/system.def");
        // Selecting a screenpack without a preview must remove the previous picture, not leave it
        // standing.
        QCOMPARE(canvas_image_size(f), QSize());
        QCOMPARE(enlarged_file(f), QString());
        QCOMPARE(f.dialogs.single().title, QString("Preview"));
        QCOMPARE(f.dialogs.single().text, QString("No preview image available."));
    }

    void without_image_support_a_placeholder_stands_in()
    {
        AppFixture f;
        standard_engine(f);
        write_image(f.engine_dir, "data/sp1/logo.png", {30, 30}, "PNG");
        f.start();
        // Has to come before the selection, which is when the canvas is filled.
        page(f).set_image_support(false);
        select(f, "data/sp1/system.def");
        // The placeholder reads preview.png although the only image in the folder is logo.png.
        QCOMPARE(canvas_placeholder(f), QString("preview.png"));
        QCOMPARE(canvas_image_size(f), QSize());
        f.find<taviro::PreviewCanvas>("sp_canvas")->setFocus();
        QTest::mouseClick(f.find<taviro::PreviewCanvas>("sp_canvas"), Qt::LeftButton);
        const Box box = f.dialogs.single();
        QCOMPARE(box.kind, QString("info"));
        QCOMPARE(box.title, QString("Preview"));
        QVERIFY(box.text.contains("image libraries"));
        QVERIFY(!f.find<QWidget>("sp_preview_window"));
        // The file the placeholder stands for is the one found.
        page(f).set_image_support(true);
        // Image support is back, and the click opens the right file without a new selection.
        QCOMPARE(enlarged_file(f), QString("logo.png"));
    }

    void enlarged_view_shrinks_to_fit_data()
    {
        // The shown sizes fit into 960 x 720 and smaller images are left alone. For 1000 x 2000
        // the height decides: 1000 * 720 / 2000 = 360.
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("1920x1080") << QSize(1920, 1080) << QSize(960, 540);
        QTest::newRow("1000x2000") << QSize(1000, 2000) << QSize(360, 720);
        QTest::newRow("1366x768") << QSize(1366, 768) << QSize(960, 539);
        QTest::newRow("800x600") << QSize(800, 600) << QSize(800, 600);
    }
    void enlarged_view_shrinks_to_fit()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, shown);
        AppFixture f;
        standard_engine(f);
        write_image(f.engine_dir, "data/sp1/preview.png", image, "PNG");
        f.start();
        select(f, "data/sp1/system.def");
        QTest::mouseClick(f.find<taviro::PreviewCanvas>("sp_canvas"), Qt::LeftButton);
        QVERIFY(f.dialogs.boxes.empty());
        auto* window = f.find<QWidget>("sp_preview_window");
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QString("preview.png"));
        // The view has to be a window of its own, not a widget placed inside the page.
        QVERIFY(window->isWindow());
        // Measures the picture itself, so the size of the window around it does not matter.
        QCOMPARE(window->findChild<QLabel*>("sp_preview_image")->pixmap().size(), shown);
        window->findChild<QPushButton*>("btn_sp_preview_close")->click();
        // The window may be destroyed only after control returns to the event loop, so the check
        // is repeated until it is gone or the time runs out.
        QTRY_VERIFY(!f.find<QWidget>("sp_preview_window"));
    }

    void undecodable_image_is_reported_without_an_empty_window()
    {
        AppFixture f;
        standard_engine(f);
        write_image(f.engine_dir, "data/sp1/preview.png", {64, 64}, "PNG");
        f.start();
        select(f, "data/sp1/system.def");
        // Proves that the file was readable at first, so the later failure comes from the
        // shortened data alone.
        QCOMPARE(canvas_image_size(f), QSize(64, 64));
        // Keep the header, lose the pixel data.
        const QByteArray whole = f.engine_dir.read("data/sp1/preview.png");
        // A PNG begins with an 8-byte signature and a 25-byte header chunk, 33 bytes together. 40
        // bytes therefore still identify the format and the image size but hold no usable pixels.
        f.engine_dir.write("data/sp1/preview.png", whole.left(40));
        // The canvas still shows the thumbnail read earlier; enlarging reads the file again and
        // meets the damage.
        page(f).enlarge_sp_preview();
        const Box box = f.dialogs.single();
        QCOMPARE(box.kind, QString("error"));
        QCOMPARE(box.title, QString("Error"));
        // The program's own sentence, the image reader's words in parentheses.
        const QString file = QDir::toNativeSeparators(f.engine_dir.file("data/sp1/preview.png"));
        // The words in parentheses come from the image reader, so only the text around them is
        // compared.
        QVERIFY2(box.text.startsWith("The image " + file + " could not be read (") && box.text.endsWith(")."), qPrintable(box.text));
        QVERIFY(!f.find<QWidget>("sp_preview_window"));
        // In the box the same file shows nothing, and is no preview file.
        table(f)->clearSelection();
        // Selecting a row that is already selected signals no change, so the selection was cleared
        // first to have the file read again.
        select(f, "data/sp1/system.def");
        QCOMPARE(canvas_image_size(f), QSize());
        // Removes the read error, so that the message from the next click stands alone.
        f.dialogs.clear();
        QCOMPARE(enlarged_file(f), QString());
        QCOMPARE(f.dialogs.single().text, QString("No preview image available."));
    }
};

// The moc output included after this line supplies the meta-object code for the class above, which
// is needed because a Q_OBJECT class is defined in a .cpp file here.
TAVIRO_TEST(ScreenPacksPageTest)
#include "screenpacks_ui_test.moc"

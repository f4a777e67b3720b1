#include "app_fixture.h"

#include "i18n/translations.h"
#include "tournament/bracket_widget.h"
#include "tournament/tournament_manager.h"
#include "tournament/tournament_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <QWheelEvent>

using namespace taviro_test;
using taviro::TournamentManager;

namespace {

TournamentManager& mgr(AppFixture& f)
{
    return *f.app().tourney;
}

void fill(AppFixture& f, const QStringList& names)
{
    for (int i = 0; i < names.size(); ++i)
        mgr(f).participant_slots[static_cast<size_t>(i)].combo->setEditText(names[i]);
}

QStringList row_texts(AppFixture& f, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << mgr(f).participant_slots[static_cast<size_t>(i - 1)].var();
    return out;
}

QRadioButton* format(AppFixture& f, int n)
{
    return f.find<QRadioButton>(QStringLiteral("format_%1").arg(n));
}

bool wheel(QWidget* target, int delta)
{
    const QPointF pos(5, 5);
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    return QApplication::sendEvent(target, &event);
}

} // namespace

class TournamentPageTest : public QObject {
    Q_OBJECT
private slots:
    void page_starts_with_eight_rows_and_the_hint()
    {
        AppFixture f;
        f.start();
        auto& t = mgr(f);
        QCOMPARE(t.participant_slots.size(), size_t(20));
        for (int i = 0; i < 20; ++i)
            QCOMPARE(t.slot_rows[static_cast<size_t>(i)]->isHidden(), i >= 8);
        QVERIFY(format(f, 8)->isChecked());
        QVERIFY(t.seed_by_order->isChecked());
        QVERIFY(!t.start_btn->isEnabled());
        QCOMPARE(t.start_btn->text(), QString("Start"));
        QCOMPARE(t.participant_slots[0].cpu_chk->text(), QString("CPU"));
        QCOMPARE(t.participant_slots[0].combo->model(), f.app().ws->char_choices_model);
        QVERIFY(row_texts(f, 1, 20).join("").isEmpty());
        QCOMPARE(t.canvas->items().size(), size_t(1));
        QCOMPARE(t.canvas->items()[0].text, QString("Press Drawing to generate the bracket"));
        for (const auto& key : {"participants", "seed_chk", "format_frame", "speedup", "spectator", "drawing",
                                "save_bracket", "show_stats", "fight_frame", "fight", "new_tournament"})
            QVERIFY2(t.w.value(key), key);
    }

    void switching_the_format_clears_only_the_rows_it_hides()
    {
        AppFixture f;
        f.start();
        format(f, 16)->setChecked(true);
        QStringList names;
        for (int i = 1; i <= 16; ++i)
            names << QStringLiteral("n%1").arg(i);
        fill(f, names);
        mgr(f).participant_slots[12].cpu_chk->setChecked(true);
        format(f, 8)->setChecked(true);
        QCOMPARE(row_texts(f, 1, 8), names.mid(0, 8));
        QVERIFY(row_texts(f, 9, 16).join("").isEmpty());
        QVERIFY(!mgr(f).participant_slots[12].cpu_chk->isChecked());
        QVERIFY(mgr(f).slot_rows[8]->isHidden());
        format(f, 16)->setChecked(true);
        QVERIFY(!mgr(f).slot_rows[15]->isHidden());
        QVERIFY(row_texts(f, 9, 16).join("").isEmpty());
        QCOMPARE(row_texts(f, 1, 8), names.mid(0, 8));
    }

    void drawing_reads_the_rows_of_the_format()
    {
        AppFixture f;
        f.start();
        auto& t = mgr(f);
        fill(f, {"  ", "Solo"});
        t.draw();
        QCOMPARE(f.dialogs.single().kind, QString("warning"));
        QCOMPARE(f.dialogs.single().text, QString("Need at least 2 participants."));
        QVERIFY(!t.drawn);

        fill(f, {"A", "", "B", "C"});
        t.draw();
        QCOMPARE(t.bracket.size(), size_t(2));
        QCOMPARE(t.bracket[0][1][0]->name, QString("B"));
        QCOMPARE(t.bracket[0][1][1]->seed, 3);
        QVERIFY(t.start_btn->isEnabled());
        const auto drawn_first = t.bracket[0][0][0];

        // One player left: the drawn bracket stays as it was.
        fill(f, {"", "", "", "C"});
        t.draw();
        QCOMPARE(t.bracket[0][0][0], drawn_first);
        QVERIFY(t.start_btn->isEnabled());
    }

    void extreme_names_draw_and_paint()
    {
        AppFixture f;
        f.start();
        format(f, 20)->setChecked(true);
        QStringList same(20, "Same"), long_names;
        for (int i = 0; i < 20; ++i)
            long_names << QString(200, QChar('a' + i));
        fill(f, same);
        mgr(f).draw();
        QCOMPARE(mgr(f).bracket.size(), size_t(5));
        QCOMPARE(mgr(f).stats.records().size(), size_t(20)); // one per participant
        fill(f, long_names);
        mgr(f).seed_by_order->setChecked(false);
        mgr(f).draw();
        QCOMPARE(mgr(f).bracket[0].size(), size_t(16));
        int labels = 0;
        for (const auto& item : mgr(f).canvas->items())
            if (item.kind == taviro::PaintItem::Kind::Text && item.text != "BYE") {
                QCOMPARE(item.text.size(), 14);
                QVERIFY(item.text.endsWith(QChar(0x2026)));
                ++labels;
            }
        QCOMPARE(labels, 20);
        QVERIFY(taviro::stats_text(mgr(f).stats, 0).contains(QString(21, 'a') + "     0"));
    }

    void shared_choices_keep_what_each_row_holds()
    {
        AppFixture f;
        f.start();
        fill(f, {"Typed name", "Ryu"});
        mgr(f).refresh_dropdowns({"Ken", "Ryu"});
        f.app().ws->char_choices_model->setStringList({"Chun", "Ken", "Ryu"});
        QCOMPARE(row_texts(f, 1, 3), QStringList({"Typed name", "Ryu", ""}));
        QCOMPARE(mgr(f).participant_slots[4].combo->count(), 3);
        QCOMPARE(f.app().ws->char_choices_model->rowCount(), 3); // typed names are not added to the list
    }

    void wheel_scrolls_the_panel_only_over_the_panel()
    {
        AppFixture f;
        f.start();
        f.window->resize(1000, 650);
        f.window->show();
        f.app().switch_tab("Tournament");
        format(f, 20)->setChecked(true);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QScrollBar* bar = mgr(f).left_canvas->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QComboBox* combo = mgr(f).participant_slots[2].combo;
        const int unit = mgr(f).left_canvas->viewport()->height() / 10;
        wheel(combo, -240); // two notches towards the user: down two units
        QCOMPARE(bar->value(), std::min(bar->maximum(), 2 * unit));
        QVERIFY(combo->currentText().isEmpty());
        const int before = bar->value();
        wheel(mgr(f).canvas, 120);
        QCOMPARE(bar->value(), before);
        wheel(mgr(f).left_canvas->viewport(), 119); // less than a notch: nothing
        QCOMPARE(bar->value(), before);
        wheel(mgr(f).left_canvas->viewport(), 120);
        QCOMPARE(bar->value(), before - unit);
    }

    void painting_follows_the_canvas_size_and_the_current_match()
    {
        AppFixture f;
        f.start();
        f.window->resize(1280, 850);
        f.window->show();
        f.app().switch_tab("Tournament");
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        fill(f, {"a", "b", "c"});
        mgr(f).draw();
        mgr(f).start();
        const auto expected = [&] {
            return taviro::paint_se_tree(mgr(f).bracket, mgr(f).current_match, mgr(f).canvas->width(), mgr(f).canvas->height(), 118, 22);
        };
        QTRY_COMPARE(mgr(f).canvas->items().size(), expected().size());
        QCOMPARE(mgr(f).canvas->items().back().colour, QString("#ff0"));
        QCOMPARE(mgr(f).canvas->items().back().y2, expected().back().y2);
        f.window->resize(1100, 700);
        QTRY_COMPARE(mgr(f).canvas->items()[0].y2, expected()[0].y2);
    }

    void statistics_window_and_its_empty_case()
    {
        AppFixture f;
        f.start();
        mgr(f).show_stats();
        QCOMPARE(f.dialogs.single().title, QString("Show Statistics"));
        QCOMPARE(f.dialogs.single().text, QString("No statistics yet."));
        fill(f, {"b", "A", "a"});
        mgr(f).draw();
        mgr(f).show_stats();
        mgr(f).show_stats();
        const auto windows = f.window->findChildren<QWidget*>("stats_window");
        QCOMPARE(windows.size(), 2);
        auto* text = windows[0]->findChild<QPlainTextEdit*>("stats_text");
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->toPlainText().split('\n').mid(4), QStringList({"A                         0    0    0",
                                                                       "a                         0    0    0",
                                                                       "b                         0    0    0"}));
        windows[0]->findChild<QPushButton*>("close")->click();
        QVERIFY(!windows[0]->isVisible());
    }

    void save_bracket_writes_the_file_or_reports_why_not()
    {
        AppFixture f;
        f.start();
        mgr(f).save_bracket();
        QCOMPARE(f.dialogs.single().text, QString("No bracket to save."));
        fill(f, {QString::fromUtf8("Zoë"), "Ken"});
        mgr(f).draw();

        f.dialogs.clear();
        mgr(f).save_bracket(); // cancelled
        QVERIFY(f.dialogs.boxes.empty());
        QCOMPARE(f.dialogs.last_file_dialog.mid(2), QStringList({"JSON (*.json)", "json"}));

        const QString target = f.program_dir.file("bracket");
        f.dialogs.save_file_answers.push_back(target);
        mgr(f).save_bracket();
        QCOMPARE(f.dialogs.single().text, "Bracket saved to:\n" + QDir::toNativeSeparators(target + ".json"));
        QCOMPARE(f.program_dir.read("bracket.json"), taviro::bracket_json(mgr(f)));

        f.dialogs.clear();
        f.dialogs.save_file_answers.push_back(f.program_dir.file("missing/folder/b.json"));
        mgr(f).save_bracket();
        QCOMPARE(f.dialogs.single().kind, QString("error"));
        QCOMPARE(f.dialogs.single().title, QString("Error"));
        QVERIFY(f.dialogs.single().text.contains("b.json"));
        QVERIFY(mgr(f).drawn);
    }

    void new_tournament_clears_the_page_but_keeps_the_options()
    {
        AppFixture f;
        f.start();
        auto& t = mgr(f);
        format(f, 16)->setChecked(true);
        t.seed_by_order->setChecked(false);
        t.speedup_var->setChecked(true);
        t.spectator_var->setChecked(true);
        fill(f, {"a", "b", "c"});
        t.participant_slots[1].cpu_chk->setChecked(true);
        t.draw();
        t.start();
        t.reset();
        QVERIFY(!t.drawn && !t.started && t.bracket.empty() && t.stats.empty() && !t.current_match);
        QVERIFY(!t.start_btn->isEnabled());
        QVERIFY(row_texts(f, 1, 20).join("").isEmpty());
        QVERIFY(!t.participant_slots[1].cpu_chk->isChecked());
        QVERIFY(!t.spectator_var->isChecked());
        QVERIFY(t.speedup_var->isChecked());
        QVERIFY(!t.seed_by_order->isChecked());
        QVERIFY(format(f, 16)->isChecked());
        QVERIFY(!t.slot_rows[15]->isHidden());
        QCOMPARE(t.match_label->text(), QString::fromUtf8("\u2014 vs \u2014"));
        QCOMPARE(t.canvas->items().size(), size_t(1));
        QCOMPARE(t.canvas->items()[0].text, QString("Press Drawing to generate the bracket"));
    }

    void language_change_relabels_the_page()
    {
        AppFixture f;
        f.start();
        fill(f, {"a", "b"});
        mgr(f).draw();
        mgr(f).start();
        taviro::set_current_language("es");
        f.app().apply_language();
        QCOMPARE(qobject_cast<QPushButton*>(mgr(f).w.value("fight"))->text(), QString::fromUtf8("¡Luchar!"));
        QCOMPARE(mgr(f).round_label->text(), taviro::t("first_fight"));
        QCOMPARE(mgr(f).start_btn->text(), taviro::t("start_tournament"));
        QCOMPARE(format(f, 12)->text(), taviro::t("participants_n", {{"n", "12"}}));
        QCOMPARE(mgr(f).participant_slots[19].cpu_chk->text(), taviro::t("cpu"));
        taviro::set_current_language("en");
    }
};

TAVIRO_TEST(TournamentPageTest)
#include "tournament_page_ui_test.moc"

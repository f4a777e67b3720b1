/*
 * Drives the tournament page through its widgets, as a user would, and checks the widgets, the
 * tournament state behind them, the recorded dialogs and the painted bracket. Each test starts its
 * own application fixture, wraps it in a view that finds widgets by object name, then fills rows,
 * picks a format and clicks. Painting is checked mostly through the canvas's list of paint items,
 * which the helpers turn into labelled boxes, columns and match centres, so that positions can be
 * compared as numbers. Tests that depend on real sizes first show the window and wait for it,
 * since layout happens in the event loop.
 */
#include "tournament_view.h"

#include "i18n/translations.h"
#include "tournament/bracket_widget.h"
#include "tournament/tournament_texts.h"

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QWheelEvent>

using namespace taviro_test;
using taviro::BracketCanvas;
using taviro::PaintItem;

namespace {

// The number is the bracket format, not an index: the button for 16 participants is found as
// "format_16".
QRadioButton* format(const TournamentView& v, int n)
{
    return v.find<QRadioButton>(QStringLiteral("format_%1").arg(n));
}

// Sends a vertical wheel turn straight to the target, without the window system. Qt counts 120 per
// notch, negative towards the user. sendEvent delivers before it returns, so a caller can read the
// scroll bar on the next line.
bool wheel(QWidget* target, int delta)
{
    const QPointF pos(5, 5);
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    return QApplication::sendEvent(target, &event);
}

QRectF rect_of(const PaintItem& item)
{
    return QRectF(QPointF(item.x1, item.y1), QPointF(item.x2, item.y2));
}

// The player boxes of a painted bracket (filled rectangles), each with the
// label painted inside it.
struct PaintedBox {
    QRectF rect;
    QString label;
};
std::vector<PaintedBox> boxes_of(const std::vector<PaintItem>& items)
{
    // Two passes, so that a label finds its box wherever the two stand in the paint list. A
    // rectangle with an empty fill is an outline and is left out; a box with no text inside keeps
    // an empty label, and if several texts fall in one box the last one wins.
    std::vector<PaintedBox> boxes;
    for (const PaintItem& item : items)
        if (item.kind == PaintItem::Kind::Rect && !item.fill.isEmpty())
            boxes.push_back({rect_of(item), {}});
    for (const PaintItem& item : items)
        if (item.kind == PaintItem::Kind::Text)
            for (PaintedBox& box : boxes)
                if (box.rect.contains(QPointF(item.x1, item.y1)))
                    box.label = item.text;
    return boxes;
}

// One column of boxes (all boxes at the same left edge), top to bottom.
std::vector<PaintedBox> column(const std::vector<PaintedBox>& boxes, bool rightmost)
{
    // The start value lies far outside any canvas coordinate, so the first box always replaces it.
    // With no boxes it stays, nothing matches, and the result is empty.
    double edge = rightmost ? -1e9 : 1e9;
    for (const PaintedBox& box : boxes)
        edge = rightmost ? std::max(edge, box.rect.left()) : std::min(edge, box.rect.left());
    std::vector<PaintedBox> out;
    // Exact comparison of doubles works here because the edge was copied from one of these boxes.
    // Boxes of one column must therefore share the very same left value.
    for (const PaintedBox& box : boxes)
        if (box.rect.left() == edge)
            out.push_back(box);
    std::sort(out.begin(), out.end(), [](const PaintedBox& a, const PaintedBox& b) { return a.rect.top() < b.rect.top(); });
    return out;
}

// The middle of each match of a column: halfway between its two boxes.
QList<double> match_centres(const std::vector<PaintedBox>& column)
{
    QList<double> centres;
    // Boxes are taken in pairs, which relies on column() having sorted them from top to bottom:
    // four boxes give the centres of 0-1 and 2-3. Testing i + 1 skips an unpaired last box and
    // also handles an empty column, where size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < column.size(); i += 2)
        centres << (column[i].rect.bottom() + column[i + 1].rect.top()) / 2;
    return centres;
}

} // namespace

// QTest runs each private slot as a test of its own. The view is declared after the fixture it
// refers to, so it is destroyed first; keep that order in new tests.
class TournamentPageTest : public QObject {
    Q_OBJECT
private slots:
    void page_starts_with_eight_rows_and_the_hint()
    {
        AppFixture f;
        f.start();
        TournamentView v(f);
        QVERIFY(v.page);
        // All 20 rows exist from the start and the format only hides some of them. isHidden()
        // tells whether a row itself was hidden, whether or not the window is on screen, which
        // isVisible() would not.
        for (int i = 1; i <= 20; ++i) {
            QVERIFY(v.combo(i) && v.cpu(i));
            QCOMPARE(v.row(i)->isHidden(), i > 8);
        }
        QVERIFY(!v.page->findChild<QComboBox*>("slot_combo_21"));
        QVERIFY(format(v, 8)->isChecked());
        QVERIFY(v.check("seed_order")->isChecked());
        QVERIFY(!v.check("spectator")->isChecked());
        QVERIFY(!v.button("start_tournament")->isEnabled());
        QCOMPARE(v.button("start_tournament")->text(), QString("Start"));
        QCOMPARE(v.button("fight")->text(), QString("Fight !"));
        QVERIFY(v.button("fight")->isEnabled());
        QCOMPARE(v.cpu(1)->text(), QString("CPU"));
        QCOMPARE(v.combo(1)->accessibleName(), QString("Participant 1"));
        // Compares pointers: the row uses the workspace's own model, not a copy with equal
        // contents.
        QCOMPARE(v.combo(1)->model(), f.app().ws->char_choices_model);
        QVERIFY(v.texts(1, 20).join("").isEmpty());
        QCOMPARE(v.label("match_label"), QString::fromUtf8("\u2014 vs \u2014"));
        auto* canvas = v.find<BracketCanvas>("bracket_canvas");
        // Before a drawing the hint is the only thing painted, so a single item also proves that
        // there are no boxes or lines.
        QCOMPARE(canvas->items().size(), size_t(1));
        QCOMPARE(canvas->items()[0].text, QString("Press Drawing to generate the bracket"));
        QCOMPARE(v.find<QGroupBox>("format")->title(), QString("Format"));
        QCOMPARE(v.find<QGroupBox>("current_match")->title(), QString("Current Match"));
        // QVERIFY2 prints the button's name, which tells which turn of the loop failed.
        for (const char* name : {"drawing", "save_bracket", "show_statistics", "new_tournament"})
            QVERIFY2(v.button(name) && !v.button(name)->text().isEmpty(), name);
    }

    void switching_the_format_clears_only_the_rows_it_hides()
    {
        AppFixture f;
        f.start();
        TournamentView v(f);
        // Rows 9 to 16 must be in use before the switch back to 8, otherwise there would be
        // nothing to clear.
        format(v, 16)->setChecked(true);
        QStringList names;
        for (int i = 1; i <= 16; ++i)
            names << QStringLiteral("n%1").arg(i);
        v.fill(names);
        v.cpu(13)->setChecked(true);
        // Going from 16 to 8 must empty rows 9 to 16, CPU tick included, and leave the first eight
        // texts alone.
        format(v, 8)->setChecked(true);
        QCOMPARE(v.texts(1, 8), names.mid(0, 8));
        QVERIFY(v.texts(9, 16).join("").isEmpty());
        QVERIFY(!v.cpu(13)->isChecked());
        QVERIFY(v.row(9)->isHidden());
        // Showing the rows again proves that they were really emptied, not just out of sight with
        // their old names.
        format(v, 16)->setChecked(true);
        QVERIFY(!v.row(16)->isHidden());
        QVERIFY(v.texts(9, 16).join("").isEmpty());
        QCOMPARE(v.texts(1, 8), names.mid(0, 8));
    }

    void drawing_reads_the_rows_of_the_format()
    {
        AppFixture f;
        f.start();
        TournamentView v(f);
        auto& t = v.tm();
        // A name of blanks counts as no name, so only one participant remains and the drawing is
        // refused with a warning.
        v.fill({"  ", "Solo"});
        v.click("drawing");
        QCOMPARE(f.dialogs.single().kind, QString("warning"));
        QCOMPARE(f.dialogs.single().text, QString("Need at least 2 participants."));
        QVERIFY(!t.drawn);
        QVERIFY(!v.button("start_tournament")->isEnabled());

        // The empty second row is skipped without using up a seed: A, B and C become seeds 1, 2
        // and 3. Three players need two first matches, seed 1 against a bye and then 2 against 3.
        // The bracket is indexed by round, match and side, so B is at [0][1][0].
        v.fill({"A", "", "B", "C"});
        v.click("drawing");
        QCOMPARE(t.bracket.size(), size_t(2));
        QCOMPARE(t.bracket[0][1][0]->name, QString("B"));
        QCOMPARE(t.bracket[0][1][1]->seed, 3);
        QVERIFY(v.button("start_tournament")->isEnabled());
        // Kept to compare the record itself later: a new drawing from the same names would not go
        // unnoticed, as it could if only names were compared.
        const auto drawn_first = t.bracket[0][0][0];

        // One player left: the drawn bracket stays as it was.
        v.fill({"", "", "", "C"});
        v.click("drawing");
        QCOMPARE(t.bracket[0][0][0], drawn_first);
        QVERIFY(v.button("start_tournament")->isEnabled());

        // A name in a row beyond the format is not read.
        v.fill({"A", "B", "", ""});
        format(v, 4)->setChecked(true);
        // The text is set after the switch to 4, because switching would clear row 5. The hidden
        // row now holds a name, yet only A and B may get a statistics record.
        v.combo(5)->setEditText("Hidden");
        v.click("drawing");
        QCOMPARE(t.stats.records().size(), size_t(2));
    }

    void extreme_names_draw_and_paint()
    {
        AppFixture f;
        f.start();
        TournamentView v(f);
        format(v, 20)->setChecked(true);
        QStringList same(20, "Same"), long_names;
        for (int i = 0; i < 20; ++i)
            long_names << QString(200, QChar('a' + i));
        v.fill(same);
        v.click("drawing");
        // Twenty players need the next power of two, 32 places, so the rounds have 16, 8, 4, 2 and
        // 1 matches: five in all.
        QCOMPARE(v.tm().bracket.size(), size_t(5));
        QCOMPARE(v.tm().stats.records().size(), size_t(20)); // one per participant
        v.fill(long_names);
        v.check("seed_order")->setChecked(false);
        v.click("drawing");
        QCOMPARE(v.tm().bracket[0].size(), size_t(16));
        int labels = 0;
        // The first round has 32 sides for 20 players, so 12 of them read BYE and are skipped.
        // Each remaining label is cut to 14 characters, the last being the ellipsis. A count of 20
        // also shows that the later rounds paint no text yet.
        for (const auto& item : v.find<BracketCanvas>("bracket_canvas")->items())
            if (item.kind == PaintItem::Kind::Text && item.text != "BYE") {
                QCOMPARE(item.text.size(), 14);
                QVERIFY(item.text.endsWith(QChar(0x2026)));
                ++labels;
            }
        QCOMPARE(labels, 20);
        // Even a 200-letter name leaves five blanks before its first number, so the name does not
        // run into the counts.
        QVERIFY(taviro::stats_text(v.tm().stats, 0).contains(QString(21, 'a') + "     0"));
    }

    void shared_choices_keep_what_each_row_holds()
    {
        AppFixture f;
        f.start();
        TournamentView v(f);
        v.fill({"Typed name", "Ryu"});
        // The choices change in two ways, through the page and directly on the shared model, and
        // neither may touch the edit texts. "Ryu" moves from index 1 to 2 but stays in row 2, and
        // the empty row 3 must not take the first choice.
        v.page->refresh_dropdowns({"Ken", "Ryu"});
        f.app().ws->char_choices_model->setStringList({"Chun", "Ken", "Ryu"});
        QCOMPARE(v.texts(1, 3), QStringList({"Typed name", "Ryu", ""}));
        // Row 5 was never filled; it sees the three choices only because all rows look at one
        // model.
        QCOMPARE(v.combo(5)->count(), 3);
        QCOMPARE(f.app().ws->char_choices_model->rowCount(), 3); // typed names are not added to the list
    }

    void wheel_scrolls_the_panel_only_over_the_panel()
    {
        AppFixture f;
        f.start();
        TournamentView v(f);
        // The window is kept low so that 20 rows do not fit and the panel has something to scroll.
        f.window->resize(1000, 650);
        f.window->show();
        f.app().switch_tab("Tournament");
        format(v, 20)->setChecked(true);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        auto* panel = v.find<QScrollArea>("participant_panel");
        QScrollBar* bar = panel->verticalScrollBar();
        // The scroll range is worked out when the layout runs in the event loop, so it is polled
        // rather than read once.
        QTRY_VERIFY(bar->maximum() > 0);
        QComboBox* combo = v.combo(3);
        // One notch scrolls a tenth of the visible height, rounded down. With a viewport 400 high
        // the unit is 40, so -240 moves the bar down by 80, or to its end if that comes first.
        const int unit = panel->viewport()->height() / 10;
        wheel(combo, -240); // two notches towards the user: down two units
        QCOMPARE(bar->value(), std::min(bar->maximum(), 2 * unit));
        // A combo box normally changes its choice on a wheel turn. Its empty text shows that the
        // turn went to the panel instead, so scrolling past a row cannot pick a participant by
        // accident.
        QVERIFY(combo->currentText().isEmpty());
        const int before = bar->value();
        wheel(v.find<BracketCanvas>("bracket_canvas"), 120);
        QCOMPARE(bar->value(), before);
        wheel(panel->viewport(), 119); // less than a notch: nothing
        QCOMPARE(bar->value(), before);
        wheel(panel->viewport(), 120);
        // This needs the first scroll to have gone down by at least one unit; otherwise the bar
        // would stop at zero before the full step.
        QCOMPARE(bar->value(), before - unit);
    }

    void painting_follows_the_canvas_size_and_the_current_match()
    {
        AppFixture f;
        f.start();
        TournamentView v(f);
        // The painted positions depend on the canvas size, so the window must be shown and its tab
        // selected before anything is measured.
        f.window->resize(1280, 850);
        f.window->show();
        f.app().switch_tab("Tournament");
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        auto* canvas = v.find<BracketCanvas>("bracket_canvas");
        v.fill({"a", "b", "c"});
        v.click("drawing");
        v.click("start_tournament");

        // Three players: seed 1 meets a bye at the top of the first column,
        // seeds 2 and 3 meet below; the final stands alone on the right.
        const std::vector<PaintedBox> boxes = boxes_of(canvas->items());
        // With two rounds, the leftmost and rightmost columns together hold every box: four for
        // the first round, two for the final.
        const std::vector<PaintedBox> first = column(boxes, false);
        const std::vector<PaintedBox> final_column = column(boxes, true);
        QCOMPARE(first.size(), size_t(4));
        QCOMPARE(final_column.size(), size_t(2));
        QCOMPARE(first[0].label, QString("[1] a"));
        QCOMPARE(first[1].label, QString("BYE"));
        QCOMPARE(first[2].label, QString("[2] b"));
        QCOMPARE(first[3].label, QString("[3] c"));

        // The current match, seed 1 and its bye, is outlined in yellow on
        // top of everything, 2 pixels around each of its two boxes.
        std::vector<QRectF> outlines;
        // Takes exactly the rectangles that boxes_of() leaves out, those without a fill.
        for (const PaintItem& item : canvas->items())
            if (item.kind == PaintItem::Kind::Rect && item.fill.isEmpty())
                outlines.push_back(rect_of(item));
        QCOMPARE(outlines.size(), size_t(2));
        QCOMPARE(outlines[0], first[0].rect.adjusted(-2, -2, 2, 2));
        QCOMPARE(outlines[1], first[1].rect.adjusted(-2, -2, 2, 2));
        QCOMPARE(canvas->items().back().kind, PaintItem::Kind::Rect);
        const QImage shown = canvas->grab().toImage();
        // A point in the middle of the outline's top edge, clear of the box and its label. The
        // second point lies in the third box, which is not in the current match, so it shows the
        // plain fill colour.
        const QPoint on_outline(qRound(outlines[0].center().x()), static_cast<int>(outlines[0].top()));
        QCOMPARE(shown.pixelColor(on_outline), QColor("#ffff00"));
        const QPoint inside_box(qRound(first[2].rect.left()) + 5, qRound(first[2].rect.center().y()));
        QCOMPARE(shown.pixelColor(inside_box), QColor("#141414"));

        // The drawing fills the canvas's height, its margins equal above and
        // below, and the final sits halfway between the matches feeding it.
        const auto check_spread = [&](const std::vector<PaintedBox>& painted) {
            // If the canvas is 600 high, the matches may lie at 150 and 450: their sum equals the
            // height, so the gaps above and below are equal, and the final must lie at 300. The
            // height is read on each call, so the same check serves after a resize.
            const QList<double> centres = match_centres(column(painted, false));
            const QList<double> final_centre = match_centres(column(painted, true));
            return centres.size() == 2 && final_centre.size() == 1 && centres[0] + centres[1] == canvas->height()
                && final_centre[0] == (centres[0] + centres[1]) / 2;
        };
        QVERIFY(check_spread(boxes));
        // The height and centres are saved now because the resize below changes the canvas; the
        // boxes are copies and do not follow it.
        const double tall_height = canvas->height();
        const QList<double> tall = match_centres(first);

        // A smaller window: the canvas repaints, its matches closer together
        // by half the height it lost (two matches share it).
        f.window->resize(1100, 700);
        // The resize and the new paint list may arrive at different moments, so both conditions
        // are polled together. The height test keeps the old layout from passing.
        QTRY_VERIFY(canvas->height() < tall_height && check_spread(boxes_of(canvas->items())));
        const QList<double> small = match_centres(column(boxes_of(canvas->items()), false));
        // Each match gets half the height, so their distance is half of it too. Shrinking from 600
        // to 450 brings the distance from 300 to 225, a loss of 75, which is half of 150.
        QCOMPARE((tall[1] - tall[0]) - (small[1] - small[0]), (tall_height - canvas->height()) / 2);
    }

    void statistics_window_and_its_empty_case()
    {
        AppFixture f;
        f.start();
        TournamentView v(f);
        v.click("show_statistics");
        QCOMPARE(f.dialogs.single().title, QString("Show Statistics"));
        QCOMPARE(f.dialogs.single().text, QString("No statistics yet."));
        v.fill({"b", "A", "a"});
        v.click("drawing");
        v.click("show_statistics");
        // The second click opens another window rather than reusing the first, hence the two found
        // below.
        v.click("show_statistics");
        const auto windows = f.window->findChildren<QWidget*>("stats_window");
        QCOMPARE(windows.size(), 2);
        auto* text = windows[0]->findChild<QPlainTextEdit*>("stats_text");
        QVERIFY(text->isReadOnly());
        // Skips the four lines above the table. All counts are equal, so the order comes from the
        // names and ignores case: both spellings of "a" come before "b", although "b" was entered
        // first.
        QCOMPARE(text->toPlainText().split('\n').mid(4), QStringList({"A                         0    0    0",
                                                                       "a                         0    0    0",
                                                                       "b                         0    0    0"}));
        windows[0]->findChild<QPushButton*>("close")->click();
        // The window is read right after the click, so closing may hide it but must not delete it
        // on the spot.
        QVERIFY(!windows[0]->isVisible());
    }

    void save_bracket_writes_the_file_or_reports_why_not()
    {
        AppFixture f;
        f.start();
        TournamentView v(f);
        v.click("save_bracket");
        QCOMPARE(f.dialogs.single().text, QString("No bracket to save."));
        // The letter with the diaeresis takes two bytes in UTF-8, so the file comparison below
        // also covers the encoding.
        v.fill({QString::fromUtf8("Zoë"), "Ken"});
        v.click("drawing");

        f.dialogs.clear();
        // No file answer has been queued, which stands for a cancelled dialog. That must end
        // quietly, with neither a success nor an error message.
        v.click("save_bracket"); // cancelled
        QVERIFY(f.dialogs.boxes.empty());
        QCOMPARE(f.dialogs.last_file_dialog.mid(2), QStringList({"JSON (*.json)", "json"}));

        const QString target = f.program_dir.file("bracket");
        // The chosen name has no suffix; ".json" is added, and the message must show the full name
        // that was written.
        f.dialogs.save_file_answers.push_back(target);
        v.click("save_bracket");
        QCOMPARE(f.dialogs.single().text, "Bracket saved to:\n" + QDir::toNativeSeparators(target + ".json"));
        QCOMPARE(f.program_dir.read("bracket.json"), taviro::bracket_json(v.tm()));

        f.dialogs.clear();
        // The folder does not exist, so the file cannot be opened. The error must name the file,
        // and the drawing must survive the failed save.
        f.dialogs.save_file_answers.push_back(f.program_dir.file("missing/folder/b.json"));
        v.click("save_bracket");
        QCOMPARE(f.dialogs.single().kind, QString("error"));
        QCOMPARE(f.dialogs.single().title, QString("Error"));
        QVERIFY(f.dialogs.single().text.contains("b.json"));
        QVERIFY(v.tm().drawn);
    }

    void new_tournament_clears_the_page_but_keeps_the_options()
    {
        AppFixture f;
        f.start();
        TournamentView v(f);
        auto& t = v.tm();
        // The options are moved away from their starting values first, so that keeping them can be
        // told apart from resetting them.
        format(v, 16)->setChecked(true);
        v.check("seed_order")->setChecked(false);
        v.check("speed_up_cpu")->setChecked(true);
        v.check("spectator")->setChecked(true);
        v.fill({"a", "b", "c"});
        v.cpu(2)->setChecked(true);
        v.click("drawing");
        v.click("start_tournament");
        f.dialogs.question_answers.push_back(true); // yes, discard the event in progress
        v.click("new_tournament");
        QVERIFY(!t.drawn && !t.started && t.bracket.empty() && t.stats.empty() && !t.current_match);
        QVERIFY(!v.button("start_tournament")->isEnabled());
        QVERIFY(v.texts(1, 20).join("").isEmpty());
        QVERIFY(!v.cpu(2)->isChecked());
        // Spectator mode is dropped, in the checkbox and in the state alike, while CPU speed-up,
        // seed order and the format stay as chosen.
        QVERIFY(!v.check("spectator")->isChecked());
        QVERIFY(!t.spectator());
        QVERIFY(v.check("speed_up_cpu")->isChecked());
        QVERIFY(!v.check("seed_order")->isChecked());
        QVERIFY(format(v, 16)->isChecked());
        QVERIFY(!v.row(16)->isHidden());
        QCOMPARE(v.label("match_label"), QString::fromUtf8("\u2014 vs \u2014"));
        QVERIFY(v.label("round_label").isEmpty());
        auto* canvas = v.find<BracketCanvas>("bracket_canvas");
        // The canvas is back to the single hint item, so nothing of the old bracket is still
        // painted.
        QCOMPARE(canvas->items().size(), size_t(1));
        QCOMPARE(canvas->items()[0].text, QString("Press Drawing to generate the bracket"));
    }

    void language_change_relabels_the_page()
    {
        AppFixture f;
        f.start();
        TournamentView v(f);
        v.fill({"a", "b"});
        v.click("drawing");
        v.click("start_tournament");
        // The language is a setting of the whole process, not of the fixture. Setting it does not
        // relabel open widgets; apply_language() does that.
        taviro::set_current_language("es");
        f.app().apply_language();
        // Checked against the literal Spanish text. The comparisons with t() below would also pass
        // if both sides had stayed English.
        QCOMPARE(v.button("fight")->text(), QString::fromUtf8("¡Luchar!"));
        QCOMPARE(v.label("round_label"), taviro::t("first_fight"));
        QCOMPARE(v.button("start_tournament")->text(), taviro::t("start_tournament"));
        QCOMPARE(format(v, 12)->text(), taviro::t("participants_n", {{"n", "12"}}));
        // Row 20 is hidden in the format of 8 but must be relabelled too, since a later switch to
        // 20 only shows it.
        QCOMPARE(v.cpu(20)->text(), taviro::t("cpu"));
        QCOMPARE(v.combo(3)->accessibleName(), taviro::t("participant_n", {{"n", "3"}}));
        QCOMPARE(v.find<QGroupBox>("current_match")->title(), taviro::t("current_match"));
        QVERIFY(v.button("fight")->text() != QString("Fight !"));
        // Puts the process-wide language back, because other tests compare with English texts.
        taviro::set_current_language("en");
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated moc code has to be included after
// it.
TAVIRO_TEST(TournamentPageTest)
#include "tournament_page_ui_test.moc"

// The Tournament page at its largest bracket and its smallest window: every
// label of a 20-player bracket can be scrolled into view, the left panel
// reaches Fight and the Current Match, the format buttons stay put, and the
// champion shows on the bracket after the final.
#include "tournament_view.h"

#include "tournament/bracket_widget.h"

#include <QComboBox>
#include <QDir>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace taviro_test;
using taviro::BracketCanvas;
using taviro::PaintItem;
using taviro::TournamentManager;

namespace {

// Screenshots for a person to look at, only when asked for.
void keep_shot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("TAVIRO_SHOT_DIR");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

struct Page {
    explicit Page(QSize size)
    {
        f.engine_dir.write("stand_in_hold", "");
        f.start();
        v = TournamentView(f);
        f.app().ws->roster->stage_model()->set_rows({{"Moonlit Dojo", "stages/dojo.def"}});
        f.window->resize(size);
        f.window->show();
        f.app().switch_tab(QStringLiteral("Tournament"));
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    }
    ~Page() { f.engine_dir.write("stand_in_release", ""); }
    TournamentManager& tm() { return v.tm(); }
    BracketCanvas* canvas() const { return v.find<BracketCanvas>("bracket_canvas"); }
    QScrollArea* panel() const { return v.find<QScrollArea>("participant_panel"); }
    void fill(int count)
    {
        v.find<QRadioButton>(QStringLiteral("format_%1").arg(count > 16 ? 20 : 16))->click();
        for (int i = 1; i <= count; ++i)
            v.combo(i)->setEditText(QStringLiteral("Fighter %1").arg(i));
        v.click("drawing");
        QCoreApplication::processEvents();
    }
    // `widget`'s whole rectangle, once the left panel is scrolled to it, lies
    // inside the panel's view and inside the window.
    bool reachable(QWidget* widget)
    {
        panel()->ensureWidgetVisible(widget, 0, 0);
        QCoreApplication::processEvents();
        QWidget* view = panel()->viewport();
        const QRect in_view(widget->mapTo(view, QPoint(0, 0)), widget->size());
        const QRect in_window(widget->mapTo(f.window.get(), QPoint(0, 0)), widget->size());
        return view->rect().contains(in_view) && f.window->rect().contains(in_window);
    }
    AppFixture f;
    TournamentView v;
};

QRectF text_rect(const PaintItem& item)
{
    QFont font(item.font_family);
    font.setPointSize(item.font_points);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(item.text);
    return QRectF(item.x1 - width / 2, item.y1 - metrics.height() / 2, width, metrics.height());
}

} // namespace

class BracketFitTest : public QObject {
    Q_OBJECT
private slots:
    void twenty_players_fit_at_every_window_size_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smallest window") << QSize(1000, 650);
        QTest::newRow("default window") << QSize(1280, 850);
    }
    void twenty_players_fit_at_every_window_size()
    {
        QFETCH(QSize, size);
        Page p(size);
        QCOMPARE(p.f.window->size(), size);
        p.fill(20);
        auto* scroll = p.f.find<QScrollArea>("bracket_scroll");
        QVERIFY(scroll && scroll->widget() == p.canvas());

        // Every label lies inside the canvas (which scrolls) and inside its
        // box; no two boxes overlap.
        std::vector<QRectF> boxes;
        int labels = 0;
        for (const PaintItem& item : p.canvas()->items()) {
            if (item.kind == PaintItem::Kind::Rect && !item.fill.isEmpty()) { // a box, not the current match's outline
                const QRectF box(QPointF(item.x1, item.y1), QPointF(item.x2, item.y2));
                for (const QRectF& other : boxes)
                    QVERIFY(!box.intersects(other));
                boxes.push_back(box);
            } else if (item.kind == PaintItem::Kind::Text) {
                const QRectF r = text_rect(item);
                QVERIFY2(QRectF(p.canvas()->rect()).contains(r), qPrintable(item.text));
                QVERIFY2(r.width() <= p.tm().box_w, qPrintable(item.text));
                ++labels;
            }
        }
        QCOMPARE(labels, 32 + 16 + 8 + 4 + 2);

        // The left panel reaches every control down to New Tournament.
        for (const char* name : {"current_match", "fight", "new_tournament"})
            QVERIFY2(p.reachable(p.v.find<QWidget>(name)), name);
        keep_shot(p.f.window.get(), QStringLiteral("tournament_20_%1x%2").arg(size.width()).arg(size.height()));

        // A running match: Fight rests until the engine ends.
        p.v.click("start_tournament");
        for (int i = 0; i < 20 && !p.tm().match_running(); ++i)
            p.v.click("fight");
        QVERIFY(p.tm().match_running());
        QVERIFY(wait_for_launches(p.f.engine(), 1));
        QVERIFY(!p.v.button("fight")->isEnabled());
        QVERIFY(p.reachable(p.v.button("fight")));
        keep_shot(p.f.window.get(), QStringLiteral("tournament_running_%1x%2").arg(size.width()).arg(size.height()));
    }

    void the_current_match_scrolls_into_view()
    {
        Page p(QSize(1000, 650));
        p.fill(20);
        p.v.click("start_tournament");
        // Decide round 0 without the engine, down to its last match.
        while (p.tm().current_match && p.tm().current_match->round == 0 && p.tm().current_match->match < 15)
            p.tm().declare_winner(p.tm()._current_pair().first ? 0 : 1);
        QCOMPARE(p.tm().current_match, std::optional<taviro::MatchPos>(taviro::MatchPos{0, 15}));
        auto* scroll = p.f.find<QScrollArea>("bracket_scroll");
        QVERIFY(scroll->verticalScrollBar()->value() > 0);
        const QRect view(-p.canvas()->pos(), scroll->viewport()->size());
        int outlines = 0;
        for (const PaintItem& item : p.canvas()->items())
            if (item.kind == PaintItem::Kind::Rect && item.colour == "#ff0") {
                QVERIFY(QRectF(view).contains(QRectF(QPointF(item.x1, item.y1), QPointF(item.x2, item.y2))));
                ++outlines;
            }
        QCOMPARE(outlines, 2);
    }

    void choosing_the_format_leaves_its_buttons_in_place()
    {
        Page p(QSize(1000, 650));
        keep_shot(p.f.window.get(), QStringLiteral("tournament_format_top"));
        QRadioButton* twenty = p.f.find<QRadioButton>("format_20");
        const QPoint before = twenty->mapTo(p.f.window.get(), QPoint(0, 0));
        for (int n : {16, 20, 4, 12})
            p.f.find<QRadioButton>(QStringLiteral("format_%1").arg(n))->click();
        QCoreApplication::processEvents();
        QCOMPARE(twenty->mapTo(p.f.window.get(), QPoint(0, 0)), before);
    }

    void the_bracket_shows_the_champion_after_the_final()
    {
        Page p(QSize(1000, 650));
        p.f.find<QRadioButton>("format_4")->click();
        p.v.fill({"P1", "P2", "P3"});
        p.v.click("drawing");
        p.v.click("start_tournament");
        const auto texts = [&p] {
            QStringList out;
            for (const PaintItem& item : p.canvas()->items())
                if (item.kind == PaintItem::Kind::Text)
                    out << item.text;
            return out;
        };
        p.v.click("fight"); // seed 1's bye
        p.tm().declare_winner(1); // seed 3 beats seed 2
        QVERIFY(!texts().contains("Champion"));
        p.tm().declare_winner(1); // seed 3 wins the final
        QVERIFY(!p.tm().current_match);
        const QStringList shown = texts();
        QVERIFY(shown.contains("Champion"));
        QCOMPARE(shown.count("[3] P3"), 3); // round 0, the final and the champion's box
        keep_shot(p.f.window.get(), QStringLiteral("tournament_champion"));
        p.v.click("drawing"); // a new drawing has no champion yet
        QVERIFY(!texts().contains("Champion"));
    }
};

TAVIRO_TEST(BracketFitTest)
#include "bracket_fit_ui_test.moc"

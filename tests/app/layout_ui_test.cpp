/*
 * Measures whether the texts, icons and boxes of the program's window fit the room they are given.
 * A text goes through three steps: text_room works out the size it needs and the rectangle it is
 * drawn in, visible_part clips that rectangle by the widget's ancestors, and cut_texts reports the
 * widgets whose visible part is smaller than the need. Tests of the whole window start an
 * AppFixture and settle it after a change of language or name before they measure. The rest call
 * the glyph, font and combo box functions directly and compare pixels, files or size hints. The
 * current language outlives a single test, so it is set back to English in between.
 */
#include "app_fixture.h"
#include "ui_walk.h"

#include "app/bottom_bar_widget.h"
#include "app/elided_label_widget.h"
#include "app/font_fallbacks.h"
#include "app/glyph_file_ui.h"
#include "app/installed_fonts_ui.h"
#include "app/nav_button_widget.h"
#include "app/top_bar_widget.h"
#include "i18n/languages.h"
#include "i18n/translations.h"
#include "versus/versus_widgets.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QtMath>
#include <optional>

using namespace taviro_test;

namespace {

const QSize MINIMUM_SIZE(1000, 650);

// The width of a text and the height of its lines in the widget's own font.
// Glyphs from a fallback font (Japanese, Korean) come with a taller line
// than they draw; the line of the widget's font is what they fill.
QSize text_size(const QWidget* w, const QString& text)
{
    // fontMetrics() returns a temporary; binding it to a const reference keeps it alive to the end
    // of the function.
    const QFontMetrics& metrics = w->fontMetrics();
    // TextShowMnemonic leaves the & of a shortcut out of the width. The height counts line breaks
    // plus one: "a\nb" in a font with 15 pixel lines needs 30.
    return {metrics.size(Qt::TextShowMnemonic, text).width(), metrics.height() * int(text.count(QLatin1Char('\n')) + 1)};
}

// The box of the pixels that are not transparent.
QRect painted_box(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // A default QRect is null and uniting with it gives the other rectangle, so the first painted
    // pixel starts the box. A fully transparent picture gives back a null box of width 0.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

// What a widget's text needs and the room it is drawn in (widget coordinates).
struct TextRoom {
    QString text;
    // A width of 0 means that the width is not tested, as for wrapped labels.
    QSize needed;
    QRect room;
};

// Chooses the way to measure by widget class. The result is empty for a widget without text or of
// a class not handled here, and cut_texts then passes over it. The exceptions must come before the
// QLabel case, since an ElidedLabel is a QLabel too and would be reported for a cut it makes by
// design.
std::optional<TextRoom> text_room(QWidget* w)
{
    if (qobject_cast<taviro::ElidedLabel*>(w))
        return std::nullopt; // cuts long names on purpose (its own test)
    if (dynamic_cast<taviro::versus_ui::WatermarkLabel*>(w))
        return std::nullopt; // decoration that draws nothing where it does not fit
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QString text = label->text();
        if (text.isEmpty())
            return std::nullopt;
        const int m = label->margin();
        // QLabel keeps its margin inside the contents rectangle, so it comes off all four sides:
        // 100x30 with a margin of 4 leaves 92x22 for the text.
        const QRect room = label->contentsRect().adjusted(m, m, -m, -m);
        // A wrapped label adapts to the width it gets, so only its height can be too small.
        // heightForWidth already includes the margins, which is why it is compared with the whole
        // rect() and not with the smaller room.
        if (label->wordWrap())
            return TextRoom{text, QSize(0, label->heightForWidth(label->width())), label->rect()};
        // Font metrics would count the tags of rich text as letters, so a document lays it out
        // instead. For AutoText the decision is made with mightBeRichText, as QLabel itself does.
        if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument doc;
            // A document has a margin of its own by default, which would be added to the need
            // although the label does not draw it.
            doc.setDocumentMargin(0);
            doc.setDefaultFont(label->font());
            doc.setHtml(text);
            // The document measures in fractions; rounding up keeps a text of 80.2 pixels from
            // passing in a room of 80.
            return TextRoom{text, QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height())), room};
        }
        return TextRoom{text, text_size(label, text), room};
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* button = static_cast<QAbstractButton*>(w);
        if (button->text().isEmpty())
            return std::nullopt;
        // Indicator, gap and text: the width the style asks for.
        return TextRoom{button->text(), QSize(button->sizeHint().width(), text_size(button, button->text()).height()), button->rect()};
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        // The text() of a NavButton holds the emoji as well as the label. The emoji is drawn as
        // the icon, so only the label is measured as text and the icon is added below.
        auto* nav = qobject_cast<taviro::NavButton*>(w);
        const QString text = nav ? nav->label() : button->text();
        if (text.isEmpty())
            return std::nullopt;
        // The style works out the contents rectangle from this option alone. initFrom copies the
        // general state of the widget, such as its rectangle and font metrics; text, icon and
        // flatness belong to buttons and have to be filled in by hand.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        if (button->isFlat())
            option.features |= QStyleOptionButton::Flat;
        QSize needed = text_size(button, text);
        // Icon and text stand side by side: the widths add up with a gap of 4 and the larger
        // height counts. A text of 60x15 with an icon of 16x16 needs 80x16.
        if (!button->icon().isNull())
            needed = QSize(needed.width() + button->iconSize().width() + 4, std::max(needed.height(), button->iconSize().height()));
        return TextRoom{text, needed, button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button)};
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        if (box->title().isEmpty())
            return std::nullopt;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        // The style sizes the title's rectangle for its own font; it must lie inside the box.
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // The need is the whole title rectangle and the room is its part inside the box. A title
        // 200 wide that starts at x 8 in a box 150 wide has 142 to show, and so is reported.
        return TextRoom{box->title(), label.size(), box->rect() & label};
    }
    return std::nullopt;
}

// The part of a widget-coordinate rectangle left visible by the widget's
// ancestors. Content of a scroll area may go below its view (it scrolls),
// never beside it.
QRect visible_part(QWidget* w, const QRect& rect)
{
    QWidget* window = w->window();
    // Each ancestor has its own origin, so the rectangles are brought to window coordinates before
    // they are intersected.
    QRect visible(w->mapTo(window, rect.topLeft()), rect.size());
    bool scrolls = false;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        // A widget is a viewport if its parent is a scroll area that names it as such. The flag
        // stays set for the ancestors further up: what can be scrolled into view is not cut by the
        // window's lower edge either.
        if (auto* scroll = qobject_cast<QAbstractScrollArea*>(p->parentWidget()); scroll && scroll->viewport() == p)
            scrolls = true;
        QRect area(p->mapTo(window, QPoint(0, 0)), p->size());
        if (scrolls)
            area = QRect(area.left(), visible.top(), area.width(), visible.height());
        visible &= area;
        // A dialog is a window that can have a parent widget. That parent does not clip it, and
        // mapTo needs a target that is an ancestor of p, so the walk ends here.
        if (p == window)
            break;
    }
    return visible;
}

// Every text below `root` that is not shown whole, described for the report.
QStringList cut_texts(QWidget* root, const QString& where)
{
    QStringList cuts;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // isVisible is true only if the ancestors are shown as well, so texts on a page that is
        // not open are left out. To cover them the caller has to open each page and call again.
        if (!w->isVisible() || w->width() <= 0)
            continue;
        const std::optional<TextRoom> room = text_room(w);
        if (!room)
            continue;
        const QRect shown = visible_part(w, room->room);
        // Both directions must fit. A text clipped away entirely has a visible height of 0 and
        // fails even where its needed width is 0.
        if (shown.width() >= room->needed.width() && shown.height() >= room->needed.height())
            continue;
        // A widget without a name is described by its class and its parent's name. The parent
        // exists, because findChildren returns only widgets below root.
        const QString name = w->objectName().isEmpty()
            ? QStringLiteral("%1 in %2").arg(QLatin1String(w->metaObject()->className()), w->parentWidget()->objectName())
            : w->objectName();
        cuts << QStringLiteral("%1: %2 \"%3\" needs %4x%5, shows %6x%7")
                    .arg(where, name, room->text)
                    .arg(room->needed.width()).arg(room->needed.height())
                    .arg(shown.width()).arg(shown.height());
    }
    return cuts;
}

// Position in the window and size of each widget, in the order of the list, so that two calls with
// the same list can be compared as a whole.
QList<QRect> places(QMainWindow* window, const QList<QWidget*>& widgets)
{
    QList<QRect> out;
    for (QWidget* w : widgets)
        out << QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    return out;
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row too, also when the row failed halfway, so a failed
    // language cannot spoil the rows after it.
    void cleanup() { taviro::set_current_language(QStringLiteral("en")); }

    void every_text_is_whole_at_the_minimum_size_data()
    {
        // The rows come from the program's own list, so a language added there is tested without a
        // change here.
        QTest::addColumn<QString>("language");
        for (const taviro::Language& language : taviro::LANGUAGES())
            QTest::newRow(qPrintable(language.code)) << language.code;
    }
    void every_text_is_whole_at_the_minimum_size()
    {
        QFETCH(QString, language);
        AppFixture f;
        f.start();
        QVERIFY(show_at(f.window.get(), MINIMUM_SIZE));
        // The language changes while the window is already shown at its size, so the texts have to
        // fit after a switch in the running program.
        f.choose_language(language);
        settle();
        // Findings are collected over the whole walk and checked once at the end, so one run
        // reports the cuts of all the places visited instead of stopping at the first.
        QStringList cuts;
        walk_pages(f, [&](const QString& where) {
            cuts << cut_texts(f.window.get(), where + QStringLiteral(" [") + language + QLatin1Char(']'));
        });
        // A tooltip is a text of the language, never a catalogue key.
        for (const QAbstractButton* button : f.window->findChildren<QAbstractButton*>())
            if (button->toolTip().startsWith(QLatin1String("tip_")))
                cuts << button->objectName() + QStringLiteral(": tooltip ") + button->toolTip();
        // Unnamed widgets of the same class, parent and text can give equal lines.
        cuts.removeDuplicates();
        QVERIFY2(cuts.isEmpty(), qPrintable(QLatin1Char('\n') + cuts.join(QLatin1Char('\n'))));
    }

    void long_names_are_cut_and_move_nothing_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("language");
        QTest::newRow("minimum size, ru") << MINIMUM_SIZE << "ru";
        QTest::newRow("first size, en") << QSize(1280, 850) << "en";
    }
    void long_names_are_cut_and_move_nothing()
    {
        QFETCH(QSize, size);
        QFETCH(QString, language);
        AppFixture f;
        f.start();
        QVERIFY(show_at(f.window.get(), size));
        f.choose_language(language);
        settle();
        auto* top = f.find<taviro::TopBar>(QStringLiteral("top_bar"));
        auto* bottom = f.find<taviro::BottomBar>(QStringLiteral("bottom_bar"));
        QList<QWidget*> neighbours;
        // Browse follows the executable's name up to the name's limit.
        for (const char* name : {"btn_play", "btn_save", "lang_combo", "flag_label"})
            neighbours << f.find<QWidget>(QLatin1String(name));
        for (taviro::NavButton* nav : top->findChildren<taviro::NavButton*>())
            neighbours << nav;
        // Four widgets by name and six page buttons. Without the count, a button missing from the
        // bar would simply drop out of the comparison below.
        QCOMPARE(neighbours.size(), 4 + 6);
        // Taken after settle and before the names change; both comparisons below refer to these
        // places.
        const QList<QRect> before = places(f.window.get(), neighbours);

        // Both names are too wide for their labels at either window size, which the elided() check
        // below confirms.
        const QString pack = QStringLiteral("Ultimate_Championship_Edition_ScreenPack");
        const QString exe = QStringLiteral("Ultimate_Championship_Edition_Taviro_Engine_Build.exe");
        top->set_screenpack_name(pack);
        bottom->set_exe_display(exe);
        settle();
        // Size is compared along with position, so a long name may neither push a neighbour aside
        // nor squeeze it.
        QCOMPARE(places(f.window.get(), neighbours), before);
        for (const auto& [name, whole] : {std::pair{"sp_label", pack}, std::pair{"exe_display", exe}}) {
            auto* label = f.find<taviro::ElidedLabel>(QLatin1String(name));
            // The label goes on answering the whole name as its text; only shown_text() is
            // shortened.
            QCOMPARE(label->text(), whole);
            QVERIFY(label->elided());
            // U+2026 is the single ellipsis character, not three full stops.
            QVERIFY(label->shown_text().endsWith(QChar(0x2026)));
            // The ellipsis takes part in the width, so the shortened text has to fit together with
            // it.
            QVERIFY(label->fontMetrics().horizontalAdvance(label->shown_text()) <= label->contentsRect().width());
            QCOMPARE(label->toolTip(), whole);
        }
        // text_room skips the two elided labels, so this looks at the other texts of both bars,
        // which must not pay for the long names.
        const QStringList cuts = cut_texts(top, QStringLiteral("top bar")) + cut_texts(bottom, QStringLiteral("bottom bar"));
        QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));

        // A short name is shown whole, without a tooltip, and still moves nothing.
        top->set_screenpack_name(QStringLiteral("KFM"));
        bottom->set_exe_display(QStringLiteral("Taviro.exe"));
        settle();
        QCOMPARE(places(f.window.get(), neighbours), before);
        auto* sp = f.find<taviro::ElidedLabel>(QStringLiteral("sp_label"));
        QVERIFY(!sp->elided());
        QVERIFY(sp->toolTip().isEmpty());
        QVERIFY(f.find<taviro::ElidedLabel>(QStringLiteral("exe_display"))->toolTip().isEmpty());
    }

    void emoji_fill_their_square_data()
    {
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<int>("side");
        QTest::addColumn<qreal>("ratio");
        // Qt Test compares the type of each value with its column, so the ratio is written as
        // qreal(1); a plain 1 would be an int and stop the test.
        QTest::newRow("colour emoji, small") << QString::fromUtf8("\U0001F3C6") << 16 << qreal(1);
        QTest::newRow("colour emoji, high density") << QString::fromUtf8("\U0001F5BC") << 24 << qreal(2);
        QTest::newRow("text symbol") << QString::fromUtf8("\u2699") << 16 << qreal(1);
        QTest::newRow("text symbol, fractional scale") << QString::fromUtf8("\u2694") << 20 << qreal(1.5);
    }
    void emoji_fill_their_square()
    {
        QFETCH(QString, emoji);
        QFETCH(int, side);
        QFETCH(qreal, ratio);
        const QPixmap pixmap = taviro::emoji_pixmap(emoji, side, ratio, Qt::white);
        QVERIFY(!pixmap.isNull());
        // The picture is measured in device pixels: side 16 at ratio 1 gives 16, 24 at 2 gives 48
        // and 20 at 1.5 gives 30.
        const int device_side = qRound(side * ratio);
        QCOMPARE(pixmap.size(), QSize(device_side, device_side));
        // The pixmap must carry its ratio, so that a layout sees 24x24 where 48x48 pixels are
        // stored. Without it the emoji would show at twice its size.
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(side, side));
        // Scaled to fit: the glyph reaches two opposite edges and is centred.
        const QRect box = painted_box(pixmap.toImage());
        // Only the longer side has to fill the square, since a glyph keeps its proportions. One
        // pixel is allowed for rounding: in a square of 48, a box of 47x40 passes.
        QVERIFY2(std::max(box.width(), box.height()) >= device_side - 1, qPrintable(QStringLiteral("painted %1x%2").arg(box.width()).arg(box.height())));
        // right() is the last painted column, so the gap on that side is device_side - 1 -
        // right(). In a square of 16, a box from column 1 to 13 has gaps of 1 and 2, which still
        // counts as centred.
        QVERIFY(std::abs(box.left() - (device_side - 1 - box.right())) <= 1);
        QVERIFY(std::abs(box.top() - (device_side - 1 - box.bottom())) <= 1);
    }

    // The drawn glyph is kept between starts; a kept file is what is shown,
    // and a damaged one is drawn and written again.
    void page_icons_are_kept_between_starts()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The subfolder is not made here, so finding a file in it below also shows that
        // cut_emoji_glyph creates the folder.
        const QString cache = folder.filePath(QStringLiteral("icons"));
        const QString letter = QStringLiteral("A"); // drawn by any font here
        const QImage drawn = taviro::cut_emoji_glyph(letter, Qt::white, cache);
        QVERIFY(!drawn.isNull());
        const QStringList files = QDir(cache).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString file = QDir(cache).filePath(files.first());

        // A white letter is asked for, so a red picture of this size can only come from the file.
        // It is stored through write_glyph_file to be a valid file with other contents.
        QImage marker(12, 30, QImage::Format_ARGB32_Premultiplied);
        marker.fill(QColor(255, 0, 0));
        QVERIFY(taviro::write_glyph_file(file, marker));
        const QImage kept = taviro::cut_emoji_glyph(letter, Qt::white, cache);
        QCOMPARE(kept.size(), marker.size());
        QCOMPARE(kept.pixelColor(5, 5), QColor(255, 0, 0));

        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("not an image");
        damaged.close();
        QCOMPARE(taviro::cut_emoji_glyph(letter, Qt::white, cache).size(), drawn.size());
        // The size alone would not show that the file was mended. Reading it directly proves that
        // the new drawing was written over the damaged bytes, pixel for pixel like the first.
        const QImage rewritten = taviro::read_glyph_file(file);
        QCOMPARE(rewritten, drawn);

        // Another colour is another file; no folder, no file.
        QVERIFY(!taviro::cut_emoji_glyph(letter, Qt::black, cache).isNull());
        // The white glyph's file is still there beside the black one. With a single file, the
        // colour asked for last would replace the other.
        QCOMPARE(QDir(cache).entryList(QDir::Files).size(), 2);
        QCOMPARE(taviro::cut_emoji_glyph(letter, Qt::white, QString()).size(), drawn.size());
    }

    // A kept glyph reads back pixel for pixel; a file it did not write whole
    // reads as nothing, so the glyph is drawn again.
    void glyph_files_read_back_what_was_written_or_nothing()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("a.glyph"));
        QImage image(7, 3, QImage::Format_ARGB32);
        // Colour and opacity change with the column and the row, so swapped rows, columns or
        // channels would be noticed. The last pixel, x 6 and y 2, is (180, 160, 200) with alpha
        // 180.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y, QColor(x * 30, y * 80, 200, 60 + x * 20));
        QVERIFY(taviro::write_glyph_file(file, image));
        const QImage back = taviro::read_glyph_file(file);
        // The reader returns premultiplied pixels. The conversion rounds the colours of half
        // transparent pixels, so the expected picture has to go through it as well.
        QCOMPARE(back, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));

        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray whole = written.readAll();
        written.close();
        QByteArray other_kind = whole;
        other_kind[0] = 'X';
        QByteArray wider = whole;
        // The picture is 7 wide and 3 high. A width of 8 asks for 24 pixels where the file holds
        // 21, so the reader must compare the header with the length of the data.
        wider[8] = 8;
        QByteArray no_width = whole;
        no_width[8] = 0;
        const std::pair<const char*, QByteArray> damaged[] = {
            {"empty", {}}, {"header only", whole.left(12)}, {"cut short", whole.chopped(1)},
            {"one byte more", whole + "x"}, {"another kind of file", other_kind},
            {"a width the pixels do not fill", wider}, {"no width", no_width},
        };
        // Each variant replaces the whole file under the same name, and its label is the message
        // if the reader accepts it. close() comes before the reading, since written bytes may
        // still wait in the buffer.
        for (const auto& [what, bytes] : damaged) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
            out.close();
            QVERIFY2(taviro::read_glyph_file(file).isNull(), what);
        }
        QVERIFY(taviro::read_glyph_file(folder.filePath(QStringLiteral("missing.glyph"))).isNull());
        QVERIFY(!taviro::write_glyph_file(file, QImage()));
        // One pixel over the limit, with a height of 1, so that only the width can be the reason
        // for the refusal.
        QVERIFY(!taviro::write_glyph_file(file, QImage(taviro::GLYPH_FILE_MAX_SIDE + 1, 1, QImage::Format_ARGB32)));
    }

    // The boxes of the Quick Versus page make their list window when first
    // opened, and answer the size a box with a fixed length would have.
    void boxes_made_on_demand_are_as_wide_as_fixed_length_boxes_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<int>("chars");
        QTest::addColumn<QStringList>("items");
        // The item is longer than the 28 characters asked for, so a box that sized itself by its
        // items would come out wider than the fixed one.
        QTest::newRow("typed, long") << true << 28 << QStringList{QStringLiteral("a name longer than twenty-eight characters, by far")};
        QTest::newRow("typed, short") << true << 5 << QStringList{QStringLiteral("1"), QStringLiteral("12")};
        QTest::newRow("picked") << false << 12 << QStringList{QStringLiteral("Single"), QStringLiteral("Turns")};
    }
    void boxes_made_on_demand_are_as_wide_as_fixed_length_boxes()
    {
        QFETCH(bool, editable);
        QFETCH(int, chars);
        QFETCH(QStringList, items);
        QWidget page;
        // Padding and font size come from a style sheet, so a size worked out from the default
        // font or without the padding would not match.
        page.setStyleSheet(QStringLiteral("QComboBox { padding: 2px 6px; font-size: 11pt; }"));
        QComboBox* made = taviro::versus_ui::combo_box(&page, QStringLiteral("made"), editable, chars, items);
        // The box to compare with is a plain QComboBox that has its items, length and size policy
        // from the start.
        auto* fixed = new QComboBox(&page);
        fixed->setEditable(editable);
        fixed->addItems(items);
        fixed->setMinimumContentsLength(chars);
        fixed->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Neither box has been shown yet, so the style sheet has to be applied by hand before the
        // size hints are read.
        made->ensurePolished();
        fixed->ensurePolished();
        QCOMPARE(made->sizeHint(), fixed->sizeHint());
        QCOMPARE(made->minimumSizeHint(), fixed->minimumSizeHint());
        // Opening the list changes nothing of the size.
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Read again after showing, so that the last comparison sees only what opening the list
        // has changed.
        const QSize shown = made->sizeHint();
        made->showPopup();
        made->hidePopup();
        QCOMPARE(made->sizeAdjustPolicy(), QComboBox::AdjustToMinimumContentsLengthWithIcon);
        QCOMPARE(made->sizeHint(), shown);
    }

    void page_buttons_show_their_emoji_as_an_icon_beside_the_label()
    {
        AppFixture f;
        f.start();
        QVERIFY(show_at(f.window.get(), MINIMUM_SIZE));
        const QList<taviro::NavButton*> buttons = f.find<taviro::TopBar>(QStringLiteral("top_bar"))->findChildren<taviro::NavButton*>();
        QCOMPARE(buttons.size(), 6);
        for (taviro::NavButton* button : buttons) {
            // The icon is a square as high as a line of the button's own font, so it grows with
            // the text.
            const int side = button->fontMetrics().height();
            QCOMPARE(button->iconSize(), QSize(side, side));
            // The ratio of 1.0 makes the pixels of the picture equal to the units of side,
            // whatever the density of the screen.
            const QRect box = painted_box(button->icon().pixmap(button->iconSize(), 1.0).toImage());
            QVERIFY2(std::max(box.width(), box.height()) >= side - 1, qPrintable(button->objectName()));
            // The text keeps the emoji for screen readers; the label is drawn beside the icon.
            QVERIFY(button->text().endsWith(QStringLiteral("  ") + button->label()));
            // The same sum as in text_room: icon, a gap of 4 and the label have to fit in the
            // width of the button.
            QVERIFY(button->width() >= side + 4 + button->fontMetrics().horizontalAdvance(button->label()));
        }
    }

    // The program asks the list of families, not the font database (which
    // runs the system's alias rules for each name): a listed family is
    // installed in any letter case, with or without its foundry ("Family
    // [foundry]" where several foundries have it), and for the faces the
    // program asks about both answer alike.
    void installed_families_are_told_as_the_font_database_tells_them()
    {
        for (const QString& name : QFontDatabase::families()) {
            // For "Sans [foundry]" open is 4 and the second name asked is "Sans". Without a
            // bracket open is -1 and the full name is simply asked twice.
            const qsizetype open = name.lastIndexOf(QLatin1String(" ["));
            for (const QString& asked : {name, name.left(open > 0 ? open : name.size()), name.toUpper()})
                QVERIFY2(taviro::family_installed(asked), qPrintable(asked));
        }
        QVERIFY(!taviro::family_installed(QStringLiteral("No Such Family")));
        // Which of these faces are installed depends on the machine, so either answer is accepted
        // as long as both sides give the same one.
        for (const char* face : {"Segoe UI", "Impact", "Haettenschweiler", "Arial Black", "Nimbus Sans Narrow", "DejaVu Sans Condensed",
                                 "Segoe UI Emoji", "Noto Color Emoji", "Apple Color Emoji", "Segoe UI Symbol", "DejaVu Sans"})
            QVERIFY2(taviro::family_installed(QLatin1String(face)) == QFontDatabase::hasFamily(QLatin1String(face)), face);
    }

    void a_missing_segoe_ui_falls_back_to_a_sans_face()
    {
        AppFixture f;
        f.start();
        // QFontInfo tells the family that is really used after matching, while the QFont would
        // only repeat the one asked for.
        const QString used = QFontInfo(f.find<QLabel>(QStringLiteral("sp_label"))->font()).family();
        // Where the face is installed there is no fallback to look at; it is enough that the label
        // uses it.
        if (QFontDatabase::hasFamily(QStringLiteral("Segoe UI"))) {
            QCOMPARE(used, QString("Segoe UI"));
            return;
        }
        const QStringList fallbacks = taviro::sans_fallbacks(QFontDatabase::families());
        QVERIFY2(!fallbacks.isEmpty(), "no sans face of the list is installed");
        // Qt keeps substitutes in lower case.
        QCOMPARE(QFont::substitutes(QStringLiteral("Segoe UI")).join(u','), fallbacks.join(u',').toLower());
        QCOMPARE(used, fallbacks.first());
        QCOMPARE(QApplication::font().styleHint(), QFont::SansSerif);
        // The application font has to end at the same face as the label, or widgets without a font
        // of their own would look different.
        QCOMPARE(QFontInfo(QApplication::font()).family(), fallbacks.first());
    }
};

// The .moc file has to be included after the class, because moc writes the code of a Q_OBJECT
// class defined in a .cpp file for inclusion there.
TAVIRO_TEST(LayoutTest)
#include "layout_ui_test.moc"

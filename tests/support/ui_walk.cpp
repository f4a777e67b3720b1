/*
 * Brings the main window into a series of states and collects the texts shown there. show_at()
 * comes first, since shown_texts() skips widgets that are not visible. walk_pages() then switches
 * pages and calls visit after settle(), so that a visitor sees the finished layout. The walk ends
 * on the Tournament page and leaves Simul chosen in Quick Versus.
 */
#include "ui_walk.h"

#include "app/top_bar_widget.h"
#include "app/nav_button_widget.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

namespace taviro_test {

void settle()
{
    // Handling one layout request can post another for a parent or child widget, so a single pass
    // could leave old sizes in place.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

bool show_at(QMainWindow* window, QSize size)
{
    window->show();
    window->resize(size);
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    settle();
    // A minimum size or the window system can override the resize. Asking for 800x600 when the
    // minimum width is 900 gives false.
    return window->size() == size;
}

void walk_pages(AppFixture& f, const std::function<void(const QString& where)>& visit)
{
    auto& app = f.app();
    for (const QString& page : taviro::PAGE_NAMES) {
        app.switch_tab(page);
        settle();
        visit(page);
    }
    app.switch_tab(QStringLiteral("Quick Versus"));
    auto* team_mode = f.find<QComboBox>(QStringLiteral("team_mode_combo"));
    team_mode->setCurrentIndex(team_mode->findData(QStringLiteral("Simul")));
    settle();
    visit(QStringLiteral("Quick Versus, Simul"));
    app.switch_tab(QStringLiteral("Tournament"));
    const QList<QRadioButton*> formats = app.page(QStringLiteral("Tournament"))->findChildren<QRadioButton*>();
    // last() needs a list that is not empty, so this check must precede the click. On failure
    // QVERIFY2 leaves this function and the final visit does not happen.
    QVERIFY2(!formats.isEmpty(), "no format choice on the Tournament page");
    formats.last()->click();
    settle();
    visit(QStringLiteral("Tournament, largest format"));
}

namespace {

QString plain(const QString& text, Qt::TextFormat format)
{
    // AutoText is decided by Qt::mightBeRichText(), so "<b>Save</b>" gives "Save", while a label
    // set to PlainText keeps its tags because the user sees them.
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setHtml(text);
        return doc.toPlainText();
    }
    return text;
}

QString name_of(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

void view_texts(const QAbstractItemView* view, const QString& where, std::vector<ShownText>& out)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    for (int c = 0; c < model->columnCount(); ++c)
        for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
            out.push_back({where + QStringLiteral(" heading"), model->headerData(c, Qt::Horizontal, role).toString()});
    // Only top-level rows are read. A table of 3 rows and 2 columns adds 4 heading entries and 12
    // cell entries, and shown_texts() drops the blank ones at its end.
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
                out.push_back({where, model->index(r, c).data(role).toString()});
}

} // namespace

std::vector<ShownText> shown_texts(QWidget* root)
{
    std::vector<ShownText> out;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren() leaves out root itself, whose title and tooltip count too.
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // isVisible() is also false when an ancestor is hidden, so widgets on a hidden page add
        // nothing.
        if (!w->isVisible())
            continue;
        const QString where = name_of(w);
        const auto add = [&](const QString& text) { out.push_back({where, text}); };
        if (w->isWindow())
            add(w->windowTitle());
        add(w->toolTip());
        add(w->accessibleName());
        add(w->accessibleDescription());
        if (auto* label = qobject_cast<QLabel*>(w))
            add(plain(label->text(), label->textFormat()));
        else if (auto* nav = qobject_cast<taviro::NavButton*>(w))
            add(nav->label());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            add(group->title());
        else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            add(edit->text());
            add(edit->placeholderText());
        } else if (auto* box = qobject_cast<QComboBox*>(w)) {
            // The chosen item is listed twice, here and among the items, but an editable box can
            // hold a current text that matches no item.
            add(box->currentText());
            for (int i = 0; i < box->count(); ++i)
                add(box->itemText(i));
        } else if (auto* text = qobject_cast<QTextEdit*>(w))
            add(text->toPlainText());
        else if (auto* text = qobject_cast<QPlainTextEdit*>(w))
            add(text->toPlainText());
        else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && !qobject_cast<QHeaderView*>(w))
            view_texts(view, where, out); // a header shows what its view's headings give
    }
    std::erase_if(out, [](const ShownText& s) { return s.text.trimmed().isEmpty(); });
    return out;
}

} // namespace taviro_test

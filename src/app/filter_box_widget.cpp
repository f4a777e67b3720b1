#include "filter_box_widget.h"

#include "app/palette.h"
#include "common/row_filter_model.h"
#include "i18n/translations.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace taviro {

namespace {

// Escape clears the filter; with no filter it is left to the widget.
class EscapeClears : public QObject {
public:
    EscapeClears(QLineEdit* box, QObject* parent)
        : QObject(parent)
        , box_(box)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && !box_->text().isEmpty()) {
            if (event->type() == QEvent::KeyPress)
                box_->clear();
            event->accept();
            return event->type() == QEvent::KeyPress;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* box_;
};

} // namespace

QLineEdit* make_filter_box(QWidget* parent, const char* object_name, QTreeView* table, RowFilterModel* proxy)
{
    proxy->setSourceModel(table->model());
    table->setModel(proxy);
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(object_name));
    // The clear button shows only over a text, so it is made with the first
    // one: making it looks its icon up in the icon theme, which costs more
    // than building the rest of the page.
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
        if (!text.isEmpty() && !box->isClearButtonEnabled())
            box->setClearButtonEnabled(true);
    });
    box->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid #444; padding: 3px 6px; }"
                                      "QLineEdit:focus { border-color: %3; }")
                           .arg(QLatin1String(BG_PANEL), QLatin1String(FG_WHITE), QLatin1String(ACCENT)));
    QObject::connect(box, &QLineEdit::textChanged, proxy, [proxy, table](const QString& text) {
        proxy->set_filter_text(text);
        // Keep the current row in sight as the rows around it come and go.
        if (table->currentIndex().isValid())
            table->scrollTo(table->currentIndex());
    });
    auto* escape = new EscapeClears(box, box);
    box->installEventFilter(escape);
    table->installEventFilter(escape);
    relabel_filter_box(box);
    return box;
}

QWidget* with_filter_box(QWidget* parent, QLineEdit* box, QWidget* table)
{
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    box->setParent(column);
    table->setParent(column);
    layout->addWidget(box);
    layout->addWidget(table, 1);
    return column;
}

void relabel_filter_box(QLineEdit* box)
{
    if (!box)
        return;
    box->setPlaceholderText(t(QStringLiteral("roster_filter")));
    box->setAccessibleName(t(QStringLiteral("roster_filter")));
}

} // namespace taviro

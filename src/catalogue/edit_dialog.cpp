#include "edit_dialog.h"

#include "app/palette.h"
#include "i18n/relabel_window.h"
#include "i18n/translations.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace taviro {

RosterEditDialog::RosterEditDialog(QWidget* parent, Kind kind, const QStringList& cells)
    : QDialog(parent)
{
    const bool character = kind == Kind::Character;
    setObjectName(QStringLiteral("edit_dialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    const QSize size = character ? QSize(540, 280) : QSize(520, 200);
    // The dialog is light; the entries get their own colours so the dark
    // theme of the main window does not leak in.
    setStyleSheet(QStringLiteral("#edit_dialog { background: #f0f0f0; }"
                                 "#edit_dialog QLabel { color: #111; }"
                                 "#edit_dialog QLineEdit { background: white; color: #111; border: 1px solid #999; padding: 2px 4px; }"
                                 "#edit_dialog QLineEdit[readOnly=\"true\"] { background: #e4e4e4; color: #333; }"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    auto* hint = new QLabel(this);
    hint->setObjectName(QStringLiteral("edit_hint"));
    hint->setWordWrap(true);
    // Wrapped at a fixed width; a grid cannot work out a wrapped label's height.
    const int wrap = character ? 460 : 440;
    hint->setFixedWidth(wrap);
    hint->setStyleSheet(QStringLiteral("color: #444;"));
    hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(hint, 0, 0, 1, 2, Qt::AlignLeft);

    int row = 1;
    name_ = add_entry(grid, row++, QStringLiteral("name"), QStringLiteral("edit_name"), cells.value(0), 42);
    if (character) {
        stage_ = add_entry(grid, row++, QStringLiteral("stage"), QStringLiteral("edit_stage"), cells.value(1), 42);
        order_ = add_entry(grid, row++, QStringLiteral("order"), QStringLiteral("edit_order"), cells.value(2), 10);
    }
    path_ = add_entry(grid, row++, QStringLiteral("path"), QStringLiteral("edit_path"),
                      character ? cells.value(3) : cells.value(1), 42);
    path_->setReadOnly(true);

    auto* ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("edit_ok"));
    ok->setStyleSheet(QStringLiteral("QPushButton { background: #228B22; color: white; border: 0; padding: 5px 16px; }"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("edit_cancel"));
    cancel->setStyleSheet(QStringLiteral("QPushButton { background: #ddd; color: #111; border: 1px solid #aaa; padding: 5px 16px; }"));
    for (QPushButton* b : {ok, cancel})
        b->setCursor(Qt::PointingHandCursor);
    grid->addWidget(ok, row, 0, Qt::AlignLeft);
    grid->addWidget(cancel, row, 1, Qt::AlignLeft);
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(1, 1);

    keep_relabelled(this, [this, hint, wrap, ok, cancel, size] {
        setWindowTitle(t(QStringLiteral("edit")));
        hint->setText(t(QStringLiteral("display_name_hint")));
        hint->setMinimumHeight(hint->heightForWidth(wrap));
        for (const auto& [label, entry, key] : labels_) {
            label->setText(t(key));
            entry->setAccessibleName(t(key));
        }
        ok->setText(t(QStringLiteral("ok")));
        cancel->setText(t(QStringLiteral("cancel")));
        // A longer hint (three lines in some languages) makes the dialog taller.
        setFixedSize(size.width(), std::max(size.height(), layout()->sizeHint().height()));
    });

    connect(ok, &QPushButton::clicked, this, &RosterEditDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    name_->setFocus();
    name_->selectAll();
}

QLineEdit* RosterEditDialog::add_entry(QGridLayout* grid, int row, const QString& label_key, const QString& object_name,
                                       const QString& text, int width_chars)
{
    auto* label = new QLabel(this);
    auto* entry = new QLineEdit(text, this);
    entry->setObjectName(object_name);
    labels_.push_back({label, entry, label_key});
    label->setBuddy(entry);
    entry->setFixedWidth(entry->fontMetrics().averageCharWidth() * width_chars + 12);
    grid->addWidget(label, row, 0, Qt::AlignLeft);
    grid->addWidget(entry, row, 1, Qt::AlignLeft);
    return entry;
}

void RosterEditDialog::confirm()
{
    if (!on_ok_ || on_ok_())
        accept();
}

QString RosterEditDialog::name_text() const { return name_->text(); }
QString RosterEditDialog::stage_text() const { return stage_ ? stage_->text() : QString(); }
QString RosterEditDialog::order_text() const { return order_ ? order_->text() : QString(); }

} // namespace taviro

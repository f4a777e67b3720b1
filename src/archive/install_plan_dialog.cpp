/*
 * Shows an install plan as a table and lets the user pick, row by row, what happens to each item.
 * The constructor builds the widgets without their words and ends with relabel, which sets the
 * texts and calls show_row for each row; a language change runs relabel again. A pick in a row's
 * choice box is written straight into the caller's plan, and show_row then redraws that row from
 * it. Table rows and plan items share one index, so the items must keep their number and order
 * while the dialog is open.
 */
#include "archive/install_plan_dialog.h"

#include "i18n/translations.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace taviro {

namespace {

// Table columns from left to right; the header labels in relabel must keep this order. ColumnCount
// stays last, so that it equals the number of columns.
enum Column { NameColumn, TargetColumn, SizeColumn, StateColumn, ChoiceColumn, ColumnCount };

// For display only: on Windows "chars/kfm/kfm.def" becomes "chars\kfm\kfm.def", while the plan
// itself keeps the forward slashes.
QString native(const QString& rel)
{
    return QDir::toNativeSeparators(rel);
}

} // namespace

QString plan_choice_text(PlanChoice choice)
{
    // No default case, so a compiler can warn when a new choice has no text here. Skip leaves the
    // switch and gets the last return.
    switch (choice) {
    case PlanChoice::Install:
        return t(QStringLiteral("archive_choice_install"));
    case PlanChoice::Replace:
        return t(QStringLiteral("archive_choice_replace"));
    case PlanChoice::KeepBoth:
        return t(QStringLiteral("archive_choice_keep_both"));
    case PlanChoice::Skip:
        break;
    }
    return t(QStringLiteral("archive_choice_skip"));
}

InstallPlanDialog::InstallPlanDialog(QWidget* parent, InstallPlan& plan, const QString& archive_name)
    : QDialog(parent)
    , plan_(plan)
    , archive_name_(archive_name)
{
    setObjectName(QStringLiteral("archive_plan_dialog"));
    resize(900, 560);
    auto* layout = new QVBoxLayout(this);
    intro_ = new QLabel(this);
    intro_->setObjectName(QStringLiteral("lbl_archive_plan"));
    intro_->setWordWrap(true);
    layout->addWidget(intro_);

    table_ = new QTableWidget(int(plan.items.size()), ColumnCount, this);
    table_->setObjectName(QStringLiteral("archive_plan_table"));
    table_->verticalHeader()->hide();
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(true);
    // The state column takes the width the others leave, as it holds the longest text, often
    // several lines.
    table_->horizontalHeader()->setSectionResizeMode(StateColumn, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(ChoiceColumn, QHeaderView::ResizeToContents);
    // Rows as tall as their text at the width the columns have now.
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, table_, [this] { table_->resizeRowsToContents(); });
    table_->setColumnWidth(NameColumn, 170);
    table_->setColumnWidth(TargetColumn, 200);
    table_->setColumnWidth(SizeColumn, 80);
    for (int row = 0; row < table_->rowCount(); ++row) {
        // The box stays at the top of a row that several lines of text make tall.
        auto* cell = new QWidget(table_);
        auto* cell_layout = new QVBoxLayout(cell);
        cell_layout->setContentsMargins(2, 2, 2, 2);
        auto* choice = new QComboBox(cell);
        choice->setObjectName(QStringLiteral("archive_choice_%1").arg(row));
        cell_layout->addWidget(choice);
        cell_layout->addStretch(1);
        table_->setCellWidget(row, ChoiceColumn, cell);
        // activated comes only from the user's own picks, so refilling the box in show_row does
        // not run this again. The picked value is read first, because show_row clears the box's
        // list.
        connect(choice, &QComboBox::activated, this, [this, row, choice](int index) {
            plan_.items[size_t(row)].choice = PlanChoice(choice->itemData(index).toInt());
            show_row(row);
        });
    }
    layout->addWidget(table_, 1);

    refused_label_ = new QLabel(this);
    refused_label_->setObjectName(QStringLiteral("lbl_archive_refused"));
    refused_ = new QTreeWidget(this);
    refused_->setObjectName(QStringLiteral("archive_refused"));
    refused_->setRootIsDecorated(false);
    refused_->setColumnCount(2);
    refused_->setColumnWidth(0, 360);
    refused_->setMaximumHeight(100);
    refused_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    for (const RefusedEntry& r : plan.refused)
        new QTreeWidgetItem(refused_, {r.name, r.reason});
    refused_label_->setBuddy(refused_);
    // With nothing refused, the heading and the list are both hidden and the table gets their
    // space.
    const bool any_refused = !plan.refused.empty();
    refused_label_->setVisible(any_refused);
    refused_->setVisible(any_refused);
    layout->addWidget(refused_label_);
    layout->addWidget(refused_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    install_ = new QPushButton(this);
    install_->setObjectName(QStringLiteral("btn_archive_install"));
    install_->setDefault(true);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("btn_archive_cancel"));
    buttons->addWidget(install_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    // Both buttons only close the dialog with a result. The picks are in the plan already and
    // Cancel does not take them back, so the caller has to go by the result.
    connect(install_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Has to come last: it writes to every widget made above.
    relabel();
}

void InstallPlanDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        relabel();
    QDialog::changeEvent(event);
}

void InstallPlanDialog::relabel()
{
    const QString title = t(plan_.from_folder ? QStringLiteral("folder_install_title") : QStringLiteral("archive_install_title"));
    setWindowTitle(title);
    intro_->setText(t(QStringLiteral("archive_plan_intro"), {{QStringLiteral("archive"), archive_name_}}));
    table_->setHorizontalHeaderLabels({t(QStringLiteral("archive_col_item")), t(QStringLiteral("archive_col_target")),
                                       t(QStringLiteral("archive_col_size")), t(QStringLiteral("archive_col_state")),
                                       t(QStringLiteral("archive_col_choice"))});
    table_->setAccessibleName(title);
    for (int row = 0; row < table_->rowCount(); ++row)
        show_row(row);
    // Translated texts differ in length, so the row heights are measured again once all cells are
    // filled.
    table_->resizeRowsToContents();
    const QString refused = t(plan_.from_folder ? QStringLiteral("folder_refused_heading") : QStringLiteral("archive_refused_heading"));
    refused_label_->setText(refused);
    refused_->setHeaderLabels({t(QStringLiteral("archive_col_entry")), t(QStringLiteral("archive_col_reason"))});
    refused_->setAccessibleName(refused);
    install_->setText(t(QStringLiteral("archive_do_install")));
    cancel_->setText(t(QStringLiteral("box_cancel")));
}

// Fills one row from its plan item, and can be called again at any time. The target follows the
// choice (a dash for Skip), while the state lines describe what was found in the engine folder and
// stay the same whatever is chosen.
void InstallPlanDialog::show_row(int row)
{
    const PlanItem& item = plan_.items[size_t(row)];
    auto set = [this, row](int column, const QString& text) {
        // The cell is created on the first call and reused later; the table owns it.
        QTableWidgetItem* cell = table_->item(row, column);
        if (!cell) {
            cell = new QTableWidgetItem;
            table_->setItem(row, column, cell);
        }
        cell->setText(text);
        // The tooltip gives the whole text where the column is too narrow for it.
        cell->setToolTip(text);
        cell->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    };
    set(NameColumn, item.name);
    set(TargetColumn, item.choice == PlanChoice::Skip ? QStringLiteral("—") : native(item.chosen().shown));
    set(SizeColumn, QLocale().formattedDataSize(item.size));
    // One line per finding; an item with none is shown as new.
    QStringList state;
    // existing and aside run in parallel: aside[i] is where Replace moves existing[i], so aside
    // must be at least as long.
    for (qsizetype i = 0; i < item.existing.size(); ++i)
        state << t(QStringLiteral("archive_state_exists"), {{QStringLiteral("path"), native(item.existing[i])}, {QStringLiteral("aside"), native(item.aside[i])}});
    if (item.keep_both)
        state << t(QStringLiteral("archive_state_keep_both"), {{QStringLiteral("path"), native(item.keep_both->shown)}});
    if (!item.listed.isEmpty())
        state << t(QStringLiteral("archive_state_listed"));
    if (!item.renamed_from.isEmpty())
        state << t(QStringLiteral("archive_state_renamed"), {{QStringLiteral("name"), item.renamed_from}});
    state << item.notes;
    set(StateColumn, state.isEmpty() ? t(QStringLiteral("archive_state_new")) : state.join(QLatin1Char('\n')));

    // The cell widget is the wrapper made in the constructor; the box is its child.
    auto* choice = table_->cellWidget(row, ChoiceColumn)->findChild<QComboBox*>();
    // Clearing and refilling would otherwise send index changes for entries nobody picked.
    const QSignalBlocker block(choice);
    choice->clear();
    for (PlanChoice c : item.choices())
        choice->addItem(plan_choice_text(c), int(c));
    // findData gives -1 when the item's choice is not among those offered; the first entry is then
    // shown instead of an empty box.
    choice->setCurrentIndex(std::max(0, choice->findData(int(item.choice))));
    choice->setAccessibleName(t(QStringLiteral("archive_choice_name"), {{QStringLiteral("name"), item.name}}));
}

} // namespace taviro

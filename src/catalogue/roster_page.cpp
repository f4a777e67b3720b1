// The Characters and Stages pages: the table with its side buttons, and the
// Add, Automatic, Edit and Delete actions.
#include "catalogue/roster_page.h"

#include "app/filter_box_widget.h"
#include "app/message_dialogs.h"
#include "app/palette.h"
#include "app/workspace.h"
#ifdef TAVIRO_HAVE_ARCHIVE
#include "archive/archive_install_ui.h"
#endif
#include "catalogue/def_names.h"
#include "catalogue/edit_dialog.h"
#include "catalogue/roster.h"
#include "catalogue/roster_history_ui.h"
#include "catalogue/roster_resolver.h"
#include "catalogue/roster_table_model.h"
#include "catalogue/roster_view_widget.h"
#include "common/code_page_conversion.h"
#include "common/file_paths.h"
#include "common/tree_listing.h"
#include "i18n/counted_texts.h"
#include "i18n/translations.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace taviro {

namespace {

const QString DEF_FILTER = QStringLiteral("DEF (*.def)");

// The roster's code-page box. Which code pages would change the file takes a
// conversion of the whole roster each, too slow for every reload of a big
// one: it is worked out when the list opens. A code page chosen without the
// list (by the keyboard) is refused all the same when it would.
class CodePageBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> before_list;

    void showPopup() override
    {
        if (before_list)
            before_list();
        QComboBox::showPopup();
    }
};

bool is_intro_or_ending(const QString& file)
{
    const QString stem = file_stem(file).toLower();
    return stem.contains(QLatin1String("intro")) || stem.contains(QLatin1String("ending"));
}

// Path as recorded for a chosen file: relative inside the engine folder, else
// the bare file name.
QString recorded_path(const QString& engine_folder, const QString& file)
{
    const QString rel = relative_inside(engine_folder, file);
    return rel.isEmpty() ? QFileInfo(file).fileName() : rel;
}

QString existing_subfolder(const QString& engine_folder, const QString& name)
{
    if (engine_folder.isEmpty())
        return {};
    const QString folder = QDir(engine_folder).filePath(name);
    return QFileInfo(folder).isDir() ? folder : QString();
}

void drop_overrides(OrderedStringMap& overrides, const QSet<QString>& keys)
{
    if (keys.isEmpty())
        return;
    OrderedStringMap kept;
    for (const auto& [key, value] : overrides.entries())
        if (!keys.contains(key))
            kept.set(key, value);
    overrides = std::move(kept);
}

// Definition files below the folder that the table does not list yet (by
// normalised path), as rows built by `make_row`. Files come in path order, so
// the result does not depend on the order the file system lists them in.
template <typename MakeRow>
std::vector<QStringList> new_definition_rows(const QString& engine_folder, const QString& folder, const RosterTableModel& model,
                                             bool skip_intro_ending, MakeRow make_row)
{
    const int path_column = model.columnCount() - 1;
    // A listed entry counts by the file it resolves to ("kfm" is
    // chars/kfm/kfm.def) and by its own text.
    QSet<QString> known;
    known.reserve(model.rowCount() * 2);
    for (int r = 0; r < model.rowCount(); ++r) {
        known.insert(_norm_rel(model.cell(r, path_column)));
        if (!model.info(r).file_rel.isEmpty())
            known.insert(_norm_rel(model.info(r).file_rel));
    }
    std::vector<QString> rels;
    for (const QString& file : find_files(folder, {QStringLiteral("*.def")})) {
        if (skip_intro_ending && is_intro_or_ending(file))
            continue;
        const QString rel = relative_inside(engine_folder, file);
        if (!rel.isEmpty())
            rels.push_back(rel);
    }
    std::sort(rels.begin(), rels.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    std::vector<QStringList> rows;
    for (const QString& rel : rels) {
        const QString key = _norm_rel(rel);
        if (known.contains(key))
            continue;
        known.insert(key);
        rows.push_back(make_row(rel));
    }
    return rows;
}

} // namespace

RosterPageSetup RosterPageSetup::characters()
{
    RosterPageSetup s;
    s.section = RosterSection::Characters;
    s.page_name = QStringLiteral("Characters");
    s.table_name = QStringLiteral("char_tree");
    s.table_key = QStringLiteral("tab_characters");
    s.prefix = QStringLiteral("char");
    s.header_keys = {QStringLiteral("name"), QStringLiteral("stage"), QStringLiteral("order"), QStringLiteral("path")};
    s.widths = {180, 120, 60, 400};
    s.buttons = {{QStringLiteral("btn_char_add"), QStringLiteral("add_character")},
                 {QStringLiteral("btn_char_edit"), QStringLiteral("edit")},
                 {QStringLiteral("btn_char_auto"), QStringLiteral("automatic")},
                 {QStringLiteral("btn_char_delete"), QStringLiteral("delete")}};
    s.fill_column = false;
    s.add_title_key = QStringLiteral("add_character");
    s.folder = QStringLiteral("chars");
    s.skip_intro_ending = true;
    s.code_page_choice = true;
    return s;
}

RosterPageSetup RosterPageSetup::stages()
{
    RosterPageSetup s;
    s.section = RosterSection::Stages;
    s.page_name = QStringLiteral("Stages");
    s.table_name = QStringLiteral("stage_tree");
    s.table_key = QStringLiteral("tab_stages");
    s.prefix = QStringLiteral("stage");
    s.header_keys = {QStringLiteral("name"), QStringLiteral("path")};
    s.widths = {280, 420};
    s.buttons = {{QStringLiteral("btn_stage_add"), QStringLiteral("add")},
                 {QStringLiteral("btn_stage_edit"), QStringLiteral("edit")},
                 {QStringLiteral("btn_stage_auto"), QStringLiteral("automatic")},
                 {QStringLiteral("btn_stage_delete"), QStringLiteral("delete")}};
    s.fill_column = true;
    s.add_title_key = QStringLiteral("add");
    s.folder = QStringLiteral("stages");
    return s;
}

RosterPage::RosterPage(const PageContext& context, const RosterPageSetup& setup, QWidget* parent)
    : QFrame(parent)
    , context_(context)
    , setup_(setup)
    , roster_(*context.workspace.roster)
{
    build();
    relabel();
    // The tables fill when the start-up reading ends; nothing is edited before.
    setEnabled(!context_.workspace.reading());
    connect(&context_.workspace, &Workspace::reading_changed, this, [this](bool reading) { setEnabled(!reading); });
}

RosterTableModel* RosterPage::model() const
{
    return roster_.model(setup_.section);
}

void RosterPage::build()
{
    setObjectName(QStringLiteral("page_") + setup_.page_name);
    setStyleSheet(QStringLiteral("#page_%1 { background: %2; }").arg(setup_.page_name, QLatin1String(BG_DARK)));

    // The button column: 140 wide, wider only when a language's button text needs it.
    auto* side = new QFrame(this);
    side->setObjectName(QStringLiteral("side_") + setup_.page_name);
    side->setMinimumWidth(140);
    side->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* side_layout = new QVBoxLayout(side);
    side_layout->setContentsMargins(0, 0, 0, 0);
    side_layout->setSpacing(0);
    auto add_button = [&](const QString& object_name, const QString& key) {
        auto* b = new QPushButton(side);
        b->setObjectName(object_name);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { background: #333; color: white; border: 0; padding: 5px 6px; margin: 4px; }"
                                        "QPushButton:hover { background: #444; }"
                                        "QPushButton:pressed { background: %1; }").arg(QLatin1String(ACCENT)));
        if (setup_.fill_column) {
            side_layout->addWidget(b);
        } else {
            b->setMinimumWidth(b->fontMetrics().averageCharWidth() * 14 + 20);
            side_layout->addWidget(b, 0, Qt::AlignHCenter);
        }
        buttons_.emplace_back(b, key);
        return b;
    };
    for (const auto& [object_name, key] : setup_.buttons)
        add_button(object_name, key);
#ifdef TAVIRO_HAVE_ARCHIVE
    // Install…: characters and stages from an archive (also dropped on the table).
    QPushButton* install = add_button(QStringLiteral("btn_%1_install").arg(setup_.prefix), QStringLiteral("archive_install"));
#endif
    side_layout->addStretch(1);

    table_ = make_roster_table(this, model(), setup_.table_name, setup_.widths);
#ifdef TAVIRO_HAVE_ARCHIVE
    attach_archive_install(context_, install, table_);
#endif
    QWidget* left = attach_roster_tools(context_, table_, side, buttons_, setup_.prefix, &filter_);
    connect(buttons_[0].first, &QAbstractButton::clicked, this, [this] { add(); });
    connect(buttons_[1].first, &QAbstractButton::clicked, this, [this] { edit(); });
    connect(buttons_[2].first, &QAbstractButton::clicked, this, [this] { auto_add(); });
    connect(buttons_[3].first, &QAbstractButton::clicked, this, [this] { delete_items(); });
    // The row double-clicked, wherever sorting shows it.
    connect(table_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) { edit_row(source_row_of(table_, index)); });
    // The same as the Delete button (which asks nothing either).
    auto* del = new QShortcut(QKeySequence(QKeySequence::Delete), table_);
    del->setContext(Qt::WidgetWithChildrenShortcut);
    connect(del, &QShortcut::activated, this, [this] { delete_items(); });

    if (setup_.code_page_choice) {
        // The roster's code page, below the buttons: detected, or the user's choice.
        code_page_label_ = new QLabel(side);
        code_page_label_->setObjectName(QStringLiteral("lbl_roster_code_page"));
        code_page_label_->setStyleSheet(QStringLiteral("color: %1; margin: 4px 4px 0 4px;").arg(QLatin1String(FG_GRAY)));
        code_page_label_->setWordWrap(true);
        auto* code_pages = new CodePageBox(side);
        code_pages->before_list = [this] { mark_code_page_refusals(); };
        code_page_combo_ = code_pages;
        code_page_combo_->setObjectName(QStringLiteral("roster_code_page"));
        code_page_combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        code_page_combo_->setMinimumContentsLength(16);
        code_page_label_->setBuddy(code_page_combo_);
        side_layout->addWidget(code_page_label_);
        side_layout->addWidget(code_page_combo_);
        connect(code_page_combo_, &QComboBox::activated, this, [this](int index) {
            QString reason;
            if (!roster_.set_roster_code_page_choice(code_page_combo_->itemData(index).toString(), &reason)) {
                // The box goes back to the code page that stands.
                fill_code_page_combo();
                context_.dialogs.warning(context_.window, t(QStringLiteral("roster_code_page")), reason);
            }
        });
        connect(&roster_, &Roster::reloaded, this, [this] {
            fill_code_page_combo();
            show_case_variants();
        });
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 4, 8);
    column->setSpacing(4);
    if (characters()) {
        // Another roster file whose name differs only in letter case: the
        // engine may read that one, so the page says which one is shown.
        case_variant_label_ = new QLabel(this);
        case_variant_label_->setObjectName(QStringLiteral("lbl_roster_case_variant"));
        case_variant_label_->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(FG_GRAY)));
        case_variant_label_->setWordWrap(true);
        case_variant_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        case_variant_label_->hide();
        column->addWidget(case_variant_label_);
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(left, 1);
    row->addWidget(side, 0);
    column->addLayout(row, 1);
}

void RosterPage::show_case_variants()
{
    if (!case_variant_label_)
        return;
    const QStringList& others = roster_.roster_case_variants;
    const bool shown = !others.isEmpty() && roster_.select_def_path;
    if (shown) {
        QStringList native;
        for (const QString& other : others)
            native << QDir::toNativeSeparators(other);
        case_variant_label_->setText(t(QStringLiteral("roster_case_variant"),
                                       {{QStringLiteral("path"), QDir::toNativeSeparators(*roster_.select_def_path)},
                                        {QStringLiteral("other"), native.join(QStringLiteral(", "))}}));
    }
    case_variant_label_->setVisible(shown);
}

void RosterPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        relabel();
    QFrame::changeEvent(event);
}

void RosterPage::relabel()
{
    for (const auto& [button, key] : buttons_) {
        button->setText(t(key));
        button->setToolTip(t(QStringLiteral("tip_") + button->objectName().mid(4))); // btn_char_auto: tip_char_auto
    }
    QStringList headers;
    for (const QString& key : setup_.header_keys)
        headers << t(key);
    model()->set_headers(headers);
    // A column is never narrower than its heading in the current language.
    QHeaderView* header = table_->header();
    for (int c = 0; c + 1 < header->count(); ++c)
        header->resizeSection(c, std::max(header->sectionSize(c), header->sectionSizeHint(c)));
    relabel_filter_box(filter_);
    table_->setAccessibleName(t(setup_.table_key));
    QAbstractButton* move_buttons[2] = {};
    for (const auto& [button, key] : buttons_) {
        if (key == QLatin1String("move_up"))
            move_buttons[0] = button;
        else if (key == QLatin1String("move_down"))
            move_buttons[1] = button;
    }
    rest_moves_while_sorted(table_, move_buttons[0], move_buttons[1]);
    RosterHistory::of(roster_)->relabel();
    if (code_page_label_)
        code_page_label_->setText(t(QStringLiteral("roster_code_page")));
    fill_code_page_combo();
    show_case_variants();
}

void RosterPage::fill_code_page_combo()
{
    if (!code_page_combo_)
        return;
    const QSignalBlocker block(code_page_combo_);
    code_page_combo_->clear();
    const QString detected = roster_.document()->detected_code_page();
    code_page_combo_->addItem(t(QStringLiteral("roster_code_page_auto"), {{QStringLiteral("code_page"), detected}}), QString());
    for (const QString& name : QStringList{QStringLiteral("UTF-8")} + legacy_code_page_names())
        code_page_combo_->addItem(name, name);
    code_page_refusals_marked_ = false;
    const int current = code_page_combo_->findData(roster_.roster_code_page_choice());
    code_page_combo_->setCurrentIndex(std::max(current, 0));
    code_page_combo_->setAccessibleName(t(QStringLiteral("roster_code_page")));
}

void RosterPage::mark_code_page_refusals()
{
    if (!code_page_combo_ || code_page_refusals_marked_)
        return;
    code_page_refusals_marked_ = true;
    // A code page the file does not read and write back the same in is
    // offered greyed, with the reason as its tooltip.
    auto* items = qobject_cast<QStandardItemModel*>(code_page_combo_->model());
    const RosterDocument* document = roster_.document();
    for (int i = 1; items && i < code_page_combo_->count(); ++i) {
        const QString refusal = document->code_page_refusal(code_page_combo_->itemData(i).toString());
        QStandardItem* item = items->item(i);
        item->setEnabled(refusal.isEmpty());
        item->setToolTip(refusal);
    }
}

void RosterPage::add()
{
    Workspace& ws = context_.workspace;
    const QStringList files = context_.dialogs.open_files(context_.window, t(setup_.add_title_key),
                                                          existing_subfolder(ws.base_path, setup_.folder), DEF_FILTER);
    const QString kind = characters() ? QStringLiteral("char") : QStringLiteral("stage");
    std::vector<QStringList> rows;
    for (const QString& file : files) {
        if (setup_.skip_intro_ending && is_intro_or_ending(file))
            continue;
        const QString rel = recorded_path(ws.base_path, file);
        const QString name = roster_.display_name_for_path(rel, kind);
        rows.push_back(characters() ? QStringList{name, QStringLiteral("random"), QStringLiteral("1"), rel} : QStringList{name, rel});
    }
    roster_.edit(setup_.buttons[0].second, [this, &rows] { model()->append_rows(std::move(rows)); });
    emit ws.settings_changed();
}

void RosterPage::auto_add()
{
    Workspace& ws = context_.workspace;
    const QString folder = existing_subfolder(ws.base_path, setup_.folder);
    if (folder.isEmpty())
        return;
    // The engine folder is listed once and the new rows are resolved from
    // that listing, in place of one listing of the folder per new file.
    const TreeListing tree = TreeListing::walk(ws.base_path);
    RosterResolver resolver(ws.base_path, &tree);
    const RosterSection section = setup_.section;
    const bool chars = characters();
    // No name in the new rows: the table reads each file's name once, for
    // all of them on every core.
    std::vector<QStringList> rows = new_definition_rows(ws.base_path, folder, *model(), setup_.skip_intro_ending, [chars](const QString& rel) {
        return chars ? QStringList{QString(), QStringLiteral("random"), QStringLiteral("1"), rel} : QStringList{QString(), rel};
    });
    roster_.edit(QStringLiteral("automatic"), [&] {
        model()->append_rows(std::move(rows), [this, section, &resolver](const QStringList& paths) {
            return roster_.describe_entries(section, paths, &resolver);
        });
    });
    emit ws.settings_changed();
}

void RosterPage::edit()
{
    // The selected row shown highest (the file's first when not sorted).
    edit_row(first_selected_source_row(table_));
}

void RosterPage::edit_row(int row)
{
    RosterTableModel* rows_model = model();
    if (row < 0 || row >= rows_model->rowCount())
        return;
    const int cell_count = rows_model->columnCount();
    QStringList cells = rows_model->row(row);
    while (cells.size() < cell_count)
        cells << QString();
    auto* dialog = new RosterEditDialog(context_.window, characters() ? RosterEditDialog::Kind::Character : RosterEditDialog::Kind::Stage,
                                        cells, context_.workspace.stage_choices, context_.workspace.base_path);
    // Follows the row if rows above it come or go while the dialog is open.
    const QPersistentModelIndex anchor(rows_model->index(row, 0));
    const QString path = cells[cell_count - 1];
    dialog->set_ok_handler([this, dialog, anchor, path, rows_model] {
        const QString name = dialog->name_text().trimmed();
        if (name.isEmpty()) {
            context_.dialogs.warning(dialog, t(QStringLiteral("edit")), t(QStringLiteral("name_empty")));
            return false;
        }
        if (characters()) {
            const QString stage = dialog->stage_text().trimmed();
            const QString order = dialog->order_text().trimmed();
            // Only a changed field is written, so only a changed one can be refused.
            const QStringList now = anchor.isValid() ? rows_model->row(anchor.row()) : QStringList();
            QString reason = roster_.document()->character_edit_refusal(stage == now.value(1) ? QString() : stage,
                                                                        order == now.value(2) ? QString() : order);
            // The row's line, its name and the stored name: one undo step.
            roster_.edit(QStringLiteral("edit"), [&] {
                if (reason.isEmpty() && anchor.isValid())
                    rows_model->set_row(anchor.row(), {name, stage, order, path}, &reason);
                if (reason.isEmpty())
                    roster_.set_char_display_override(path, name);
            });
            if (!reason.isEmpty()) {
                context_.dialogs.warning(dialog, t(QStringLiteral("edit")), reason);
                return false;
            }
        } else {
            roster_.edit(QStringLiteral("edit"), [&] {
                roster_.set_stage_display_override(path, name);
                if (anchor.isValid())
                    rows_model->set_row(anchor.row(), {name, path});
            });
        }
        emit context_.workspace.settings_changed();
        return true;
    });
    dialog->open();
}

void RosterPage::delete_items()
{
    RosterTableModel* rows_model = model();
    const std::vector<int> rows = selected_source_rows(table_);
    // Many rows at once are more likely a slip than a choice.
    if (rows.size() > 10
        && !context_.dialogs.question(context_.window, t(QStringLiteral("delete")),
                                      tn(QStringLiteral("roster_delete_many"), static_cast<long long>(rows.size()),
                                         {{QStringLiteral("count"), QString::number(rows.size())}})))
        return;
    const int path_column = rows_model->columnCount() - 1;
    QSet<QString> dropped;
    for (int r : rows)
        dropped.insert(_norm_rel(rows_model->cell(r, path_column)));
    Workspace& ws = context_.workspace;
    roster_.edit(QStringLiteral("delete"), [&] {
        drop_overrides(characters() ? ws.char_name_overrides : ws.stage_name_overrides, dropped);
        (characters() ? ws.char_names_given : ws.stage_names_given).subtract(dropped);
        rows_model->remove_rows(rows);
    });
    emit ws.settings_changed();
}

void RosterPage::add_character()
{
    if (is(RosterSection::Characters))
        add();
}

void RosterPage::add_stage()
{
    if (is(RosterSection::Stages))
        add();
}

void RosterPage::auto_add_characters()
{
    if (is(RosterSection::Characters))
        auto_add();
}

void RosterPage::auto_add_stages()
{
    if (is(RosterSection::Stages))
        auto_add();
}

void RosterPage::edit_character()
{
    if (is(RosterSection::Characters))
        edit();
}

void RosterPage::edit_stage()
{
    if (is(RosterSection::Stages))
        edit();
}

} // namespace taviro

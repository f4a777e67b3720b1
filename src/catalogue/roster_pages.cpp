// The Characters and Stages pages: the two roster tables with their side
// buttons, and the Add, Automatic, Edit and Delete actions.
#include "app/taviro_configurator.h"

#include "app/palette.h"
#include "catalogue/def_names.h"
#include "app/filter_box_widget.h"
#include "catalogue/edit_dialog.h"
#include "common/file_paths.h"
#include "catalogue/roster_document.h"
#include "catalogue/roster_resolver.h"
#include "common/tree_listing.h"
#include "catalogue/roster_table_model.h"
#include "catalogue/roster_tools_ui.h"
#include "catalogue/roster_view_widget.h"
#include "common/code_page_conversion.h"
#include "i18n/translations.h"

#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace taviro {

namespace {

// Given to display_name_for_path by the two Add actions, which fill the name cell themselves; the
// Automatic actions leave that cell empty and need no kind.
const QString CHAR_KIND = QStringLiteral("char");
const QString STAGE_KIND = QStringLiteral("stage");
const QString DEF_FILTER = QStringLiteral("DEF (*.def)");

// Both strings go through QString::fromLatin1, so they must stay plain Latin-1 literals. The key
// is kept beside the button and translated later, which lets one button follow a change of
// language.
struct SideButton {
    const char* object_name;
    const char* key;
};

// Rows that are no character (placeholders, filler, missing files) are drawn
// in grey; their tooltip says why. A row naming the same definition file as
// another row carries a warning sign; its tooltip names the other row.
class RosterRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call has to come first: it fills the palette, the icon and the feature flags from
    // the model, and would overwrite whatever was set here before it.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.data(RosterTableModel::NotCharacterRole).toString().isEmpty()) {
            // darker(140) divides the colour's brightness by 1.4. An unselected row therefore gets
            // a deeper grey than a selected one, whose text is drawn with HighlightedText.
            option->palette.setColor(QPalette::Text, QColor(QLatin1String(FG_GRAY)).darker(140));
            option->palette.setColor(QPalette::HighlightedText, QColor(QLatin1String(FG_GRAY)));
        }
        // The role holds the number of the other row, and 0 is a valid row. As toInt() also gives
        // 0 for an invalid QVariant, the model must answer a negative number for a row without a
        // twin. Only column 0 carries the sign.
        if (index.column() == 0 && index.data(RosterTableModel::DuplicateOfRole).toInt() >= 0) {
            const QStyle* style = option->widget ? option->widget->style() : nullptr;
            if (style) {
                option->icon = style->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, option->widget);
                // The base class sets this flag only when the model supplies a decoration. Without
                // it the style reserves no room for the icon and doesn't draw it.
                option->features |= QStyleOptionViewItem::HasDecoration;
                // A square as high as the text line keeps the sign from making its row taller than
                // the others, which matters because the table measures one row and uses that
                // height for them all.
                const int side = option->fontMetrics.height();
                option->decorationSize = QSize(side, side);
            }
        }
    }
};

// Builds the tree for either page. The caller creates the model first and keeps ownership of it,
// while the tree belongs to `page`. The number of widths must not exceed the model's columns.
RosterTableView* make_table(QWidget* page, RosterTableModel* model, const QString& object_name, const QString& accessible_name,
                            const std::vector<int>& widths)
{
    auto* tree = new RosterTableView(page);
    tree->setObjectName(object_name);
    tree->setAccessibleName(accessible_name);
    tree->setModel(model);
    // setItemDelegate takes no ownership, so the delegate is made a child of the tree and goes
    // away with it.
    tree->setItemDelegate(new RosterRowDelegate(tree));
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setUniformRowHeights(true);
    tree->setAllColumnsShowFocus(true);
    tree->setSortingEnabled(false);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->header()->setStretchLastSection(true);
    tree->header()->setSectionsMovable(false);
    // Works only after setModel, because the header has no sections before that. The last width is
    // a starting value at most, as the last section stretches over the space that is left.
    for (int c = 0; c < static_cast<int>(widths.size()); ++c)
        tree->header()->resizeSection(c, widths[static_cast<size_t>(c)]);
    return tree;
}

// The page frame: the table on the left, a 140-wide button column on the right.
QFrame* make_page(TaviroConfigurator& app, const QString& page_name, QWidget** side)
{
    // Creates the frame and its empty side column but no layout. The caller fills the column and
    // then joins both halves with lay_out_page, once the widget for the left half is known.
    auto* page = new QFrame(app.content);
    page->setObjectName(QStringLiteral("page_") + page_name);
    // The #page_ selector limits the background to this frame; a bare rule would pass down to the
    // table and the buttons inside it.
    page->setStyleSheet(QStringLiteral("#page_%1 { background: %2; }").arg(page_name, QLatin1String(BG_DARK)));
    auto* column = new QFrame(page);
    column->setObjectName(QStringLiteral("side_") + page_name);
    // 140 wide, wider only when a language's button text needs it.
    column->setMinimumWidth(140);
    // Fixed holds the column at its own size hint or the minimum, whichever is larger, so extra
    // window width goes to the table.
    column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    *side = column;
    app.pages.insert(page_name, page);
    return page;
}

// Returns the buttons with their keys in the order of `wanted`, and the page builders connect them
// by that position. The buttons have no text until relabel_roster_pages sets it. This also
// installs the column's layout, so it must run before anything is added to that layout.
ButtonKeyList make_side_buttons(QWidget* column, const std::vector<SideButton>& wanted,
                                bool fill_column)
{
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ButtonKeyList out;
    for (const SideButton& entry : wanted) {
        auto* b = new QPushButton(column);
        b->setObjectName(QString::fromLatin1(entry.object_name));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { background: #333; color: white; border: 0; padding: 5px 6px; margin: 4px; }"
                                        "QPushButton:hover { background: #444; }"
                                        "QPushButton:pressed { background: %1; }").arg(QLatin1String(ACCENT)));
        if (fill_column)
            layout->addWidget(b);
        else {
            // The 20 equals the style sheet's horizontal padding (6 + 6) plus its margins (4 + 4).
            // With an average character width of 7 the button is at least 7 * 14 + 20 = 118 pixels
            // wide.
            b->setMinimumWidth(b->fontMetrics().averageCharWidth() * 14 + 20);
            layout->addWidget(b, 0, Qt::AlignHCenter);
        }
        out.emplace_back(b, QString::fromLatin1(entry.key));
    }
    // The stretch pushes the buttons to the top. A widget appended to this layout afterwards lands
    // below the stretch, at the bottom of the column.
    layout->addStretch(1);
    return out;
}

// `table` is whatever belongs in the left half; the page builders pass the widget that
// attach_roster_tools returns, not the bare tree. Stretch 1 against 0 gives the left half the
// spare width.
void lay_out_page(QFrame* page, QWidget* table, QWidget* side)
{
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(8, 8, 4, 8);
    row->setSpacing(4);
    row->addWidget(table, 1);
    row->addWidget(side, 0);
}

// Selected rows of the model in table order; rows hidden by the filter are
// never selected.
std::vector<int> selected_rows(const QTreeView* table)
{
    return selected_source_rows(table);
}

// A match anywhere in the stem counts, whatever its case: "KFM_Intro2" is lowered to "kfm_intro2"
// and contains "intro". Applied to characters only, both in Add and in Automatic; stage files are
// taken whatever their name.
bool is_intro_or_ending(const QString& file)
{
    const QString stem = file_stem(file).toLower();
    return stem.contains(QLatin1String("intro")) || stem.contains(QLatin1String("ending"));
}

// Path as recorded for a chosen file: relative inside the engine folder, else
// the bare file name.
QString recorded_path(const QString& engine_folder, const QString& file)
{
    // With the engine in D:/game, D:/game/chars/kfm/kfm.def is recorded as chars/kfm/kfm.def,
    // while D:/other/kfm.def becomes just kfm.def.
    const QString rel = relative_inside(engine_folder, file);
    return rel.isEmpty() ? QFileInfo(file).fileName() : rel;
}

// An empty result means there is no such folder: Automatic then stops, and Add passes it on as the
// dialog's start folder.
QString existing_subfolder(const QString& engine_folder, const char* name)
{
    // QDir treats an empty path as the current working directory, so without this test a "chars"
    // folder there would be taken for the engine's.
    if (engine_folder.isEmpty())
        return {};
    const QString folder = QDir(engine_folder).filePath(QString::fromLatin1(name));
    return QFileInfo(folder).isDir() ? folder : QString();
}

// Rebuilds the map from the entries that stay, in the order they had. Keys are compared exactly,
// so the caller has to pass them in the form the map uses; delete_items passes the paths through
// _norm_rel.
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

} // namespace

// The steps depend on each other: the document before the model, the model before the table, the
// side buttons before the roster tools that receive them, and the layout last.
void TaviroConfigurator::build_characters_page()
{
    // Both pages edit one document. Whichever builder runs first creates it and the other finds it
    // here, so the two can be built in either order.
    if (!ws->roster_doc)
        ws->roster_doc = new RosterDocument(this);
    ws->char_model = new RosterTableModel(ws->roster_doc, RosterSection::Characters, this);
    ws->char_model->set_describe([this](const QStringList& paths) { return describe_entries(RosterSection::Characters, paths); });
    QWidget* side = nullptr;
    QFrame* page = make_page(*this, QStringLiteral("Characters"), &side);
    auto* table = make_table(page, ws->char_model, QStringLiteral("char_tree"), t(QStringLiteral("tab_characters")), {180, 120, 60, 400});
    char_tree = table;
    button_lists[QStringLiteral("char_btns")] = make_side_buttons(
        side, {{"btn_char_add", "add_character"}, {"btn_char_edit", "edit"}, {"btn_char_auto", "automatic"}, {"btn_char_delete", "delete"}},
        false);
    // Returns the widget that takes the table's place in the left half, so it has to be called
    // before lay_out_page.
    QWidget* left = attach_roster_tools(*this, table, side, button_lists[QStringLiteral("char_btns")], QStringLiteral("char"));
    const ButtonKeyList& buttons = button_lists[QStringLiteral("char_btns")];
    // Positions 0 to 3 follow the list given to make_side_buttons above. Reordering that list
    // means changing these connections too.
    connect(buttons[0].first, &QAbstractButton::clicked, this, [this] { add_character(); });
    connect(buttons[1].first, &QAbstractButton::clicked, this, [this] { edit_character(); });
    connect(buttons[2].first, &QAbstractButton::clicked, this, [this] { auto_add_characters(); });
    connect(buttons[3].first, &QAbstractButton::clicked, this, [this] { delete_items(char_tree); });
    // The index of the double-clicked cell is dropped, because edit_character finds its row
    // through the selection.
    connect(char_tree, &QTreeView::doubleClicked, this, [this] { edit_character(); });

    // The roster's code page, below the buttons: detected, or the user's choice.
    auto* code_page_label = new QLabel(side);
    code_page_label->setObjectName(QStringLiteral("lbl_roster_code_page"));
    code_page_label->setStyleSheet(QStringLiteral("color: %1; margin: 4px 4px 0 4px;").arg(QLatin1String(FG_GRAY)));
    code_page_label->setWordWrap(true);
    roster_code_page_combo = new QComboBox(side);
    roster_code_page_combo->setObjectName(QStringLiteral("roster_code_page"));
    // Sizes the box for 16 characters instead of its longest entry, so a long translated
    // "automatic" text doesn't widen the whole side column.
    roster_code_page_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    roster_code_page_combo->setMinimumContentsLength(16);
    code_page_label->setBuddy(roster_code_page_combo);
    // Registered by name because relabel_roster_pages looks the label up there to give it its
    // text; it has none at this point.
    w.insert(QStringLiteral("lbl_roster_code_page"), code_page_label);
    // The cast relies on make_side_buttons having installed a QVBoxLayout on this column.
    auto* side_layout = static_cast<QVBoxLayout*>(side->layout());
    side_layout->addWidget(code_page_label);
    side_layout->addWidget(roster_code_page_combo);
    fill_roster_code_page_combo();
    // `activated` is emitted only when the user picks an entry, so selecting the current entry
    // from code doesn't come back here as a new choice. The first entry carries a null string as
    // its data and stands for automatic detection.
    connect(roster_code_page_combo, &QComboBox::activated, this, [this](int index) {
        set_roster_code_page_choice(roster_code_page_combo->itemData(index).toString());
    });
    lay_out_page(page, left, side);
}

// Works like the Characters page but with two columns, so the path is cell 1 here and not cell 3.
// auto_add_stages, edit_stage and delete_items count on that position.
void TaviroConfigurator::build_stages_page()
{
    if (!ws->roster_doc)
        ws->roster_doc = new RosterDocument(this);
    ws->stage_model = new RosterTableModel(ws->roster_doc, RosterSection::Stages, this);
    ws->stage_model->set_describe([this](const QStringList& paths) { return describe_entries(RosterSection::Stages, paths); });
    QWidget* side = nullptr;
    QFrame* page = make_page(*this, QStringLiteral("Stages"), &side);
    auto* table = make_table(page, ws->stage_model, QStringLiteral("stage_tree"), t(QStringLiteral("tab_stages")), {280, 420});
    stage_tree = table;
    button_lists[QStringLiteral("stage_btns")] = make_side_buttons(
        side, {{"btn_stage_add", "add"}, {"btn_stage_edit", "edit"}, {"btn_stage_auto", "automatic"}, {"btn_stage_delete", "delete"}},
        true);
    QWidget* left = attach_roster_tools(*this, table, side, button_lists[QStringLiteral("stage_btns")], QStringLiteral("stage"));
    const ButtonKeyList& buttons = button_lists[QStringLiteral("stage_btns")];
    connect(buttons[0].first, &QAbstractButton::clicked, this, [this] { add_stage(); });
    connect(buttons[1].first, &QAbstractButton::clicked, this, [this] { edit_stage(); });
    connect(buttons[2].first, &QAbstractButton::clicked, this, [this] { auto_add_stages(); });
    connect(buttons[3].first, &QAbstractButton::clicked, this, [this] { delete_items(stage_tree); });
    connect(stage_tree, &QTreeView::doubleClicked, this, [this] { edit_stage(); });
    lay_out_page(page, left, side);
}

// Must run once after the pages are built, since the builders leave buttons and label without
// text, and again after each change of language. Parts that don't exist yet are skipped, so it
// also works with only one page built.
void TaviroConfigurator::relabel_roster_pages()
{
    for (const char* list : {"char_btns", "stage_btns"}) {
        auto it = button_lists.find(QString::fromLatin1(list));
        if (it == button_lists.end())
            continue;
        for (const auto& [button, key] : it->second)
            button->setText(t(key));
    }
    // The headings must stand in the order of the cells in a row: name, stage, order, path.
    if (ws->char_model)
        ws->char_model->set_headers({t(QStringLiteral("name")), t(QStringLiteral("stage")), t(QStringLiteral("order")), t(QStringLiteral("path"))});
    if (ws->stage_model)
        ws->stage_model->set_headers({t(QStringLiteral("name")), t(QStringLiteral("path"))});
    // A column is never narrower than its heading in the current language.
    for (QTreeView* tree : {char_tree, stage_tree}) {
        if (!tree)
            continue;
        QHeaderView* header = tree->header();
        // The new headings must already be set, as the size hint measures their text. A 60-wide
        // column whose heading needs 75 grows to 75, and it stays there when a shorter language
        // follows. The last column is left out because it stretches.
        for (int c = 0; c + 1 < header->count(); ++c)
            header->resizeSection(c, std::max(header->sectionSize(c), header->sectionSizeHint(c)));
    }
    for (const char* box : {"char_filter", "stage_filter"})
        relabel_filter_box(qobject_cast<QLineEdit*>(w.value(QString::fromLatin1(box))));
    if (char_tree)
        char_tree->setAccessibleName(t(QStringLiteral("tab_characters")));
    if (stage_tree)
        stage_tree->setAccessibleName(t(QStringLiteral("tab_stages")));
    if (auto* label = qobject_cast<QLabel*>(w.value(QStringLiteral("lbl_roster_code_page"))))
        label->setText(t(QStringLiteral("roster_code_page")));
    // The first entry is translated text with the detected code page in it, so the list is built
    // again rather than relabelled.
    fill_roster_code_page_combo();
}

// Rebuilds the list from scratch, so it can be called again whenever the language or the detected
// code page changes. It reads the stored choice and doesn't alter it.
void TaviroConfigurator::fill_roster_code_page_combo()
{
    if (!roster_code_page_combo)
        return;
    // Clearing and refilling moves the current index several times; the blocker keeps those steps
    // from reaching listeners as changes.
    const QSignalBlocker block(roster_code_page_combo);
    roster_code_page_combo->clear();
    const QString detected = ws->roster_doc ? ws->roster_doc->detected_code_page() : QString();
    roster_code_page_combo->addItem(t(QStringLiteral("roster_code_page_auto"), {{QStringLiteral("code_page"), detected}}), QString());
    roster_code_page_combo->addItem(QStringLiteral("UTF-8"), QStringLiteral("UTF-8"));
    for (const QString& name : legacy_code_page_names())
        roster_code_page_combo->addItem(name, name);
    // findData gives -1 for a choice that isn't in the list, and max(-1, 0) then selects entry 0,
    // automatic detection.
    const int current = roster_code_page_combo->findData(roster_code_page_choice());
    roster_code_page_combo->setCurrentIndex(std::max(current, 0));
    roster_code_page_combo->setAccessibleName(t(QStringLiteral("roster_code_page")));
}

// Collects the rows first and appends them in one call, which keeps several chosen files together
// as one change. Unlike Automatic, it doesn't compare the files with the rows already listed.
void TaviroConfigurator::add_character()
{
    const QStringList files = dialogs.open_files(root, t(QStringLiteral("add_character")),
                                                 existing_subfolder(ws->base_path, "chars"), DEF_FILTER);
    std::vector<QStringList> rows;
    for (const QString& file : files) {
        if (is_intro_or_ending(file))
            continue;
        const QString rel = recorded_path(ws->base_path, file);
        // Cells in column order: name, stage, order, path. A new character starts with a random
        // stage and order 1.
        rows.push_back({display_name_for_path(rel, CHAR_KIND), QStringLiteral("random"), QStringLiteral("1"), rel});
    }
    ws->char_model->append_rows(std::move(rows));
    save_settings();
    refresh_character_dropdowns();
}

// Same course as add_character, with two cells per row and no test for intro or ending files.
void TaviroConfigurator::add_stage()
{
    const QStringList files = dialogs.open_files(root, t(QStringLiteral("add")), existing_subfolder(ws->base_path, "stages"),
                                                 DEF_FILTER);
    std::vector<QStringList> rows;
    for (const QString& file : files) {
        const QString rel = recorded_path(ws->base_path, file);
        rows.push_back({display_name_for_path(rel, STAGE_KIND), rel});
    }
    ws->stage_model->append_rows(std::move(rows));
    save_settings();
    refresh_character_dropdowns();
}

namespace {

// Definition files below the folder that the table does not list yet (by
// normalised path), as rows built by `make_row`. Files come in path order, so
// the result does not depend on the order the file system lists them in.
template <typename MakeRow>
std::vector<QStringList> new_definition_rows(const QString& engine_folder, const QString& folder, const RosterTableModel& model,
                                             int path_column, bool skip_intro_ending, MakeRow make_row)
{
    // A listed entry counts by the file it resolves to ("kfm" is
    // chars/kfm/kfm.def) and by its own text.
    QSet<QString> known;
    // Up to two keys per row. For a row "kfm" these come from "kfm" and from chars/kfm/kfm.def, so
    // the file found on disk under the longer path counts as listed.
    known.reserve(model.rowCount() * 2);
    for (int r = 0; r < model.rowCount(); ++r) {
        known.insert(_norm_rel(model.cell(r, path_column)));
        // A row that resolves to no file has an empty file_rel, which would only add a meaningless
        // key.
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
    // Letter case decides only between paths that are otherwise equal. std::sort may leave equal
    // elements in any order, so without this second test the order of such a pair, and which of
    // two paths with the same key is kept below, could vary.
    std::sort(rels.begin(), rels.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    std::vector<QStringList> rows;
    for (const QString& rel : rels) {
        const QString key = _norm_rel(rel);
        if (known.contains(key))
            continue;
        // Recording the key at once also catches a second file in this same listing whose path
        // normalises to the same key; the first in sort order stays.
        known.insert(key);
        rows.push_back(make_row(rel));
    }
    return rows;
}

// For one Automatic: the engine folder listed once, and a resolver that
// answers from that listing, in place of one listing of chars/ per new file.
class ListedEngine {
public:
    // Writes the resolver's address into the caller's pointer for as long as this object lives, so
    // code that consults the pointer uses the prepared listing.
    ListedEngine(const QString& engine_folder, RosterResolver*& slot)
        : tree_(TreeListing::walk(engine_folder))
        , resolver_(engine_folder, &tree_)
        , slot_(slot)
    {
        slot_ = &resolver_;
    }
    // Clears the pointer before the resolver is destroyed. It is set to null and not to its
    // earlier value, so two of these objects must not overlap on one slot.
    ~ListedEngine() { slot_ = nullptr; }
    // A copy's resolver could still refer to the first object's tree, and its destructor would
    // clear a slot it hadn't filled.
    ListedEngine(const ListedEngine&) = delete;
    ListedEngine& operator=(const ListedEngine&) = delete;

private:
    // Declared before the resolver on purpose: members are built in this order and destroyed in
    // reverse, so the listing exists for the resolver's whole life.
    TreeListing tree_;
    RosterResolver resolver_;
    RosterResolver*& slot_;
};

} // namespace

void TaviroConfigurator::auto_add_characters()
{
    const QString folder = existing_subfolder(ws->base_path, "chars");
    if (folder.isEmpty())
        return;
    // Has to stay a named local. It lasts until the end of the function and so covers the scan,
    // the append and the refresh; an unnamed temporary would be gone after this line.
    const ListedEngine listed(ws->base_path, load_resolver);
    // No name in the new rows: the table reads each file's name once, for
    // all of them on every core.
    ws->char_model->append_rows(new_definition_rows(ws->base_path, folder, *ws->char_model, 3, true, [](const QString& rel) {
        return QStringList{QString(), QStringLiteral("random"), QStringLiteral("1"), rel};
    }));
    save_settings();
    refresh_character_dropdowns();
}

// Differs from the characters' version in the path column, 1 instead of 3, and in keeping files
// named like intros or endings. Without a stages folder it returns before saving anything.
void TaviroConfigurator::auto_add_stages()
{
    const QString folder = existing_subfolder(ws->base_path, "stages");
    if (folder.isEmpty())
        return;
    const ListedEngine listed(ws->base_path, load_resolver);
    ws->stage_model->append_rows(new_definition_rows(ws->base_path, folder, *ws->stage_model, 1, false, [](const QString& rel) {
        return QStringList{QString(), rel};
    }));
    save_settings();
    refresh_character_dropdowns();
}

// Edits one row, the first selected in table order, even when more are selected. The dialog
// doesn't block: this method returns while it is open, and the handler does the work later from
// the values it captured.
void TaviroConfigurator::edit_character()
{
    const std::vector<int> rows = selected_rows(char_tree);
    if (rows.empty())
        return;
    QStringList cells = ws->char_model->row(rows.front());
    // Works on a copy, so the model's row isn't changed. A row with two cells gets two empty ones,
    // and cells[3] below is then a valid access.
    while (cells.size() < 4)
        cells << QString();
    auto* dialog = new RosterEditDialog(root, RosterEditDialog::Kind::Character, cells);
    // Follows the row if rows above it come or go while the dialog is open.
    const QPersistentModelIndex anchor(ws->char_model->index(rows.front(), 0));
    const QString path = cells[3];
    // An empty name is refused before anything is changed. The path can't be edited here; it is
    // captured from the row and written back as it was.
    dialog->set_ok_handler([this, dialog, anchor, path] {
        const QString name = dialog->name_text().trimmed();
        if (name.isEmpty()) {
            dialogs.warning(dialog, t(QStringLiteral("edit")), t(QStringLiteral("name_empty")));
            return false;
        }
        // The override belongs to the path and not to the row, so it is stored even if the row has
        // been removed in the meantime.
        set_char_display_override(path, name);
        // If row 5 was opened and row 2 is deleted meanwhile, anchor.row() is 4 and the right row
        // is written. Once the row itself is gone the anchor is invalid and nothing is written to
        // the table.
        if (anchor.isValid())
            ws->char_model->set_row(anchor.row(), {name, dialog->stage_text().trimmed(), dialog->order_text().trimmed(), path});
        save_settings();
        refresh_character_dropdowns();
        return true;
    });
    dialog->open();
}

// Follows edit_character step by step with the two stage cells, name and path; the path is cell 1.
void TaviroConfigurator::edit_stage()
{
    const std::vector<int> rows = selected_rows(stage_tree);
    if (rows.empty())
        return;
    QStringList cells = ws->stage_model->row(rows.front());
    while (cells.size() < 2)
        cells << QString();
    auto* dialog = new RosterEditDialog(root, RosterEditDialog::Kind::Stage, cells);
    // Kept up to date by the model as rows come and go, where the plain number rows.front() would
    // soon point at another row.
    const QPersistentModelIndex anchor(ws->stage_model->index(rows.front(), 0));
    const QString path = cells[1];
    dialog->set_ok_handler([this, dialog, anchor, path] {
        const QString name = dialog->name_text().trimmed();
        if (name.isEmpty()) {
            dialogs.warning(dialog, t(QStringLiteral("edit")), t(QStringLiteral("name_empty")));
            return false;
        }
        set_stage_display_override(path, name);
        if (anchor.isValid())
            ws->stage_model->set_row(anchor.row(), {name, path});
        save_settings();
        refresh_character_dropdowns();
        return true;
    });
    dialog->open();
}

// Serves both pages and tells them apart by comparing the table pointer. For null or an unknown
// table there is no model and no row is removed.
void TaviroConfigurator::delete_items(QTreeView* table)
{
    const bool characters = table && table == char_tree;
    RosterTableModel* model = characters ? ws->char_model : (table && table == stage_tree ? ws->stage_model : nullptr);
    if (model) {
        const std::vector<int> rows = selected_rows(table);
        // The paths have to be read before remove_rows, as the row numbers are valid only for the
        // table as it stands now. A row too short to have a path adds no key.
        QSet<QString> dropped;
        for (int r : rows) {
            const QStringList& row = model->row(r);
            if (characters && row.size() >= 4)
                dropped.insert(_norm_rel(row[3]));
            else if (!characters && row.size() >= 2)
                dropped.insert(_norm_rel(row[1]));
        }
        // Removes the display names along with the rows, so a file added again later doesn't take
        // up its old custom name from this map.
        drop_overrides(characters ? ws->char_name_overrides : ws->stage_name_overrides, dropped);
        model->remove_rows(rows);
    }
    save_settings();
    if (characters)
        refresh_character_dropdowns();
}

} // namespace taviro

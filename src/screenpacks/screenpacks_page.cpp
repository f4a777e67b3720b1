// The ScreenPacks page: the list of screenpacks, the current and default
// screenpack, the lifebar and their actions.
#include "screenpacks/screenpacks_page.h"

#include "app/filter_box_widget.h"
#include "app/sort_header_ui.h"
#include "app/message_dialogs.h"
#include "app/palette.h"
#include "app/workspace.h"
#include "catalogue/def_names.h"
#include "common/file_paths.h"
#include "common/row_filter_model.h"
#include "common/row_table_model.h"
#include "engine_config/engine_config_files.h"
#include "engine_config/engine_motif.h"
#include "engine_config/video_settings.h"
#include "i18n/counted_texts.h"
#include "i18n/translations.h"
#include "screenpacks/preview_widget.h"
#include "screenpacks/screenpack_catalogue.h"

#include <QAbstractProxyModel>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>

namespace taviro {

namespace {

// An unset path and an empty one both mean that no screenpack is chosen.
bool has_text(const std::optional<QString>& value)
{
    return value && !value->isEmpty();
}

// Both sides are normalised before comparing, so different spellings of one path find the same
// row. The result is a row of the model, not of the filtered table, or -1.
int row_with_path(const RowTableModel* model, const QString& path)
{
    const QString key = _norm_rel(path);
    for (int r = 0; r < model->rowCount(); ++r)
        if (_norm_rel(model->cell(r, 1)) == key)
            return r;
    return -1;
}

// The path recorded for a chosen file: relative to the engine folder with
// forward slashes, or the full path when it lies outside.
QString recorded_path(const QString& engine_folder, const QString& file)
{
    // relative_inside() gives an empty string for a file outside the folder, and that selects the
    // full path.
    const QString rel = relative_inside(engine_folder, file);
    return rel.isEmpty() ? QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()) : rel;
}

// The Current or Default row for a path read from the settings file:
// "data/system.def" -> "data  (data/system.def)"; no folder part gives an
// empty folder name.
QString motif_caption(const QString& path)
{
    // Only the copy is rewritten, so the caption shows the path as it was stored:
    // "data\demo\system.def" gives the parent "data/demo" and the caption "demo
    // (data\demo\system.def)". When the parent has no slash, lastIndexOf() returns -1 and the
    // whole parent is the folder name.
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    QString folder;
    if (slash >= 0) {
        const QString parent = p.left(slash);
        folder = parent.mid(parent.lastIndexOf(QLatin1Char('/')) + 1);
    }
    return folder + QStringLiteral("  (") + path + QLatin1Char(')');
}

// The untranslated "(none)" lasts only until the constructor calls relabel(), which puts the
// translated word in its place.
QString initial_caption(const std::optional<QString>& path)
{
    return has_text(path) ? motif_caption(*path) : QStringLiteral("(none)");
}

} // namespace

// build() has to come first because relabel() writes to the widgets it creates.
ScreenPacksPage::ScreenPacksPage(const PageContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
{
    build();
    relabel();
}

// Creates the widgets mostly without visible words, which relabel() adds so that a language change
// can replace them. Signals are connected at the end, so filling in the starting values does not
// run the handlers.
void ScreenPacksPage::build()
{
    Workspace& ws = context_.workspace;
    // Column 0 holds the name and column 1 the path; the handlers read cells by these numbers.
    sp_model_ = new RowTableModel(2, this);
    // Checked once here and kept; set_image_support() can replace the answer later.
    sp_image_support_ = image_support_available();

    auto* page = this;
    setObjectName(QStringLiteral("page_ScreenPacks"));
    // A QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#page_ScreenPacks { background: %1; }").arg(QLatin1String(BG_DARK)));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    auto* upper = new QHBoxLayout();
    upper->setSpacing(8);
    sp_tree_ = new QTreeView(page);
    sp_tree_->setObjectName(QStringLiteral("sp_tree"));
    sp_tree_->setModel(sp_model_);
    sp_tree_->setRootIsDecorated(false);
    sp_tree_->setUniformRowHeights(true);
    sp_tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    sp_tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sp_tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sp_tree_->header()->setStretchLastSection(true);
    sp_tree_->setColumnWidth(0, 180);
    sp_tree_->setColumnWidth(1, 420);
    auto* sp_filter = new RowFilterModel({0, 1}, sp_tree_);
    filter_box_ = make_filter_box(page, "sp_filter", sp_tree_, sp_filter);
    sort_by_heading_clicks(sp_tree_, sp_filter);
    upper->addWidget(with_filter_box(page, filter_box_, sp_tree_), 1);

    auto* preview_column = new QWidget(page);
    preview_column->setObjectName(QStringLiteral("sp_preview_column"));
    // The 180-pixel preview box plus the 10-pixel margin on each side.
    preview_column->setFixedWidth(200);
    auto* preview_layout = new QVBoxLayout(preview_column);
    preview_layout->setContentsMargins(10, 0, 10, 0);
    preview_layout->setSpacing(6);
    sp_canvas_ = new PreviewCanvas(preview_column);
    sp_canvas_->setObjectName(QStringLiteral("sp_canvas"));
    preview_hint_ = new QLabel(preview_column);
    preview_hint_->setObjectName(QStringLiteral("sp_preview_hint"));
    preview_hint_->setStyleSheet(QStringLiteral("color: #888; ") + font_css(8));
    preview_hint_->setWordWrap(true);
    preview_hint_->setFixedWidth(180);
    preview_layout->addWidget(sp_canvas_);
    preview_layout->addWidget(preview_hint_);
    preview_layout->addStretch();
    upper->addWidget(preview_column);

    auto* button_column = new QWidget(page);
    button_column->setObjectName(QStringLiteral("sp_button_column"));
    button_column->setFixedWidth(140);
    auto* button_layout = new QVBoxLayout(button_column);
    button_layout->setContentsMargins(4, 0, 4, 0);
    button_layout->setSpacing(6);
    // Each call appends to the column, so the order of the calls below is the order on screen.
    auto side_button = [button_column, button_layout](const char* name) {
        auto* b = new QPushButton(button_column);
        b->setObjectName(QString::fromLatin1(name));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { background: #333; color: white; border: 0; padding: 5px 4px; } QPushButton:hover { background: #444; }"));
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button_layout->addWidget(b);
        return b;
    };
    add_ = side_button("btn_sp_add");
    delete_ = side_button("btn_sp_delete");
    automatic_ = side_button("btn_sp_auto");
    load_ = side_button("btn_sp_load");
    set_default_ = side_button("btn_sp_default");
    button_layout->addStretch();
    upper->addWidget(button_column);
    layout->addLayout(upper, 1);

    // Information panel: Current, Default and LifeBar rows.
    auto* info = new QFrame(page);
    info->setObjectName(QStringLiteral("sp_info_panel"));
    info->setStyleSheet(QStringLiteral("#sp_info_panel { background: %1; }").arg(QLatin1String(BG_PANEL)));
    auto* grid = new QGridLayout(info);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    auto caption = [info](const char* name) {
        auto* label = new QLabel(info);
        label->setObjectName(QString::fromLatin1(name));
        label->setStyleSheet(QStringLiteral("color: %1; ").arg(QLatin1String(FG_GRAY)) + font_css(9));
        return label;
    };
    auto value = [info](const char* name, const QString& text) {
        auto* label = new QLabel(text, info);
        label->setObjectName(QString::fromLatin1(name));
        label->setStyleSheet(QStringLiteral("color: white; ") + font_css(9));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    lbl_current_ = caption("lbl_current_sp");
    lbl_default_ = caption("lbl_default_sp");
    lbl_lifebar_ = caption("lbl_lifebar");
    current_motif_label_ = value("current_motif", initial_caption(ws.active_motif_path));
    engine_motif_label_ = value("current_engine_motif", QString());
    // Replaces the white style that value() has just set, so the engine's own choice looks
    // secondary to the current one.
    engine_motif_label_->setStyleSheet(QStringLiteral("color: %1; ").arg(QLatin1String(FG_GRAY)) + font_css(9));
    // Stays hidden until note_engine_screenpack() finds a screenpack to name.
    engine_motif_label_->hide();
    default_motif_label_ = value("default_motif", initial_caption(ws.default_motif_path));
    // The stored path goes in before textChanged is connected, so it is not written back to the
    // workspace.
    lifebar_entry_ = new QLineEdit(ws.lifebar_path, info);
    lifebar_entry_->setObjectName(QStringLiteral("lifebar_entry"));
    lifebar_entry_->setFrame(false);
    lifebar_entry_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: white; border: 0; padding: 3px 4px; }"
                                                 "QLineEdit:focus { border: 2px solid %2; }")
                                      .arg(QLatin1String(BG_DARK), QLatin1String(FOCUS_RING)));
    lifebar_entry_->setFixedWidth(lifebar_entry_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 48 + 10);
    browse_ = new QPushButton(info);
    browse_->setObjectName(QStringLiteral("btn_lb_browse"));
    browse_->setFlat(true);
    browse_->setCursor(Qt::PointingHandCursor);
    browse_->setStyleSheet(QStringLiteral("QPushButton { background: #444; color: white; border: 0; padding: 3px 12px; } QPushButton:hover { background: #555; }"));
    auto* lifebar_row = new QHBoxLayout();
    lifebar_row->setSpacing(8);
    lifebar_row->addWidget(lifebar_entry_);
    lifebar_row->addWidget(browse_);
    lifebar_row->addStretch();
    grid->addWidget(lbl_current_, 0, 0);
    auto* current_row = new QHBoxLayout();
    current_row->setSpacing(16);
    current_row->addWidget(current_motif_label_);
    current_row->addWidget(engine_motif_label_);
    current_row->addStretch();
    grid->addLayout(current_row, 0, 1);
    grid->addWidget(lbl_default_, 1, 0);
    grid->addWidget(default_motif_label_, 1, 1);
    grid->addWidget(lbl_lifebar_, 2, 0);
    grid->addLayout(lifebar_row, 2, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(info);

    // A view gets a new selection model whenever a model is set on it. This connection therefore
    // has to follow the filter setup above, or it could be left on a selection model that is no
    // longer used.
    connect(sp_tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { on_screenpack_select(); });
    // The index only shows that a row was hit; load_screenpack() works on the selected row, which
    // the first press of the double click has already set.
    connect(sp_tree_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            load_screenpack();
    });
    // Delete in the table does what the Delete button does.
    auto* del = new QShortcut(QKeySequence(QKeySequence::Delete), sp_tree_);
    // Limits the key to the table and its children, so pressing Delete in the lifebar field still
    // edits the text there.
    del->setContext(Qt::WidgetWithChildrenShortcut);
    connect(del, &QShortcut::activated, this, [this] { delete_screenpack(); });
    connect(sp_canvas_, &PreviewCanvas::clicked, this, [this] { enlarge_sp_preview(); });
    connect(add_, &QPushButton::clicked, this, [this] { add_screenpack(); });
    connect(delete_, &QPushButton::clicked, this, [this] { delete_screenpack(); });
    // A button press is not silent, so the user hears the result even when nothing was added.
    connect(automatic_, &QPushButton::clicked, this, [this] { auto_add_screenpacks(false); });
    connect(load_, &QPushButton::clicked, this, [this] { load_screenpack(); });
    connect(set_default_, &QPushButton::clicked, this, [this] { set_default_screenpack(); });
    // Each edit goes straight to the workspace, without saving it. Text set by set_lifebar_path()
    // also passes through here and writes the same value again.
    connect(lifebar_entry_, &QLineEdit::textChanged, this, [this](const QString& text) { context_.workspace.lifebar_path = text; });
    connect(browse_, &QPushButton::clicked, this, [this] { browse_lifebar(); });
}

void ScreenPacksPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        relabel();
    QWidget::changeEvent(event);
}

// Runs once from the constructor and again on each language change. Captions that name a
// screenpack are left alone; only those standing for no choice are translated anew.
void ScreenPacksPage::relabel()
{
    const Workspace& ws = context_.workspace;
    add_->setText(t(QStringLiteral("add")));
    delete_->setText(t(QStringLiteral("delete")));
    automatic_->setText(t(QStringLiteral("automatic")));
    load_->setText(t(QStringLiteral("load")));
    set_default_->setText(t(QStringLiteral("set_default")));
    add_->setToolTip(t(QStringLiteral("tip_sp_add")));
    delete_->setToolTip(t(QStringLiteral("tip_sp_delete")));
    automatic_->setToolTip(t(QStringLiteral("tip_sp_auto")));
    load_->setToolTip(t(QStringLiteral("tip_sp_load")));
    set_default_->setToolTip(t(QStringLiteral("tip_sp_default")));
    browse_->setToolTip(t(QStringLiteral("tip_lifebar_browse")));
    sp_model_->set_headers({t(QStringLiteral("name")), t(QStringLiteral("path"))});
    sp_tree_->setAccessibleName(t(QStringLiteral("tab_screenpacks")));
    relabel_filter_box(filter_box_);
    lifebar_entry_->setAccessibleName(t(QStringLiteral("lifebar")));
    sp_canvas_->setAccessibleName(t(QStringLiteral("sp_preview")));
    if (!has_text(ws.active_motif_path))
        set_current_motif(t(QStringLiteral("none")));
    if (!has_text(ws.default_motif_path))
        set_default_motif(t(QStringLiteral("none")));
    lbl_current_->setText(t(QStringLiteral("current_sp")) + QLatin1Char(':'));
    lbl_default_->setText(t(QStringLiteral("default_sp")) + QLatin1Char(':'));
    lbl_lifebar_->setText(t(QStringLiteral("lifebar")) + QLatin1Char(':'));
    preview_hint_->setText(t(QStringLiteral("click_to_enlarge")));
    // Rebuilt from the remembered path, so a language change does not read the engine's settings
    // again.
    engine_motif_label_->setText(t(QStringLiteral("sp_engine_motif"), {{QStringLiteral("path"), engine_motif_}}));
    browse_->setText(t(QStringLiteral("browse")));
}

// Nothing is redrawn here; the new value counts from the next selection or click on the preview.
void ScreenPacksPage::set_image_support(bool available)
{
    sp_image_support_ = available;
}

void ScreenPacksPage::set_current_motif(const QString& text)
{
    current_motif_label_->setText(text);
}

void ScreenPacksPage::set_default_motif(const QString& text)
{
    default_motif_label_->setText(text);
}

// Names the screenpack in the engine's own settings, but only while none is current on this page
// and an engine folder is known. Call it after changing active_motif_path, since that value
// decides whether the label appears.
void ScreenPacksPage::note_engine_screenpack()
{
    const Workspace& ws = context_.workspace;
    QString engine;
    if (!has_text(ws.active_motif_path) && !ws.base_path.isEmpty()) {
        const FlatConfig config = _read_flat_config_dict(_config_paths(ws.base_path));
        // The key is looked up under both spellings. A value of nothing but spaces ends up empty
        // after trimming and counts as no screenpack.
        if (const auto motif = _lookup_config(config, {QStringLiteral("Motif"), QStringLiteral("motif")}))
            engine = config_value_text(*motif).trimmed();
    }
    engine_motif_ = engine;
    engine_motif_label_->setText(t(QStringLiteral("sp_engine_motif"), {{QStringLiteral("path"), engine}}));
    engine_motif_label_->setVisible(!engine.isEmpty());
    // Sent with an empty text too, so that receivers can drop a name they showed before.
    emit engine_screenpack_changed(engine);
}

void ScreenPacksPage::set_lifebar_path(const QString& path)
{
    context_.workspace.lifebar_path = path;
    // setText() moves the cursor to the end and drops the undo history, so it is skipped when the
    // field already holds this text.
    if (lifebar_entry_->text() != path)
        lifebar_entry_->setText(path);
}

// Rows of sp_model_; the table shows them through its filter.
int ScreenPacksPage::selected_row() const
{
    // The selection uses the table's row numbers, which sorting and filtering change: the first
    // visible row may be row 5 of the model. It is mapped back because cell() and remove_rows()
    // need the model's own number.
    const QModelIndexList rows = sp_tree_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    const auto* filter = qobject_cast<const QAbstractProxyModel*>(sp_tree_->model());
    return filter ? filter->mapToSource(rows.first()).row() : rows.first().row();
}

// Takes a row of sp_model_, the same numbering that selected_row() returns, and makes it the only
// selected row.
void ScreenPacksPage::select_row(int row)
{
    const auto* filter = qobject_cast<const QAbstractProxyModel*>(sp_tree_->model());
    QModelIndex index = filter ? filter->mapFromSource(sp_model_->index(row, 0)) : sp_model_->index(row, 0);
    if (filter && !index.isValid()) {
        // The row is hidden by the filter: show every row again.
        filter_box_->clear();
        // Mapped again because the first index was invalid and showing the hidden rows may have
        // changed the positions.
        index = filter->mapFromSource(sp_model_->index(row, 0));
    }
    // This reaches on_screenpack_select() through selectionChanged, but only if the selection
    // really changes.
    sp_tree_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    sp_tree_->scrollTo(index);
}

// Saves the settings and then writes the engine's motif. The second step runs even if the first
// fails, and all reasons appear in one error dialog; the success text is shown only when both
// worked.
void ScreenPacksPage::persist_choice(const QString& title, const QString& text)
{
    QStringList failures;
    QString failure;
    // The receiver reports through a pointer to a local string, so it has to run before emit
    // returns. A queued connection would report too late and write to a string that may be gone.
    emit context_.workspace.settings_save_requested(&failure);
    if (!failure.isEmpty())
        failures << failure;
    QString reason;
    if (!write_engine_motif(context_.workspace, &reason))
        failures << reason;
    if (failures.isEmpty())
        context_.dialogs.info(context_.window, title, text);
    else
        context_.dialogs.error(context_.window, t(QStringLiteral("error")), failures.join(QLatin1Char('\n')));
}

// With silent set, neither the missing engine folder nor the number of new rows is reported. A
// given tree is passed on to the search in place of a new walk.
void ScreenPacksPage::auto_add_screenpacks(bool silent, const TreeListing* tree)
{
    const Workspace& ws = context_.workspace;
    if (ws.engine_folder_if_valid().isEmpty()) {
        if (!silent)
            context_.dialogs.warning(context_.window, t(QStringLiteral("error")), t(QStringLiteral("select_exe_first")));
        return;
    }
    QSet<QString> known;
    // The search leaves out paths in this set, so running it again adds no second row for a listed
    // screenpack.
    for (const QStringList& row : sp_model_->rows())
        known.insert(_norm_rel(row.value(1)));
    std::vector<QStringList> rows = search_screenpacks(ws.base_path, known, tree);
    // Counted before the rows are moved into the model, because afterwards the vector no longer
    // holds them reliably.
    const auto added = rows.size();
    sp_model_->append_rows(std::move(rows));
    // The search may have just added the row of the stored choice, so selection and captions are
    // brought up to date.
    restore_screenpack_ui();
    if (!silent)
        context_.dialogs.info(context_.window, t(QStringLiteral("automatic")),
                              tn(QStringLiteral("screenpacks_added"), static_cast<long long>(added)));
}

// Adds one chosen file to the list without making it current or default. A file that is already
// listed has its row selected instead, and the settings do not count as changed.
void ScreenPacksPage::add_screenpack()
{
    const Workspace& ws = context_.workspace;
    if (ws.engine_folder_if_valid().isEmpty()) {
        context_.dialogs.warning(context_.window, t(QStringLiteral("error")), t(QStringLiteral("select_exe_first")));
        return;
    }
    const QString file = context_.dialogs.open_file(context_.window, t(QStringLiteral("select_system_def")), ws.base_path,
                                                    QStringLiteral("system.def (system.def);;DEF (*.def);;") + t(QStringLiteral("filter_all"))
                                                        + QStringLiteral(" (*.*)"));
    if (file.isEmpty())
        return;
    // Recorded the same way as the rows of the automatic search, so the comparison below can
    // recognise a file found by either route.
    const QString path = recorded_path(ws.base_path, file);
    if (const int row = row_with_path(sp_model_, path); row >= 0) {
        select_row(row);
        return;
    }
    sp_model_->append_row({QFileInfo(file).absoluteDir().dirName(), path});
    emit context_.workspace.settings_changed();
}

// Removes the row and the choices that refer to it; the screenpack's files stay on disk.
void ScreenPacksPage::delete_screenpack()
{
    Workspace& ws = context_.workspace;
    const int row = selected_row();
    if (row < 0) {
        context_.dialogs.info(context_.window, t(QStringLiteral("delete")), t(QStringLiteral("select_screenpack")));
        return;
    }
    // Taken now because the row is gone by the time the default path is compared with it.
    const QString key = _norm_rel(sp_model_->cell(row, 1));
    const bool current = has_text(ws.active_motif_path) && _norm_rel(*ws.active_motif_path) == key;
    // The screenpack the matches start with is not dropped without a word.
    if (current
        && !context_.dialogs.question(context_.window, t(QStringLiteral("delete")),
                                      t(QStringLiteral("sp_delete_current"), {{QStringLiteral("name"), sp_model_->cell(row, 0)},
                                                                              {QStringLiteral("path"), sp_model_->cell(row, 1)}})))
        return;
    // Nothing has been changed up to this point, so answering no leaves the list and the choices
    // as they were.
    sp_model_->remove_rows({row});
    if (current) {
        ws.active_motif_path.reset();
        set_current_motif(t(QStringLiteral("none")));
        emit screenpack_changed(QString());
        // Comes after the reset above: with no current screenpack, the engine's own setting may be
        // shown again.
        note_engine_screenpack();
    }
    // The default is checked separately because one screenpack can be both current and default.
    // Only losing the current one needs a confirmation.
    if (has_text(ws.default_motif_path) && _norm_rel(*ws.default_motif_path) == key) {
        ws.default_motif_path.reset();
        set_default_motif(t(QStringLiteral("none")));
    }
    // With no row selected, on_screenpack_select() returns before it clears, so the box has to be
    // emptied here.
    clear_sp_preview();
    emit ws.settings_changed();
}

// Makes the selected screenpack current: workspace first, then label and signal, then the lifebar,
// and saving last. Receivers of screenpack_changed therefore already find the new path in the
// workspace.
void ScreenPacksPage::load_screenpack()
{
    Workspace& ws = context_.workspace;
    const int row = selected_row();
    if (row < 0) {
        context_.dialogs.info(context_.window, t(QStringLiteral("load")), t(QStringLiteral("select_screenpack")));
        return;
    }
    const QString name = sp_model_->cell(row, 0);
    const QString path = sp_model_->cell(row, 1);
    ws.active_motif_path = path;
    set_current_motif(motif_text(name, path));
    emit screenpack_changed(name);
    // Now that a current path is set, this hides the engine's label and sends an empty name for
    // it.
    note_engine_screenpack();
    // A lifebar is filled in only when the field is blank, so a path the user chose is never
    // replaced by loading.
    if (ws.lifebar_path.trimmed().isEmpty() && !ws.base_path.isEmpty()) {
        const QString lifebar = lifebar_beside(ws.base_path, path);
        if (!lifebar.isEmpty())
            set_lifebar_path(lifebar);
    }
    // Comes last so that the save and the engine's file are written with the new screenpack and
    // any lifebar found above.
    persist_choice(t(QStringLiteral("load")), t(QStringLiteral("screenpack_loaded")));
}

// The default also becomes the current screenpack when there is none yet; an existing current one
// is kept. The lifebar is not touched here.
void ScreenPacksPage::set_default_screenpack()
{
    Workspace& ws = context_.workspace;
    const int row = selected_row();
    if (row < 0) {
        context_.dialogs.info(context_.window, t(QStringLiteral("set_default")), t(QStringLiteral("select_screenpack")));
        return;
    }
    const QString name = sp_model_->cell(row, 0);
    const QString path = sp_model_->cell(row, 1);
    ws.default_motif_path = path;
    set_default_motif(motif_text(name, path));
    if (!has_text(ws.active_motif_path)) {
        ws.active_motif_path = path;
        set_current_motif(motif_text(name, path));
        emit screenpack_changed(name);
        note_engine_screenpack();
    }
    persist_choice(t(QStringLiteral("set_default")), t(QStringLiteral("screenpack_default")));
}

// Brings selection, captions and receivers in line with the stored paths, for example after new
// rows were added. The current screenpack is preferred and the default is the fallback. A fallback
// is only selected in the table and does not become current.
void ScreenPacksPage::restore_screenpack_ui()
{
    note_engine_screenpack();
    const Workspace& ws = context_.workspace;
    const bool has_current = has_text(ws.active_motif_path);
    const std::optional<QString> target = has_current ? ws.active_motif_path : ws.default_motif_path;
    // With neither path stored, receivers get an empty name and the selection stays as it is.
    if (!has_text(target)) {
        emit screenpack_changed(QString());
        return;
    }
    const int row = row_with_path(sp_model_, *target);
    if (row >= 0) {
        // Selecting a row that is already selected sends no selectionChanged, so the preview would
        // not be refreshed. The state is noted before select_row() and the handler is then called
        // directly.
        const bool already_selected = selected_row() == row;
        select_row(row);
        if (already_selected)
            on_screenpack_select();
        if (has_current) {
            const QString name = sp_model_->cell(row, 0);
            emit screenpack_changed(name);
            set_current_motif(motif_text(name, *ws.active_motif_path));
        }
    } else if (has_current) {
        // The current screenpack is not in the list, so its name comes from the path alone:
        // "data/demo/system.def" gives "demo". It stays current without a selected row.
        const QString name = holder_folder_name(*target);
        emit screenpack_changed(name);
        set_current_motif(motif_text(name, *ws.active_motif_path));
    }
}

void ScreenPacksPage::browse_lifebar()
{
    const Workspace& ws = context_.workspace;
    // An empty base path is kept empty, because QDir would otherwise take it as the program's
    // working directory.
    const QString data = ws.base_path.isEmpty() ? QString() : QDir(ws.base_path).filePath(QStringLiteral("data"));
    // The dialog opens in the data folder when there is one and in the engine folder otherwise.
    const QString start = !data.isEmpty() && QFileInfo(data).isDir() ? data : ws.base_path;
    const QString file = context_.dialogs.open_file(context_.window, t(QStringLiteral("select_lifebar")), start,
                                                    QStringLiteral("fight.def / DEF (fight.def *.def);;") + t(QStringLiteral("filter_all"))
                                                        + QStringLiteral(" (*.*)"));
    if (file.isEmpty())
        return;
    // Updates workspace and field before persist_choice(), which saves what the workspace holds.
    set_lifebar_path(recorded_path(ws.base_path, file));
    persist_choice(t(QStringLiteral("lifebar")), t(QStringLiteral("lifebar_set")));
}

} // namespace taviro

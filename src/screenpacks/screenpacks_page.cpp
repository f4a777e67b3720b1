// The ScreenPacks page: the list of screenpacks, the current and default
// screenpack, the lifebar and their actions.
#include "app/filter_box_widget.h"
#include "common/row_filter_model.h"
#include "app/taviro_configurator.h"
#include "engine_config/engine_motif.h"

#include "app/palette.h"
#include "catalogue/def_names.h"
#include "common/file_paths.h"
#include "common/row_table_model.h"
#include "i18n/translations.h"
#include "screenpacks/preview_widget.h"
#include "screenpacks/screenpack_catalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QAbstractProxyModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSet>
#include <QTreeView>
#include <QVBoxLayout>

namespace taviro {

namespace {

const QString SP_BUTTONS = QStringLiteral("sp_btns");

bool has_text(const std::optional<QString>& value)
{
    return value && !value->isEmpty();
}

// Rows of sp_model; the table shows them through its filter.
int selected_row(const QTreeView* tree)
{
    if (!tree || !tree->selectionModel())
        return -1;
    const QModelIndexList rows = tree->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    const auto* filter = qobject_cast<const QAbstractProxyModel*>(tree->model());
    return filter ? filter->mapToSource(rows.first()).row() : rows.first().row();
}

int row_with_path(const RowTableModel* model, const QString& path)
{
    const QString key = _norm_rel(path);
    for (int r = 0; r < model->rowCount(); ++r)
        if (_norm_rel(model->cell(r, 1)) == key)
            return r;
    return -1;
}

void select_row(QTreeView* tree, int row)
{
    const auto* filter = qobject_cast<const QAbstractProxyModel*>(tree->model());
    QModelIndex index = filter ? filter->mapFromSource(filter->sourceModel()->index(row, 0)) : tree->model()->index(row, 0);
    if (filter && !index.isValid()) {
        // The row is hidden by the filter: show every row again.
        if (auto* box = tree->parentWidget()->findChild<QLineEdit*>(QStringLiteral("sp_filter")))
            box->clear();
        index = filter->mapFromSource(filter->sourceModel()->index(row, 0));
    }
    tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tree->scrollTo(index);
}

// The path recorded for a chosen file: relative to the engine folder with
// forward slashes, or the full path when it lies outside.
QString recorded_path(const QString& engine_folder, const QString& file)
{
    const QString rel = relative_inside(engine_folder, file);
    return rel.isEmpty() ? QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()) : rel;
}

} // namespace

void TaviroConfigurator::build_screenpacks_page()
{
    sp_model = new RowTableModel(2, this);
    sp_image_support = image_support_available();

    auto* page = new QFrame(content);
    page->setObjectName(QStringLiteral("page_ScreenPacks"));
    page->setStyleSheet(QStringLiteral("#page_ScreenPacks { background: %1; }").arg(QLatin1String(BG_DARK)));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    auto* upper = new QHBoxLayout();
    upper->setSpacing(8);
    sp_tree = new QTreeView(page);
    sp_tree->setObjectName(QStringLiteral("sp_tree"));
    sp_tree->setModel(sp_model);
    sp_tree->setRootIsDecorated(false);
    sp_tree->setUniformRowHeights(true);
    sp_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    sp_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    sp_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sp_tree->header()->setStretchLastSection(true);
    sp_tree->setColumnWidth(0, 180);
    sp_tree->setColumnWidth(1, 420);
    QLineEdit* filter_box = make_filter_box(page, "sp_filter", sp_tree, new RowFilterModel({0, 1}, sp_tree));
    w.insert(QStringLiteral("sp_filter"), filter_box);
    connect(sp_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { on_screenpack_select(); });
    connect(sp_tree, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            load_screenpack();
    });
    upper->addWidget(with_filter_box(page, filter_box, sp_tree), 1);

    auto* preview_column = new QWidget(page);
    preview_column->setObjectName(QStringLiteral("sp_preview_column"));
    preview_column->setFixedWidth(200);
    auto* preview_layout = new QVBoxLayout(preview_column);
    preview_layout->setContentsMargins(10, 0, 10, 0);
    preview_layout->setSpacing(6);
    auto* canvas = new PreviewCanvas(preview_column);
    canvas->setObjectName(QStringLiteral("sp_canvas"));
    sp_canvas = canvas;
    connect(canvas, &PreviewCanvas::clicked, this, [this] { enlarge_sp_preview(); });
    auto* hint = new QLabel(preview_column);
    hint->setObjectName(QStringLiteral("sp_preview_hint"));
    hint->setStyleSheet(QStringLiteral("color: #888; ") + font_css(8));
    hint->setWordWrap(true);
    hint->setFixedWidth(180);
    preview_layout->addWidget(canvas);
    preview_layout->addWidget(hint);
    preview_layout->addStretch();
    upper->addWidget(preview_column);
    w.insert(QStringLiteral("sp_preview_hint"), hint);

    auto* button_column = new QWidget(page);
    button_column->setObjectName(QStringLiteral("sp_button_column"));
    button_column->setFixedWidth(140);
    auto* button_layout = new QVBoxLayout(button_column);
    button_layout->setContentsMargins(4, 0, 4, 0);
    button_layout->setSpacing(6);
    ButtonKeyList& sp_btns = button_lists[SP_BUTTONS];
    sp_btns.clear();
    const std::pair<const char*, const char*> buttons[] = {
        {"btn_sp_add", "add"}, {"btn_sp_delete", "delete"}, {"btn_sp_auto", "automatic"}, {"btn_sp_load", "load"}, {"btn_sp_default", "set_default"},
    };
    for (const auto& [name, key] : buttons) {
        auto* b = new QPushButton(button_column);
        b->setObjectName(QString::fromLatin1(name));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { background: #333; color: white; border: 0; padding: 5px 4px; } QPushButton:hover { background: #444; }"));
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button_layout->addWidget(b);
        sp_btns.emplace_back(b, QString::fromLatin1(key));
        w.insert(QString::fromLatin1(name), b);
    }
    button_layout->addStretch();
    connect(qobject_cast<QPushButton*>(sp_btns[0].first), &QPushButton::clicked, this, [this] { add_screenpack(); });
    connect(qobject_cast<QPushButton*>(sp_btns[1].first), &QPushButton::clicked, this, [this] { delete_screenpack(); });
    connect(qobject_cast<QPushButton*>(sp_btns[2].first), &QPushButton::clicked, this, [this] { auto_add_screenpacks(false); });
    connect(qobject_cast<QPushButton*>(sp_btns[3].first), &QPushButton::clicked, this, [this] { load_screenpack(); });
    connect(qobject_cast<QPushButton*>(sp_btns[4].first), &QPushButton::clicked, this, [this] { set_default_screenpack(); });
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
    QLabel* lbl_current = caption("lbl_current_sp");
    QLabel* lbl_default = caption("lbl_default_sp");
    QLabel* lbl_lifebar = caption("lbl_lifebar");
    current_motif_label = value("current_motif", current_motif);
    default_motif_label = value("default_motif", default_motif);
    lifebar_entry = new QLineEdit(ws->lifebar_path, info);
    lifebar_entry->setObjectName(QStringLiteral("lifebar_entry"));
    lifebar_entry->setFrame(false);
    lifebar_entry->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: white; border: 0; padding: 3px 4px; }"
                                                "QLineEdit:focus { border: 2px solid %2; }")
                                     .arg(QLatin1String(BG_DARK), QLatin1String(FOCUS_RING)));
    lifebar_entry->setFixedWidth(lifebar_entry->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 48 + 10);
    connect(lifebar_entry, &QLineEdit::textChanged, this, [this](const QString& text) { ws->lifebar_path = text; });
    auto* browse = new QPushButton(info);
    browse->setObjectName(QStringLiteral("btn_lb_browse"));
    browse->setFlat(true);
    browse->setCursor(Qt::PointingHandCursor);
    browse->setStyleSheet(QStringLiteral("QPushButton { background: #444; color: white; border: 0; padding: 3px 12px; } QPushButton:hover { background: #555; }"));
    connect(browse, &QPushButton::clicked, this, [this] { browse_lifebar(); });
    auto* lifebar_row = new QHBoxLayout();
    lifebar_row->setSpacing(8);
    lifebar_row->addWidget(lifebar_entry);
    lifebar_row->addWidget(browse);
    lifebar_row->addStretch();
    grid->addWidget(lbl_current, 0, 0);
    grid->addWidget(current_motif_label, 0, 1);
    grid->addWidget(lbl_default, 1, 0);
    grid->addWidget(default_motif_label, 1, 1);
    grid->addWidget(lbl_lifebar, 2, 0);
    grid->addLayout(lifebar_row, 2, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(info);
    w.insert(QStringLiteral("lbl_current_sp"), lbl_current);
    w.insert(QStringLiteral("lbl_default_sp"), lbl_default);
    w.insert(QStringLiteral("lbl_lifebar"), lbl_lifebar);
    w.insert(QStringLiteral("btn_lb_browse"), browse);

    pages.insert(QStringLiteral("ScreenPacks"), page);
}

void TaviroConfigurator::relabel_screenpacks_page()
{
    for (const auto& [button, key] : button_lists[SP_BUTTONS])
        button->setText(t(key));
    if (sp_model)
        sp_model->set_headers({t(QStringLiteral("name")), t(QStringLiteral("path"))});
    if (sp_tree)
        sp_tree->setAccessibleName(t(QStringLiteral("tab_screenpacks")));
    relabel_filter_box(qobject_cast<QLineEdit*>(w.value(QStringLiteral("sp_filter"))));
    if (lifebar_entry)
        lifebar_entry->setAccessibleName(t(QStringLiteral("lifebar")));
    if (sp_canvas)
        sp_canvas->setAccessibleName(t(QStringLiteral("sp_preview")));
    if (!has_text(ws->active_motif_path))
        set_current_motif(t(QStringLiteral("none")));
    if (!has_text(ws->default_motif_path))
        set_default_motif(t(QStringLiteral("none")));
    auto label = [this](const char* name, const QString& text) {
        if (auto* l = qobject_cast<QLabel*>(w.value(QString::fromLatin1(name))))
            l->setText(text);
    };
    label("lbl_current_sp", t(QStringLiteral("current_sp")) + QLatin1Char(':'));
    label("lbl_default_sp", t(QStringLiteral("default_sp")) + QLatin1Char(':'));
    label("lbl_lifebar", t(QStringLiteral("lifebar")) + QLatin1Char(':'));
    label("sp_preview_hint", t(QStringLiteral("click_to_enlarge")));
    if (auto* b = qobject_cast<QPushButton*>(w.value(QStringLiteral("btn_lb_browse"))))
        b->setText(t(QStringLiteral("browse")));
}

void TaviroConfigurator::set_current_motif(const QString& text)
{
    current_motif = text;
    if (current_motif_label)
        current_motif_label->setText(text);
}

void TaviroConfigurator::set_default_motif(const QString& text)
{
    default_motif = text;
    if (default_motif_label)
        default_motif_label->setText(text);
}

void TaviroConfigurator::set_lifebar_path(const QString& path)
{
    ws->lifebar_path = path;
    if (lifebar_entry && lifebar_entry->text() != path)
        lifebar_entry->setText(path);
}

namespace {

// Saves the settings file and the engine config files; the success box only
// when both were written, else an error box with every reason.
void persist_choice(TaviroConfigurator& app, const QString& title, const QString& text)
{
    QStringList failures;
    QString reason;
    if (!app.save_settings(&reason))
        failures << QDir::toNativeSeparators(app.settings_file) + QStringLiteral(": ") + reason;
    reason.clear();
    if (!write_engine_motif(*app.ws, &reason))
        failures << reason;
    if (failures.isEmpty())
        app.dialogs.info(app.root, title, text);
    else
        app.dialogs.error(app.root, t(QStringLiteral("error")), failures.join(QLatin1Char('\n')));
}

} // namespace

void TaviroConfigurator::auto_add_screenpacks(bool silent, const TreeListing* tree)
{
    if (!sp_model)
        return;
    if (ws->engine_folder_if_valid().isEmpty()) {
        if (!silent)
            dialogs.warning(root, t(QStringLiteral("error")), t(QStringLiteral("select_exe_first")));
        return;
    }
    QSet<QString> known;
    for (const QStringList& row : sp_model->rows())
        known.insert(_norm_rel(row.value(1)));
    std::vector<QStringList> rows = search_screenpacks(ws->base_path, known, tree);
    const auto added = rows.size();
    sp_model->append_rows(std::move(rows));
    restore_screenpack_ui();
    if (!silent)
        dialogs.info(root, t(QStringLiteral("automatic")), t(QStringLiteral("added")) + QStringLiteral(": ") + QString::number(added));
}

void TaviroConfigurator::add_screenpack()
{
    if (ws->engine_folder_if_valid().isEmpty()) {
        dialogs.warning(root, t(QStringLiteral("error")), t(QStringLiteral("select_exe_first")));
        return;
    }
    const QString file = dialogs.open_file(root, t(QStringLiteral("select_system_def")), ws->base_path,
                                           QStringLiteral("system.def (system.def);;DEF (*.def);;") + t(QStringLiteral("filter_all"))
                                               + QStringLiteral(" (*.*)"));
    if (file.isEmpty())
        return;
    const QString path = recorded_path(ws->base_path, file);
    if (const int row = row_with_path(sp_model, path); row >= 0) {
        select_row(sp_tree, row);
        return;
    }
    sp_model->append_row({QFileInfo(file).absoluteDir().dirName(), path});
    save_settings();
}

void TaviroConfigurator::delete_screenpack()
{
    const int row = selected_row(sp_tree);
    if (row < 0) {
        dialogs.info(root, t(QStringLiteral("delete")), t(QStringLiteral("select_screenpack")));
        return;
    }
    const QString key = _norm_rel(sp_model->cell(row, 1));
    sp_model->remove_rows({row});
    if (has_text(ws->active_motif_path) && _norm_rel(*ws->active_motif_path) == key) {
        ws->active_motif_path.reset();
        set_current_motif(t(QStringLiteral("none")));
        if (sp_label)
            sp_label->setText(t(QStringLiteral("not_loaded")));
    }
    if (has_text(ws->default_motif_path) && _norm_rel(*ws->default_motif_path) == key) {
        ws->default_motif_path.reset();
        set_default_motif(t(QStringLiteral("none")));
    }
    clear_sp_preview();
    save_settings();
}

void TaviroConfigurator::load_screenpack()
{
    const int row = selected_row(sp_tree);
    if (row < 0) {
        dialogs.info(root, t(QStringLiteral("load")), t(QStringLiteral("select_screenpack")));
        return;
    }
    const QString name = sp_model->cell(row, 0);
    const QString path = sp_model->cell(row, 1);
    ws->active_motif_path = path;
    set_current_motif(motif_text(name, path));
    if (sp_label)
        sp_label->setText(name);
    if (ws->lifebar_path.trimmed().isEmpty() && !ws->base_path.isEmpty()) {
        const QString lifebar = lifebar_beside(ws->base_path, path);
        if (!lifebar.isEmpty())
            set_lifebar_path(lifebar);
    }
    persist_choice(*this, t(QStringLiteral("load")), t(QStringLiteral("screenpack_loaded")));
}

void TaviroConfigurator::set_default_screenpack()
{
    const int row = selected_row(sp_tree);
    if (row < 0) {
        dialogs.info(root, t(QStringLiteral("set_default")), t(QStringLiteral("select_screenpack")));
        return;
    }
    const QString name = sp_model->cell(row, 0);
    const QString path = sp_model->cell(row, 1);
    ws->default_motif_path = path;
    set_default_motif(motif_text(name, path));
    if (!has_text(ws->active_motif_path)) {
        ws->active_motif_path = path;
        set_current_motif(motif_text(name, path));
        if (sp_label)
            sp_label->setText(name);
    }
    persist_choice(*this, t(QStringLiteral("set_default")), t(QStringLiteral("screenpack_default")));
}

void TaviroConfigurator::restore_screenpack_ui()
{
    if (!sp_model || !sp_tree)
        return;
    const bool has_current = has_text(ws->active_motif_path);
    const std::optional<QString> target = has_current ? ws->active_motif_path : ws->default_motif_path;
    if (!has_text(target)) {
        if (sp_label)
            sp_label->setText(t(QStringLiteral("not_loaded")));
        return;
    }
    const int row = row_with_path(sp_model, *target);
    if (row >= 0) {
        const bool already_selected = selected_row(sp_tree) == row;
        select_row(sp_tree, row);
        if (already_selected)
            on_screenpack_select();
        if (has_current) {
            const QString name = sp_model->cell(row, 0);
            if (sp_label)
                sp_label->setText(name);
            set_current_motif(motif_text(name, *ws->active_motif_path));
        }
    } else if (has_current) {
        const QString name = holder_folder_name(*target);
        if (sp_label)
            sp_label->setText(name);
        set_current_motif(motif_text(name, *ws->active_motif_path));
    }
}

void TaviroConfigurator::browse_lifebar()
{
    const QString data = ws->base_path.isEmpty() ? QString() : QDir(ws->base_path).filePath(QStringLiteral("data"));
    const QString start = !data.isEmpty() && QFileInfo(data).isDir() ? data : ws->base_path;
    const QString file = dialogs.open_file(root, t(QStringLiteral("select_lifebar")), start,
                                           QStringLiteral("fight.def / DEF (fight.def *.def);;") + t(QStringLiteral("filter_all"))
                                               + QStringLiteral(" (*.*)"));
    if (file.isEmpty())
        return;
    set_lifebar_path(recorded_path(ws->base_path, file));
    persist_choice(*this, t(QStringLiteral("lifebar")), t(QStringLiteral("lifebar_set")));
}

} // namespace taviro

// Characters and Stages pages. (Placeholder frames until the catalogue lands.)
#include "app/taviro_configurator.h"

#include "common/row_table_model.h"

#include <QFrame>
#include <QTreeView>
#include <QVBoxLayout>

namespace taviro {

static QFrame* empty_page(TaviroConfigurator& app, const QString& name)
{
    auto* page = new QFrame(app.content);
    page->setObjectName(QStringLiteral("page_") + name);
    new QVBoxLayout(page);
    app.pages.insert(name, page);
    return page;
}

void TaviroConfigurator::build_characters_page()
{
    char_model = new RowTableModel(4, this);
    empty_page(*this, QStringLiteral("Characters"));
}

void TaviroConfigurator::build_stages_page()
{
    stage_model = new RowTableModel(2, this);
    empty_page(*this, QStringLiteral("Stages"));
}

QString TaviroConfigurator::abs_from_rel(const QString& rel) const { return rel; }
QString TaviroConfigurator::display_name_for_path(const QString& rel_path, const QString&) const { return rel_path; }
void TaviroConfigurator::set_char_display_override(const QString&, const QString&) {}
void TaviroConfigurator::set_stage_display_override(const QString&, const QString&) {}
bool TaviroConfigurator::load_select_def(QString*) { return true; }
bool TaviroConfigurator::save_section(const QString&, QString*) { return true; }
void TaviroConfigurator::add_character() {}
void TaviroConfigurator::add_stage() {}
void TaviroConfigurator::auto_add_characters() {}
void TaviroConfigurator::auto_add_stages() {}
void TaviroConfigurator::edit_character() {}
void TaviroConfigurator::edit_stage() {}
void TaviroConfigurator::delete_items(QTreeView*) {}
void TaviroConfigurator::refresh_character_dropdowns() {}
QString TaviroConfigurator::resolve_char_path(const QString& name) const { return char_launch_map.value(name, name); }
void TaviroConfigurator::relabel_roster_pages() {}

void TaviroConfigurator::forget_roster()
{
    select_def_path.reset();
    roster_loaded = false;
    if (char_model)
        char_model->clear();
    if (stage_model)
        stage_model->clear();
}

} // namespace taviro

// ScreenPacks page. (Placeholder frame until the screenpack work lands.)
#include "app/taviro_configurator.h"

#include "common/row_table_model.h"

#include <QFrame>
#include <QVBoxLayout>

namespace taviro {

void TaviroConfigurator::build_screenpacks_page()
{
    sp_model = new RowTableModel(2, this);
    auto* page = new QFrame(content);
    page->setObjectName(QStringLiteral("page_ScreenPacks"));
    new QVBoxLayout(page);
    pages.insert(QStringLiteral("ScreenPacks"), page);
}

void TaviroConfigurator::auto_add_screenpacks(bool) {}
void TaviroConfigurator::restore_screenpack_ui() {}
void TaviroConfigurator::relabel_screenpacks_page() {}

} // namespace taviro

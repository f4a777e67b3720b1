// Video settings page. (Placeholder frame until the engine-config work lands.)
#include "app/taviro_configurator.h"

#include <QFrame>
#include <QVBoxLayout>

namespace taviro {

void TaviroConfigurator::build_config_ini_page()
{
    auto* page = new QFrame(content);
    page->setObjectName(QStringLiteral("page_Config"));
    new QVBoxLayout(page);
    pages.insert(QStringLiteral("Taviro Config.ini"), page);
}

bool TaviroConfigurator::write_engine_motif(QString*) { return true; }
void TaviroConfigurator::relabel_config_page() {}

} // namespace taviro

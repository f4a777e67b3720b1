// Quick Versus page. (Placeholder frame until the versus work lands.)
#include "app/taviro_configurator.h"

#include <QFrame>
#include <QSpinBox>
#include <QVBoxLayout>

namespace taviro {

void TaviroConfigurator::build_quick_versus_page()
{
    auto* page = new QFrame(content);
    page->setObjectName(QStringLiteral("page_QuickVersus"));
    new QVBoxLayout(page);
    pages.insert(QStringLiteral("Quick Versus"), page);
}

void TaviroConfigurator::refresh_music_list(bool) {}
void TaviroConfigurator::relabel_quick_versus_page() {}
QString TaviroConfigurator::diff_var() const { return diff_spin ? diff_spin->text() : QStringLiteral("4"); }

} // namespace taviro

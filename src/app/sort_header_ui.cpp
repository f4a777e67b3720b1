#include "sort_header_ui.h"

#include "common/row_filter_model.h"

#include <QHeaderView>
#include <QTreeView>

namespace taviro {

void sort_by_heading_clicks(QTreeView* table, RowFilterModel* proxy)
{
    QHeaderView* header = table->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // The header turns its arrow itself before it tells of the click; the
    // arrow then shows what the filter does.
    QObject::connect(header, &QHeaderView::sectionClicked, proxy, [header, proxy](int column) {
        proxy->cycle_sort(column);
        header->setSortIndicator(proxy->is_sorted() ? proxy->sortColumn() : -1, proxy->sortOrder());
    });
}

} // namespace taviro

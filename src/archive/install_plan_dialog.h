#pragma once
// The plan shown before an archive is installed: each item's name, where it
// goes, its size and what already exists there, with Replace / Keep both /
// Skip for an item whose place is taken, and the entries left out and why.
// Nothing is written until Install is pressed.

#include "archive/install_plan.h"

#include <QDialog>

class QLabel;
class QTreeWidget;
class QPushButton;
class QTableWidget;

namespace taviro {

class InstallPlanDialog : public QDialog {
    Q_OBJECT
public:
    // Edits the items' choices in `plan`, which must outlive the dialog.
    InstallPlanDialog(QWidget* parent, InstallPlan& plan, const QString& archive_name);

protected:
    void changeEvent(QEvent* event) override;

private:
    void relabel();
    void show_row(int row);

    InstallPlan& plan_;
    QString archive_name_;
    QLabel* intro_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* refused_label_ = nullptr;
    QTreeWidget* refused_ = nullptr;
    QPushButton* install_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The text of a choice in the current language.
QString plan_choice_text(PlanChoice choice);

} // namespace taviro

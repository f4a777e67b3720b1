#pragma once
// The Characters and Stages pages: one class shown twice, once for each
// section of the roster. A page shows its section's table with the filter
// line, and a side column with Add, Edit, Automatic, Delete and the roster
// tools (the Characters page also the roster's code page). Its actions edit
// the shared roster (src/catalogue/roster.h), each as one step that Undo
// takes back; Save writes it.

#include "app/page_context.h"
#include "catalogue/roster_document.h"
#include "catalogue/roster_tools_ui.h"

#include <QFrame>
#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace taviro {

class Roster;
class RosterTableModel;
class RosterTableView;

// What tells the two pages apart.
struct RosterPageSetup {
    RosterSection section = RosterSection::Characters;
    QString page_name;       // "Characters": object name page_<name>, side column side_<name>
    QString table_name;      // the table's object name
    QString table_key;       // the table's accessible name (translation key)
    QString prefix;          // "char": the filter line <prefix>_filter, tool buttons btn_<prefix>_up ...
    QStringList header_keys; // column headings (translation keys)
    std::vector<int> widths; // column widths
    // Add, Edit, Automatic, Delete: object name and translation key.
    std::vector<std::pair<QString, QString>> buttons;
    bool fill_column = false;    // buttons as wide as the column (else 14 characters)
    QString add_title_key;       // the Add dialog's title
    QString folder;              // the engine's subfolder Add starts in and Automatic walks
    bool skip_intro_ending = false; // files named like intros and endings are no characters
    bool code_page_choice = false;  // offers the roster's code page below the buttons

    static RosterPageSetup characters();
    static RosterPageSetup stages();
};

class RosterPage : public QFrame {
    Q_OBJECT
public:
    RosterPage(const PageContext& context, const RosterPageSetup& setup, QWidget* parent = nullptr);

    RosterSection section() const { return setup_.section; }

    // The page's buttons (Add, Automatic, Edit with a double-click on a row,
    // Delete with the Delete key).
    void add();
    void auto_add();
    void edit();
    void delete_items();
    // The same under the names of each page's actions; each acts only on
    // its own page.
    void add_character();
    void add_stage();
    void auto_add_characters();
    void auto_add_stages();
    void edit_character();
    void edit_stage();

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    void relabel();
    void fill_code_page_combo();
    // Greys the code pages the roster would not read and write back the same
    // in (once per filling; done when the box's list opens).
    void mark_code_page_refusals();
    // Names the roster files beside the shown one that differ only in letter case.
    void show_case_variants();
    // Opens the edit dialog on a row of the roster model.
    void edit_row(int row);
    bool is(RosterSection section) const { return setup_.section == section; }
    bool characters() const { return is(RosterSection::Characters); }
    RosterTableModel* model() const;

    PageContext context_;
    RosterPageSetup setup_;
    Roster& roster_;
    RosterTableView* table_ = nullptr;
    QLineEdit* filter_ = nullptr;
    RosterButtonList buttons_;
    QLabel* code_page_label_ = nullptr;
    QComboBox* code_page_combo_ = nullptr;
    bool code_page_refusals_marked_ = false;
    QLabel* case_variant_label_ = nullptr;
};

} // namespace taviro

#pragma once
// The edit dialog of the Characters and Stages pages: a modal window opened
// without a nested event loop. It changes nothing by itself; OK asks the
// owner's handler, which applies the change or refuses it (and the dialog
// then stays open). A character's Stage and Order are checked as they are
// typed: what the roster line cannot hold is named next to the field and OK
// rests until it is mended.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace taviro {

class ChoiceListModel;
class RosterResolver;

class RosterEditDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Character, Stage };

    // `cells` is the row: Name, Stage, Order, Path for a character; Name,
    // Path for a stage. A character's Stage box offers `stage_choices` (the
    // stage choice texts, "random" first); typed stage files are looked for
    // in `engine_folder`.
    RosterEditDialog(QWidget* parent, Kind kind, const QStringList& cells, const QStringList& stage_choices = {},
                     const QString& engine_folder = {});
    ~RosterEditDialog() override;

    // Called on OK; returning true closes the dialog.
    void set_ok_handler(std::function<bool()> handler) { on_ok_ = std::move(handler); }

    QString name_text() const;
    // What goes into the roster line: a picked stage's path (or "random"),
    // else the text as typed. Empty for a stage.
    QString stage_text() const;
    QString order_text() const; // empty for a stage

protected:
    void changeEvent(QEvent* event) override;

private:
    QLineEdit* add_entry(QGridLayout* grid, int row, const QString& label_key, const QString& object_name,
                         const QString& text, int width_chars);
    QComboBox* add_stage_box(QGridLayout* grid, int row, const QString& text, const QStringList& stage_choices);
    QLabel* add_reason(QGridLayout* grid, int row, const QString& object_name);
    // Checks Stage and Order, shows the reasons and rests OK while one refuses.
    void check_fields();
    void fit_height();
    void confirm();

    std::function<bool()> on_ok_;
    QLabel* hint_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* stage_box_ = nullptr;
    QLineEdit* order_ = nullptr;
    QLineEdit* path_ = nullptr;
    QLabel* stage_reason_ = nullptr;
    QLabel* order_reason_ = nullptr;
    QPushButton* ok_ = nullptr;
    ChoiceListModel* stage_list_ = nullptr;
    QStringList stage_choices_;
    std::unique_ptr<RosterResolver> resolver_;
    int wrap_ = 0;
    QSize base_size_;
    // Each entry's caption and the key of its text.
    std::vector<std::tuple<QLabel*, QWidget*, QString>> labels_;
};

// Why `order` (trimmed) cannot be a roster order, or empty: it is empty or a
// whole number from 1.
QString roster_order_refusal(const QString& order);

} // namespace taviro

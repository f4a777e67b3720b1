#pragma once
// The edit dialog of the Characters and Stages pages: a modal window opened
// without a nested event loop. It changes nothing by itself; OK asks the
// owner's handler, which applies the change or refuses it (and the dialog
// then stays open).

#include <QDialog>
#include <QStringList>
#include <functional>
#include <tuple>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace taviro {

class RosterEditDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Character, Stage };

    // `cells` is the row: Name, Stage, Order, Path for a character; Name,
    // Path for a stage.
    RosterEditDialog(QWidget* parent, Kind kind, const QStringList& cells);

    // Called on OK; returning true closes the dialog.
    void set_ok_handler(std::function<bool()> handler) { on_ok_ = std::move(handler); }

    QString name_text() const;
    QString stage_text() const; // empty for a stage
    QString order_text() const; // empty for a stage

private:
    QLineEdit* add_entry(QGridLayout* grid, int row, const QString& label_key, const QString& object_name,
                         const QString& text, int width_chars);
    void confirm();

    std::function<bool()> on_ok_;
    QLineEdit* name_ = nullptr;
    QLineEdit* stage_ = nullptr;
    QLineEdit* order_ = nullptr;
    QLineEdit* path_ = nullptr;
    // Each entry's caption and the key of its text.
    std::vector<std::tuple<QLabel*, QLineEdit*, QString>> labels_;
};

} // namespace taviro

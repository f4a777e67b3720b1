#pragma once
// A list of choices for a combo box: each entry has the text shown (in the
// interface language where it is a word of ours) and the value the program
// works with (Qt::UserRole: the engine's own word, a path). The tooltip is
// the whole text, for lists that shorten long entries.

#include <QAbstractListModel>
#include <QString>
#include <vector>

namespace taviro {

struct Choice {
    QString text;
    QString value;
};

class ChoiceListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces every entry (one model reset).
    void set_choices(std::vector<Choice> choices);
    const std::vector<Choice>& choices() const { return choices_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<Choice> choices_;
};

// The stage choices ("random", then "<name>  |  <path>") as entries: "random"
// shown in the interface language with the value "random", every stage shown
// as its choice text with its path as the value.
std::vector<Choice> stage_choice_entries(const QStringList& stage_choices);

} // namespace taviro

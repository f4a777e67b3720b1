/*
 * Builds a fixed-size edit form for one roster row and hands its texts to an owner through
 * accessors. The constructor fills the entries from the row's cells and, for a character, adds a
 * stage box, an order entry and a hidden reason label for both. Edits to stage or order run
 * check_fields, which shows reasons, switches OK and refits the height. OK runs confirm, which
 * checks again, asks the owner's handler and closes only on its consent. A stage row has no stage
 * box, order entry or reason labels, so those pointers stay null and shared methods test them
 * first.
 */
#include "edit_dialog.h"

#include "app/palette.h"
#include "app/typed_text_widgets.h"
#include "catalogue/choice_list_model.h"
#include "catalogue/roster_document.h"
#include "catalogue/roster_resolver.h"
#include "catalogue/stage_choice_widgets.h"
#include "i18n/relabel_window.h"
#include "i18n/translations.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <algorithm>

namespace taviro {

namespace {

// Red goes with a reason that disables OK, brown with a mere notice about a stage file that was
// not found.
const char REFUSED_CSS[] = "color: #a4161a;";
const char MISSING_CSS[] = "color: #7a5500;";

// "random" in any letter case names no file, so check_fields does not look it up.
bool is_random(const QString& stage) { return stage.compare(QLatin1String("random"), Qt::CaseInsensitive) == 0; }

} // namespace

// Blanks at the ends are ignored: " 12 " passes, while "0", "007", "-1", "+5" and "1.5" are
// refused.
QString roster_order_refusal(const QString& order)
{
    const QString trimmed = order.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Compared with '0' to '9' directly, because QChar::isDigit would also let digits of other
    // scripts through. Barring a leading zero rules out both zero itself and padded numbers.
    bool whole = !trimmed.startsWith(u'0') && std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // toInt clears the flag when the digits overflow an int: 2147483647 passes, 2147483648 is
    // refused.
    if (whole)
        trimmed.toInt(&whole); // within the engine's numbers
    return whole ? QString() : t(QStringLiteral("roster_order_whole_number"));
}

RosterEditDialog::RosterEditDialog(QWidget* parent, Kind kind, const QStringList& cells, const QStringList& stage_choices,
                                   const QString& engine_folder)
    : QDialog(parent)
    , stage_choices_(stage_choices)
{
    const bool character = kind == Kind::Character;
    setObjectName(QStringLiteral("edit_dialog"));
    // The dialog deletes itself once closed, so it has to be created with new, and the owner must
    // read the texts in the OK handler, not after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    base_size_ = character ? QSize(540, 280) : QSize(520, 200);
    // The dialog is light; the entries get their own colours so the dark
    // theme of the main window does not leak in.
    setStyleSheet(QStringLiteral("#edit_dialog { background: #f0f0f0; }"
                                 "#edit_dialog QLabel { color: #111; }"
                                 "#edit_dialog QLineEdit { background: white; color: #111; border: 1px solid #999; padding: 2px 4px; }"
                                 "#edit_dialog QLineEdit[readOnly=\"true\"] { background: #e4e4e4; color: #333; }"
                                 "#edit_dialog QComboBox { background: white; color: #111; border: 1px solid #999; padding: 1px 4px; }"
                                 "#edit_dialog QComboBox QLineEdit { border: 0; padding: 1px 0; }"
                                 "#edit_dialog QComboBox QAbstractItemView { background: white; color: #111;"
                                 "  selection-background-color: #cfe3ff; selection-color: #111; }"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("edit_hint"));
    hint_->setWordWrap(true);
    // Wrapped at a fixed width; a grid cannot work out a wrapped label's height.
    wrap_ = character ? 460 : 440;
    hint_->setFixedWidth(wrap_);
    hint_->setStyleSheet(QStringLiteral("color: #444;"));
    hint_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(hint_, 0, 0, 1, 2, Qt::AlignLeft);

    // Row 0 holds the hint. Counting on from here lets both kinds share the code below, though a
    // character has four more rows.
    int row = 1;
    name_ = add_entry(grid, row++, QStringLiteral("name"), QStringLiteral("edit_name"), cells.value(0), 42);
    if (character) {
        stage_box_ = add_stage_box(grid, row++, cells.value(1), stage_choices);
        stage_reason_ = add_reason(grid, row++, QStringLiteral("edit_stage_reason"));
        order_ = add_entry(grid, row++, QStringLiteral("order"), QStringLiteral("edit_order"), cells.value(2), 10);
        order_reason_ = add_reason(grid, row++, QStringLiteral("edit_order_reason"));
        if (!engine_folder.isEmpty())
            resolver_ = std::make_unique<RosterResolver>(engine_folder);
    }
    // The path is the last cell of either kind: index 3 for a character, 1 for a stage. value()
    // gives an empty string where the list is too short.
    path_ = add_entry(grid, row++, QStringLiteral("path"), QStringLiteral("edit_path"),
                      character ? cells.value(3) : cells.value(1), 42);
    path_->setReadOnly(true);

    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("edit_ok"));
    ok_->setStyleSheet(QStringLiteral("QPushButton { background: #228B22; color: white; border: 0; padding: 5px 16px; }"
                                      "QPushButton:disabled { background: #8fb88f; color: #eef5ee; }"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("edit_cancel"));
    cancel->setStyleSheet(QStringLiteral("QPushButton { background: #ddd; color: #111; border: 1px solid #aaa; padding: 5px 16px; }"));
    for (QPushButton* b : {ok_, cancel})
        b->setCursor(Qt::PointingHandCursor);
    grid->addWidget(ok_, row, 0, Qt::AlignLeft);
    grid->addWidget(cancel, row, 1, Qt::AlignLeft);
    // The empty row below the buttons takes any spare height, so the fields stay together at the
    // top.
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(1, 1);

    // Captions and buttons are created without text and get it only here. The height is fitted
    // last, since the new texts may wrap differently.
    keep_relabelled(this, [this, character, cancel] {
        setWindowTitle(t(QStringLiteral("edit")));
        // A character's Stage and Order are written into the roster; only
        // the name of a stage can be changed.
        hint_->setText(t(character ? QStringLiteral("edit_character_hint") : QStringLiteral("display_name_hint")));
        for (const auto& [label, entry, key] : labels_) {
            label->setText(t(key));
            entry->setAccessibleName(t(key));
        }
        ok_->setText(t(QStringLiteral("ok")));
        cancel->setText(t(QStringLiteral("cancel")));
        fit_height();
    });

    connect(ok_, &QPushButton::clicked, this, &RosterEditDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only after both fields hold their first values. The explicit call then judges the
    // row as it was opened, so a stored order that is refused disables OK at once.
    if (character) {
        connect(stage_box_, &QComboBox::editTextChanged, this, &RosterEditDialog::check_fields);
        connect(order_, &QLineEdit::textChanged, this, &RosterEditDialog::check_fields);
        check_fields();
    }
    name_->setFocus();
    name_->selectAll();
}

// Defined here because the header only forward-declares RosterResolver, and unique_ptr needs the
// complete type to delete it.
RosterEditDialog::~RosterEditDialog() = default;

QLineEdit* RosterEditDialog::add_entry(QGridLayout* grid, int row, const QString& label_key, const QString& object_name,
                                       const QString& text, int width_chars)
{
    auto* label = new QLabel(this);
    auto* entry = new QLineEdit(text, this);
    entry->setObjectName(object_name);
    // The caption's key is stored, not its text, so that relabelling can look it up again in
    // another language.
    labels_.push_back({label, entry, label_key});
    label->setBuddy(entry);
    entry->setFixedWidth(entry->fontMetrics().averageCharWidth() * width_chars + 12);
    grid->addWidget(label, row, 0, Qt::AlignLeft);
    grid->addWidget(entry, row, 1, Qt::AlignLeft);
    return entry;
}

QComboBox* RosterEditDialog::add_stage_box(QGridLayout* grid, int row, const QString& text, const QStringList& stage_choices)
{
    auto* label = new QLabel(this);
    auto* box = new QComboBox(this);
    box->setObjectName(QStringLiteral("edit_stage_box"));
    box->setEditable(true);
    // Pressing Enter on typed text must not add it to the list of choices.
    box->setInsertPolicy(QComboBox::NoInsert);
    // The text field keeps the name the roster field has always had.
    box->lineEdit()->setObjectName(QStringLiteral("edit_stage"));
    stage_list_ = new ChoiceListModel(box);
    stage_list_->set_choices(stage_choice_entries(stage_choices));
    box->setModel(stage_list_);
    if (auto* view = qobject_cast<QListView*>(box->view()))
        view->setUniformItemSizes(true);
    offer_entries_in_popup(box, Qt::MatchContains);
    elide_stage_paths(box);
    // Set after the model, because setModel selects an entry and would overwrite the row's own
    // stage.
    box->setEditText(text);
    // A picked stage shows what the roster line will hold: its path, or "random".
    connect(box, &QComboBox::activated, this, [box](int index) { box->setEditText(box->itemData(index, Qt::UserRole).toString()); });
    // A pick from the completer's popup does not come through the box's own list, so it needs its
    // own connection to put the chosen value into the field.
    if (QCompleter* completer = entry_popup(box))
        connect(completer, qOverload<const QString&>(&QCompleter::activated), this, [box] { box->setEditText(chosen_value(box)); });
    labels_.push_back({label, box, QStringLiteral("stage")});
    label->setBuddy(box);
    box->setFixedWidth(box->fontMetrics().averageCharWidth() * 42 + 12);
    grid->addWidget(label, row, 0, Qt::AlignLeft);
    grid->addWidget(box, row, 1, Qt::AlignLeft);
    return box;
}

// Depends on wrap_ being set already: a character's 460 gives a reason 380 pixels wide.
QLabel* RosterEditDialog::add_reason(QGridLayout* grid, int row, const QString& object_name)
{
    auto* reason = new QLabel(this);
    reason->setObjectName(object_name);
    reason->setWordWrap(true);
    // The reason can quote a typed path, which must not be read as markup.
    reason->setTextFormat(Qt::PlainText);
    reason->setFixedWidth(wrap_ - 80);
    reason->hide();
    grid->addWidget(reason, row, 1, Qt::AlignLeft);
    return reason;
}

// Needs the order entry, both reason labels and OK to exist, so it is called for characters only.
// A refusal takes precedence over the missing-file notice, as a refused stage is not looked up.
void RosterEditDialog::check_fields()
{
    const QString stage = stage_text().trimmed();
    QString stage_why = roster_field_refusal(RosterField::Stage, stage);
    const bool stage_refused = !stage_why.isEmpty();
    if (!stage_refused && !stage.isEmpty() && !is_random(stage) && resolver_) {
        // The engine starts nothing on a missing stage file; saying so is
        // enough, the file may come later.
        const EntryResolution found = resolver_->stage(stage);
        // Names the path that was tried, or the typed text when the resolver reports none.
        if (found.kind == EntryKind::Missing)
            stage_why = t(QStringLiteral("roster_not_found"), {{QStringLiteral("path"), found.tried.isEmpty() ? stage : found.tried}});
    }
    const QString order_why = roster_order_refusal(order_->text());
    const auto show = [](QLabel* label, const QString& why, bool refused) {
        label->setText(why);
        label->setStyleSheet(QLatin1String(refused ? REFUSED_CSS : MISSING_CSS));
        label->setVisible(!why.isEmpty());
    };
    show(stage_reason_, stage_why, stage_refused);
    show(order_reason_, order_why, true);
    // Tests stage_refused, not stage_why: a missing stage file shows its notice yet leaves OK
    // enabled, while an order of "0" disables it.
    ok_->setEnabled(!stage_refused && order_why.isEmpty());
    fit_height();
}

void RosterEditDialog::fit_height()
{
    hint_->setMinimumHeight(hint_->heightForWidth(wrap_));
    // isHidden() tells whether the label itself was hidden; isVisible() would be false for a shown
    // reason too until the dialog is on screen. Zero releases the height an earlier reason took.
    for (QLabel* reason : {stage_reason_, order_reason_})
        if (reason)
            reason->setMinimumHeight(reason->isHidden() ? 0 : reason->heightForWidth(reason->width()));
    // A longer hint (three lines in some languages) or a shown reason makes
    // the dialog taller.
    layout()->activate();
    // The base height is a minimum: for a character, a layout needing 250 gives 540 by 280, one
    // needing 310 gives 540 by 310.
    setFixedSize(base_size_.width(), std::max(base_size_.height(), layout()->sizeHint().height()));
}

void RosterEditDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && stage_box_) {
        // Relabel the reasons and the "random" entry in the new language.
        keep_choice(stage_box_, [this] { stage_list_->set_choices(stage_choice_entries(stage_choices_)); });
        check_fields();
    }
    QDialog::changeEvent(event);
}

void RosterEditDialog::confirm()
{
    // Checked again right before the handler is asked, so the enabled state tested below matches
    // the current texts.
    if (stage_box_)
        check_fields();
    if (!ok_->isEnabled())
        return;
    // The handler runs while the dialog is still open and can read its fields. False keeps it open
    // with the texts intact; without a handler OK simply accepts.
    if (!on_ok_ || on_ok_())
        accept();
}

// Name and order come back as typed, blanks at the ends included, since the checks trim only their
// own copies.
QString RosterEditDialog::name_text() const { return name_->text(); }
QString RosterEditDialog::stage_text() const { return stage_box_ ? chosen_value(stage_box_) : QString(); }
QString RosterEditDialog::order_text() const { return order_ ? order_->text() : QString(); }

} // namespace taviro

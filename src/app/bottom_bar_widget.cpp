/*
 * Builds the strip at the window's foot once, in the constructor, and afterwards changes only
 * texts, visibility and enabled states. Presses leave as signals; nothing is browsed, loaded or
 * translated here. All translated words are set in relabel(), which runs at the end of
 * construction and again on a LanguageChange event, and which ends in show_language() to bring the
 * box, badge and flag picture to the current language. Load All's enabled state is shared:
 * set_reading() sets it and relabel() reads it to pick the tooltip.
 */
#include "app/bottom_bar_widget.h"

#include "app/elided_label_widget.h"
#include "app/nav_button_widget.h"
#include "app/palette.h"
#include "i18n/languages.h"
#include "i18n/translations.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>

namespace taviro {

namespace {

// The flag emoji drawn once as a picture (kept between starts with the page
// icons): drawing it as text opens the colour emoji font before the window
// shows. A null icon where no flag is drawn (Windows).
QIcon flag_icon(const QString& code, int side, qreal device_pixel_ratio, const QColor& colour)
{
    const QString flag = lang_flag(code);
    return flag.isEmpty() ? QIcon() : emoji_icon(flag, side, device_pixel_ratio, colour);
}

// The same #111 that the application's style sheet gives combo box text, so a flag is drawn in the
// colour of the words beside it.
const QColor COMBO_TEXT(0x11, 0x11, 0x11);

// The language box: each entry's flag is drawn when the list first opens,
// and the shown entry's when it is shown.
class LanguageBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    // Draws one entry's flag at most once. An index of -1, which an empty box reports as its
    // current one, is out of range and ignored.
    void show_flag(int index)
    {
        if (index < 0 || index >= count() || flagged_.contains(index))
            return;
        // Noted before drawing, so an entry that gets a null icon is not tried again at each
        // opening.
        flagged_.insert(index);
        setItemIcon(index, flag_icon(itemData(index).toString(), iconSize().height(), devicePixelRatioF(), COMBO_TEXT));
    }

    void showPopup() override
    {
        // The icons are set before the base class opens the list, so it appears complete. On later
        // openings each index is already noted and the loop draws nothing.
        for (int i = 0; i < count(); ++i)
            show_flag(i);
        QComboBox::showPopup();
    }

private:
    // Keyed by row number, not by language code, so it holds only while the entries keep their
    // places; the constructor fills the box once.
    QSet<int> flagged_;
};

} // namespace

BottomBar::BottomBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("bottom_bar"));
    setFixedHeight(40);
    setStyleSheet(QStringLiteral("#bottom_bar { background: #111; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    exe_caption_ = new QLabel(this);
    exe_caption_->setObjectName(QStringLiteral("lbl_exe"));
    exe_caption_->setStyleSheet(QStringLiteral("color: %1; margin: 0 8px;").arg(QLatin1String(FG_GRAY)) + font_css(9));
    // A long executable name is cut with "…" and never pushes the buttons.
    exe_ = new ElidedLabel(this);
    exe_->setObjectName(QStringLiteral("exe_display"));
    exe_->setStyleSheet(QStringLiteral("color: white; ") + font_css(9, true));
    // Applies the style sheet's font now; without it the widths below would be measured in the
    // font the label had before.
    exe_->ensurePolished();
    // As wide as the name up to a limit; the usual name is always whole.
    exe_->set_follows_text(true);
    exe_->setMinimumWidth(exe_->fontMetrics().horizontalAdvance(QStringLiteral("Taviro.exe")) + 2);
    // With an average character 7 pixels wide, the limit is 7 * 24 = 168 pixels.
    exe_->setMaximumWidth(exe_->fontMetrics().averageCharWidth() * 24);
    browse_ = new QPushButton(this);
    browse_->setObjectName(QStringLiteral("btn_browse"));
    browse_->setFlat(true);
    browse_->setStyleSheet(QStringLiteral("QPushButton { background: #333; color: white; border: 0; padding: 4px 10px; margin: 0 8px; }"));
    load_all_ = new QPushButton(this);
    load_all_->setObjectName(QStringLiteral("btn_load_all"));
    load_all_->setFlat(true);
    load_all_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 0; padding: 4px 10px; margin: 0 6px; }"
                                            "QPushButton:disabled { background: #2b3b52; color: #8a96a8; }")
                                 .arg(QLatin1String(ACCENT)));
    for (QPushButton* b : {browse_, load_all_})
        b->setCursor(Qt::PointingHandCursor);
    connect(browse_, &QPushButton::clicked, this, &BottomBar::browse_clicked);
    connect(load_all_, &QPushButton::clicked, this, &BottomBar::load_all_clicked);

    language_caption_ = new QLabel(this);
    language_caption_->setObjectName(QStringLiteral("lbl_lang"));
    language_caption_->setStyleSheet(QStringLiteral("color: %1; margin-left: 16px; margin-right: 4px;").arg(QLatin1String(FG_GRAY)) + font_css(9));
    languages_ = new LanguageBox(this);
    languages_->setObjectName(QStringLiteral("lang_combo"));
    languages_->setEditable(false);
    languages_->setMinimumContentsLength(28);
    // The width comes from the 28 characters plus room for an icon, not from the entries, so flags
    // drawn later do not resize the box.
    languages_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The code is kept as the entry's data: show_flag() reads it to find the flag and
    // show_language() searches by it.
    for (const Language& language : LANGUAGES())
        languages_->addItem(lang_display(language.code), language.code);
    language_caption_->setBuddy(languages_);
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex(), so
    // show_language() cannot set off another language change. A text that matches no language
    // gives an empty code and no signal.
    connect(languages_, &QComboBox::activated, this, [this](int) {
        const QString code = language_for_combo_text(languages_->currentText());
        if (!code.isEmpty())
            emit language_chosen(code);
    });
    flag_picture_ = new QLabel(this);
    flag_picture_->setObjectName(QStringLiteral("flag_picture"));
    flag_picture_->setStyleSheet(QStringLiteral("background: #111; margin: 4px 5px 4px 10px;"));
    flag_ = new QLabel(this);
    flag_->setObjectName(QStringLiteral("flag_label"));
    // Where no flag is drawn (Windows) the badge keeps its own spacing.
    flag_->setStyleSheet(QStringLiteral("color: white; background: #111; padding: 0 6px; margin: 4px;"));
    // This size also rules the flag picture, which show_language() draws as high as this font's
    // ascent.
    QFont flag_font = flag_->font();
    flag_font.setPointSize(16);
    flag_->setFont(flag_font);

    row->addWidget(exe_caption_);
    row->addWidget(exe_);
    row->addWidget(browse_);
    row->addWidget(load_all_);
    reading_ = new QLabel(this);
    reading_->setObjectName(QStringLiteral("reading_notice"));
    reading_->setStyleSheet(QStringLiteral("color: %1; margin: 0 8px; ").arg(QLatin1String(FG_GRAY)) + font_css(9));
    reading_->hide();
    row->addWidget(reading_);
    row->addStretch();
    row->addWidget(language_caption_);
    // The box gets its own margins because the row has none: of the bar's 40 pixels, 4 above and 4
    // below leave it 32.
    auto* wrap = new QHBoxLayout();
    wrap->setContentsMargins(4, 4, 4, 4);
    wrap->addWidget(languages_);
    row->addLayout(wrap);
    row->addWidget(flag_picture_);
    row->addWidget(flag_);
    // Must come last, since it writes to nearly every widget made above.
    relabel();
}

void BottomBar::set_exe_display(const QString& name)
{
    exe_->set_name(name);
}

QString BottomBar::exe_display() const
{
    return exe_->text();
}

void BottomBar::show_language()
{
    // An unknown code falls back to English before anything is shown, so box, badge and picture
    // agree.
    QString code = current_language();
    if (!is_language_code(code))
        code = QStringLiteral("en");
    {
        // Following the language is not a choice, so the box stays silent while its entry changes.
        // The inner scope ends the blocking straight afterwards.
        const QSignalBlocker block(languages_);
        const int index = languages_->findData(code);
        if (index >= 0)
            languages_->setCurrentIndex(index);
    }
    // The constructor always makes a LanguageBox, so the cast holds; qobject_cast would need
    // Q_OBJECT in that class. Only the shown entry is drawn here, the others wait for the list to
    // open.
    static_cast<LanguageBox*>(languages_)->show_flag(languages_->currentIndex());
    flag_->setText(lang_badge(code));
    const QString flag = lang_flag(code);
    const QPixmap picture = flag.isEmpty() ? QPixmap() : emoji_pixmap(flag, flag_->fontMetrics().ascent(), devicePixelRatioF(), Qt::white);
    flag_picture_->setPixmap(picture);
    // Hidden rather than left empty, so its side margins of 10 and 5 pixels take no room beside
    // the badge.
    flag_picture_->setVisible(!picture.isNull());
    flag_picture_->setAccessibleName(lang_display(code));
}

void BottomBar::set_reading(bool reading)
{
    reading_->setVisible(reading);
    load_all_->setEnabled(!reading);
    load_all_->setToolTip(t(reading ? QStringLiteral("wait_for_reading") : QStringLiteral("tip_load_all")));
}

void BottomBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        relabel();
    QFrame::changeEvent(event);
}

void BottomBar::relabel()
{
    exe_caption_->setText(t(QStringLiteral("exe_label")));
    browse_->setText(t(QStringLiteral("browse")));
    browse_->setToolTip(t(QStringLiteral("tip_browse_exe")));
    load_all_->setText(t(QStringLiteral("load_all")));
    // The language may change during the reading, so the tooltip follows the button's state
    // instead of going back to the usual one.
    load_all_->setToolTip(t(load_all_->isEnabled() ? QStringLiteral("tip_load_all") : QStringLiteral("wait_for_reading")));
    reading_->setText(t(QStringLiteral("reading_engine_folder")));
    language_caption_->setText(t(QStringLiteral("language")));
    languages_->setAccessibleName(t(QStringLiteral("language_box")));
    show_language();
}

} // namespace taviro

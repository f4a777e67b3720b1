/*
 * Builds the strip with the screenpack's name, the page buttons and Play and Save, and keeps it
 * fitting its width and language. Clicks only emit signals; the owner answers through the setters,
 * which keep the current page and screenpack texts so that relabel() and style_nav_buttons() can
 * apply them again. Resizing, showing and new words lead to fit_nav_buttons(), which switches the
 * page buttons between wide and compact margins.
 */
#include "app/top_bar_widget.h"

#include "app/elided_label_widget.h"
#include "app/nav_button_widget.h"
#include "app/palette.h"
#include "i18n/translations.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace taviro {

namespace {

// Icons and text keys are matched to PAGE_NAMES by index: all three must keep the same order, and
// a page added there needs an entry in both arrays.
const QString PAGE_ICONS[] = {
    QString::fromUtf8("\U0001F464"), QString::fromUtf8("\U0001F3DF"), QString::fromUtf8("\U0001F5BC"),
    QString::fromUtf8("\u2699"),     QString::fromUtf8("\u2694"),     QString::fromUtf8("\U0001F3C6"),
};
const char* const PAGE_KEYS[] = {"tab_characters", "tab_stages", "tab_screenpacks", "tab_config", "tab_quickversus", "tab_tournament"};

// The page buttons' margins: inside each button, around it, around the row;
// a narrow window takes the compact ones.
constexpr int NAV_PAD = 12, NAV_PAD_COMPACT = 5;
constexpr int NAV_GAP = 2, NAV_GAP_COMPACT = 0;
constexpr int NAV_ROW_MARGIN = 20, NAV_ROW_MARGIN_COMPACT = 6;

} // namespace

// A name not in PAGE_NAMES gets the Quick Versus title rather than an empty key.
QString page_title_key(const QString& page_name)
{
    for (int i = 0; i < PAGE_NAMES.size(); ++i)
        if (PAGE_NAMES[i] == page_name)
            return QString::fromLatin1(PAGE_KEYS[i]);
    return QStringLiteral("tab_quickversus");
}

TopBar::TopBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("top_bar"));
    setFixedHeight(60);
    // The rule is tied to the object name, so the background does not spread to the child widgets;
    // renaming the object would lose it.
    setStyleSheet(QStringLiteral("#top_bar { background: %1; }").arg(QLatin1String(BG_TOP)));
    auto* top_row = new QHBoxLayout(this);
    top_row->setContentsMargins(0, 0, 0, 0);
    top_row->setSpacing(0);

    // The screenpack column takes the spare width up to a limit; its size never follows the name, so however long the
    // name, the page buttons stay where they are (the name is cut with "…").
    auto* sp_column = new QWidget(this);
    sp_column->setObjectName(QStringLiteral("sp_column"));
    auto* sp_box = new QVBoxLayout(sp_column);
    sp_box->setContentsMargins(12, 8, 12, 0);
    sp_box->setSpacing(0);
    caption_ = new QLabel(sp_column);
    caption_->setObjectName(QStringLiteral("sp_caption"));
    caption_->setStyleSheet(QStringLiteral("color: #777; ") + font_css(8));
    screenpack_ = new ElidedLabel(sp_column);
    screenpack_->setObjectName(QStringLiteral("sp_label"));
    screenpack_->setStyleSheet(QStringLiteral("color: white; ") + font_css(11, true));
    engine_screenpack_ = new QLabel(this);
    engine_screenpack_->setObjectName(QStringLiteral("sp_engine_label"));
    engine_screenpack_->setStyleSheet(QStringLiteral("color: #999; ") + font_css(8));
    engine_screenpack_->hide();
    sp_box->addWidget(caption_);
    sp_box->addWidget(screenpack_);
    sp_box->addWidget(engine_screenpack_);
    sp_box->addStretch();
    // Applies the style sheet's font now; the metrics on the next line could otherwise come from
    // the default font. The limit is 30 average characters plus the column's side margins, 12 +
    // 12: at 8 pixels a character, 264.
    screenpack_->ensurePolished();
    sp_column->setMaximumWidth(screenpack_->fontMetrics().averageCharWidth() * 30 + 24);
    top_row->addWidget(sp_column, 1);

    nav_row_ = new QHBoxLayout();
    // These margins hold only until style_nav_buttons() runs at the end of the constructor; the
    // spacing stays.
    nav_row_->setContentsMargins(20, 0, 20, 0);
    nav_row_->setSpacing(4);
    for (int i = 0; i < PAGE_NAMES.size(); ++i) {
        const QString& name = PAGE_NAMES[i];
        auto* b = new NavButton(PAGE_ICONS[i], this);
        b->setObjectName(QStringLiteral("nav_") + QString(name).replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('.'), QLatin1Char('_')));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setProperty("page", name);
        // The click does not move the highlight: that waits for set_current_page().
        connect(b, &QPushButton::clicked, this, [this, name] { emit page_chosen(name); });
        nav_row_->addWidget(b);
        nav_buttons_[name] = b;
    }
    top_row->addLayout(nav_row_);
    top_row->addStretch();

    const QString button_css = QStringLiteral("QPushButton { background: #222; color: white; border: 0; padding: 4px 10px; ")
        + font_css(9) + QStringLiteral(" } QPushButton:hover { background: #333; } QPushButton:disabled { color: #777; }");
    play_ = new QPushButton(this);
    play_->setObjectName(QStringLiteral("btn_play"));
    save_ = new QPushButton(this);
    save_->setObjectName(QStringLiteral("btn_save"));
    for (QPushButton* b : {play_, save_}) {
        b->setFlat(true);
        b->setStyleSheet(button_css);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8 + 20);
        b->setCursor(Qt::PointingHandCursor);
    }
    auto* action_row = new QHBoxLayout();
    action_row->setContentsMargins(6, 12, 6, 12);
    action_row->setSpacing(12);
    action_row->addWidget(play_);
    action_row->addWidget(save_);
    top_row->addLayout(action_row);
    connect(play_, &QPushButton::clicked, this, &TopBar::play_clicked);
    connect(save_, &QPushButton::clicked, this, &TopBar::save_clicked);
    // Both calls need every widget above to exist, since relabel() looks up a button for each
    // page. No page is current yet, so no button is highlighted.
    relabel();
    style_nav_buttons();
}

void TopBar::set_current_page(const QString& name)
{
    current_page_ = name;
    style_nav_buttons();
}

// The name is kept as given, so relabel() can tell from an empty one that the "not loaded" text
// must be translated again.
void TopBar::set_screenpack_name(const QString& name)
{
    screenpack_name_ = name;
    screenpack_->set_name(name.isEmpty() ? t(QStringLiteral("not_loaded")) : name);
}

void TopBar::set_engine_screenpack(const QString& path)
{
    engine_screenpack_path_ = path;
    engine_screenpack_->setText(t(QStringLiteral("sp_engine_motif"), {{QStringLiteral("path"), path}}));
    engine_screenpack_->setVisible(!path.isEmpty());
}

// `why` is shown only while the button is disabled and is not kept: a language change puts the
// engine_busy text on a disabled Play, and wait_for_reading on a disabled Save.
void TopBar::set_play_enabled(bool enabled, const QString& why)
{
    play_->setEnabled(enabled);
    play_->setToolTip(enabled ? t(QStringLiteral("tip_play")) : why);
}

void TopBar::set_save_enabled(bool enabled, const QString& why)
{
    save_->setEnabled(enabled);
    save_->setToolTip(enabled ? t(QStringLiteral("tip_save")) : why);
}

void TopBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        relabel();
    QFrame::changeEvent(event);
}

void TopBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    fit_nav_buttons();
}

// Catches up on the fitting that relabel() leaves out while the bar is hidden.
void TopBar::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    fit_nav_buttons();
}

// Restyles only when the answer changes, not at each step of a resize.
void TopBar::fit_nav_buttons()
{
    if (needs_compact() != compact_) {
        compact_ = !compact_;
        style_nav_buttons();
    }
}

bool TopBar::needs_compact() const
{
    // What the wide margins cost over the compact ones: 2 * 7 + 2 * 2 = 18 pixels a button, so six
    // buttons and the row's own 2 * 14 make 136.
    const int per_button = 2 * (NAV_PAD - NAV_PAD_COMPACT) + 2 * (NAV_GAP - NAV_GAP_COMPACT);
    const int spread = int(nav_buttons_.size()) * per_button + 2 * (NAV_ROW_MARGIN - NAV_ROW_MARGIN_COMPACT);
    // The layout's minimum includes the wide margins when they are in use, so they are taken off.
    // Both states thus compare against the same threshold, and the buttons do not flip back and
    // forth at one width. With a compact minimum of 500 and a name room of 84, the bar is compact
    // below 720.
    const int compact_minimum = layout()->minimumSize().width() - (compact_ ? 0 : spread);
    // The screenpack name keeps room for a dozen characters before the buttons widen.
    const int name_room = screenpack_->fontMetrics().averageCharWidth() * 12;
    return width() < compact_minimum + spread + name_room;
}

void TopBar::relabel()
{
    caption_->setText(t(QStringLiteral("screenpack")));
    if (screenpack_name_.isEmpty())
        screenpack_->set_name(t(QStringLiteral("not_loaded")));
    engine_screenpack_->setText(t(QStringLiteral("sp_engine_motif"), {{QStringLiteral("path"), engine_screenpack_path_}}));
    play_->setToolTip(t(play_->isEnabled() ? QStringLiteral("tip_play") : QStringLiteral("engine_busy")));
    save_->setToolTip(t(save_->isEnabled() ? QStringLiteral("tip_save") : QStringLiteral("wait_for_reading")));
    play_->setText(t(QStringLiteral("play")));
    save_->setText(t(QStringLiteral("save")));
    for (int i = 0; i < PAGE_NAMES.size(); ++i)
        nav_buttons_[PAGE_NAMES[i]]->set_label(t(QString::fromLatin1(PAGE_KEYS[i])));
    // Other words, other widths. A bar not on show yet is fitted when it
    // shows: measuring it now would style and measure its widgets twice.
    if (isVisible())
        fit_nav_buttons();
}

void TopBar::style_nav_buttons()
{
    const int row_margin = compact_ ? NAV_ROW_MARGIN_COMPACT : NAV_ROW_MARGIN;
    nav_row_->setContentsMargins(row_margin, 0, row_margin, 0);
    // Padding and margin apply to both sides of a button, which is why needs_compact() counts them
    // twice; a margin added here must be counted there too.
    for (const auto& [page_name, button] : nav_buttons_) {
        const char* bg = page_name == current_page_ ? ACCENT : BG_TOP;
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 0; padding: 6px %2px; margin: 0 %3px; ")
                                  .arg(QLatin1String(bg)).arg(compact_ ? NAV_PAD_COMPACT : NAV_PAD).arg(compact_ ? NAV_GAP_COMPACT : NAV_GAP)
                              + font_css(9) + QStringLiteral(" } QPushButton:hover { background: #2a4f80; }"));
    }
}

} // namespace taviro

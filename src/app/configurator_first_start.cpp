// The first-start banner: over the page area while no engine folder is set,
// saying so and offering Browse.
#include "app/taviro_configurator.h"

#include "app/palette.h"
#include "i18n/relabel_window.h"
#include "i18n/translations.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace taviro {

namespace {

// Builds the frame with its words on the left and the button on the right. No text is set while
// building; the labels get their words from the function given to keep_relabelled().
QFrame* make_banner(QWidget* parent, const std::function<void()>& browse)
{
    auto* banner = new QFrame(parent);
    banner->setObjectName(QStringLiteral("first_start_banner"));
    banner->setStyleSheet(QStringLiteral("#first_start_banner { background: %1; border: 1px solid %2; border-radius: 4px; }")
                              .arg(QLatin1String(BLUE), QLatin1String(ACCENT)));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(16);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* title = new QLabel(banner);
    title->setObjectName(QStringLiteral("first_start_title"));
    title->setStyleSheet(QStringLiteral("color: white; ") + font_css(11, true));
    auto* text = new QLabel(banner);
    text->setObjectName(QStringLiteral("first_start_text"));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: #dddddd; ") + font_css(9));
    texts->addWidget(title);
    texts->addWidget(text);
    // The stretch of 1 gives spare width to the words, which wrap, while the button keeps its own
    // size.
    row->addLayout(texts, 1);

    auto* button = new QPushButton(banner);
    button->setObjectName(QStringLiteral("btn_first_start_browse"));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 0; padding: 6px 16px; ")
                              .arg(QLatin1String(ACCENT))
                          + font_css(10, true) + QStringLiteral(" } QPushButton:hover { background: #4a8be5; }"));
    // The connection holds its own copy of the function, so the reference need not outlive this
    // call. With the banner as context, the connection ends when the banner is destroyed.
    QObject::connect(button, &QPushButton::clicked, banner, browse);
    row->addWidget(button, 0, Qt::AlignVCenter);

    // The captured pointers last as long as the banner, which is the parent of all three widgets.
    keep_relabelled(banner, [title, text, button] {
        title->setText(t(QStringLiteral("first_start_title")));
        text->setText(t(QStringLiteral("first_start_text")));
        button->setText(t(QStringLiteral("browse")));
    });
    return banner;
}

} // namespace

void TaviroConfigurator::update_first_start_banner()
{
    // set_base_path() also calls this during start-up, when the folder is detected or read from
    // the settings before build_ui() has made the content area. The constructor calls it again
    // once the window is built.
    if (!content)
        return;
    const bool first_start = ws->base_path.isEmpty();
    if (!first_start_banner) {
        // With a folder already set, the banner is not built at all.
        if (!first_start)
            return;
        // The holder carries the space around the frame, so hiding it removes the gap along with
        // the banner.
        auto* holder = new QWidget(content);
        holder->setObjectName(QStringLiteral("first_start_holder"));
        auto* margins = new QVBoxLayout(holder);
        margins->setContentsMargins(12, 10, 12, 0);
        margins->addWidget(make_banner(holder, [this] { browse_executable(); }));
        // Index 0 puts it above the pages, which share this layout.
        if (auto* layout = qobject_cast<QVBoxLayout*>(content->layout()))
            layout->insertWidget(0, holder);
        first_start_banner = holder;
        // The first thing to do, so Enter does it.
        if (auto* browse = holder->findChild<QPushButton*>(QStringLiteral("btn_first_start_browse")))
            browse->setFocus();
    }
    // Once built, the banner is kept and only shown or hidden, so an emptied path would bring the
    // same one back.
    first_start_banner->setVisible(first_start);
}

} // namespace taviro

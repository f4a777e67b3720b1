// Walks every page, dialog, window and message of the program in each of the
// seven languages besides English, with values in every box, and fails on a
// text a player of that language would read as English.
#include "app_fixture.h"
#include "ui_walk.h"

#include "app/taviro_configurator.h"
#include "app/workspace.h"
#include "catalogue/roster.h"
#include "catalogue/roster_table_model.h"
#include "i18n/translation_tables.h"
#include "i18n/translations.h"
#include "tournament/bracket_widget.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>

using namespace taviro_test;

namespace {

// The engine folder: a roster with five characters, a random select slot and
// two stages (one with its own music), two screenpacks, a lifebar, sound
// files and the engine's video settings.
void write_engine(const TempDir& e)
{
    e.write("data/select.def", "[Characters]\nchars/kfm/kfm.def, stages/dojo.def\nchars/lina/lina.def\nrandomselect\n"
                               "chars/ryu/ryu.def\nchars/ken/ken.def\nchars/guile/guile.def\n\n"
                               "[ExtraStages]\nstages/dojo.def\nstages/bridge/bridge.def\n");
    const std::pair<const char*, const char*> defs[] = {
        {"chars/kfm/kfm.def", "Kung Fu Man"}, {"chars/lina/lina.def", "Lina"}, {"chars/ryu/ryu.def", "Ryu"},
        {"chars/ken/ken.def", "Ken"}, {"chars/guile/guile.def", "Guile"}, {"stages/dojo.def", "Moonlit Dojo"},
        {"data/system.def", "Classic"}, {"data/neon/system.def", "Neon Nights"}};
    for (const auto& [path, name] : defs)
        e.write(QString::fromLatin1(path), QByteArray("[Info]\nname = \"") + name + "\"\n");
    e.write("stages/bridge/bridge.def", "[Info]\nname = \"Rope Bridge\"\n\n[Music]\nbgmusic = sound/bridge.mp3\n");
    e.write("sound/bridge.mp3", "ID3");
    e.write("sound/title.ogg", "OggS");
    e.write("data/fight.def", "[Files]\n");
    e.write("save/config.ini", "[Video]\nRenderMode = OpenGL 2.1\nGameWidth = 800\nFullscreen = 1\nVSync = 0\nMSAA = 4\n");
}

// Words that stay as they are in every language: the names and file names of
// the engine folder above, the engine's own names (its option and value
// names, LifeBar, ScreenPack, the player slots, CPU, the VS sign, OK), the names
// of the languages in the language box, file types, and the services and
// engine menu items the netplay guides quote.
const QStringList KEPT_WORDS = {
    // the engine folder
    "Kung", "Fu", "Man", "Lina", "Ryu", "Ken", "Guile", "Moonlit", "Dojo", "Rope", "Bridge", "Classic", "Neon", "Nights",
    "randomselect", "data",
    // the engine
    "Taviro", "RenderMode", "GameWidth", "GameHeight", "Fullscreen", "VSync", "KeepAspect", "Stretched", "MSAA",
    "WindowedBorderless", "OpenGL", "Vulkan", "LifeBar", "ScreenPack", "ScreenPacks", "CPU", "VS", "vs",
    "P", "BYE", "OK",
    // the roster's code pages
    "UTF", "windows", "GBK", "Big", "Shift", "JIS", "EUC",
    // the language box
    "English", "español", "Italian", "Brazilian", "Portuguese", "Japanese", "Korean", "Russian",
    "US", "ES", "IT", "BR", "PT", "JP", "KR", "RU",
    // file types
    "DEF", "PNG", "JSON", "CSV", "MP", "OGG", "WAV",
    // what the netplay guides quote
    "ZeroTier", "Radmin", "VPN", "Parsec", "IP", "Network", "Host", "Join", "Netplay", "ip", "setport", "https", "www",
    "com",
};

const QRegularExpression PLACEHOLDER(QStringLiteral("\\{\\w+\\}"));

// Words a language has taken from English and writes as English does.
const QHash<QString, QStringList> LANGUAGE_WORDS = {
    {QStringLiteral("ja"), {QStringLiteral("BGM")}},
};

bool is_ascii_letter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Reads each line of a text as a player of `language` would and names the
// lines that are English to them.
class EnglishFinder {
public:
    explicit EnglishFinder(const QString& language)
        : latin_(language != u"ja" && language != u"ko" && language != u"ru")
    {
        for (const QString& word : KEPT_WORDS + LANGUAGE_WORDS.value(language))
            kept_ << word.toLower();
        // Languages written in Latin letters share words with English ("No",
        // "Total"); their own words are those of their own table.
        if (!latin_)
            return;
        for (const taviro::Overlay& overlay : taviro::language_overlays())
            if (QString::fromUtf8(overlay.language) == language)
                for (const auto& [key, text] : overlay.texts)
                    for (const QString& word : words(QString::fromUtf8(text).remove(PLACEHOLDER)))
                        own_ << word.toLower();
    }

    // Written in Latin letters, like English.
    bool latin() const { return latin_; }

    QStringList english_lines(QString text) const
    {
        text.remove(QString::fromUtf8(taviro::APP_TITLE_BASE));
        QStringList found;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            // A path, with the drive letter Windows writes before it.
            static const QRegularExpression file_name(
                QStringLiteral("(?:[A-Za-z]:(?=[/\\\\]))?[^\\s\"«»“”‘’「」()\\[\\],;:]*[./\\\\][^\\s\"«»“”‘’「」()\\[\\],;:]*"));
            // The system's own words may follow the program's sentence in parentheses.
            static const QRegularExpression system_text(QStringLiteral("(\\p{L}[^(]*)\\([^()]*\\)\\.?\\s*$"));
            QString rest = line;
            rest.remove(file_name);
            rest.replace(system_text, QStringLiteral("\\1"));
            bool ascii = true;
            for (QChar c : rest)
                if (c.isLetter() && !is_ascii_letter(c))
                    ascii = false;
            if (!ascii)
                continue;
            for (const Word& word : words_at(rest)) {
                if (!known(word.text, rest.mid(word.end).startsWith(QChar(0x2026)))) {
                    found << line;
                    break;
                }
            }
        }
        return found;
    }

private:
    struct Word {
        QString text;
        qsizetype end;
    };
    // Runs of letters: "P1" and "1P" are the letter P, "C{n}" is C.
    static std::vector<Word> words_at(const QString& text)
    {
        static const QRegularExpression word(QStringLiteral("\\p{L}+"));
        std::vector<Word> out;
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            out.push_back({match.captured(), match.capturedEnd()});
        }
        return out;
    }
    static QStringList words(const QString& text)
    {
        QStringList out;
        for (const Word& w : words_at(text))
            out << w.text;
        return out;
    }
    // A word the language or the list keeps; a name cut short ("Kung Fu M…")
    // is known when a kept word begins with what is left of it.
    bool known(const QString& word, bool cut) const
    {
        const QString lower = word.toLower();
        if (kept_.contains(lower) || own_.contains(lower))
            return true;
        if (cut)
            for (const QString& kept : kept_)
                if (kept.startsWith(lower))
                    return true;
        return false;
    }

    bool latin_;
    QSet<QString> kept_;
    QSet<QString> own_;
};

// The texts of the bracket drawing.
std::vector<ShownText> canvas_texts(QWidget* root)
{
    std::vector<ShownText> out;
    for (auto* canvas : root->findChildren<taviro::BracketCanvas*>())
        for (const taviro::PaintItem& item : canvas->items())
            for (const QString& text : {item.text, item.tooltip})
                if (!text.isEmpty())
                    out.push_back({QStringLiteral("bracket"), text});
    return out;
}

template <typename T>
T* visible(QWidget* root, const QString& name)
{
    for (T* w : root->findChildren<T*>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

// A started configurator in `language` over the engine folder above, and
// every text seen on the way.
struct Walk {
    explicit Walk(const QString& language)
    {
        write_engine(f.engine_dir);
        f.start();
        f.dialogs.question_answers.assign(100, true);
        f.choose_language(language);
    }

    void look(const QString& where, QWidget* root = nullptr)
    {
        root = root ? root : f.window.get();
        for (const ShownText& s : shown_texts(root))
            seen.push_back({where + QStringLiteral(" / ") + s.where, s.text});
        for (const ShownText& s : canvas_texts(root))
            seen.push_back({where + QStringLiteral(" / ") + s.where, s.text});
    }
    QPushButton* button(const QString& name) const
    {
        QPushButton* b = visible<QPushButton>(f.window.get(), name);
        if (!b)
            qWarning("no visible button %s", qPrintable(name));
        return b;
    }
    void click(const QString& name) const
    {
        if (QPushButton* b = button(name))
            b->click();
    }
    void select_first_row(const QString& tree)
    {
        auto* view = f.find<QTreeView>(tree);
        view->setCurrentIndex(view->model()->index(0, 0));
    }
    template <typename T>
    T* wait_for(const QString& name)
    {
        T* found = nullptr;
        return QTest::qWaitFor([&] { return (found = visible<T>(f.window.get(), name)) != nullptr; }, 10000) ? found : nullptr;
    }

    AppFixture f;
    std::vector<ShownText> seen;
};

} // namespace

class EnglishLeftWalkTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { taviro::set_current_language(QStringLiteral("en")); }

    void no_english_is_left_on_any_path_data()
    {
        QTest::addColumn<QString>("language");
        for (const taviro::Overlay& overlay : taviro::language_overlays())
            QTest::newRow(overlay.language) << QString::fromUtf8(overlay.language);
    }
    void no_english_is_left_on_any_path()
    {
        QFETCH(QString, language);
        Walk w(language);
        AppFixture& f = w.f;
        auto& app = f.app();
        QVERIFY(show_at(f.window.get(), QSize(1280, 850)));

        // Values in the Quick Versus boxes, then every page.
        app.switch_tab(QStringLiteral("Quick Versus"));
        for (const char* box : {"P1_combo", "P2_combo", "stage_combo", "music_combo"}) {
            auto* combo = f.find<QComboBox>(QLatin1String(box));
            QVERIFY2(combo && combo->count() > 1, box);
            combo->setCurrentIndex(combo->count() - 1);
        }
        w.select_first_row(QStringLiteral("sp_tree"));
        walk_pages(f, [&](const QString& where) { w.look(where); });

        // The top bar, the roster pages and their edit dialogs.
        w.click(QStringLiteral("btn_save"));
        w.click(QStringLiteral("btn_load_all"));
        for (const QString& kind : {QStringLiteral("char"), QStringLiteral("stage")}) {
            app.switch_tab(kind == u"char" ? QStringLiteral("Characters") : QStringLiteral("Stages"));
            w.select_first_row(kind + QStringLiteral("_tree"));
            w.click(QStringLiteral("btn_%1_edit").arg(kind));
            QDialog* edit = w.wait_for<QDialog>(QStringLiteral("edit_dialog"));
            QVERIFY2(edit, qPrintable(kind));
            w.look(QStringLiteral("edit dialog"), edit);
            edit->findChild<QPushButton*>(QStringLiteral("edit_cancel"))->click();
        }

        // The ScreenPacks page's messages.
        app.switch_tab(QStringLiteral("ScreenPacks"));
        w.select_first_row(QStringLiteral("sp_tree"));
        w.click(QStringLiteral("btn_sp_load"));
        w.click(QStringLiteral("btn_sp_default"));
        w.click(QStringLiteral("btn_lb_browse"));

        // The video settings page: load, save, and saves that fail.
        app.switch_tab(QStringLiteral("Taviro Config.ini"));
        w.click(QStringLiteral("cfg_load"));
        w.click(QStringLiteral("cfg_save"));
        f.engine_dir.write("save/config.json", "{\"Video\": ");
        w.click(QStringLiteral("cfg_save"));
        QFile::remove(f.engine_dir.file("save/config.ini"));
        f.engine_dir.mkdir("save/config.ini");
        w.click(QStringLiteral("cfg_save"));
        w.look(QStringLiteral("Taviro Config.ini after the saves"));

        // Quick Versus: its messages and both guides.
        app.switch_tab(QStringLiteral("Quick Versus"));
        w.click(QStringLiteral("btn_new_match"));
        w.click(QStringLiteral("btn_start"));
        w.click(QStringLiteral("btn_preview"));
        w.click(QStringLiteral("btn_music_browse"));
        w.look(QStringLiteral("Quick Versus, new match"));
        for (const QString& guide : {QStringLiteral("btn_net_guide"), QStringLiteral("btn_taviro_net")}) {
            w.click(guide);
            QWidget* window = w.wait_for<QWidget>(QStringLiteral("guide_window"));
            QVERIFY2(window, qPrintable(guide));
            w.look(guide, window);
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }

        // The tournament: too few players, then each type drawn and started
        // on five players, then a final between two on the training stage (no
        // stage of the list has a path) to the champion and the statistics.
        app.switch_tab(QStringLiteral("Tournament"));
        auto* tournament = app.page(QStringLiteral("Tournament"));
        const auto fill = [&](const QStringList& names) {
            for (int i = 1; i <= 20; ++i)
                if (auto* combo = tournament->findChild<QComboBox*>(QStringLiteral("slot_combo_%1").arg(i)))
                    combo->setEditText(names.value(i - 1));
        };
        fill({QStringLiteral("Ryu")});
        w.click(QStringLiteral("drawing"));
        for (const QString& type : {QStringLiteral("type_single"), QStringLiteral("type_double"), QStringLiteral("type_round_robin")}) {
            w.click(QStringLiteral("new_tournament"));
            fill({"Ryu", "Ken", "Guile", "Lina", "Kung Fu Man"});
            tournament->findChild<QRadioButton*>(type)->click();
            w.click(QStringLiteral("drawing"));
            settle();
            w.look(type + QStringLiteral(" drawn"));
            w.click(QStringLiteral("start_tournament"));
            settle();
            w.look(type + QStringLiteral(" started"));
        }
        f.dialogs.save_file_answers = {f.engine_dir.file("bracket.json"), f.engine_dir.file("bracket.png"),
                                       f.engine_dir.file("standings.csv")};
        for (const char* name : {"save_bracket", "save_bracket_image", "save_standings"})
            w.click(QLatin1String(name));
        f.dialogs.open_file_answers = {f.engine_dir.write("not_a_bracket.json", "[]")};
        w.click(QStringLiteral("load_bracket"));

        f.app().ws->roster->stage_model()->set_rows({});
        w.click(QStringLiteral("new_tournament"));
        tournament->findChild<QRadioButton*>(QStringLiteral("type_single"))->click();
        fill({"Ryu", "Ken"});
        w.click(QStringLiteral("drawing"));
        w.click(QStringLiteral("start_tournament"));
        w.click(QStringLiteral("fight"));
        QDialog* winner = w.wait_for<QDialog>(QStringLiteral("winner_dialog"));
        QVERIFY(winner);
        w.look(QStringLiteral("winner dialog"));
        QVERIFY(wait_for_launches(f.engine(), 1));
        QVERIFY2(read_launches(f.engine()).back().args.contains(QStringLiteral("stages/training.def")),
                 qPrintable(read_launches(f.engine()).back().args.join(u' ')));
        winner->findChild<QPushButton*>(QStringLiteral("winner_0"))->click();
        QWidget* champion = w.wait_for<QWidget>(QStringLiteral("champion_window"));
        QVERIFY(champion);
        w.look(QStringLiteral("champion"), champion);
        champion->findChild<QPushButton*>(QStringLiteral("show_statistics"))->click();
        QWidget* stats = w.wait_for<QWidget>(QStringLiteral("stats_window"));
        QVERIFY(stats);
        w.look(QStringLiteral("statistics"), stats);
        w.look(QStringLiteral("Tournament after the final"));

        // Every message box and file dialog on the way.
        for (const Box& box : f.dialogs.boxes)
            w.seen.push_back({QStringLiteral("%1 box").arg(box.kind), box.title + QLatin1Char('\n') + box.text});
        for (const QStringList& dialog : f.dialogs.file_dialogs)
            w.seen.push_back({QStringLiteral("file dialog"), dialog.value(0) + QLatin1Char('\n') + dialog.value(2)});
        QVERIFY(f.dialogs.boxes.size() > 10);

        const EnglishFinder finder(language);
        QStringList english;
        for (const ShownText& s : w.seen) {
            // A guide is written in its language as a whole; its own test reads it.
            if (s.where.endsWith(QStringLiteral("/ guide_text")) && finder.latin())
                continue;
            for (const QString& line : finder.english_lines(s.text))
                english << s.where + QStringLiteral(": ") + line;
        }
        english.removeDuplicates();
        for (const QString& line : english)
            qInfo("%s", qPrintable(line));
        QVERIFY2(english.isEmpty(), qPrintable(QStringLiteral("%1 texts read as English (listed above)").arg(english.size())));
    }
};

TAVIRO_TEST(EnglishLeftWalkTest)
#include "english_left_walk_ui_test.moc"

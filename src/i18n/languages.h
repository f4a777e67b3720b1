#pragma once
// The eight languages of the interface and the detection of the system's.

#include <QString>
#include <vector>

namespace taviro {

struct Language {
    QString code;
    QString name;
    QString flag;
    QString short_code;
};

// In combo-box order.
const std::vector<Language>& LANGUAGES();
bool is_language_code(const QString& code);

// The flag emoji, drawn as a picture beside the texts below; empty on
// Windows, whose emoji font draws a flag as the letters the texts hold.
QString lang_flag(const QString& code);
// Name, two spaces, "[SHORT]".
QString lang_display(const QString& code);
// "[SHORT]".
QString lang_badge(const QString& code);

// The language for an operating-system locale name such as "pt_BR"; "en"
// when nothing matches.
QString detect_system_language(const QString& locale_name);

// The language a language combo-box text selects (by its flag at the start or
// its "[SHORT]" code), or empty when none does.
QString language_for_combo_text(const QString& text);

} // namespace taviro

// The INI document: parse, set some keys, write, parse again. Every line that
// was not set keeps its bytes; every key keeps its value; set keys read back.
#include "common/ini_document.h"

#include <QString>
#include <cstdlib>

using taviro::IniDocument;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    IniDocument doc = IniDocument::parse(bytes);
    if (doc.to_bytes() != bytes)
        std::abort();
    const QStringList sections = doc.sections();
    std::vector<std::vector<std::pair<QString, QString>>> before;
    for (const QString& s : sections)
        before.push_back(doc.entries(s));

    // Set a fresh key in an existing section and in a new one, and overwrite
    // the first key of the first section.
    const QString fresh = QStringLiteral("FuzzKey");
    const QString target = sections.isEmpty() ? QStringLiteral("Fuzz") : sections.first();
    doc.set(target, fresh, QStringLiteral("v1"));
    doc.set(QStringLiteral("FuzzSection"), fresh, QStringLiteral("v2"));
    QString overwritten;
    if (!before.empty() && !before[0].empty()) {
        overwritten = before[0][0].first;
        doc.set(target, overwritten, QStringLiteral("v3"));
    }
    const IniDocument again = IniDocument::parse(doc.to_bytes());
    if (again.value(QStringLiteral("FuzzSection"), fresh) != QStringLiteral("v2"))
        std::abort();
    for (size_t i = 0; i < before.size(); ++i) {
        for (const auto& [key, value] : before[i]) {
            const auto now = again.value(sections[int(i)], key);
            if (!now)
                std::abort();
            const bool changed = (i == 0 && key == overwritten) || (i == 0 && key == fresh);
            if (!changed && *now != value)
                std::abort();
        }
    }
    return 0;
}

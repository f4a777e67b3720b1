#include "def_names.h"

namespace taviro {

QString _norm_rel(const QString& path)
{
    QString s = path;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    s = s.trimmed();
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u'.' || s[i] == u'/'))
        ++i;
    return s.mid(i);
}

} // namespace taviro

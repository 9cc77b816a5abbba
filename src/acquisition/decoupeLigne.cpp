/*
 * Splits a line in one pass: leading blanks are skipped, then each field is read, quoted or bare,
 * followed by its trailing blanks and at most one comma. Any character up to the space counts as a
 * blank. For example, a, "b""c", gives a, b"c and an empty field.
 */
#include "acquisition/decoupeLigne.h"

QStringList DecoupeLigne(const QString &ligne)
{
    QStringList champs;
    const qsizetype n = ligne.size();
    qsizetype p = 0;
    const auto blanc = [&](qsizetype i) { return i < n && ligne[i].unicode() <= u' '; };
    while (blanc(p))
        ++p;
    while (p < n) {
        QString champ;
        if (ligne[p] == u'"') {
            ++p;
            // A quote that is never closed takes the rest of the line.
            while (p < n) {
                if (ligne[p] == u'"') {
                    if (p + 1 < n && ligne[p + 1] == u'"') { // a doubled quote inside
                        champ += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                champ += ligne[p++];
            }
        } else
            while (p < n && ligne[p].unicode() > u' ' && ligne[p] != u',')
                champ += ligne[p++];
        champs.append(champ);
        while (blanc(p))
            ++p;
        if (p < n && ligne[p] == u',') {
            if (p + 1 == n)
                champs.append(QString()); // a final comma
            do
                ++p;
            while (blanc(p));
        }
    }
    return champs;
}

/*
 * Joins a list of items into one line of text and splits such a line back into items. JointListe
 * wraps an item in double quotes when it holds a blank, a control character, a quote or the
 * delimiter, or when it is empty and videsGardes is set, and it doubles the quotes inside.
 * PourChaqueItem reads the items back one by one, and SepareListe collects them into a list.
 */
#include "files/listejointe.h"

namespace {

bool blancOuControle(QChar c) { return c.unicode() <= 0x20; }

bool aGuillemets(const QString &item, QChar delimiteur, bool videsGardes)
{
    if (item.isEmpty())
        return videsGardes;
    for (QChar c : item)
        if (blancOuControle(c) || c == u'"' || c == delimiteur)
            return true;
    return false;
}

} // namespace

QString JointListe(const QStringList &items, QChar delimiteur, bool videsGardes)
{
    // A lone empty item is always quoted, so that reading the text back gives one empty item
    // rather than none.
    if (items.size() == 1 && items.front().isEmpty())
        return QStringLiteral("\"\"");
    QString texte;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            texte += delimiteur;
        const QString &item = items[i];
        if (!aGuillemets(item, delimiteur, videsGardes)) {
            texte += item;
            continue;
        }
        texte += u'"';
        for (QChar c : item) {
            if (c == u'"')
                texte += u'"';
            texte += c;
        }
        texte += u'"';
    }
    return texte;
}

void PourChaqueItem(QStringView texte, QChar delimiteur, const std::function<void(QStringView)> &f)
{
    const qsizetype n = texte.size();
    QString cite;
    qsizetype i = 0;
    while (true) {
        // Runs of blanks and delimiters are skipped together, so "a,,b" gives two items. An empty
        // item survives only when it is quoted.
        while (i < n && (blancOuControle(texte[i]) || texte[i] == delimiteur))
            ++i;
        if (i >= n)
            return;
        if (texte[i] != u'"') {
            const qsizetype debut = i;
            while (i < n && !blancOuControle(texte[i]) && texte[i] != delimiteur)
                ++i;
            f(texte.sliced(debut, i - debut));
            continue;
        }
        cite.clear();
        // An unclosed quote runs to the end of the text, and its content is still passed to f.
        for (++i; i < n; ++i) {
            if (texte[i] != u'"') {
                cite += texte[i];
                continue;
            }
            // For example, "a""b" yields a"b.
            if (i + 1 < n && texte[i + 1] == u'"') { // a doubled quote
                cite += u'"';
                ++i;
                continue;
            }
            ++i; // the closing quote
            break;
        }
        f(cite);
    }
}

QStringList SepareListe(QStringView texte, QChar delimiteur)
{
    QStringList items;
    PourChaqueItem(texte, delimiteur, [&items](QStringView item) { items.append(item.toString()); });
    return items;
}

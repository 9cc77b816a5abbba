/*
 * Keeps the memo the document files talk to, either the installed one or a file-local list, and
 * tells whether a memo line defines a given name.
 */
#include "files/memovaleurs.h"

#include "numerics/mesutil.h"

namespace {

TmemoListe remplacant;
TmemoValeurs *installe = nullptr;

} // namespace

TmemoValeurs &MemoValeurs()
{
    return installe != nullptr ? *installe : remplacant;
}

TmemoValeurs *InstalleMemoValeurs(TmemoValeurs *memo)
{
    TmemoValeurs *ancien = installe;
    installe = memo;
    return ancien;
}

bool MemoDefinit(const QString &nom)
{
    for (const QString &ligne : MemoValeurs().Lignes()) {
        const qsizetype egal = ligne.indexOf(u'=');
        if (egal < 0 || isCommentaire(ligne))
            continue;
        QString tete = ligne.left(egal);
        // Blanks and control characters are dropped, so "y ' = -k*y" gives "y'"; for nom "y" that
        // matches, while "yy = 2" does not.
        tete.removeIf([](QChar c) { return c.unicode() <= u' '; });
        // What may follow the name: the primes of a differential equation, a recurrence's [i].
        if (tete == nom || (tete.startsWith(nom) && QStringView(u"'\"[").contains(tete[nom.size()])))
            return true;
    }
    return false;
}

// What a test may change of the process itself, put back after it (commun/etatGlobal.h): the
// environment that the folders are made from, the default locale, and the rights of a test
// run as the administrator, which a test may give up to be refused a file as a user is.
#include "commun/etatGlobal.h"

#include <QByteArray>
#include <QDir>
#include <QLocale>

#include <array>
#include <linux/capability.h>
#include <optional>
#include <sys/syscall.h>
#include <unistd.h>

namespace etatProcessus {

// An environment variable, set or not.
bool gardeEnvironnement(const char *nom)
{
    return etatGlobal::garde(
        [nom] { return qEnvironmentVariableIsSet(nom) ? std::optional(qgetenv(nom)) : std::nullopt; },
        [nom](const std::optional<QByteArray> &v) { v ? qputenv(nom, *v) : qunsetenv(nom); });
}

using Tdroits = std::array<__user_cap_data_struct, 2>;

std::optional<Tdroits> droits()
{
    __user_cap_header_struct entete{_LINUX_CAPABILITY_VERSION_3, 0};
    Tdroits d{};
    return syscall(SYS_capget, &entete, d.data()) == 0 ? std::optional(d) : std::nullopt;
}

void rendDroits(const std::optional<Tdroits> &d)
{
    if (!d)
        return;
    __user_cap_header_struct entete{_LINUX_CAPABILITY_VERSION_3, 0};
    Tdroits copie = *d;
    syscall(SYS_capset, &entete, copie.data());
}

const bool gardes = gardeEnvironnement("HOME") && gardeEnvironnement("XDG_CONFIG_HOME")
                    && gardeEnvironnement("XDG_DATA_DIRS")
                    && etatGlobal::garde([] { return QDir::currentPath(); },
                                         [](const QString &d) { QDir::setCurrent(d); })
                    && etatGlobal::garde([] { return QLocale(); }, [](const QLocale &l) { QLocale::setDefault(l); })
                    && etatGlobal::garde(droits, rendDroits);

} // namespace etatProcessus

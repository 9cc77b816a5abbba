// Prints the document type the desktop's type database gives each file name, one per
// line: the installation test runs it on an installed prefix's database.
#include <QCoreApplication>
#include <QMimeDatabase>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QMimeDatabase types;
    for (int i = 1; i < argc; ++i)
        std::printf("%s\n", qPrintable(types.mimeTypeForFile(QString::fromLocal8Bit(argv[i]),
                                                             QMimeDatabase::MatchExtension).name()));
    return 0;
}

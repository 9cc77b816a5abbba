#pragma once
// pdflatex on the documents that the LaTeX export writes, when it is installed with the
// packages the preamble names; the tests that compile a document skip without it.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// pdflatex with pgfplots, babel-french, siunitx and mathtools.
inline bool PdflatexComplet()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("kpsewhich")).isEmpty())
        return false;
    QProcess kpse;
    kpse.start(QStringLiteral("kpsewhich"), {QStringLiteral("pgfplots.sty"), QStringLiteral("siunitx.sty"),
                                             QStringLiteral("french.ldf"), QStringLiteral("mathtools.sty")});
    if (!kpse.waitForFinished(30000))
        return false;
    return QString::fromLocal8Bit(kpse.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size() == 4;
}

// pdflatex, without shell escape, on the file nom of folder dossier as it was written: empty
// when it wrote the PDF, else the end of its output.
inline QString CompileLatex(const QString &dossier, const QString &nom)
{
    QProcess latex;
    latex.setWorkingDirectory(dossier);
    latex.start(QStringLiteral("pdflatex"), {QStringLiteral("-no-shell-escape"), QStringLiteral("-interaction=nonstopmode"),
                                            QStringLiteral("-halt-on-error"), nom});
    if (!latex.waitForFinished(240000))
        return QStringLiteral("pdflatex did not end");
    const QString sortie = QString::fromLocal8Bit(latex.readAllStandardOutput());
    return latex.exitCode() == 0 && sortie.contains(QStringLiteral("Output written on")) ? QString()
                                                                                          : sortie.right(3000);
}

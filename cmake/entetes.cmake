# The headers of Qt, of GoogleTest and of the standard library that most files include,
# precompiled once per target rather than parsed again in each unity batch (the fuzz tree, built
# by clang). Only headers of third parties: a project header changes often and belongs to no
# single layer. g++'s precompiled headers of the sanitized test tree (about 200 MB each) cost
# more to load than the parse they save: measured on the five batches of app_tests, one core
# each, 122 s of processor time without, 137 s with, and 22 s more to make the header.
set(MESURIEL_ENTETES_BASE <QString> <QStringList> <QList> <QByteArray> <QDateTime> <QFile> <QDir>
                          <QDomElement> <algorithm> <array> <cmath> <functional> <memory> <vector>)
set(MESURIEL_ENTETES_FENETRES ${MESURIEL_ENTETES_BASE} <QWidget> <QDialog> <QPainter> <QTableWidget>
                              <QTimer> <QLabel> <QPushButton> <QComboBox> <QCheckBox> <QSpinBox>
                              <QLineEdit> <QMenu> <QAction>)

# mesuriel_entetes_precompilees(<target> BASE|FENETRES): the library's precompiled header from
# one of the lists above: Qt Core and Xml, or Qt Widgets.
function(mesuriel_entetes_precompilees cible liste)
  if(NOT MESURIEL_PCH)
    return()
  endif()
  target_precompile_headers(${cible} PRIVATE ${MESURIEL_ENTETES_${liste}})
  # clang stamps the header's time into it, which ccache would take for a change.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${cible} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
endfunction()

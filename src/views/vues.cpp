#include "views/vues.h"

#include "files/reglagesfichier.h"
#include "views/graphfft.h"

void InstalleVues()
{
    static TserviceVuesGraphes service;
    InstalleServiceVues(&service);
    InstalleSectionReglages(CleFourier, SectionFourier());
}

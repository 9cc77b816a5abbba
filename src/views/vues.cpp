#include "views/vues.h"

void InstalleVues()
{
    static TserviceVuesGraphes service;
    InstalleServiceVues(&service);
    InstalleReglagesStat();
}

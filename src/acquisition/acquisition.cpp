#include "acquisition/acquisition.h"

void InstalleAcquisition()
{
    static TserviceAcquisitionFenetres service;
    InstalleServiceAcquisition(&service);
}

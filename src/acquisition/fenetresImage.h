#pragma once
// The image windows of the acquisition service: curve digitising, chronophotography from one
// image and interference profile.
#include "app/servicesVues.h"

bool EstFenetreImage(TfenetreAcquisition fenetre);
// Made on first use, centred on the main window, shown without being modal (the digitising
// and chronophotography windows maximised).
void MontreFenetreImage(TfenetreAcquisition fenetre);

// The test function of each fuzz target: the whole handling of one input, with the harness's
// checks. The replay test of the ordinary suite calls them on the saved findings.
#pragma once

#include <cstddef>
#include <cstdint>

int EssaiLitWin(const uint8_t *donnees, size_t taille);
int EssaiLitXML(const uint8_t *donnees, size_t taille);
int EssaiLitCSV(const uint8_t *donnees, size_t taille);
int EssaiLitTableur(const uint8_t *donnees, size_t taille);
int EssaiFusion(const uint8_t *donnees, size_t taille);
int EssaiAjouteWin(const uint8_t *donnees, size_t taille);
int EssaiLitWav(const uint8_t *donnees, size_t taille);
int EssaiPressePapier(const uint8_t *donnees, size_t taille);
int EssaiReglages(const uint8_t *donnees, size_t taille);
int EssaiFichierIni(const uint8_t *donnees, size_t taille);
int EssaiFormule(const uint8_t *donnees, size_t taille);
int EssaiArduino(const uint8_t *donnees, size_t taille);
int EssaiOscillo(const uint8_t *donnees, size_t taille);
int EssaiVideo(const uint8_t *donnees, size_t taille);
int EssaiSauvegarde(const uint8_t *donnees, size_t taille);

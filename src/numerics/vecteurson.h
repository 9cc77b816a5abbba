#pragma once
// Samples of a WAV sound file, as single-precision values between -1 and 1: one array per
// channel (mono or stereo). The WAV import creates one, calls lit and decimates the samples.
#include "numerics/maths.h"

#include <cstdint>

class QString;

// Size of one sample.
enum class TformatWave { f8, f16, f24, f32 };

class TvecteurSon
{
public:
    // The index of the last sample kept per channel; 0 or less when nothing was read.
    int64_t FNbrePoints = 0;
    TformatWave formatWave = TformatWave::f8;
    uint32_t freqAudio = 0;   // sampling rate (Hz)
    TVecteurSingle valeur;    // first (or only) channel
    TVecteurSingle valeurBis; // second channel of a stereo file
    bool stereo = false;

    // Reads the file; EWavError with the reason on failure (the object stays usable).
    void lit(const QString &nomFichier);
    int GetNbit() const;
};
